#pragma once
// Where a finished report goes. A4 layouts: the preview window, the printer, or a PDF file; a
// layout class derives from TReportOutputs for the names (TRowsReport::Pdf) and hands its band
// report to OutputBandReport. A report screen sends what it made to its TReportSinks: the CSV
// file's path is asked there, the page shown there, and the store line of its pages read there;
// the program keeps the defaults (the save dialog, the preview), a test replaces a sink.

#include <QString>
#include <functional>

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
// it, asking before it overwrites), proposed the given name; empty when cancelled.
QString CsvPathFromDialog(QWidget* owner, const QString& proposed);
// The report's preview.
void PreviewReport(TBandReport& report);

// The store line of a report's pages, "003:クラブ オルヴァン": "%.3d:" of the code and the name.
QString StoreLine(int storeCode, const QString& storeName);

struct TReportSinks {
    // The store of the pages' store line.
    int StoreCode = 0;
    QString StoreName;
    // The CSV file's path, the name proposed; empty: no file.
    std::function<QString(QWidget* owner, const QString& proposed)> AskCsvPath = CsvPathFromDialog;
    // What becomes of a made A4 report.
    std::function<void(TBandReport& report)> ShowPage = PreviewReport;

    QString StoreLine() const { return ::StoreLine(StoreCode, StoreName); }
};

// The program's sinks: the dialogs and previews above, the store of this terminal.
TReportSinks ReportSinks(TDataModules& modules);

// Asks sinks for the CSV file's path, proposed the given name, then has write fill the file
// (nothing is written when no path comes back or write says false); a file that cannot be
// written is shown in the error box and the old one stays as it was.
void SaveReportCsv(QWidget* owner, const TReportSinks& sinks, const QString& proposed,
                   const std::function<bool(TCsvWriter& csv)>& write);
