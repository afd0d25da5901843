/*
 * Builds the text of the shop's receipt-printer slips by joining fixed-width pieces; nothing is
 * printed or stored here. Callers gather the sale into a plain struct first, and the builders read
 * it together with the column count of TReceiptText. Small helpers each return one block, often an
 * empty string when there is nothing to show, and a builder's order of appending is the order on
 * paper. The settlement, reprint and cancel slips share the table, guest, cast, order and amount
 * helpers, so a change in one of those shows on several slips. SumChargeSets runs before the text
 * is built, since it fills the set lists that SetLines prints.
 */
#include "floor/settlement/SettlementReceipt.h"

#include "app/CommonProcedures.h"
#include "devices/ReceiptText.h"
#include "model/LateInEarlyOut.h"
#include "model/RoomInfo.h"
#include "platform/JapaneseText.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {
// Text in the printer's code page: the yen sign of the currency format is the byte 0x5C
// there, which the print queues store as a backslash.
QString InCodePage(QString text) { return text.replace(QChar(0x00A5), u'\\'); }
} // namespace

// For amounts left in half width, where the yen sign must become 0x5C. ReceiptAmountLine does
// without it because its amount goes through ToZenkaku.
QString ReceiptMoney(const QString& format, Currency amount) { return InCodePage(AnsiFormat(format, {amount})); }

// The two indents make the line layouts below fill 48 or 42 columns; changing one shifts the
// amounts on all of them.
QString ReceiptNameIndent(const TReceiptText& text) { return QString(text.CharCount() >= 48 ? 8 : 2, u' '); }

// Name 20, indent 8 and ten full-width characters of two columns each give 48 columns; with the
// indent of 2 it is 42. Longer names are cut at 20 so the amount keeps its place.
QString ReceiptAmountLine(const TReceiptText& text, const QString& name, Currency price)
{
    return AnsiFormat(u"%-20.20s"_s, {name}) + ReceiptNameIndent(text) + ToZenkaku(AnsiFormat(u"%10.0m"_s, {price}))
           + u'\n';
}

QString ReceiptCastBlock(const std::vector<TReceiptCast>& casts, const TReceiptText& text)
{
    if (casts.empty()) return {};
    // The cast name is cut to w and then padded to w, so the quantities line up. The item name
    // comes last and is not cut, so a long one can run past the line.
    const int w = text.CharCount() >= 48 ? 20 : 16;
    QString s = AnsiFormat(u"%16.16s"_s, {u"【キャスト】"_s}) + u'\n';
    for (const TReceiptCast& c : casts)
        s += AnsiFormat(u"%*.*s：%2d："_s, {w, w, AnsiTruncate(c.CastName, w), c.Quantity}) + c.ItemName + u'\n';
    return s + u'\n';
}

QString ReceiptOrderBlock(const std::vector<TReceiptOrder>& orders, const TReceiptText& text, bool reprint)
{
    if (orders.empty()) return {};
    QString s = u"No.  商  品  名          "_s + ReceiptNameIndent(text) + u"数量     金  額\n"_s + text.ReceiptSeparator();
    for (const TReceiptOrder& o : orders) {
        // Only a reprint hides the code: 999 prints as "0999" and 1000 as "****", while the first
        // printing shows "1000". Code 5, name 20, indent 8, quantity 5 and amount 10 again make 48
        // columns.
        s += reprint && o.MenuCode >= 1000 ? u"**** "_s : AnsiFormat(u"%.4d "_s, {o.MenuCode});
        // The test is for a null name, not an empty one: a name that is empty but not null prints
        // as blanks.
        s += AnsiFormat(u"%-20.20s"_s, {reprint && o.Name.isNull() ? u"*** 削除ﾒﾆｭｰ ***"_s : o.Name})
             + ReceiptNameIndent(text) + AnsiFormat(u"%4d "_s, {o.Quantity}) + ReceiptMoney(u"%10.0m"_s, o.Price) + u'\n';
    }
    return s + text.ReceiptSeparator();
}

