#pragma once
// Where a finished report goes. A4 layouts: the preview window, the printer, or a PDF file; a
// layout class derives from TReportOutputs for the names (TRowsReport::Pdf) and hands its band
// report to OutputBandReport. A report screen sends what it made to its TReportSinks: the CSV
// file's path is asked there, the page shown there, and the store line of its pages read there;
// the program keeps the defaults (the save dialog, the preview), a test replaces a sink. A
// receipt-printer report makes its text at the printer's line width (ReceiptText) and queues
// it through QueueReceipt (QueueReceiptUnjournaled where the journal keeps no copy).

#include "devices/ReceiptText.h"
#include "reportengine/PrinterDevice.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TBandReport;
class TCsvWriter;
class TDataModules;

struct TReportOutputs {
    enum TOutput { Preview, Print, Pdf };
};

// Pdf writes the file at path.
void OutputBandReport(TBandReport& report, TReportOutputs::TOutput output, const QString& path);

// The save dialog for a CSV file ("CSVファイル (*.csv)", ".csv" added to a name typed without
// it, asking before it overwrites) under caption, proposed the given name; empty when cancelled.
QString CsvPathFromDialog(QWidget* owner, const QString& proposed, const QString& caption = {});
// The report's preview.
void PreviewReport(TBandReport& report);
// The report on the printer at once.
void PrintBandReport(TBandReport& report);
// This terminal's default printer.
std::unique_ptr<TPrinterDevice> DefaultPrinter();

// The store line of a report's pages, "003:クラブ オルヴァン": "%.3d:" of the code and the name.
QString StoreLine(int storeCode, const QString& storeName);

struct TReportSinks {
    // The store of the pages' store line.
    int StoreCode = 0;
    QString StoreName;
    // The CSV file's path, the name proposed; empty: no file.
    std::function<QString(QWidget* owner, const QString& proposed)> AskCsvPath =
        [](QWidget* owner, const QString& proposed) { return CsvPathFromDialog(owner, proposed); };
    // What becomes of a made A4 report.
    std::function<void(TBandReport& report)> ShowPage = PreviewReport;

    // The receipt printer's line width (42 without a printer) and where a receipt's text goes:
    // by default this terminal's printer, with the paper cut and the journal copy; without a
    // printer nowhere.
    int ReceiptChars = 42;
    std::function<void(const QString& text)> QueueReceipt = [](const QString&) {};
    // As QueueReceipt, without the journal copy (a printout the journal does not keep: a day's sales summary, the sales simulation, the provisional pay ratio).
    std::function<void(const QString& text)> QueueReceiptUnjournaled = [](const QString&) {};
    // Whether what QueueReceipt queues reaches a printer (a back-office terminal queues none);
    // a report that prints only receipts offers no print where it does not.
    bool ReceiptsPrint = false;
    // What becomes of a made A4 report sent straight to the printer.
    std::function<void(TBandReport& report)> PrintPage = PrintBandReport;
    // The printer a report draws on itself (a chart).
    std::function<std::unique_ptr<TPrinterDevice>()> Printer = DefaultPrinter;

    QString StoreLine() const { return ::StoreLine(StoreCode, StoreName); }
    TReceiptText ReceiptText() const { return TReceiptText(ReceiptChars); }
};

// The program's sinks: the dialogs and previews above, the store and the receipt printer of
// this terminal.
TReportSinks ReportSinks(TDataModules& modules);

// Asks sinks for the CSV file's path, proposed the given name, then has write fill the file
// (nothing is written when no path comes back or write says false); a file that cannot be
// written is shown in the error box and the old one stays as it was.
void SaveReportCsv(QWidget* owner, const TReportSinks& sinks, const QString& proposed,
                   const std::function<bool(TCsvWriter& csv)>& write);
