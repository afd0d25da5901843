/*
 * Runs the dialog that turns one business day into the summary sales report, in an old or a new
 * layout. A button click passes a mode to ButtonClick, which locks the buttons, picks the layout
 * and shows any standard exception as an error prompt. The new layout fetches its rows once and
 * then hands them to the page preview, receipt printer, CSV file or mail text. Calling NewReport
 * switches the dialog to the new layout before it opens, while GetNewReportDocument yields the
 * mail text without a click.
 */
#include "reports/daily/SoukatuNippouForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "app/forms/FormScaling.h"
#include "devices/ReceiptModule.h"
#include "platform/CsvWriter.h"
#include "model/ReportTimeZones.h"
#include "reports/daily/SoukatuNippou2BRForm.h"
#include "reports/daily/SoukatuNippouBRForm.h"
#include "reports/daily/SoukatuOldReport.h"

#include <QApplication>
#include <array>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int SoukatuNippouWidth = 520, SoukatuNippouHeight = 120;

} // namespace

TSoukatuNippouForm::TSoukatuNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TNippouBaseForm(u"SoukatuNippouForm"_s, parent), FDb(db), FOutputs(std::move(outputs))
{
    setWindowTitle(u"売上総括日報"_s);
    resize(SoukatuNippouWidth, SoukatuNippouHeight);
    PrintButton = NamedButton(u"印刷"_s, "PrintButton", {8, 64, 110, 44}, this);
    ReceiptButton = NamedButton(u"レシート"_s, "ReceiptButton", {126, 64, 110, 44}, this);
    CSVButton = NamedButton(u"CSV"_s, "CSVButton", {244, 64, 110, 44}, this);
    // The right margin matches the left one: 520 - 118 = 402, and 402 + 110 ends at 512, 8 short
    // of the width.
    CloseButton()->setGeometry(SoukatuNippouWidth - 118, 64, 110, 44);
    // Both stay hidden until NewReport, because the old layout has only a preview.
    ReceiptButton->hide();
    CSVButton->hide();
    setTabOrder(Day(), PrintButton);
    setTabOrder(PrintButton, ReceiptButton);
    setTabOrder(ReceiptButton, CSVButton);
    setTabOrder(CSVButton, CloseButton());
    connect(PrintButton, &QPushButton::clicked, this, [this] { ButtonClick(Preview); });
    connect(ReceiptButton, &QPushButton::clicked, this, [this] { ButtonClick(Receipt); });
    connect(CSVButton, &QPushButton::clicked, this, [this] { ButtonClick(Csv); });
}

void TSoukatuNippouForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

int TSoukatuNippouForm::NewReport()
{
    FNewReport = true;
    setWindowTitle(u"売上総括日報(新)"_s);
    ReceiptButton->show();
    CSVButton->show();
    return exec();
}

// Bypasses ButtonClick, so an exception from the report reaches the caller instead of a prompt.
QString TSoukatuNippouForm::GetNewReportDocument()
{
    MakeNewReport(Mail);
    return FMailText;
}

void TSoukatuNippouForm::ButtonClick(TMode mode)
{
    const std::array<QPushButton*, 4> buttons{PrintButton, ReceiptButton, CSVButton, CloseButton()};
    for (QPushButton* b : buttons) b->setEnabled(false);
    // Stays false after an exception, so the focus moves back to the date only when the run ended
    // normally; a cancelled CSV dialog counts as normal.
    bool done = false;
    try {
        if (mode == Preview && !FNewReport) MakeOldReport();
        else MakeNewReport(mode);
        done = true;
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    for (QPushButton* b : buttons) b->setEnabled(true);
    if (done) Day()->setFocus();
}

void TSoukatuNippouForm::MakeOldReport()
{
    const QDate day = Date();
    const TBumonSet bumon = TBumonSet::ForTerminal(FOutputs.FrontSaleTerminal);
    if (!day.isValid() || bumon.Empty()) return;
    TSoukatuOldReport report;
    {
        // The inner block ends the wait cursor's lifetime before the page is shown.
        TWaitCursor wait;
        // The leading :: is needed, since the member of the same name hides the free function
        // here.
        report = ::MakeOldReport(FDb, day, bumon, TReportTimeZones::Load(FDb));
    }
    TSoukatuNippouBRForm layout(report.Labels(StoreLine(FOutputs.StoreCode, FOutputs.StoreName)));
    Sinks.ShowPage(layout.BandReport1);
}

void TSoukatuNippouForm::MakeNewReport(TMode mode)
{
    const QDate day = Date();
    if (!day.isValid()) return;
    TSoukatuNippou2 rows;
    {
        TWaitCursor wait;
        rows = TSoukatuNippouDataModule(FDb, FOutputs.CastPayOmitDaily, TBumonSet::ForTerminal(FOutputs.FrontSaleTerminal))
                   .MakeNewReport(day);
    }
    if (rows.empty()) return;   // a front-sale terminal
    switch (mode) {
    case Preview: {
        TSoukatuNippou2BRForm layout(rows, SoukatuDataDateText(day), FOutputs.StoreName);
        Sinks.ShowPage(layout.BandReport1);
        break;
    }
    case Receipt:
        if (FOutputs.Receipts)
            FOutputs.Receipts->PrintReceipt(
                SoukatuReceiptText(rows, FOutputs.Receipts->Text(), FOutputs.StoreName, day) + FOutputs.PaperCut, false);
        break;
    case Csv: {
        const QString path = Sinks.AskCsvPath(this, SoukatuCsvFileName(day));
        // An empty path means no file was chosen, so nothing is written.
        if (path.isEmpty()) return;
        TCsvWriter csv;
        WriteSoukatuCsv(csv, rows);
        csv.Save(path);
        break;
    }
    case Mail:
        // Without a receipt printer to give its character count, the text is laid out for 42.
        FMailText = SoukatuMailText(rows, FOutputs.Receipts ? FOutputs.Receipts->CharCount() : 42);
        break;
    }
}