namespace {

QString Clock(const QDateTime& t) { return t.toString(u"hh:mm"_s); }

// Codes 31 to 49, 51 to 60 and those from 9000 up stay out of the subtotal. There is no lower
// bound, so 0 would count.
bool InFirstSubtotal(int code) { return code <= 30 || code == 50 || (code >= 61 && code <= 8999); }

// These three lie in the gap from 51 to 60, so InFirstSubtotal rejects them and ChargeLines
// handles each by name.
constexpr int ServiceCode = 52, NominateCode = 53, CardFeeCode = 54;

// Practice returns first, so neither the extension count nor the marker appears. Both are limited
// to pointers up to LastFloorPointer.
QString NumberLine(const TSettlementReceipt& r)
{
    if (r.Practice) return u"練習モード\n"_s;
    QString s = AnsiFormat(u"No.%8.8d"_s, {r.ReceiptNumber});
    if (r.Rptr <= LastFloorPointer) {
        if (r.ReStartCount > 0) s += u" 延長"_s + ToZenkaku(QString::number(r.ReStartCount));
        if (r.Aiban) s += u" [[@@]]"_s;
    }
    return s + u'\n';
}

// The table and the persons under personsLabel (" 精算時人数 " on the settlement's receipt).
QString TableLines(const TSettlementReceipt& r, const QString& personsLabel = u" 精算時人数 "_s)
{
    QString s;
    // The front has neither name nor number, pointers above it show the number alone, and the rest
    // show both. No line feed follows, because the persons continue on the same line.
    if (r.Rptr == FrontPointer) s = u"フロント販売 "_s;
    else if (r.Rptr > FrontPointer) s = u"テーブル番号 "_s + ToZenkaku(QString::number(r.RoomNumber));
    else s = u"テーブル名　 "_s + r.RoomName + u"\nテーブル番号 "_s + ToZenkaku(QString::number(r.RoomNumber));
    return s + personsLabel + ToZenkaku(QString::number(r.Persons)) + u"名\n"_s;
}

QString GuestLines(const TSettlementReceipt& r)
{
    // Number 0 means no member and gives one line instead of three. A member without a name keeps
    // the number and class but is addressed like a guest; number 123 prints as 00000123 in full
    // width.
    if (r.MemberNumber == 0) return u"上  様\n"_s;
    return u"会員番号 "_s + ToZenkaku(AnsiFormat(u"%.8d"_s, {r.MemberNumber})) + u'\n' + u"会員区分 "_s
           + r.MemberClassName + u'\n' + (r.MemberName.isEmpty() ? u"上  様"_s : r.MemberName + u" 様"_s) + u'\n';
}

QString TimeLines(const TSettlementReceipt& r)
{
    // The caller chooses which time ends the visit. A bill shows just the arrival, so there the
    // time passed in is not used.
    const auto visit = [&r](const QDateTime& out) {
        QString s = u"来店 "_s + Clock(r.CheckInTime) + u"  "_s;
        if (r.Kind == stReceipt) s += u"精算 "_s + Clock(out) + u"  滞在 "_s + r.StayText;
        return s + u'\n';
    };
    // Tested before NoPrintCheckOutTime, so a sale with DateLine prints its times even when that
    // option is set. The date comes from CheckOutTime, the end of the visit from LeaveTime.
    if (r.DateLine) return u"精算日 "_s + r.CheckOutTime.toString(u"yyyy/MM/dd"_s) + u'\n' + visit(r.LeaveTime);
    if (r.NoPrintCheckOutTime) return u"\n"_s;
    return visit(r.CheckOutTime);
}

QString CastLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    // The receipt leaves the nominations out even if Casts is filled; the reprint calls
    // ReceiptCastBlock directly and shows them.
    return r.Kind == stBill ? ReceiptCastBlock(r.Casts, text) : QString();
}

QString OrderLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    return ReceiptOrderBlock(r.Orders, text);
}

QString SetLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    QString s;
    for (const TReceiptSets& sets : r.FirstSets)
        s += ReceiptNameIndent(text) + AnsiFormat(u"%-25.25s"_s, {sets.RankName}) + AnsiFormat(u"%4d "_s, {sets.Count})
             + ReceiptMoney(u"%10.0m"_s, sets.Charge) + u'\n';
    // The name is cut to 20 instead of 25 because " 延長" takes the other five columns; count and
    // charge stay under those of the first sets.
    for (const TReceiptSets& sets : r.ExtensionSets)
        s += ReceiptNameIndent(text) + AnsiFormat(u"%-20.20s 延長"_s, {sets.RankName}) + AnsiFormat(u"%4d "_s, {sets.Count})
             + ReceiptMoney(u"%10.0m"_s, sets.Charge) + u'\n';
    // The separator is added only after set lines, so a visit without sets leaves no stray rule.
    return s.isEmpty() ? s : s + text.ReceiptSeparator();
}

