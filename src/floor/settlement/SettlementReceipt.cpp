#include "floor/settlement/SettlementReceipt.h"

#include "app/CommonProcedures.h"
#include "devices/ReceiptText.h"
#include "model/RoomInfo.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

namespace {

// Money in the printer's code page: the yen sign of the currency format is the byte 0x5C
// there, which the print queues store as a backslash.
QString InCodePage(QString text) { return text.replace(QChar(0x00A5), u'\\'); }
QString Money(const QString& format, Currency amount) { return InCodePage(AnsiFormat(format, {amount})); }

// The indent between a name and its amount: wider on a 48-column printer.
QString Indent(const TReceiptText& text) { return QString(text.CharCount() >= 48 ? 8 : 2, u' '); }

// A name and its amount in full-width digits, then a line feed.
QString AmountLine(const TReceiptText& text, const QString& name, Currency price)
{
    return AnsiFormat(u"%-20.20s"_s, {name}) + Indent(text) + ToZenkaku(AnsiFormat(u"%10.0m"_s, {price})) + u'\n';
}

QString Clock(const QDateTime& t) { return t.toString(u"hh:mm"_s); }

bool InFirstSubtotal(int code) { return code <= 30 || code == 50 || (code >= 61 && code <= 8999); }

constexpr int ServiceCode = 52, NominateCode = 53, CardFeeCode = 54;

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

QString TableLines(const TSettlementReceipt& r)
{
    QString s;
    if (r.Rptr == FrontPointer) s = u"フロント販売 "_s;
    else if (r.Rptr > FrontPointer) s = u"テーブル番号 "_s + ToZenkaku(QString::number(r.RoomNumber));
    else s = u"テーブル名　 "_s + r.RoomName + u"\nテーブル番号 "_s + ToZenkaku(QString::number(r.RoomNumber));
    return s + u" 精算時人数 "_s + ToZenkaku(QString::number(r.Persons)) + u"名\n"_s;
}

QString GuestLines(const TSettlementReceipt& r)
{
    if (r.MemberNumber == 0) return u"上  様\n"_s;
    return u"会員番号 "_s + ToZenkaku(AnsiFormat(u"%.8d"_s, {r.MemberNumber})) + u'\n' + u"会員区分 "_s
           + r.MemberClassName + u'\n' + (r.MemberName.isEmpty() ? u"上  様"_s : r.MemberName + u" 様"_s) + u'\n';
}

QString TimeLines(const TSettlementReceipt& r)
{
    const auto visit = [&r](const QDateTime& out) {
        QString s = u"来店 "_s + Clock(r.CheckInTime) + u"  "_s;
        if (r.Kind == stReceipt) s += u"精算 "_s + Clock(out) + u"  滞在 "_s + r.StayText;
        return s + u'\n';
    };
    if (r.DateLine) return u"精算日 "_s + r.CheckOutTime.toString(u"yyyy/MM/dd"_s) + u'\n' + visit(r.LeaveTime);
    if (r.NoPrintCheckOutTime) return u"\n"_s;
    return visit(r.CheckOutTime);
}

QString CastLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    if (r.Kind != stBill || r.Casts.empty()) return {};
    const int w = text.CharCount() >= 48 ? 20 : 16;
    QString s = AnsiFormat(u"%16.16s"_s, {u"【キャスト】"_s}) + u'\n';
    for (const TReceiptCast& c : r.Casts)
        s += AnsiFormat(u"%*.*s：%2d："_s, {w, w, AnsiTruncate(c.CastName, w), c.Quantity}) + c.ItemName + u'\n';
    return s + u'\n';
}

QString OrderLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    if (r.Orders.empty()) return {};
    QString s = u"No.  商  品  名          "_s + Indent(text) + u"数量     金  額\n"_s + text.ReceiptSeparator();
    for (const TReceiptOrder& o : r.Orders)
        s += AnsiFormat(u"%.4d "_s, {o.MenuCode}) + AnsiFormat(u"%-20.20s"_s, {o.Name}) + Indent(text)
             + AnsiFormat(u"%4d "_s, {o.Quantity}) + Money(u"%10.0m"_s, o.Price) + u'\n';
    return s + text.ReceiptSeparator();
}

QString SetLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    QString s;
    for (const TReceiptSets& sets : r.FirstSets)
        s += Indent(text) + AnsiFormat(u"%-25.25s"_s, {sets.RankName}) + AnsiFormat(u"%4d "_s, {sets.Count})
             + Money(u"%10.0m"_s, sets.Charge) + u'\n';
    for (const TReceiptSets& sets : r.ExtensionSets)
        s += Indent(text) + AnsiFormat(u"%-20.20s 延長"_s, {sets.RankName}) + AnsiFormat(u"%4d "_s, {sets.Count})
             + Money(u"%10.0m"_s, sets.Charge) + u'\n';
    return s.isEmpty() ? s : s + text.ReceiptSeparator();
}

