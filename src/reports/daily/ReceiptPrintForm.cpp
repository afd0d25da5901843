/*
 * Adds one print button to the receipt form base and, on each click, builds a fresh report inside
 * Run and queues it.
 */
#include "reports/daily/ReceiptPrintForm.h"

#include "reports/daily/ReceiptReport.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TReceiptPrintForm::TReceiptPrintForm(const QString& name, const QString& caption, const QString& title, TBody body,
                                     TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TReceiptReportForm(name, caption, db, std::move(outputs), parent)
{
    AddButton(u"印刷"_s, "PrintButton");
    Finish(ButtonTop + 56);
    // title is captured by value because the reference passed to the constructor may be gone by
    // the click.
    connect(PrintButton, &QPushButton::clicked, this, [this, title, body] {
        Run([&] {
            TReceiptReport r(Text());
            r.Header(title, Outputs().StoreName, Date()).Empty().Empty();
            body(Db(), Period(), r);
            Queue(r);
        });
    });
}