QString ChargeLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    if (r.Charges.empty()) return {};
    // Example: code 10 at 5000, nomination 53 at 2000 and service 52 at 700 give a subtotal of
    // 7000, the bracketed line at 5000, and service below at 700.
    Currency subtotal, withoutNomination, service, cardFee;
    QString serviceName = u"サービス料"_s;
    QString s;
    for (const TReceiptCharge& c : r.Charges) {
        if (InFirstSubtotal(c.Code)) withoutNomination += c.Price;
        if (InFirstSubtotal(c.Code) || c.Code == NominateCode) subtotal += c.Price;
        if (c.Code == ServiceCode) {
            // Assigned, not added: the code is expected once, and a second service line would
            // replace the first.
            service = c.Price;
            if (!c.Name.isEmpty()) serviceName = c.Name;
        } else if (c.Code == CardFeeCode && r.UnPrintCardFee) {
            // With UnPrintCardFee the fee gets no line of its own but is added to the service
            // line: service 700 and fee 300 print as 1000 under the service name. Without the
            // option it is listed with the other charges, yet stays out of the subtotal.
            cardFee = c.Price;
        } else {
            s += ReceiptAmountLine(text, c.Name, c.Price);
        }
    }
    // A zero subtotal drops both lines. With nominations alone the subtotal prints and the
    // bracketed line does not.
    if (subtotal != Currency()) {
        s += text.ReceiptSeparator() + ReceiptAmountLine(text, u"小計"_s, subtotal);
        if (withoutNomination != Currency())
            s += AnsiFormat(u"%-20.20s"_s, {u"【指名料以外小計】"_s}) + ReceiptNameIndent(text)
                 + AnsiFormat(u"%20.20s"_s, {ReceiptMoney(u"(%.0m)"_s, withoutNomination)}) + u'\n';
    }
    if (service != Currency() || cardFee != Currency())
        s += text.ReceiptSeparator() + ReceiptAmountLine(text, serviceName, service + cardFee);
    return s + text.ReceiptSeparator();
}

QString TaxLine(const TReceiptText& text, const QString& label, Currency amount)
{
    // The opening bracket belongs to the label and the closing one to the money format, so the
    // pair encloses the whole line: 30, indent 8 and 10 make 48 columns.
    return AnsiFormat(u"%30.30s"_s, {u"("_s + label}) + ReceiptNameIndent(text) + ReceiptMoney(u"%9.0m)"_s, amount) + u'\n';
}

QString TaxLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    const QString rate = QString::number(r.TaxRate) + u'%';
    QString s;
    // The taxable amount depends on there being a tax, not on its own value. ReprintTaxLines tests
    // the amount itself.
    if (r.TaxExclude != Currency() || r.TaxInclude != Currency()) s += TaxLine(text, rate + u"対象額"_s, r.TaxObject);
    if (r.TaxExclude != Currency()) s += TaxLine(text, u"消費税外税分"_s + rate, r.TaxExclude);
    if (r.TaxInclude != Currency()) s += TaxLine(text, u"消費税内税分"_s + rate, r.TaxInclude);
    return s;
}

QString TatekaeLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    // The total decides, not the list: items with a total of zero or less print nothing.
    if (r.TatekaeTotal <= Currency()) return {};
    QString s = text.ReceiptSeparator() + u"\n【立替金】\n"_s;
    for (const TReceiptAmount& a : r.Tatekae) s += ReceiptAmountLine(text, a.Name, a.Price);
    return s + text.ReceiptSeparator() + ReceiptAmountLine(text, u"立替金合計"_s, r.TatekaeTotal);
}

QString PaymentLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    QString s;
    for (const TReceiptAmount& a : r.Payments) s += ReceiptAmountLine(text, a.Name, a.Price);
    return s;
}

QString BillEnd(const TSettlementReceipt& r, const TReceiptText& text)
{
    QString s = text.ReceiptSeparator() + PaymentLines(r, text);
    // The second separator needs payments before it; otherwise two rules would follow each other.
    if (!r.Payments.empty()) s += text.ReceiptSeparator();
    return s + ReceiptAmountLine(text, u"お会計金額"_s, r.Remaining);
}

