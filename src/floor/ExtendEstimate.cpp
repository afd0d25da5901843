/*
 * Builds and prints a slip with the bill now and up to two bills after an extension. PrintEstimate
 * has GatherEstimate collect the figures into a TExtendEstimate, ExtendEstimateText turn them into
 * receipt text, and the receipt module print it. The text step works from the gathered values
 * alone and reads no database. Advanced money is kept apart from the bills and added only in the
 * printed totals, where an advance already paid is subtracted.
 */
#include "floor/ExtendEstimate.h"

#include "devices/DataModules.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/ReceiptText.h"
#include "floor/CheckIn.h"
#include "floor/ExtendEntry.h"
#include "model/ChargePresetDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/JapaneseText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString Centred(const TReceiptText& text, const QString& s) { return text.Centering(s) + u'\n'; }

QString EstimateAmountLine(const TReceiptText& text, bool underline, bool large, Currency amount)
{
    return BigAmountLine(text, underline, large, amount) + u'\n';
}

// The advanced money's rows and total, then the bill with it.
QString AdvancedBlock(const TExtendEstimate& e, const TReceiptText& text, Currency bill)
{
    QString s = u"\n"_s + Centred(text, u"【立替金】"_s);
    // The name is padded or cut to 20 and the amount padded to at least 10, so that the amounts
    // line up below each other.
    for (const TEstimateAmount& row : e.Advanced)
        s += Centred(text, AnsiFormat(u"%-20.20s"_s, {row.Name}) + ToZenkaku(AnsiFormat(u"%10.0m"_s, {row.Amount})));
    s += Centred(text, u"立替金額"_s) + EstimateAmountLine(text, false, false, e.AdvancedTotal) + u'\n';
    return s + Centred(text, u"合計金額"_s) + EstimateAmountLine(text, true, true, bill + e.AdvancedTotal);
}

// The advance paid and what is left to pay after it.
QString PaidBlock(const TExtendEstimate& e, const TReceiptText& text, const QString& caption, Currency bill)
{
    // What is left is bill plus advanced money minus the advance: 30000 + 5000 - 10000 prints
    // 25000.
    return Centred(text, u"前受け金額"_s) + EstimateAmountLine(text, false, false, e.Paid) + u'\n' + Centred(text, caption)
           + EstimateAmountLine(text, true, true, bill + e.AdvancedTotal - e.Paid) + u'\n';
}

// Selects the payment codes that GatherEstimate sums as paid; both ends of the range, 100 and 199,
// are included.
bool IsPaidAdvance(int seisanCode) { return seisanCode == AdvanceCashClass || (seisanCode >= 100 && seisanCode <= 199); }
} // namespace

QString BigAmountLine(const TReceiptText& text, bool underline, bool large, Currency amount)
{
    const QString x = ToZenkaku(AnsiFormat(u"%.0m"_s, {amount}));
    // Full-width characters count as two columns in Shift_JIS, so an amount of seven of them gives
    // n = 14.
    const int n = ShiftJisLength(x);
    const int w = text.CharCount();
    const int h = w / 2;
    const QString size = large ? PosEsc::DoubleSize : PosEsc::DoubleWide;
    const QString on = underline ? PosEsc::UnderlineOn : QString();
    const QString off = underline ? PosEsc::UnderlineOff : QString();
    if (n == h) return size + x + PosEsc::Normal;
    // Double width needs 2 * n columns. With w = 32 and n = 14 that is 28, leaving 2 spaces in
    // front; they precede the size code and so stay single width and without underline.
    if (n < h) return QString((w - 2 * n) / 2, u' ') + size + on + x + off + PosEsc::Normal;
    // Too long for double width, so only the height is doubled: with w = 32 and n = 20, 6 spaces
    // go in front. The lower bound of 0 covers amounts wider than the paper.
    return QString(std::max(0, (w - n) / 2), u' ') + PosEsc::DoubleHigh + on + x + off + PosEsc::Normal;
}