QString ChargeLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    if (r.Charges.empty()) return {};
    Currency subtotal, withoutNomination, service, cardFee;
    QString serviceName = u"サービス料"_s;
    QString s;
    for (const TReceiptCharge& c : r.Charges) {
        if (InFirstSubtotal(c.Code)) withoutNomination += c.Price;
        if (InFirstSubtotal(c.Code) || c.Code == NominateCode) subtotal += c.Price;
        if (c.Code == ServiceCode) {
            service = c.Price;
            if (!c.Name.isEmpty()) serviceName = c.Name;
        } else if (c.Code == CardFeeCode && r.UnPrintCardFee) {
            cardFee = c.Price;
        } else {
            s += AmountLine(text, c.Name, c.Price);
        }
    }
    if (subtotal != Currency()) {
        s += text.ReceiptSeparator() + AmountLine(text, u"小計"_s, subtotal);
        if (withoutNomination != Currency())
            s += AnsiFormat(u"%-20.20s"_s, {u"【指名料以外小計】"_s}) + Indent(text)
                 + AnsiFormat(u"%20.20s"_s, {Money(u"(%.0m)"_s, withoutNomination)}) + u'\n';
    }
    if (service != Currency() || cardFee != Currency())
        s += text.ReceiptSeparator() + AmountLine(text, serviceName, service + cardFee);
    return s + text.ReceiptSeparator();
}

QString TaxLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    const QString rate = QString::number(r.TaxRate) + u'%';
    const auto line = [&](const QString& label, Currency amount) {
        return AnsiFormat(u"%30.30s"_s, {u"("_s + label}) + Indent(text) + Money(u"%9.0m)"_s, amount) + u'\n';
    };
    QString s;
    if (r.TaxExclude != Currency() || r.TaxInclude != Currency()) s += line(rate + u"対象額"_s, r.TaxObject);
    if (r.TaxExclude != Currency()) s += line(u"消費税外税分"_s + rate, r.TaxExclude);
    if (r.TaxInclude != Currency()) s += line(u"消費税内税分"_s + rate, r.TaxInclude);
    return s;
}

QString TatekaeLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    if (r.TatekaeTotal <= Currency()) return {};
    QString s = text.ReceiptSeparator() + u"\n【立替金】\n"_s;
    for (const TReceiptAmount& a : r.Tatekae) s += AmountLine(text, a.Name, a.Price);
    return s + text.ReceiptSeparator() + AmountLine(text, u"立替金合計"_s, r.TatekaeTotal);
}

QString PaymentLines(const TSettlementReceipt& r, const TReceiptText& text)
{
    QString s;
    for (const TReceiptAmount& a : r.Payments) s += AmountLine(text, a.Name, a.Price);
    return s;
}

QString BillEnd(const TSettlementReceipt& r, const TReceiptText& text)
{
    QString s = text.ReceiptSeparator() + PaymentLines(r, text);
    if (!r.Payments.empty()) s += text.ReceiptSeparator();
    return s + AmountLine(text, u"お会計金額"_s, r.Remaining);
}

QString ReceiptEnd(const TSettlementReceipt& r, const TReceiptText& text)
{
    QString s = u"\n"_s + PaymentLines(r, text);
    if (r.Cash != Currency()) s += AmountLine(text, u"現金お預かり"_s, r.Cash);
    if (r.Change != Currency()) s += AmountLine(text, u"おつり"_s, r.Change) + u'\n';
    if (r.Split != Currency() && r.PrintWarikan)
        s += AmountLine(text, u"割り勘（一人分）"_s, r.Split) + AmountLine(text, u"割り勘（あまり）"_s, r.SplitRemainder)
             + u'\n';
    if (r.PrintPoints)
        s += AnsiFormat(u"%-20.20s"_s, {u"累計ポイント"_s}) + Indent(text)
             + ToZenkaku(AnsiFormat(u"%10.0n"_s, {qint64(r.SeisanPoint)})) + u"\n\n"_s;
    return s + u"ご利用ありがとうございました。\n\n"_s + TReceiptText::TantoStamp();
}

} // namespace

QString SettlementReceiptText(const TSettlementReceipt& r, const TReceiptText& text, const QString& stamp,
                              const QString& paperCut)
{
    const bool receipt = r.Kind == stReceipt;
    QString s = PosEsc::LogoMarker(1, 2) + u'\n' + stamp
                + text.ReceiptHeaderString(receipt ? u"明細書"_s : u"会計伝票"_s, receipt);
    s += NumberLine(r) + TableLines(r) + GuestLines(r) + TimeLines(r);
    if (r.GuideEnabled) s += u"案内所:"_s + r.GuideName + u'\n';
    s += CastLines(r, text) + OrderLines(r, text) + SetLines(r, text) + ChargeLines(r, text);
    s += AmountLine(text, u"請求金額"_s, r.Billed) + TaxLines(r, text) + TatekaeLines(r, text);
    s += receipt ? ReceiptEnd(r, text) : BillEnd(r, text);
    return s + paperCut;
}

