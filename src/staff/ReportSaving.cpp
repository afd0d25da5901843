#include "staff/ReportSaving.h"

#include "app/PromptService.h"
#include "platform/CsvWriter.h"
#include "reports/ReportOutput.h"


using namespace Qt::StringLiterals;

TAskCsvPath CsvSaveDialog()
{
    return [](QWidget* owner, const QString& proposed) {
        QString path = CsvPathFromDialog(owner, proposed);
        if (!path.isEmpty() && !path.endsWith(u".csv"_s, Qt::CaseInsensitive)) path += u".csv"_s;
        return path;
    };
}

void SaveCsvFile(QWidget* owner, const TAskCsvPath& ask, const QString& proposed,
                 const std::function<void(TCsvWriter&)>& write)
{
    const QString path = ask ? ask(owner, proposed) : QString();
    if (path.isEmpty()) return;
    TCsvWriter csv;
    write(csv);
    try {
        csv.Save(path);
    } catch (const ECsvWriteError& e) {
        Prompt().Error(QString::fromStdString(e.what()));
    }
}