QString ReceiptEnd(const TSettlementReceipt& r, const TReceiptText& text)
{
    // Cash, change and split are each skipped at zero, so a sale paid without cash goes from its
    // payment lines straight to the points or the closing words.
    QString s = u"\n"_s + PaymentLines(r, text);
    if (r.Cash != Currency()) s += ReceiptAmountLine(text, u"現金お預かり"_s, r.Cash);
    if (r.Change != Currency()) s += ReceiptAmountLine(text, u"おつり"_s, r.Change) + u'\n';
    if (r.Split != Currency() && r.PrintWarikan)
        s += ReceiptAmountLine(text, u"割り勘（一人分）"_s, r.Split) + ReceiptAmountLine(text, u"割り勘（あまり）"_s, r.SplitRemainder)
             + u'\n';
    if (r.PrintPoints)
        s += AnsiFormat(u"%-20.20s"_s, {u"累計ポイント"_s}) + ReceiptNameIndent(text)
             + ToZenkaku(AnsiFormat(u"%10.0n"_s, {qint64(r.SeisanPoint)})) + u"\n\n"_s;
    return s + u"ご利用ありがとうございました。\n\n"_s + TReceiptText::TantoStamp();
}

QString ReprintNumberLines(const TSettlementReceipt& r)
{
    // Practice also drops the settlement date, not just the number.
    if (r.Practice) return u"練習モード\n"_s;
    QString s = u"\n精算日付  "_s + r.CheckOutTime.toString(u"yyyy/MM/dd"_s) + u"\n\n"_s
                + AnsiFormat(u"No.%8.8d "_s, {r.ReceiptNumber});
    if (r.Rptr < FrontPointer) {
        if (r.ReStartCount > 0) s += u" 延長"_s + ToZenkaku(QString::number(r.ReStartCount));
        if (r.Aiban) s += u" [[@@]]"_s;
    }
    return s + u'\n';
}

QString ReprintTableLines(const TSettlementReceipt& r) { return TableLines(r, u"  人数 "_s); }

QString ReprintTimeLine(const TSettlementReceipt& r)
{
    if (r.NoPrintCheckOutTime) return u"\n"_s;
    // The stay is worked out from the two recorded times and StayText is not read: 135 minutes
    // print as 2:15. NoPrintCheckOutTime above blanks the arrival as well.
    const int m = SignedMinutesBetween(r.CheckOutTime, r.CheckInTime);
    return u"来店 "_s + r.CheckInTime.toString(u"h:mm"_s) + u"  精算 "_s + r.CheckOutTime.toString(u"h:mm"_s)
           + u"  滞在 "_s + AnsiFormat(u"%d:%.2d"_s, {m / 60, m % 60}) + u'\n';
}

// The recorded tax, each line only when it has an amount.
QString ReprintTaxLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    const QString rate = QString::number(r.TaxRate) + u'%';
    QString s;
    if (r.TaxObject != Currency()) s += TaxLine(text, rate + u"対象額"_s, r.TaxObject);
    if (r.TaxExclude != Currency()) s += TaxLine(text, u"消費税外税分"_s + rate, r.TaxExclude);
    if (r.TaxInclude != Currency()) s += TaxLine(text, u"消費税内税分"_s + rate, r.TaxInclude);
    return s + u'\n';
}

} // namespace

// Appends to r's lists without clearing them, so r should come in with both empty. The maps are
// ordered by rank, which gives the order on paper.
void SumChargeSets(const TLateInEarlyOutList& guests, int reStartCount, const std::function<QString(int)>& rankName,
                   TSettlementReceipt& r)
{
    constexpr int MaxChargeRank = 20;
    std::map<int, TReceiptSets> first, extension;
    for (int g = 0; g < guests.Count(); ++g) {
        const TSetChargeRankList& sets = guests.Get(g)->SetChargeRankList;
        for (int s = 0; s < sets.Count(); ++s) {
            const TSetChargeRank& set = *sets.Get(s);
            // A skipped set still holds its position: if a guest's first set has a rank outside
            // the range, the second is still counted as an extension.
            if (set.ChargeRank < 1 || set.ChargeRank > MaxChargeRank) continue;
            // Example without a restart: guest A has two sets of rank 3 and guest B one, giving
            // first sets 2 and extension sets 1. After a restart all three count as extensions.
            TReceiptSets& sum = (s == 0 && reStartCount == 0 ? first : extension)[set.ChargeRank];
            ++sum.Count;
            sum.Charge += set.Charge;
        }
    }
    for (auto* into : {&first, &extension})
        for (auto& [rank, sets] : *into) {
            sets.RankName = rankName(rank);
            (into == &first ? r.FirstSets : r.ExtensionSets).push_back(sets);
        }
}

