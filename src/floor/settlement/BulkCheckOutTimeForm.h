#pragma once
// "全テーブル一斉精算": the closing time ("閉店時刻", the charge mode's closing time to start
// with); "実行" stops the charge of every staying table at that time, extending first those
// whose time runs out before it, and prints each one's bill; "解除" takes every charge stop
// back. Tables that could not be handled are named in one message afterwards (TBulkCheckOut).
//
//     TBulkCheckOutTimeForm(modules, forceExtend, printBill, this).Execute();   // 1 when carried out

#include "floor/TableChangeDialog.h"
#include "floor/settlement/BulkCheckOut.h"

class QLineEdit;

class TBulkCheckOutTimeForm : public TTableChangeDialog {
    Q_OBJECT
public:
    TBulkCheckOutTimeForm(TDataModules& modules, std::function<bool(int rptr)> extend,
                          std::function<void(int rptr)> printBill, QWidget* parent = nullptr);

    // The modal result: 1 after "実行" or "解除" was carried out.
    int Execute();

private:
    void ExecButtonClick();
    void ReleaseButtonClick();
    // One message naming every table left as it was.
    static void ShowFailures(const TBulkOutcome& outcome);

    TDataModules& FModules;
    TBulkCheckOut FBulk;
    QLineEdit* CloseTimeEdit;
    QPushButton* ExecButton;
    QPushButton* ReleaseButton;
};
