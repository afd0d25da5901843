#pragma once
// "本人確認": the identity check of a cast or a staff member before a clock operation or a
// deputy's choice, by this terminal's authentication type (KintaiAuthentication.h). The form
// itself is the password prompt; the fingerprint goes through the fingerprint dialog, the
// palm vein through the palm-vein reader. The check records nothing: what follows from it is
// the caller's.
//
//     TKintaiAuthenticationForm check(db, fingers, veins, this);
//     if (check.StaffExecute(code) != mrOk) return;   // not confirmed

#include "app/SystemPreset.h"
#include "app/forms/BaseForm.h"
#include "devices/KintaiAuthentication.h"

class QLabel;
class QLineEdit;
class TDatabase;
class TFingerPrintModule;
class TVeinPatternForm;

class TKintaiAuthenticationForm : public TBaseForm {
    Q_OBJECT
public:
    TKintaiAuthenticationForm(TDatabase& db, TFingerPrintModule& fingers, TVeinPatternForm& veins, QWidget* parent);

    // 1 when the cast is confirmed by the terminal's cast authentication type; 2 or 7 when
    // not (2 also with atNone). A failure to read the person is told and gives 2.
    int Execute(int CompanionCode);
    // The same for a staff member, by the staff authentication type.
    int StaffExecute(int StaffCode);

protected:
    void FitToScreen() override;

private:
    int Check(TKintaiPerson person, int code);
    int AskPassword(const TKintaiCheck& check);
    void PasswordEntered();

    TDatabase& FDb;
    TFingerPrintModule& FFingers;
    TVeinPatternForm& FVeins;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QString FPassword;
    int FErrorCount = 0;
    TAuthenticationType AuthenticationType;
};
