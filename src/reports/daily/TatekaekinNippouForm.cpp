/*
 * Describes the one-day report as a spec of callbacks around one shared count. Calc reads the
 * advances of the chosen day into it, and the grid and the receipt are then both made from those
 * stored rows, so they agree without a second read. The print action works on that count and
 * ignores the date it is handed.
 */
#include "reports/daily/TatekaekinNippouForm.h"

#include "app/SystemPreset.h"
#include "reports/ReportGrid.h"
#include "reports/daily/ReceiptReport.h"
#include "reports/daily/TatekaekinNippou.h"

using namespace Qt::StringLiterals;

namespace {

// The member number is padded to eight digits, so 123 shows as 00000123 and a non-member's 0 as
// 00000000; a longer number is not cut.
const TReportColumns<TTatekaekinRow> TatekaekinColumns{
    {u"ReceiptNo"_s, u"伝票番号"_s, rkText, [](const TTatekaekinRow& r) { return QVariant(QString::number(r.ReceiptNo)); }, 10},
    {u"CheckOutTime"_s, u"時刻"_s, rkTime, [](const TTatekaekinRow& r) { return QVariant(r.CheckOutTime); }, 7},
    {u"MemberNo"_s, u"会員番号"_s, rkText,
     [](const TTatekaekinRow& r) { return QVariant(QString::number(r.MemberNo).rightJustified(8, u'0')); }, 10},
    {u"MemberName"_s, u"会員氏名"_s, rkText, [](const TTatekaekinRow& r) { return QVariant(r.MemberName); }, 14},
    {u"KindName"_s, u"品　名"_s, rkText, [](const TTatekaekinRow& r) { return QVariant(r.KindName); }, 20},
    {u"Amount"_s, u"金額"_s, rkCount, [](const TTatekaekinRow& r) { return QVariant(qint64(r.Amount.Round())); }, 10},
};

// The rows of the last count and its day.
struct TTatekaekinCount {
    std::vector<TTatekaekinRow> Rows;
    QDate Day;
};

} // namespace

TReportSpec TatekaekinNippouReport(TDatabase& db)
{
    // The callbacks hold this count by shared pointer because they outlive this function; each
    // call makes its own. db is captured by reference and must outlive the spec.
    auto counted = std::make_shared<TTatekaekinCount>();
    return {
        .Name = u"TatekaekinNippouForm"_s,
        .Caption = u"立替金日報"_s,
        .Frame = {.Size = {560, 528}, .Run = {8, 64, 110, 44}, .Close = {442, 64, 110, 44}, .GridTop = 120,
                  .Actions = {126, 64, 110, 44}},
        .Calc = [&db, counted](const TReportDates& dates) -> std::optional<TReportTable> {
            // Emptied before the read: if ReadTatekaekin throws, no rows of an earlier day remain
            // under the new Day, and the print button's condition is false.
            counted->Rows.clear();
            counted->Day = dates.From;
            counted->Rows = ReadTatekaekin(db, TReportPeriod::Day(dates.From, SystemPreset.UpdateTime));
            return Tabulate(TatekaekinColumns, counted->Rows);
        },
        .SetUp = [counted](TReportForm& form) { form.DBGrid1->SetTable(Tabulate(TatekaekinColumns, counted->Rows)); },
        // The counted day is printed, whatever the fields show by then.
        .Actions = {{.Caption = u"印刷"_s, .Name = "PrintButton", .Do = [counted](TReportForm& form, const QDate&) {
                         TReceiptReport r(form.Sinks.ReceiptText());
                         r.Header(u"立替金日報"_s, form.Sinks.StoreName, counted->Day).Empty().Empty();
                         form.Sinks.QueueReceipt(TatekaekinReceiptText(counted->Rows, r).Result());
                     },
                     .Enabled = [counted] { return !counted->Rows.empty(); }}},
    };
}