QString ExtendEstimateText(const TExtendEstimate& e, const TReceiptText& text)
{
    // Both flags test the totals, so a zero amount leaves its block out for the current bill and
    // the scenarios alike.
    const bool advanced = e.AdvancedTotal > Currency();
    const bool paid = e.Paid > Currency();
    QString s = text.ReceiptHeaderString(u"現在の会計金額"_s, false);
    s += u"テーブル名　 "_s + e.RoomName + u'\n';
    s += u"テーブル番号 "_s + ToZenkaku(e.RoomNumber) + u"  人数 "_s + ToZenkaku(e.Persons) + u"名\n\n"_s;
    s += Centred(text, u"現在の会計金額"_s) + EstimateAmountLine(text, true, true, e.Current);
    if (advanced) s += AdvancedBlock(e, text, e.Current);
    s += u'\n';
    if (paid) s += PaidBlock(e, text, u"差引金額"_s, e.Current);
    for (const TEstimateAmount& scenario : e.Scenarios) {
        s += text.ReceiptSeparator();
        s += Centred(text, u"延長時会計金額("_s + scenario.Name + u')');
        s += EstimateAmountLine(text, false, true, scenario.Amount);
        if (advanced) s += AdvancedBlock(e, text, scenario.Amount);
        s += u'\n';
        if (paid) s += PaidBlock(e, text, u"差引延長時会計金額"_s, scenario.Amount);
    }
    return s;
}

TExtendEstimate GatherEstimate(TDataModules& modules, TExtendEntry& entry, int time1, int rank1, int time2, int rank2)
{
    const int rptr = entry.Rptr();
    TExtendEstimate e;
    e.RoomName = modules.RoomPresets().GetRoomName(rptr);
    e.RoomNumber = modules.RoomPresets().GetRoomNumber(rptr);
    e.Persons = entry.RoomInfo().Person;
    // Brings the entry's totals up to date first, since CurrentCharge only returns the stored
    // result.
    entry.CalcTotals();
    e.Current = entry.CurrentCharge();
    TUriageDataModule& uriage = modules.Uriage();
    for (const auto& [code, line] : uriage.LoadBill(rptr).Seisan)
        if (IsPaidAdvance(code)) e.Paid += line.Price;
    e.AdvancedTotal = uriage.TotalMeisaiTatekae(rptr);
    // The left join keeps amounts whose kind has no matching entry. KeyNo settles the order of
    // rows with the same time.
    const TQueryRows rows = TQueryRows::Read(
        modules.Database(),
        u"SELECT K.\"Name\", T.\"Amount\" FROM \"MeisaiTatekae\" T LEFT JOIN \"TatekaeKind\" K ON K.\"Code\" = T.\"KindCode\" "
        "WHERE T.\"Rptr\" = :RPTR ORDER BY T.\"DateTime\", T.\"KeyNo\""_s,
        {{u"RPTR"_s, rptr}});
    for (int i = 0; i < rows.Count(); ++i)
        e.Advanced.push_back({rows.Field(i, u"Name"_s).AsString(), rows.Field(i, u"Amount"_s).AsCurrency()});
    for (const auto& [minutes, rank] : {std::pair{time1, rank1}, std::pair{time2, rank2}}) {
        // A zero in either value drops that scenario: 60 minutes at rank 3 with a second length of
        // 0 prints one comparison.
        if (minutes == 0 || rank == 0) continue;
        const QString name =
            rank == CurrentRankScenario ? u"現在のランク"_s : modules.Charges().GetChargeRankName(rank).trimmed();
        // The estimate is computed without changing the entry, so both scenarios start from the
        // same rows.
        e.Scenarios.push_back({name, entry.EstimateCharge(minutes, rank)});
    }
    return e;
}

void PrintEstimate(TDataModules& modules, TExtendEntry& entry, int time1, int rank1, int time2, int rank2)
{
    TReceiptModule& receipts = modules.Receipts();
    const TExtendEstimate e = GatherEstimate(modules, entry, time1, rank1, time2, rank2);
    // The cut command is appended to the text so that it comes after the last printed line.
    receipts.PrintReceipt(ExtendEstimateText(e, receipts.Text()) + modules.DeviceHost().PaperCutStr(0), true);
}
