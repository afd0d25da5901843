#pragma once
// "日払いリスト日報": the wage advances of the business day paid to casts ("キャスト", the
// default, CastRadio) or to male staff ("スタッフ", StaffRadio): on the receipt printer
// ("印刷"), in the memo ("表示") or in a CSV file at the path the sinks ask for ("CSV").

#include "reports/ReportForm.h"

class TDatabase;

TReportSpec HibaraiListNippouReport(TDatabase& db);
