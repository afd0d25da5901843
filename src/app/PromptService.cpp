#include "app/PromptService.h"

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
        return idCancel;
    }
};

std::unique_ptr<TPromptService>& Installed()
{
    static std::unique_ptr<TPromptService> service = std::make_unique<TMessageBoxPrompts>();
    return service;
}

}   // namespace

TPromptService& Prompt() { return *Installed(); }

std::unique_ptr<TPromptService> SetPromptService(std::unique_ptr<TPromptService> service)
{
    std::unique_ptr<TPromptService> previous = std::move(Installed());
    Installed() = service ? std::move(service) : std::make_unique<TMessageBoxPrompts>();
    return previous;
}