QString ReprintReceiptText(const TReprintReceipt& p, const TReceiptText& text, const QString& stamp,
                           const QString& paperCut)
{
    const TSettlementReceipt& r = p.Sale;
    QString s = stamp + text.ReceiptHeaderString(p.DeleteSlip ? u"伝票削除"_s : u"明細書"_s, false);
    s += ReprintNumberLines(r) + ReprintTableLines(r) + GuestLines(r) + ReprintTimeLine(r);
    s += ReceiptCastBlock(r.Casts, text) + ReceiptOrderBlock(r.Orders, text, true) + SetLines(r, text);
    // The charges are listed as recorded, without the subtotals and the merging of the card fee
    // that ChargeLines does.
    for (const TReceiptCharge& c : r.Charges) s += ReceiptAmountLine(text, c.Name, c.Price);
    if (!r.Charges.empty()) s += text.ReceiptSeparator();
    s += ReceiptAmountLine(text, u"請求金額"_s, r.Billed) + ReprintTaxLines(r, text) + PaymentLines(r, text);
    if (p.Azukari > Currency()) {
        s += u'\n' + ReceiptAmountLine(text, u"現金お預かり"_s, p.Azukari);
        // Tendered 10000 with a cash line of 7000 gives a change of 3000. Exact money, or less
        // than the cash line, prints no change line.
        if (const Currency change = p.Azukari - p.CashPaid; change > Currency())
            s += ReceiptAmountLine(text, u"おつり"_s, change) + u'\n';
    }
    return s + paperCut;
}

// Kind sets the title and the ending here, and inside the helpers whether casts and the settlement
// time appear. Both kinds share the rest, so the order of the blocks holds for both.
QString SettlementReceiptText(const TSettlementReceipt& r, const TReceiptText& text, const QString& stamp,
                              const QString& paperCut)
{
    const bool receipt = r.Kind == stReceipt;
    QString s = PosEsc::LogoMarker(1, 2) + u'\n' + stamp
                + text.ReceiptHeaderString(receipt ? u"明細書"_s : u"会計伝票"_s, receipt);
    s += NumberLine(r) + TableLines(r) + GuestLines(r) + TimeLines(r);
    if (r.GuideEnabled) s += u"案内所:"_s + r.GuideName + u'\n';
    s += CastLines(r, text) + OrderLines(r, text) + SetLines(r, text) + ChargeLines(r, text);
    s += ReceiptAmountLine(text, u"請求金額"_s, r.Billed) + TaxLines(r, text) + TatekaeLines(r, text);
    s += receipt ? ReceiptEnd(r, text) : BillEnd(r, text);
    return s + paperCut;
}

