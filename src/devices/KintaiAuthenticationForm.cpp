/*
 * Carries out the identity check of a cast or staff member and reduces the outcome to mrOk, mrNo
 * or mrCancel. Execute and StaffExecute pick the authentication type, and Check has the check
 * planned and runs it. This form's own window appears only for a password; fingers and palms go
 * through their own modules. Callers should treat mrOk alone as confirmed.
 */
#include "devices/KintaiAuthenticationForm.h"

#include "app/PromptService.h"
#include "app/forms/FormScaling.h"
#include "devices/FingerPrintCheckForm.h"
#include "devices/FingerPrintModule.h"
#include "devices/VeinPatternForm.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// Wrong passwords that end the prompt.
constexpr int MaxErrorCount = 3;
}

TKintaiAuthenticationForm::TKintaiAuthenticationForm(TDatabase& db, TFingerPrintModule& fingers,
                                                     TVeinPatternForm& veins, QWidget* parent)
    : TBaseForm(u"KintaiAuthenticationForm"_s, parent), FDb(db), FFingers(fingers), FVeins(veins),
      AuthenticationType(LocalPreset.AuthenticationType)
{
    setWindowTitle(u"本人確認"_s);
    auto* grid = new QGridLayout(this);
    Label2 = new QLabel(u"パスワードを入力してください"_s, this);
    Label2->setObjectName(u"Label2"_s);
    Label2->setAlignment(Qt::AlignCenter);
    grid->addWidget(Label2, 0, 0, 1, 2);
    Label1 = new QLabel(u"パスワード"_s, this);
    Label1->setObjectName(u"Label1"_s);
    grid->addWidget(Label1, 1, 0);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setStyleSheet(u"lineedit-password-character: 42;"_s);   // "*"
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);
    Edit1->setMaxLength(20);
    grid->addWidget(Edit1, 1, 1);
    // An auto-default button would be pressed by Enter in the edit and close the dialog before the
    // password counts.
    CloseButton()->setAutoDefault(false);
    grid->addWidget(CloseButton(), 2, 1, Qt::AlignRight);
    connect(Edit1, &QLineEdit::returnPressed, this, &TKintaiAuthenticationForm::PasswordEntered);
    resize(400, 160);
}

int TKintaiAuthenticationForm::Execute(int CompanionCode)
{
    // Read again on each call, so a changed setting takes effect; it must be set before Check,
    // which plans by it.
    AuthenticationType = LocalPreset.AuthenticationType;
    return Check(TKintaiPerson::Cast, CompanionCode);
}

int TKintaiAuthenticationForm::StaffExecute(int StaffCode)
{
    AuthenticationType = LocalPreset.StaffAuthenticationType;
    return Check(TKintaiPerson::Staff, StaffCode);
}

int TKintaiAuthenticationForm::Check(TKintaiPerson person, int code)
{
    TKintaiCheck check;
    try {
        // The lambda runs inside PlanKintaiCheck, so a database error in the read is caught below
        // and told, and ends with mrCancel.
        check = PlanKintaiCheck(AuthenticationType, {FFingers.Enabled(), FVeins.Enabled()}, SystemPreset.CommonPassword,
                                [&] { return ReadKintaiEnrolment(FDb, person, code); });
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"本人確認"_s));
        return mrCancel;
    }
    switch (check.Kind) {
    case TKintaiCheck::kcPassword:
        return AskPassword(check);
    case TKintaiCheck::kcFingerPrint: {
        TFingerPrintCheckForm finger(FFingers, this);
        // A mismatch, a time-out and a closed dialog all become mrNo here, as only mrYes confirms.
        return finger.Execute(check.FingerData) == mrYes ? mrOk : mrNo;
    }
    case TKintaiCheck::kcVeinPattern:
        if (FVeins.CheckVeinPattern(check.VeinPattern)) return mrOk;
        Prompt().Warning(u"静紋認証できませんでした"_s);
        return mrNo;
    case TKintaiCheck::kcNotEnrolled:
        Prompt().Warning(check.Message);
        return mrNo;
    case TKintaiCheck::kcNone:
        break;
    }
    // Reached for kcNone: with nothing to check, the person is not confirmed.
    return mrCancel;
}

int TKintaiAuthenticationForm::AskPassword(const TKintaiCheck& check)
{
    Label2->setText(check.Prompt);
    FPassword = check.Password;
    // The form can be run more than once, so the error count and the typed text start afresh for
    // each prompt.
    FErrorCount = 0;
    Edit1->clear();
    Edit1->setFocus();
    return exec();
}

void TKintaiAuthenticationForm::PasswordEntered()
{
    // Exactly as stored: neither case nor character width is evened out.
    if (Edit1->text() == FPassword) {
        done(mrOk);
        return;
    }
    QApplication::beep();
    // The first two wrong entries give 1 and 2 and leave the prompt open; the third gives 3 and
    // ends it with mrCancel.
    if (++FErrorCount >= MaxErrorCount) done(mrCancel);
}

void TKintaiAuthenticationForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}
