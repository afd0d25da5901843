#pragma once
// "釣り銭入金": the change fund counted into the register by denomination. Showing it begins
// the entry (TChangeFund::Begin: the question about an earlier deposit, the drawer); 入金
// deposits the count and closes with mrOk; 取消 closes without writing.

#include "app/forms/BaseForm.h"
#include "devices/cash/ChangeFund.h"

class QPushButton;
class TKinshuCountPanel;

class TTurisenInForm : public TBaseForm {
    Q_OBJECT
public:
    TTurisenInForm(TChangeFund& fund, QWidget* parent = nullptr);
    // mrCancel at once, drawer shut, when an earlier deposit is not to be changed.
    int Execute();

private:
    void Exec();

    TChangeFund& FFund;
    TKinshuCountPanel* FCounts;
    QPushButton* ExecButton;
    QPushButton* CancelButton;
};
