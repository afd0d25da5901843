#pragma once
// What the attendance and result report screens share for their CSV files: the save dialog
// they ask through (replaceable in tests) and the writing of the file, whose failure is shown.

#include <QString>
#include <functional>

class QWidget;
class TCsvWriter;

// The file the CSV goes to, proposed name given; empty: none.
using TAskCsvPath = std::function<QString(QWidget* owner, const QString& proposed)>;
// The save dialog ("CSVファイル|*.csv", asks before overwriting).
TAskCsvPath CsvSaveDialog();

// Asks for the file, then writes what write puts in; a write failure is shown, the old file
// stays as it was.
void SaveCsvFile(QWidget* owner, const TAskCsvPath& ask, const QString& proposed,
                 const std::function<void(TCsvWriter&)>& write);
