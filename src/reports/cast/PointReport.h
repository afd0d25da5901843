#pragma once
// What the two point reports ("ポイント成績表", "日別ポイント成績表") declared for TReportForm
// share: the frame (the range at the top left, "集計" and "CSV出力" beside it, the four kinds as
// view choices in two rows, the cast picker and the note to their right, the close button at the
// right end, the grid "StringGrid1" below), the check of the range each calculation makes first,
// and the grid and the note as the screen opens. A change of kind shows what was calculated in
// the other kind; the report keeps its list for that.
//
//     TReportDefinition definition = PointReport(u"PointResultReportForm"_s, u"ポイント成績表"_s, kinds);
//     definition.Calc = [&db](const TReportDates& d) -> std::optional<TReportTable> {
//         if (!PointRangeValid(d)) return std::nullopt;
//         return …;
//     };

#include "reports/ReportForm.h"

class QLabel;

inline const TReportFrame PointReportFrame{.Size = {1366, 768},
                                           .Run = {340, 8, 120, 64},
                                           .Csv = {472, 8, 120, 64},
                                           .Close = {1236, 8, 120, 64},
                                           .GridTop = 84,
                                           .Centred = false,
                                           .Person = {972, 8, 250, 32},
                                           .Views = {612, 8, 176, 28}};

// A point report's definition with its name, caption, range, frame and the captions of its four kinds;
// its file waits for a listing with rows.
TReportDefinition PointReport(const QString& name, const QString& caption, const QStringList& kinds);
// Whether the range's dates are dates and the range runs forward; warns "日付に誤りがあります" or
// "終了日が開始日より前です" when not.
bool PointRangeValid(const TReportDates& dates);
// The screen as it opens: the grid showing the columns of empty (nothing calculated yet) with
// its first fixedColumns held in place, and the note "Note" beside the kinds. The columns
// before the items are as wide as their samples, each item as "対象商品名称" and the columns
// after them as "対象商品" (plus the margin); the grid's room beyond them stays blank.
QLabel* SetUpPointScreen(TReportForm& form, const TReportTable& empty, int fixedColumns, const QStringList& samples,
                         int items, const QString& note);
