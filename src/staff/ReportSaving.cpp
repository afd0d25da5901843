/*
 * Asks for a path, lets the caller's callback fill the writer and saves it; with no path chosen,
 * the callback never runs.
 */
#include "staff/ReportSaving.h"

#include "app/PromptService.h"
#include "platform/CsvWriter.h"

void SaveCsvFile(QWidget* owner, const TReportSinks& sinks, const QString& proposed,
                 const std::function<void(TCsvWriter&)>& write)
{
    const QString path = sinks.AskCsvPath ? sinks.AskCsvPath(owner, proposed) : QString();
    if (path.isEmpty()) return;
    TCsvWriter csv;
    write(csv);
    try {
        csv.Save(path);
    } catch (const ECsvWriteError& e) {
        Prompt().Error(QString::fromStdString(e.what()));
    }
}
