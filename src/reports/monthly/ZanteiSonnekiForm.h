#pragma once
// "暫定損益集計表": the provisional profit and loss of the dates in the from and to fields, as a
// declared report screen. "集計" computes it (CalcZanteiSonneki) and shows a row per date with
// the totals and the averages per business day beneath, in a grid that keeps the columns of the
// rows and scrolls with them: each figure's column is wide enough for 999,999,999, and the
// date, weekday and closed mark stay at the left while the figures scroll sideways. "CSV出力"
// (enabled once a calculation gave a day) writes what is listed to the file its sinks name.

#include "reports/ReportForm.h"
#include "reports/monthly/ZanteiSonneki.h"

TReportSpec ZanteiSonnekiReport(TDatabase& db, TCastDayPays pays);
