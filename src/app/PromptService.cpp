/*
 * Routes each prompt to one replaceable service, by default the standard message boxes. Prompt()
 * gives out that service itself, or a wrapper that first tells the observer while one is set.
 */
#include "app/PromptService.h"
#include "app/PromptObserver.h"

namespace {

class TMessageBoxPrompts : public TPromptService {
public:
    int Show(TPromptKind kind, const QString& text, int flags) override
    {
        switch (kind) {
        case TPromptKind::Info: return InfoMessage(text, flags);
        case TPromptKind::Confirm: return ConfirmMessage(text, flags);
        case TPromptKind::Warning: return WarningMessage(text, flags);
        case TPromptKind::Error: return ErrorMessage(text, flags);
        }
        // Reached only by a kind outside the enumeration.
        return idCancel;
    }
};

// Created at first use, so a prompt works before anything is installed.
std::unique_ptr<TPromptService>& Installed()
{
    static std::unique_ptr<TPromptService> service = std::make_unique<TMessageBoxPrompts>();
    return service;
}

std::function<void(const QString&)>& Observer()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

// The installed service, told to the observer first.
class TObservedPrompts : public TPromptService {
public:
    // Needs an observer, as calling an empty std::function throws; Prompt() checks this.
    int Show(TPromptKind kind, const QString& text, int flags) override
    {
        Observer()(text);
        return Installed()->Show(kind, text, flags);
    }
};

}   // namespace

// Chosen anew at each call, so callers should not keep the reference: replacing the service may
// end it.
TPromptService& Prompt()
{
    static TObservedPrompts observed;
    if (Observer()) return observed;
    return *Installed();
}

void SetPromptObserver(std::function<void(const QString& text)> observer) { Observer() = std::move(observer); }

std::unique_ptr<TPromptService> SetPromptService(std::unique_ptr<TPromptService> service)
{
    std::unique_ptr<TPromptService> previous = std::move(Installed());
    Installed() = service ? std::move(service) : std::make_unique<TMessageBoxPrompts>();
    return previous;
}
