#pragma once
// One card operation written as a coroutine: it awaits device commands, pauses and other
// operations as its steps, and each step resumes from the event loop when the device has
// answered, so a card operation reads like its sequence of commands and never blocks the
// screens. A task starts when it is first resumed (by the point-card module, or by the task
// that awaits it); an exception leaves it and reaches the awaiting task, or the module.

#include <coroutine>
#include <exception>
#include <utility>

class TCardTask {
public:
    struct promise_type {
        std::exception_ptr Error;
        std::coroutine_handle<> Continuation;

        TCardTask get_return_object() { return TCardTask(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // The awaiting task goes on where this one ends; a task nobody awaits stops here.
        struct TFinal {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                const std::coroutine_handle<> next = h.promise().Continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        TFinal final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }
    };

    TCardTask() = default;
    TCardTask(TCardTask&& other) noexcept : FHandle(std::exchange(other.FHandle, {})) {}
    TCardTask& operator=(TCardTask&& other) noexcept
    {
        if (this != &other) {
            if (FHandle) FHandle.destroy();
            FHandle = std::exchange(other.FHandle, {});
        }
        return *this;
    }
    TCardTask(const TCardTask&) = delete;
    TCardTask& operator=(const TCardTask&) = delete;
    // Destroys the coroutine, also one that waits for the device: its awaited tasks go with it.
    ~TCardTask()
    {
        if (FHandle) FHandle.destroy();
    }

    // The owner's side: start, and whether it has run to its end (and how).
    void Start() { FHandle.resume(); }
    bool Done() const { return !FHandle || FHandle.done(); }
    std::exception_ptr Error() const { return FHandle ? FHandle.promise().Error : nullptr; }

    // Awaiting a task runs it and rethrows its exception in the awaiting task.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        FHandle.promise().Continuation = awaiting;
        return FHandle;
    }
    void await_resume() const
    {
        if (FHandle.promise().Error) std::rethrow_exception(FHandle.promise().Error);
    }

private:
    explicit TCardTask(std::coroutine_handle<promise_type> handle) : FHandle(handle) {}
    std::coroutine_handle<promise_type> FHandle;
};