QString FormalReceiptText(const TFormalReceipt& r, const TReceiptText& text, const QString& paperCut)
{
    const bool wide = text.CharCount() >= 48;
    const int w = wide ? 42 : 39;
    const QString j(wide ? 6 : 3, u' ');
    const QString rate = QString::number(r.TaxRate);
    const auto right = [w](const QString& s) { return AnsiFormat(u"%*s"_s, {w, s}) + u'\n'; };
    QString s = QString(wide ? 14 : 11, u' ') + PosEsc::DoubleSize + u"領　収　証"_s + PosEsc::Normal + u"\n\n"_s;
    s += r.Practice ? u"練習モード\n"_s : AnsiFormat(u"領収証No.%8.8d"_s, {r.Serial}) + u'\n';
    s += AnsiFormat(u"伝票No.%8.8d"_s, {r.ReceiptNumber}) + u"\n\n"_s;
    s += j + PosEsc::UnderlineOn + PosEsc::DoubleSize + QString(16, u' ') + u"様"_s + PosEsc::Normal
         + PosEsc::UnderlineOff + u"\n\n\n\n"_s;
    s += j + PosEsc::UnderlineOn + PosEsc::DoubleSize + ToZenkaku(AnsiFormat(u"%8.0m-"_s, {r.Amount})) + PosEsc::Normal
         + PosEsc::UnderlineOff + u"\n\n"_s;
    if (r.TaxObject > Currency()) s += right(InCodePage(AnsiFormat(u"（%s%%対象額 %m）"_s, {rate, r.TaxObject})));
    if (r.TaxExclude > Currency()) s += right(InCodePage(AnsiFormat(u"（消費税外税分%s%% %m）"_s, {rate, r.TaxExclude})));
    if (r.TaxInclude > Currency()) s += right(InCodePage(AnsiFormat(u"（消費税内税分%s%% %m）"_s, {rate, r.TaxInclude})));
    s += u'\n';
    s += j + PosEsc::UnderlineOn + u"但し  "_s + AnsiFormat(u"%-30.30s"_s, {u"ご飲食代金として"_s}) + PosEsc::UnderlineOff
         + u'\n';
    s += r.Credit != Currency() ? right(InCodePage(AnsiFormat(u"（うちクレジット%m-）"_s, {r.Credit}))) + u'\n' : u"\n"_s;
    s += u"        上記正に領収いたしました。\n\n"_s;
    s += text.Centering(ToZenkaku(r.Date.toString(u"yyyy年M月d日"_s))) + u"\n\n"_s;
    s += text.Centering(r.TenpoName) + u'\n' + text.Centering(r.Addr1) + u'\n';
    if (!r.Addr2.isEmpty()) s += text.Centering(r.Addr2) + u'\n';
    s += text.Centering(r.TelNo) + u"\n\n"_s + text.Centering(r.RegistrationNo) + u"\n\n"_s;
    s += AnsiFormat(u"%29s印"_s, {QString()}) + u"\n\n"_s;
    for (const QString& box : {u"┌──┐"_s, u"│収入│"_s, u"│印紙│"_s, u"└──┘"_s})
        s += AnsiFormat(u"%31s"_s, {QString()}) + box + u'\n';
    return s + paperCut;
}

QString CancelSlipText(const TCancelSlip& s, const TReceiptText& text, const QString& paperCut)
{
    QString out = text.ReceiptHeaderString(u"精算取消"_s, false) + AnsiFormat(u"No.%8.8d"_s, {s.ReceiptNumber}) + u'\n';
    if (s.Rptr == FrontPointer) out += u"フロント販売 "_s;
    else if (s.Rptr > FrontPointer) out += u"テーブル番号 "_s + ToZenkaku(AnsiFormat(u"%d"_s, {s.RoomNumber}));
    else out += u"テーブル名　 "_s + s.RoomName + u"\nテーブル番号 "_s + ToZenkaku(AnsiFormat(u"%d"_s, {s.RoomNumber}));
    out += u"  人数 "_s + ToZenkaku(QString::number(s.Persons)) + u"名\n"_s;
    TSettlementReceipt guest;
    guest.MemberNumber = s.MemberNumber;
    guest.MemberClassName = s.MemberClassName;
    guest.MemberName = s.MemberName;
    out += GuestLines(guest);
    const int m = SignedMinutesBetween(s.CheckOutTime, s.CheckInTime);   // from check-in to the settlement
    out += u"来店 "_s + s.CheckInTime.toString(u"h:mm"_s) + u"  精算 "_s + s.CheckOutTime.toString(u"h:mm"_s)
           + u"  滞在 "_s + AnsiFormat(u"%d:%.2d"_s, {m / 60, m % 60}) + u'\n';
    TSettlementReceipt lists;
    lists.Kind = stBill;
    lists.Casts = s.Casts;
    lists.Orders = s.Orders;
    out += CastLines(lists, text) + OrderLines(lists, text);
    for (const TReceiptAmount& c : s.Charges) out += AmountLine(text, c.Name, c.Price);
    if (!s.Charges.empty()) out += text.ReceiptSeparator();
    out += AmountLine(text, u"請求金額"_s, s.Billed);
    if (s.TatekaeTotal > Currency()) out += AmountLine(text, u"立替金"_s, s.TatekaeTotal);
    for (const TReceiptAmount& p : s.Payments) out += AmountLine(text, p.Name, p.Price);
    return out + paperCut;
}
