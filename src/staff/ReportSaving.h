#pragma once
// The writing of the CSV files of the staff screens that are not declared for TReportForm: the
// path asked through their TReportSinks (a test swaps AskCsvPath), the file written, a failure
// to write shown.

#include "reports/ReportOutput.h"

#include <QString>
#include <functional>

class QWidget;
class TCsvWriter;

// Asks the sinks for the file, then writes what write puts in; a write failure is shown, the old
// file stays as it was.
void SaveCsvFile(QWidget* owner, const TReportSinks& sinks, const QString& proposed,
                 const std::function<void(TCsvWriter&)>& write);
