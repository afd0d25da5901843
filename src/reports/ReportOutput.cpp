#include "reports/ReportOutput.h"

#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "model/TenpoInfo.h"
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
    case TReportOutputs::Pdf: {
        TBRPDFDocumentFilter filter(path);
        report.ExportToFilter(filter);
        break;
    }
    }
}

QString CsvPathFromDialog(QWidget* owner, const QString& proposed)
{
    return QFileDialog::getSaveFileName(owner, QString(), proposed, u"CSVファイル (*.csv)"_s);
}

void PreviewReport(TBandReport& report) { report.Preview(); }

void PrintBandReport(TBandReport& report) { report.Print(); }

std::unique_ptr<TPrinterDevice> DefaultPrinter() { return std::make_unique<TQtPrinterDevice>(); }

QString StoreLine(int storeCode, const QString& storeName) { return AnsiFormat(u"%.3d:"_s, {storeCode}) + storeName; }

TReportSinks ReportSinks(TDataModules& modules)
{
    TReportSinks sinks;
    if (TTenpoInfo* tenpo = modules.Find<TTenpoInfo>()) {
        sinks.StoreName = tenpo->GetTenpoName();
        sinks.StoreCode = tenpo->GetTenpoCode();
    }
    if (TReceiptModule* receipts = modules.Find<TReceiptModule>()) {
        TDeviceHost* host = modules.Find<TDeviceHost>();
        const QString paperCut = host ? host->PaperCutStr(0) : QString();
        sinks.ReceiptChars = receipts->CharCount();
        sinks.QueueReceipt = [receipts, paperCut](const QString& text) { receipts->PrintReceipt(text + paperCut, true); };
    }
    return sinks;
}
