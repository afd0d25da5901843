#pragma once
// Answers the data modules' prompts in tests: records every prompt and returns the queued
// answers in order (idOK, or the given default, once the queue is empty). Installed for the
// life of the object; the previous service comes back afterwards.

#include "app/PromptService.h"

#include <deque>
#include <vector>

struct TRecordedPrompt {
    TPromptKind Kind;
    QString Text;
    int Flags;
};

class TRecordedPrompts : public TPromptService {
public:
    int Show(TPromptKind kind, const QString& text, int flags) override
    {
        Prompts.push_back({kind, text, flags});
        if (Answers.empty()) return DefaultAnswer;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    std::vector<TRecordedPrompt> Prompts;
    std::deque<int> Answers;
    int DefaultAnswer = idOK;
};

// TPromptsInstalled prompts; prompts.Answers.push_back(idYes); … prompts->Prompts
class TPromptsInstalled {
public:
    TPromptsInstalled()
    {
        auto owned = std::make_unique<TRecordedPrompts>();
        FPrompts = owned.get();
        FPrevious = SetPromptService(std::move(owned));
    }
    ~TPromptsInstalled() { SetPromptService(std::move(FPrevious)); }
    TPromptsInstalled(const TPromptsInstalled&) = delete;
    TPromptsInstalled& operator=(const TPromptsInstalled&) = delete;
    TRecordedPrompts* operator->() const { return FPrompts; }
    TRecordedPrompts& operator*() const { return *FPrompts; }

private:
    TRecordedPrompts* FPrompts;
    std::unique_ptr<TPromptService> FPrevious;
};
