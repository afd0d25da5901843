/*
 * Sends finished reports to the preview, the printer, a PDF or a CSV file, and receipt texts to
 * the receipt printer. ReportSinks copies the store and the printer's settings over the defaults
 * of a TReportSinks. SaveReportCsv asks such a struct for a path, has its caller fill a writer and
 * saves the result.
 */
#include "reports/ReportOutput.h"

#include "app/PromptService.h"
#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "model/TenpoInfo.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BandReport.h"

#include <QFileDialog>

using namespace Qt::StringLiterals;

void OutputBandReport(TBandReport& report, TReportOutputs::TOutput output, const QString& path)
{
    switch (output) {
    case TReportOutputs::Preview: report.Preview(); break;
    case TReportOutputs::Print: report.Print(); break;
    // Only this case reads path; the other two ignore it.
    case TReportOutputs::Pdf: {
        TBRPDFDocumentFilter filter(path);
        report.ExportToFilter(filter);
        break;
    }
    }
}

QString CsvPathFromDialog(QWidget* owner, const QString& proposed)
{
    // A name typed without ".csv" gets it before the dialog asks about overwriting, so the
    // question is about the file that will be written.
    QFileDialog dialog(owner, QString(), proposed, u"CSVファイル (*.csv)"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(u"csv"_s);
    // Cancelling gives an empty path, which SaveReportCsv takes as "write no file".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void PreviewReport(TBandReport& report) { report.Preview(); }

void PrintBandReport(TBandReport& report) { report.Print(); }

std::unique_ptr<TPrinterDevice> DefaultPrinter() { return std::make_unique<TQtPrinterDevice>(); }

QString StoreLine(int storeCode, const QString& storeName) { return AnsiFormat(u"%.3d:"_s, {storeCode}) + storeName; }

TReportSinks ReportSinks(TDataModules& modules)
{
    TReportSinks sinks;
    // Without this module the store keeps code 0 and an empty name.
    if (TTenpoInfo* tenpo = modules.Find<TTenpoInfo>()) {
        sinks.StoreName = tenpo->GetTenpoName();
        sinks.StoreCode = tenpo->GetTenpoCode();
    }
    // Without this module the defaults stand: 42 characters, ReceiptsPrint false and a queue that
    // drops its text.
    if (TReceiptModule* receipts = modules.Find<TReceiptModule>()) {
        TDeviceHost* host = modules.Find<TDeviceHost>();
        // Read once and copied into both handlers; without a host it is empty and receipts go out
        // with nothing appended.
        const QString paperCut = host ? host->PaperCutStr(0) : QString();
        sinks.ReceiptChars = receipts->CharCount();
        sinks.ReceiptsPrint = receipts->Queues();
        // The handler holds a bare pointer to the module, so the sinks must not be used after
        // modules is gone.
        sinks.QueueReceipt = [receipts, paperCut](const QString& text) { receipts->PrintReceipt(text + paperCut, true); };
        sinks.QueueUnjournaled = [receipts, paperCut](const QString& text) { receipts->PrintReceipt(text + paperCut, false); };
    }
    return sinks;
}

void SaveReportCsv(QWidget* owner, const TReportSinks& sinks, const QString& proposed,
                   const std::function<bool(TCsvWriter& csv)>& write)
{
    const QString path = sinks.AskCsvPath(owner, proposed);
    if (path.isEmpty()) return;
    try {
        TCsvWriter csv;
        // A false result leaves before Save, so an existing file at path is not touched.
        if (!write(csv)) return;
        csv.Save(path);
    } catch (const ECsvWriteError& e) {
        Prompt().Error(QString::fromStdString(e.what()));
    }
}
