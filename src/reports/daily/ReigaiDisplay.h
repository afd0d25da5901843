#pragma once

struct TReportDefinition;
// The audit records of one business day: "例外処理日報" (the exception log, Reigai) or
// "出退勤例外処理記録" (the attendance exception log, KintaiReigai), listed in time order and
// printed as an A4 list ("例外処理記録" / "勤怠例外処理記録", captions of its own). The list is
// taken for the day in the date fields when the screen opens and when Enter is pressed in a
// date field; a date that does not exist beeps and keeps the focus, the list staying as it was.


class TReigaiDataModule;

enum class TReigaiKind { Reigai, KintaiReigai };

TReportDefinition ReigaiDisplayReport(TReigaiKind kind, TReigaiDataModule& reigai);
