/*
 * Builds a receipt form whose two buttons run the cash book service for the date shown, one
 * printing and one filling a memo.
 */
#include "reports/daily/SuitouNippouForm.h"

#include "devices/SuitouDataModule.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TSuitouNippouForm::TSuitouNippouForm(TSuitouDataModule& suitou, TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TReceiptReportForm(u"SuitouNippouForm"_s, u"現金出納日報印刷"_s, db, std::move(outputs), parent)
{
    AddButton(u"印刷"_s, "PrintButton");
    DisplayButton = AddButton(u"表示"_s, "DisplayButton");
    Finish(700);
    Memo = AddHiddenMemo(ButtonTop + 56);
    TSuitouDataModule* cashBook = &suitou;
    connect(PrintButton, &QPushButton::clicked, this, [this, cashBook] {
        // The form closes only when Run returns true; otherwise it stays open and the button can
        // be pressed again.
        if (Run([&] { cashBook->SetSuitouListTable(Date(), nullptr); })) accept();
    });
    connect(DisplayButton, &QPushButton::clicked, this, [this, cashBook] {
        QStringList lines;
        if (Run([&] { cashBook->SetSuitouListTable(Date(), &lines); })) ShowMemo(Memo, lines.join(u'\n'));
    });
}
