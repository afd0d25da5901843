#pragma once
// "売上総括日報（レシート）": the sales summary of the business day in the date fields on this
// terminal's receipt printer ("印刷", with the journal copy) or in the read-only memo
// ("表示"). Both compute the day again (MakeReceiptNippou); only the grand total on a
// front-sale terminal; "印刷" is disabled on a back-office terminal and on the pantry. While a
// run goes the buttons are disabled; they come back on every path, a failure shown in the
// standard error box.

#include "app/forms/NippouBaseForm.h"
#include "reports/daily/SoukatuNippouForm.h"

class QPlainTextEdit;

class TReceiptNippouForm : public TNippouBaseForm {
    Q_OBJECT
public:
    TReceiptNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

    int Execute() { return exec(); }

    QPushButton* PrintButton;
    QPushButton* DisplayButton;
    QPlainTextEdit* Memo;

protected:
    void FitToScreen() override;

private:
    void Run(bool print);

    TDatabase& FDb;
    TSoukatuOutputs FOutputs;
};
