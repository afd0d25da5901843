#pragma once
// "日払いリスト印刷": the advances of a range per cast ("女子キャスト", the default, RadioButton1)
// or staff member ("男子スタッフ", RadioButton2). "表示" shows them as fixed-width text in the
// memo, "印刷" queues them on the receipt printer (journaled; offered where the terminal's
// receipts print), "CSV" writes "日払いリスト(yyyymmdd-yyyymmdd).csv". Each reads the database
// afresh for the dates in the fields, warning "日付に誤りがあります" when they make no range. A
// report run by TReportForm (Spec).

#include "reports/ReportForm.h"

class TDatabase;

struct THibaraiListForm {
    static TReportSpec Spec(TDatabase& db);
};
