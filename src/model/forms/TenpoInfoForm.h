#pragma once
// The store information screen ("店舗情報設定"): the store's number, name, address lines,
// telephone, registration number and memo, read from the shared settings when it opens and
// stored by "登録".

#include "app/forms/BaseForm.h"

class QLineEdit;
class QPlainTextEdit;
class TEditNumX;
class TTenpoInfo;

class TTenpoInfoForm : public TBaseForm {
    Q_OBJECT
public:
    TTenpoInfoForm(TTenpoInfo& info, QWidget* parent = nullptr);

    // Shows the stored values modally: mrOk once "登録" has saved them, mrCancel when closed
    // without saving (the store information then keeps the stored values).
    int Execute();

private:
    void LoadFromFile();
    // Stores the fields in one unit; on failure the message is shown and the screen stays.
    bool SaveToFile();

    TTenpoInfo& FInfo;
    TEditNumX* TenpoCode;
    QLineEdit* TenpoName;
    QLineEdit* Addr1;
    QLineEdit* Addr2;
    QLineEdit* TelNo;
    QLineEdit* RegistrationNoEdit;
    QPlainTextEdit* AppealMessage;
    QPushButton* BitBtn1;
};
