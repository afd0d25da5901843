#pragma once
// The guests of a seated party, one row each, for the four per-guest operations
// (TEarlyOutMode): partial leave "途中退席", one guest's arrival cancelled "個別来店取消", a
// leave cancelled "途中退席取消" (opened from the per-table menu) and the nomination's guest
// "指名割付" (opened by order entry, which cannot be left other than by choosing). The rules
// and the writes live in TEarlyOut (EarlyOut.h).
//
//     TEarlyOutForm form(modules, this);
//     form.Execute(rptr, eoLeave, nullptr);            // 1: carried out, 2: nothing done
//     form.Execute(rptr, eoAssign, &setIndexList);     // adds the marker with the chosen guest

#include "app/forms/BaseForm.h"
#include "floor/EarlyOut.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class TEarlyOutForm : public TBaseForm {
    Q_OBJECT
public:
    TEarlyOutForm(TDataModules& modules, QWidget* parent = nullptr);

    // 1 when the operation was carried out; 2 when there was nothing to do or it was refused
    // before showing. SetIndexList: mode 3 only.
    int Execute(int Rptr, int CancelFlag, TSetIndexList* SetIndexList);

    // Mode 3 is left only by choosing a guest.
    void reject() override;

private:
    void AddRow(int n, const TEarlyOutRow& row);
    void ExecButtonClick();

    TDataModules& FModules;
    TEarlyOut FEarlyOut;
    int FRptr = 0;
    int CancelFlag = eoLeave;
    TSetIndexList* FSetIndexList = nullptr;
    std::vector<int> IndexNo;                  // row n - 1: the guest's index
    std::vector<QAbstractButton*> FTicks;      // row n - 1: its check box or radio button

    QLabel* RoomNumberLabel;
    QLabel* Label3;
    QWidget* FRows;
    QVBoxLayout* FRowLayout;
    QButtonGroup* FRadioGroup;
    QPushButton* ExecButton;
};
