/*
 * Runs the journal report from its own window: a button fetches the day's journal with the two
 * options, fills the headings, opens the text as the stream the report reads and calls Output. The
 * text and the stream are members shared with the report, but they hold a journal only during that
 * call.
 */
#include "reports/daily/ReceiptJournalForm.h"

#include "devices/ReceiptModule.h"
#include "reports/daily/DailyListHeading.h"
#include "reportengine/BRLabel.h"
#include "reports/daily/ReceiptJournalBRForm.h"

#include <QCheckBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

TReceiptJournalForm::TReceiptJournalForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TReceiptReportForm(u"ReceiptJournalForm"_s, u"レシートジャーナル印刷"_s, db, std::move(outputs), parent)
    , FReport(std::make_unique<TReceiptJournalBRForm>(JOurnalFileHandle))
{
    AddButton(u"印刷"_s, "PrintButton");
    PreviewButton = AddButton(u"表示"_s, "PreviewButton");
    AibanCheckBox = new QCheckBox(u"相番扱いのレシートのみ印刷"_s, this);
    AibanCheckBox->setObjectName(u"AibanCheckBox"_s);
    AibanCheckBox->setGeometry(8, ButtonTop + 56, 320, 28);
    KaikeiCheckBox = new QCheckBox(u"会計伝票を印刷"_s, this);
    KaikeiCheckBox->setObjectName(u"KaikeiCheckBox"_s);
    KaikeiCheckBox->setGeometry(8, ButtonTop + 88, 320, 28);
    // The lower box ends at ButtonTop + 116 (88 + 28), which leaves 8 below it.
    Finish(ButtonTop + 124);
    // This default can be replaced by the owner of the form; it passes the button's choice on to
    // the report.
    Output = [](TReceiptJournalBRForm& report, TReportOutputs::TOutput output) { report.Output(output); };

    connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(TReportOutputs::Print); });
    connect(PreviewButton, &QPushButton::clicked, this, [this] { PrintButtonClick(TReportOutputs::Preview); });
    // Only a user's click arrives here, so unticking the other box by code starts no second round.
    connect(AibanCheckBox, &QCheckBox::clicked, this, [this](bool on) {
        if (on) KaikeiCheckBox->setChecked(false);
    });
    connect(KaikeiCheckBox, &QCheckBox::clicked, this, [this](bool on) {
        if (on) AibanCheckBox->setChecked(false);
    });
}

TReceiptJournalForm::~TReceiptJournalForm() = default;

void TReceiptJournalForm::PrintButtonClick(TReportOutputs::TOutput output)
{
    Run([this, output] {
        if (!Outputs().Receipts) return;
        const TReportPeriod day = Period();
        // The period's end belongs to the next day, hence one millisecond less.
        FJournal = Outputs().Receipts->PrintReceiptJournal(day.Start, day.End.addMSecs(-1), AibanCheckBox->isChecked(),
                                                           KaikeiCheckBox->isChecked());
        FReport->DataDate->SetCaption(NippouDayHeading(day.StartDate));
        FReport->StoreName->SetCaption(NippouStoreLine(Outputs().StoreCode, Outputs().StoreName));
        // The journal is read only while the report runs, and let go on every path.
        JOurnalFileHandle.setString(&FJournal, QIODevice::ReadOnly);
        struct TClose {
            TReceiptJournalForm& Form;
            ~TClose()
            {
                // Detach first: the stream holds a pointer to FJournal.
                Form.JOurnalFileHandle.setString(nullptr);
                Form.FJournal.clear();
            }
        } close{*this};
        // Called for an empty journal too; the report's own Output then returns without printing.
        // A replacement must not keep reading the report after it returns, because the journal is
        // cleared right then.
        Output(*FReport, output);
    });
}
