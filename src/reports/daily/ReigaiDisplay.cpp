#include "reports/daily/ReigaiDisplay.h"

#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "model/ReportPeriod.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/daily/DailyListHeading.h"

using namespace Qt::StringLiterals;

namespace {

QVariant Time(const QDateTime& t) { return t.toString(u"hh:mm:ss"_s); }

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
TReportTable Printed(TReportTable table, TReigaiKind kind)
{
    const QStringList captions = kind == TReigaiKind::Reigai
                                     ? QStringList{u"処理日時"_s, u"処理区分"_s, u"備考"_s}
                                     : QStringList{u"処理日時"_s, u"処理"_s, u"備考"_s, u"認証方式"_s, u"担当者"_s};
    for (qsizetype i = 0; i < captions.size(); ++i) table.Columns[size_t(i)].Caption = captions[i];
    return table;
}

} // namespace

TReportDefinition ReigaiDisplayReport(TReigaiKind kind, TReigaiDataModule& reigai)
{
    const bool log = kind == TReigaiKind::Reigai;
    return {
        .Name = log ? u"ReigaiDisplayForm"_s : u"KintaiReigaiDisplayForm"_s,
        .Caption = log ? u"例外処理日報"_s : u"出退勤例外処理記録"_s,
        .Frame = DayListFrame,
        .Calc = [kind, &reigai](const TReportDates& dates) -> std::optional<TReportTable> {
            const TReportPeriod period = TReportPeriod::Day(dates.From, SystemPreset.UpdateTime);
            // The window's last instant is the millisecond before the next day.
            const QDateTime last = period.End.addMSecs(-1);
            if (kind == TReigaiKind::Reigai) return Tabulate(ReigaiColumns, reigai.SelectReigaiDate(period.Start, last));
            return Tabulate(KintaiColumns, reigai.SelectKintaiReigaiDate(period.Start, last));
        },
        // The exception log: the time and the name as wide as their longest texts, the remark
        // the rest; the attendance log in 84ths of the width, the remark the rest.
        .SetUp = [log](TReportForm& form) {
            if (log) form.DBGrid1->SetColumnSamples({u"99:99:99"_s, u"オーダーバック訂正"_s}, 2);
            else form.DBGrid1->SetColumnUnits({.Units = 84, .Rest = 2});
        },
        .Page = [kind, log](const TReportDates& dates, const TReportTable& table, const QString& store) {
            // A day without records prints the headings and the captions.
            return RowsPage(log ? u"例外処理記録"_s : u"勤怠例外処理記録"_s, {store, NippouDayHeading(dates.From)},
                            Printed(table, kind), {.PageHeading = true, .PrintsEmpty = true});
        },
        // Enter in the day lists it; the attendance log keeps the focus there for the next day.
        .EnterStays = !log,
    };
}
