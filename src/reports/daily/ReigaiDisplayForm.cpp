/*
 * Lists one day's exception records in a grid and prints that same table; FKind picks the query,
 * columns, captions and widths. Select fills the grid and then records the day in FDay. Print
 * works from the grid and FDay, not from the date fields, so the heading fits the listed rows even
 * after the fields were edited. Enter in the day field reaches Select through eventFilter.
 */
#include "reports/daily/ReigaiDisplayForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "model/ReportPeriod.h"
#include "reports/ReportGrid.h"
#include "reports/RowsReport.h"
#include "reports/daily/DailyListHeading.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QVariant Time(const QDateTime& t) { return t.toString(u"hh:mm:ss"_s); }

// Column order matters in both tables: Printed replaces captions by position, and the constructor
// names the remark of the attendance log by its index, 2. A column added or moved has to be
// followed there.
const TReportColumns<TReigaiListItem> ReigaiColumns{
    {u"DateTime"_s, u"時  刻"_s, rkText, [](const TReigaiListItem& r) { return Time(r.DateTime); }, 8},
    {u"ReigaiName"_s, u"処  理"_s, rkText, [](const TReigaiListItem& r) { return QVariant(r.ReigaiName); }, 16},
    {u"Memo"_s, u"備  考"_s, rkText, [](const TReigaiListItem& r) { return QVariant(r.Memo); }, 40},
};

using TKintaiColumn = TReportColumn<TKintaiReigaiListItem>;

// The time and the method centred.
const TReportColumns<TKintaiReigaiListItem> KintaiColumns{
    TKintaiColumn(u"DateTime"_s, u"時  刻"_s, rkText, [](const TKintaiReigaiListItem& r) { return Time(r.DateTime); }, 8)
        .InCentre(),
    {u"ReigaiName"_s, u"処  理"_s, rkText, [](const TKintaiReigaiListItem& r) { return QVariant(r.ReigaiName); }, 14},
    {u"Memo"_s, u"備  考"_s, rkText, [](const TKintaiReigaiListItem& r) { return QVariant(r.Memo); }, 38},
    TKintaiColumn(u"AuthenticationType"_s, u"認証方法"_s, rkText,
                  [](const TKintaiReigaiListItem& r) { return QVariant(r.AuthenticationName); }, 14)
        .InCentre(),
    {u"Name"_s, u"担当者"_s, rkText, [](const TKintaiReigaiListItem& r) { return QVariant(r.Name); }, 10},
};

// The printed captions differ from the grid's.
TReportTable Printed(TReportTable table, TReigaiDisplayForm::TKind kind)
{
    const QStringList captions = kind == TReigaiDisplayForm::Reigai
                                     ? QStringList{u"処理日時"_s, u"処理区分"_s, u"備考"_s}
                                     : QStringList{u"処理日時"_s, u"処理"_s, u"備考"_s, u"認証方式"_s, u"担当者"_s};
    // table came in by value, so the grid keeps its own captions. It must hold at least 3 columns
    // for Reigai or 5 for KintaiReigai, because the captions are set by index.
    for (qsizetype i = 0; i < captions.size(); ++i) table.Columns[size_t(i)].Caption = captions[i];
    return table;
}

} // namespace

TReigaiDisplayForm::TReigaiDisplayForm(TKind kind, TReigaiDataModule& reigai, QString storeLine, QWidget* parent)
    : TDayListForm(kind == Reigai ? u"ReigaiDisplayForm"_s : u"KintaiReigaiDisplayForm"_s,
                   kind == Reigai ? u"例外処理日報"_s : u"出退勤例外処理記録"_s, parent)
    , FKind(kind)
    , FReigai(reigai)
    , FStoreLine(std::move(storeLine))
{
    // The exception log: the time and the name as wide as their longest texts, the remark the
    // rest; the attendance log in 84ths of the width, the remark the rest.
    if (kind == Reigai) DBGrid1->SetColumnSamples({u"99:99:99"_s, u"オーダーバック訂正"_s});
    else DBGrid1->SetColumnUnits({.Units = 84, .Rest = 2});
    connect(PrintButton, &QPushButton::clicked, this, [this] { Print(); });
    // Comes after the width settings and fills the grid for the day the fields already hold.
    Select();
}

void TReigaiDisplayForm::Select()
{
    const QDate day = Date();
    // The old rows and FDay stay together, so a print still names the day that is listed.
    if (!day.isValid()) return;
    const TReportPeriod period = TReportPeriod::Day(day, SystemPreset.UpdateTime);
    // The window's last instant is the millisecond before the next day.
    const QDateTime last = period.End.addMSecs(-1);
    TWaitCursor wait;
    if (FKind == Reigai) DBGrid1->SetTable(Tabulate(ReigaiColumns, FReigai.SelectReigaiDate(period.Start, last)));
    else DBGrid1->SetTable(Tabulate(KintaiColumns, FReigai.SelectKintaiReigaiDate(period.Start, last)));
    // Set last: if the query throws, FDay still belongs to the rows listed before.
    FDay = day;
}

bool TReigaiDisplayForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Day() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main Enter key, Key_Enter the one on the keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!Date().isValid()) {
                QApplication::beep();
                // Returning true ends the key press here, so neither the field nor the base class
                // handles it.
                return true;
            }
            Select();
            // The exception log moves on to printing; the attendance log leaves the focus in the
            // day field.
            if (FKind == Reigai) PrintButton->setFocus();
            return true;
        }
    }
    return TDayListForm::eventFilter(watched, e);
}

void TReigaiDisplayForm::Print()
{
    // FDay is invalid until a list has been taken, and until then there is no table to print.
    if (!FDay.isValid()) return;
    PrintButton->setEnabled(false);
    CloseButton()->setEnabled(false);
    try {
        TRowsReport report(FKind == Reigai ? u"例外処理記録"_s : u"勤怠例外処理記録"_s, {FStoreLine, NippouDayHeading(FDay)},
                           Printed(DBGrid1->Table(), FKind));
        Output(report);
    } catch (const std::exception& e) {
        // The exception ends here, so the buttons below are enabled again after a failed print
        // too.
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    PrintButton->setEnabled(true);
    CloseButton()->setEnabled(true);
    Day()->setFocus();
}
