#pragma once
// "現金出納日報印刷": the cash book of the business day, printed by the cash book service on the
// receipt printer ("印刷", which then closes the screen) or shown in the memo ("表示").

#include "reports/daily/ReceiptReportForm.h"

class TSuitouDataModule;

class TSuitouNippouForm : public TReceiptReportForm {
    Q_OBJECT
public:
    TSuitouNippouForm(TSuitouDataModule& suitou, TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

    QPushButton* DisplayButton;
    QPlainTextEdit* Memo;
};
