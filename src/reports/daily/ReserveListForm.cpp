/*
 * Shows the reservations of one business day in a grid and prints what the grid shows. Select
 * reads the day in the date fields into FRows, fills the grid and notes the day in FDay; it runs
 * once from the constructor and again when Enter is pressed in a date field. Print works from the
 * grid's table and FDay and does not read the database again, so the paper matches the screen even
 * if the date fields have been changed since.
 */
#include "reports/daily/ReserveListForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportGrid.h"
#include "reports/RowsReport.h"
#include "reports/daily/DailyListHeading.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Both the order and the half-open window matter: the fields are read by position below, and a
// start equal to :E falls to the following day.
const QString ReserveQuery =
    u"SELECT R.\"StartTime\", R.\"EndTime\", R.\"Persons\", P.\"RoomNumber\", R.\"MemberNo\", R.\"Name\" "
    u"FROM \"Reserve\" R JOIN \"RoomPreset\" P ON P.\"RoomPointer\" = R.\"Rptr\" "
    u"WHERE R.\"StartTime\" >= :S AND R.\"StartTime\" < :E ORDER BY R.\"StartTime\""_s;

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

// The rows come back as a copy, in the query's order of start time, and the transaction is
// finished before the caller sees them.
std::vector<TReserveListRow> ReadReserveList(TDatabase& db, const TTimeWindow& window)
{
    std::vector<TReserveListRow> rows;
    TTransactionScope scope(db, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
    TQuery q(scope.Transaction(), ReserveQuery);
    window.Bind(q);
    q.Open();
    // Nulls are replaced for the room number (0) and the name (empty text).
    while (q.Next())
        rows.push_back({DateTimeField(q.Field(0)), DateTimeField(q.Field(1)), int(q.Field(2).AsInteger()),
                        int(q.Field(3).IsNull() ? 0 : q.Field(3).AsInteger()), q.Field(4).AsInteger(), q.Field(5).IsNull() ? QString() : q.Field(5).AsString()});
    scope.Commit();
    return rows;
}

TReserveListForm::TReserveListForm(TDatabase& db, QString storeLine, QWidget* parent)
    : TDayListForm(u"ReserveListForm"_s, u"予約一覧"_s, parent), FDb(db), FStoreLine(std::move(storeLine))
{
    // In 64ths of the width, the name takes what is left.
    DBGrid1->SetColumnUnits({.Units = 64, .Rest = 6});
    connect(PrintButton, &QPushButton::clicked, this, [this] { Print(); });
    // Fills the list for the day the date fields hold on opening; the column units and the button
    // are set up by then.
    Select();
}

void TReserveListForm::Select()
{
    const QDate day = Date();
    // With an impossible date the grid, FRows and FDay keep the last good day.
    if (!day.isValid()) return;
    TWaitCursor wait;
    // The read comes first, so if it throws, the grid and FDay still describe the previous list.
    FRows = ReadReserveList(FDb, TReportPeriod::Day(day, SystemPreset.UpdateTime));
    DBGrid1->SetTable(Tabulate(ReserveColumns, FRows));
    // Kept apart from the date fields, which may be edited without Enter; Print heads the page
    // with this day.
    FDay = day;
}

bool TReserveListForm::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == Year() || watched == Month() || watched == Day()) && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!Date().isValid()) {
                QApplication::beep();
                // Swallowing the key keeps the focus in the field. After a good date the key goes
                // on to the base class instead, which handles it in its usual way.
                return true;
            }
            Select();
        }
    }
    return TDayListForm::eventFilter(watched, e);
}

void TReserveListForm::Print()
{
    // A day without reservations prints nothing.
    if (FRows.empty()) return;
    // Disabled while the report is output so that a second click cannot start another one.
    PrintButton->setEnabled(false);
    try {
        TRowsReport report(u"予約一覧表"_s, {FStoreLine, NippouDayHeading(FDay)}, DBGrid1->Table(),
                           {.PageHeading = true, .ColumnLines = true});
        Output(report);
    } catch (const std::exception& e) {
        // The error is shown and not passed on, so the button is enabled again below after a
        // failed print too.
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    PrintButton->setEnabled(true);
}
