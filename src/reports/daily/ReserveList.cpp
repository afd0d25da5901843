/*
 * Reads the reservations that start inside a time window and describes the screen that lists and
 * prints them. When a date is chosen, Calc turns it into the window of that business day,
 * ReadReserveList copies the matching rows out of a read-only snapshot, and Tabulate runs them
 * through ReserveColumns to make the table. The definition keeps a reference to the database, so
 * the database must outlive it.
 */
#include "reports/daily/ReserveList.h"

#include "app/SystemPreset.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/daily/DailyListHeading.h"

using namespace Qt::StringLiterals;

namespace {

// The window is half-open: a reservation starting exactly at :E belongs to the next window, so
// adjoining days do not both list it. ReadReserveList takes the fields by position, 0 to 5, so a
// change in the select list must be made there too.
const QString ReserveQuery =
    u"SELECT R.\"StartTime\", R.\"EndTime\", R.\"Persons\", P.\"RoomNumber\", R.\"MemberNo\", R.\"Name\" "
    u"FROM \"Reserve\" R JOIN \"RoomPreset\" P ON P.\"RoomPointer\" = R.\"Rptr\" "
    u"WHERE R.\"StartTime\" >= :S AND R.\"StartTime\" < :E ORDER BY R.\"StartTime\""_s;

// An invalid time gives an empty text, hence an empty cell.
QVariant ClockTime(const QDateTime& t) { return t.toString(u"hh:mm"_s); }

using TColumn = TReportColumn<TReserveListRow>;

// Every column but the name centred.
const TReportColumns<TReserveListRow> ReserveColumns{
    TColumn(u"StartTime"_s, u"開始時刻"_s, rkText, [](const TReserveListRow& r) { return ClockTime(r.StartTime); }, 8).InCentre(),
    TColumn(u"EndTime"_s, u"終了時刻"_s, rkText, [](const TReserveListRow& r) { return ClockTime(r.EndTime); }, 8).InCentre(),
    TColumn(u"StayTime"_s, u"予定時間"_s, rkMinutes,
            [](const TReserveListRow& r) { return QVariant(int(r.StartTime.secsTo(r.EndTime) / 60)); }, 8)
        .InCentre(),
    TColumn(u"Persons"_s, u"人数"_s, rkCount, [](const TReserveListRow& r) { return QVariant(r.Persons); }, 4).InCentre(),
    TColumn(u"RoomNumber"_s, u"テーブル"_s, rkText,
            [](const TReserveListRow& r) { return QVariant(QString::number(r.RoomNumber)); }, 6)
        .InCentre(),
    TColumn(u"MemberNo"_s, u"会員番号"_s, rkText,
            [](const TReserveListRow& r) { return QVariant(QString::number(r.MemberNo).rightJustified(8, u'0')); }, 10)
        .InCentre(),
    {u"Name"_s, u"氏名"_s, rkText, [](const TReserveListRow& r) { return QVariant(r.Name); }, 20},
};

} // namespace

std::vector<TReserveListRow> ReadReserveList(TDatabase& db, const TTimeWindow& window)
{
    std::vector<TReserveListRow> rows;
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery q(scope.Transaction(), ReserveQuery);
    window.Bind(q);
    q.Open();
    // A null room number becomes 0 and a null name an empty text.
    while (q.Next())
        rows.push_back({DateTimeField(q.Field(0)), DateTimeField(q.Field(1)), int(q.Field(2).AsInteger()),
                        int(q.Field(3).IsNull() ? 0 : q.Field(3).AsInteger()), q.Field(4).AsInteger(), q.Field(5).IsNull() ? QString() : q.Field(5).AsString()});
    // The rows are already copied into the vector, so the transaction can end before they are
    // used.
    scope.Commit();
    return rows;
}

TReportDefinition ReserveListReport(TDatabase& db)
{
    return {
        .Name = u"ReserveListForm"_s,
        .Caption = u"予約一覧"_s,
        .Frame = DayListFrame,
        .Calc = [&db](const TReportDates& dates) -> std::optional<TReportTable> {
            // UpdateTime is looked up at each calculation, not when the definition is made.
            return Tabulate(ReserveColumns, ReadReserveList(db, TReportPeriod::Day(dates.From, SystemPreset.UpdateTime)));
        },
        // In 64ths of the width, the name takes what is left.
        .SetUp = [](TReportForm& form) { form.DBGrid1->SetColumnUnits({.Units = 64, .Rest = 6}); },
        .Page = RowsPage(u"予約一覧表"_s, [](const TReportDates& dates) { return NippouDayHeading(dates.From); },
                         {.PageHeading = true, .ColumnLines = true}),
    };
}
