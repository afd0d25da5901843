#pragma once
// The password prompt of the access check: "パスワードを入力してください", a masked field of
// at most 20 characters, "決定" (OK) and "ｷｬﾝｾﾙ".

#include "app/forms/BaseForm.h"

class QLineEdit;

class TPassWordCheckForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TPassWordCheckForm(QWidget* parent = nullptr);

    // Clears the field, shows the prompt modally and hands back the typed text; returns
    // the modal result (1 = OK).
    int EnterPassWord(QString& PassWord);

protected:
    void FitToScreen() override;

private:
    QLineEdit* PassWordEdit;
};
