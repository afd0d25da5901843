#pragma once
// "テーブル別稼動日報" (daily menu button 10): "印刷" draws the chart of the business day in the
// date fields (TKadouNippou, TKadouChartPainter) on A4 landscape on the sinks' printer; with
// "白黒で印刷する" (MonoCheckBox) in grey shades. A store without tables prints nothing.

#include "reports/ReportForm.h"

#include <QDateTime>
#include <functional>
#include <utility>
#include <vector>

class TDatabase;

// The opening and closing time of the business day of a moment.
using TKadouOpenClose = std::function<void(const QDateTime& at, QDateTime& open, QDateTime& close)>;

// tables: the pointer and number of every table, in pointer order.
TReportSpec KadouNippouReport(TDatabase& db, TKadouOpenClose openClose, std::vector<std::pair<int, int>> tables);
