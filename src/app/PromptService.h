#pragma once
// Messages and questions of the data modules. A data module never opens a window: it asks the
// prompt service, with the system's exact text and the box flags of the common procedures
// (mbYesNo, mbDefButton2 …), and gets the pressed button back (idOK, idYes …). The program
// installs the service that shows message boxes; tests install one that records the prompts
// and answers them.
//
//     if (Prompt().Confirm(QStringLiteral("…よろしいですか？"), mbYesNo) != idYes) return;
//     Prompt().Error(e.FailureText(QStringLiteral("設定の読み込み")));   // one box per failed load

#include "app/CommonProcedures.h"   // box flags mb… and results id…

#include <QString>
#include <memory>

enum class TPromptKind { Info, Confirm, Warning, Error };   // "情報", "確認", "警告", "問題"

class TPromptService {
public:
    virtual ~TPromptService() = default;
    // Shows Text as a box of Kind with Flags; returns the pressed button. The program's
    // service writes Error prompts to the day's log as ErrorMessage does.
    virtual int Show(TPromptKind kind, const QString& text, int flags) = 0;

    int Info(const QString& text, int flags = 0) { return Show(TPromptKind::Info, text, flags); }
    int Confirm(const QString& text, int flags = 0) { return Show(TPromptKind::Confirm, text, flags); }
    int Warning(const QString& text, int flags = 0) { return Show(TPromptKind::Warning, text, flags); }
    int Error(const QString& text, int flags = 0) { return Show(TPromptKind::Error, text, flags); }
};

// The service in force; the standard boxes (InfoMessage … ErrorMessage) until another is
// installed.
TPromptService& Prompt();
// Installs service (nullptr restores the message boxes); returns the previous one.
std::unique_ptr<TPromptService> SetPromptService(std::unique_ptr<TPromptService> service);