QString FormalReceiptText(const TFormalReceipt& r, const TReceiptText& text, const QString& paperCut)
{
    const bool wide = text.CharCount() >= 48;
    // The right edge of the text: 42 of 48 columns or 39 of 42, which leaves the same margin on
    // the right as j gives on the left.
    const int w = wide ? 42 : 39;
    const QString j(wide ? 6 : 3, u' ');
    const QString rate = QString::number(r.TaxRate);
    const auto right = [w](const QString& s) { return AnsiFormat(u"%*s"_s, {w, s}) + u'\n'; };
    QString s = QString(wide ? 14 : 11, u' ') + PosEsc::DoubleSize + u"領　収　証"_s + PosEsc::Normal + u"\n\n"_s;
    s += r.Practice ? u"練習モード\n"_s : AnsiFormat(u"領収証No.%8.8d"_s, {r.Serial}) + u'\n';
    // Slip 123 prints as 00000123, and its second split copy as 00000123-2. Practice replaces the
    // serial above but not this number.
    s += (r.Copy > 0 ? AnsiFormat(u"伝票No.%8.8d-%d"_s, {r.ReceiptNumber, r.Copy})
                     : AnsiFormat(u"伝票No.%8.8d"_s, {r.ReceiptNumber}))
         + u"\n\n"_s;
    s += j + PosEsc::UnderlineOn
         + (r.Addressee.size() > 16 ? PosEsc::DoubleHigh + AnsiFormat(u"%32s"_s, {r.Addressee})
                                     : PosEsc::DoubleSize + AnsiFormat(u"%16s"_s, {r.Addressee}))
         + u"様"_s + PosEsc::Normal + PosEsc::UnderlineOff + u"\n\n\n\n"_s;
    // Nine full-width characters at double size take 36 columns; after a margin of 6 or 3 they end
    // at 42 or 39, the edge w. Underline and size are switched off again so that they do not run
    // into the next lines.
    s += j + PosEsc::UnderlineOn + PosEsc::DoubleSize + ToZenkaku(AnsiFormat(u"%8.0m-"_s, {r.Amount})) + PosEsc::Normal
         + PosEsc::UnderlineOff + u"\n\n"_s;
    // These amounts stay in half width and so need InCodePage. Unlike the other slips, a negative
    // tax amount is left out here too.
    if (r.TaxObject > Currency()) s += right(InCodePage(AnsiFormat(u"（%s%%対象額 %m）"_s, {rate, r.TaxObject})));
    if (r.TaxExclude > Currency()) s += right(InCodePage(AnsiFormat(u"（消費税外税分%s%% %m）"_s, {rate, r.TaxExclude})));
    if (r.TaxInclude > Currency()) s += right(InCodePage(AnsiFormat(u"（消費税内税分%s%% %m）"_s, {rate, r.TaxInclude})));
    s += u'\n';
    s += j + PosEsc::UnderlineOn + u"但し  "_s + AnsiFormat(u"%-30.30s"_s, {r.Note}) + PosEsc::UnderlineOff
         + u'\n';
    s += r.Credit != Currency() ? right(InCodePage(AnsiFormat(u"（うちクレジット%m-）"_s, {r.Credit}))) + u'\n' : u"\n"_s;
    s += u"        上記正に領収いたしました。\n\n"_s;
    s += text.Centering(ToZenkaku(r.Date.toString(u"yyyy年M月d日"_s))) + u"\n\n"_s;
    s += text.Centering(r.TenpoName) + u'\n' + text.Centering(r.Addr1) + u'\n';
    if (!r.Addr2.isEmpty()) s += text.Centering(r.Addr2) + u'\n';
    s += text.Centering(r.TelNo) + u"\n\n"_s + text.Centering(r.RegistrationNo) + u"\n\n"_s;
    s += AnsiFormat(u"%29s印"_s, {QString()}) + u"\n\n"_s;
    // 31 blanks and four full-width characters end at column 39, within the right edge of both
    // paper widths.
    for (const QString& box : {u"┌──┐"_s, u"│収入│"_s, u"│印紙│"_s, u"└──┘"_s})
        s += AnsiFormat(u"%31s"_s, {QString()}) + box + u'\n';
    return s + paperCut;
}

QString CancelSlipText(const TCancelSlip& s, const TReceiptText& text, const QString& paperCut)
{
    // The table, guest and time lines read as the reprint's.
    TSettlementReceipt sale;
    // Only the fields read by the three shared helpers are copied. If one of them starts to read
    // another field, copy it here too, or the slip prints its default; NoPrintCheckOutTime stays
    // false, so the times appear.
    sale.Rptr = s.Rptr;
    sale.RoomName = s.RoomName;
    sale.RoomNumber = s.RoomNumber;
    sale.Persons = s.Persons;
    sale.MemberNumber = s.MemberNumber;
    sale.MemberClassName = s.MemberClassName;
    sale.MemberName = s.MemberName;
    sale.CheckInTime = s.CheckInTime;
    sale.CheckOutTime = s.CheckOutTime;
    QString out = text.ReceiptHeaderString(u"精算取消"_s, false) + AnsiFormat(u"No.%8.8d"_s, {s.ReceiptNumber}) + u'\n';
    out += ReprintTableLines(sale) + GuestLines(sale) + ReprintTimeLine(sale);
    // Called without the reprint flag, so codes of 1000 or more print as numbers and a null name
    // is not marked as deleted.
    out += ReceiptCastBlock(s.Casts, text) + ReceiptOrderBlock(s.Orders, text);
    for (const TReceiptAmount& c : s.Charges) out += ReceiptAmountLine(text, c.Name, c.Price);
    if (!s.Charges.empty()) out += text.ReceiptSeparator();
    out += ReceiptAmountLine(text, u"請求金額"_s, s.Billed);
    // The advanced money is a single line with its total, without the items that TatekaeLines
    // lists.
    if (s.TatekaeTotal > Currency()) out += ReceiptAmountLine(text, u"立替金"_s, s.TatekaeTotal);
    for (const TReceiptAmount& p : s.Payments) out += ReceiptAmountLine(text, p.Name, p.Price);
    return out + paperCut;
}
