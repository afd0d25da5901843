/*
 * Defines the journal report as two buttons and two check boxes around one shared TJournalRun.
 * Either button fetches the day's journal text, fills the page headings, attaches the text to the
 * stream the report reads and passes the band report to the sink for printing or preview. SetUp
 * has to run before a button's action, because it creates the check boxes whose state the run
 * reads.
 */
#include "reports/daily/ReceiptJournal.h"

#include "app/SystemPreset.h"
#include "devices/ReceiptModule.h"
#include "model/ReportPeriod.h"
#include "reportengine/BRLabel.h"
#include "reports/ReportForm.h"
#include "reports/daily/DailyListHeading.h"
#include "reports/daily/ReceiptJournalBRForm.h"

#include <QCheckBox>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The journal of a run, read by the report line by line while it runs, the report and the
// screen's options.
struct TJournalRun {
    QString Journal;
    QTextStream JournalStream;
    // Declared after the stream it keeps a reference to, so it is built later and destroyed
    // earlier.
    TReceiptJournalBRForm Report{JournalStream};
    QCheckBox* Aiban = nullptr;
    QCheckBox* Kaikei = nullptr;

    void Output(TReceiptModule& receipts, TReportForm& form, const QDate& date,
                const std::function<void(TBandReport& report)>& output)
    {
        const TReportPeriod day = TReportPeriod::Day(date, SystemPreset.UpdateTime);
        // The end of the period is exclusive, so the last millisecond inside the day is passed: an
        // end of 06:00 becomes 05:59:59.999.
        Journal = receipts.PrintReceiptJournal(day.Start, day.End.addMSecs(-1), Aiban->isChecked(), Kaikei->isChecked());
        if (Journal.isEmpty()) return;
        Report.DataDate->SetCaption(NippouDayHeading(day.StartDate));
        Report.StoreName->SetCaption(form.Sinks.StoreLine());
        // The journal is read only while the report runs, and let go on every path.
        JournalStream.setString(&Journal, QIODevice::ReadOnly);
        struct TClose {
            TJournalRun& Run;
            ~TClose()
            {
                // The stream points at Journal, so it is detached before the text is cleared.
                Run.JournalStream.setString(nullptr);
                Run.Journal.clear();
            }
        } close{*this};
        // The sink has to finish reading the lines before it returns, since the text is gone
        // afterwards.
        output(Report.BandReport1);
    }
};

QCheckBox* OptionBox(const QString& caption, const QString& name, int top, QWidget* form)
{
    auto* box = new QCheckBox(caption, form);
    box->setObjectName(name);
    box->setGeometry(8, top, 320, 28);
    return box;
}

} // namespace

TReportDefinition ReceiptJournalReport(TReceiptModule& receipts)
{
    // The set-up, both actions and the click handlers share this one run, which lives as long as
    // any of them holds it.
    auto run = std::make_shared<TJournalRun>();
    return {.Name = u"ReceiptJournalForm"_s,
            .Key = rsReceiptJournal,
            .Frame = ReceiptFrame(188),
            .SetUp =
                [run](TReportForm& form) {
                    run->Aiban = OptionBox(u"相番扱いのレシートのみ印刷"_s, u"AibanCheckBox"_s, 120, &form);
                    run->Kaikei = OptionBox(u"会計伝票を印刷"_s, u"KaikeiCheckBox"_s, 152, &form);
                    // clicked comes from the user and not from setChecked, so clearing the other
                    // box does not call its handler in turn. Both boxes may be off.
                    QObject::connect(run->Aiban, &QCheckBox::clicked, &form, [run](bool on) {
                        if (on) run->Kaikei->setChecked(false);
                    });
                    QObject::connect(run->Kaikei, &QCheckBox::clicked, &form, [run](bool on) {
                        if (on) run->Aiban->setChecked(false);
                    });
                },
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .Do = [&receipts, run](TReportForm& form,
                                                const QDate& day) { run->Output(receipts, form, day, form.Sinks.PrintPage); }},
                        {.Caption = u"表示"_s, .Name = "PreviewButton", .Do = [&receipts, run](TReportForm& form, const QDate& day) {
                             run->Output(receipts, form, day, form.Sinks.ShowPage);
                         }}}};
}
