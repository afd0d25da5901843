/*
 * Builds two printouts as plain strings: the receipt of a corrected sale and the cash slip of its
 * difference. CorrectionReceiptText joins its blocks from top to bottom, taking the member,
 * charge, payment and change lines from the helpers here and the cast and order blocks from the
 * shared receipt code. CorrectionCashSlipText stands apart and needs only the receipt number and
 * the difference. Both hand the text back to the caller, which has to print it.
 */
#include "floor/settlement/CorrectionReceipt.h"

#include "devices/ReceiptText.h"
#include "devices/cash/CashReceiptLines.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

namespace {

Currency Abs(Currency c) { return c < Currency() ? Currency() - c : c; }

QString MemberLines(const TCorrectionReceipt& r)
{
    if (r.MemberNumber == 0) return u"上  様\n\n"_s;
    // The number is filled with zeros before it is widened: 123 becomes 00000123 in full-width
    // digits. A member without a name keeps the number and class lines and is addressed like a
    // guest without a number.
    return u"会員番号 "_s + ToZenkaku(AnsiFormat(u"%.8d"_s, {r.MemberNumber})) + u'\n' + u"会員区分 "_s
           + r.MemberClassName + u'\n' + (r.MemberName.isEmpty() ? u"上  様"_s : r.MemberName + u" 様"_s) + u"\n\n"_s;
}

QString CorrectionChargeLines(const TCorrectionReceipt& r, const TReceiptText& text)
{
    QString s;
    for (const TReceiptAmount& a : r.Charges) s += ReceiptAmountLine(text, a.Name, a.Price);
    // The separator closes the block, so a sale without charges gets no stray rule.
    return r.Charges.empty() ? s : s + text.ReceiptSeparator();
}

QString CorrectionPaymentLines(const TCorrectionReceipt& r, const TReceiptText& text)
{
    QString s;
    Currency paid;
    for (const TReceiptAmount& a : r.Payments) {
        s += ReceiptAmountLine(text, a.Name, a.Price);
        paid += a.Price;
    }
    // The sum decides, not the list: payments of 1,000 and -1,000 print their two lines but no
    // total.
    if (paid != Currency()) s += text.ReceiptSeparator() + ReceiptAmountLine(text, u"前回お預かり合計"_s, paid);
    if (r.Azukari != Currency()) s += ReceiptAmountLine(text, u"追加現金お預かり"_s, r.Azukari);
    return s;
}

QString ChangeLine(const TCorrectionReceipt& r, const TReceiptText& text)
{
    // 1,500 handed over for a difference of 1,000 gives 500 as "おつり"; a difference of -800 with no
    // cash gives 800 as "返金".
    const Currency change = r.Azukari - r.Difference;
    if (change == Currency()) return {};
    // What goes back to the guest is an amount handed out: it reads without a sign.
    const QString label = r.Difference >= Currency() ? u"おつり"_s : u"返金"_s;
    return ReceiptAmountLine(text, label, Abs(change)) + u'\n';
}

} // namespace

QString CorrectionReceiptText(const TCorrectionReceipt& r, const TReceiptText& text, const QString& stamp,
                              const QString& paperCut)
{
    QString s = stamp + text.ReceiptHeaderString(u"明細書"_s, false)
                + (r.Practice ? u"練習モード"_s : AnsiFormat(u"No.%8.8d"_s, {r.ReceiptNumber})) + u'\n';
    s += u"テーブル名　 "_s + r.RoomName + u'\n';
    s += u"テーブル番号 "_s + ToZenkaku(AnsiFormat(u"%-3d"_s, {r.RoomNumber})) + u"人数 "_s
         + ToZenkaku(QString::number(r.Persons)) + u"名\n"_s;
    s += MemberLines(r);
    s += u"来店 "_s + r.CheckInText + u"  精算 "_s + r.CheckOutText + u"  滞在 "_s + r.StayText + u"\n\n"_s;
    s += ReceiptCastBlock(r.Casts, text);
    const QString orders = ReceiptOrderBlock(r.Orders, text);
    if (!orders.isEmpty()) s += orders + u'\n';
    s += CorrectionChargeLines(r, text) + ReceiptAmountLine(text, u"請求金額"_s, r.Billed);
    // The label brings the opening bracket and the money format the closing one, so the two pieces
    // must change together.
    if (r.TaxInclude != Currency())
        s += AnsiFormat(u"%30.30s"_s, {u"(消費税分"_s + QString::number(r.TaxRate) + u'%'}) + ReceiptNameIndent(text)
             + ReceiptMoney(u"%9.0m)"_s, r.TaxInclude) + u'\n';
    s += u'\n' + CorrectionPaymentLines(r, text) + u'\n' + ChangeLine(r, text);
    return s + u"ご利用ありがとうございました。\n\n"_s + paperCut;
}

QString CorrectionCashSlipText(qint64 receiptNo, Currency difference, const TReceiptText& text, const QString& paperCut)
{
    // The title carries the direction, so the amount below is printed without a sign: -800 becomes
    // 800 under "出金".
    const QString title = difference >= Currency() ? u"入金"_s : u"出金"_s;
    const QString pad = ReceiptPad(text);
    return text.ReceiptHeaderString(title, false) + pad + AnsiFormat(u"%10s  "_s, {title})
           + ToZenkaku(AnsiFormat(u"%9.0m"_s, {Abs(difference)})) + u"\n\n\n"_s + pad
           + AnsiFormat(u"%10s【"_s, {u"摘要"_s}) + u"精算修正】\n\n"_s + pad + AnsiFormat(u"%10s  "_s, {u"ﾚｼｰﾄ番号"_s})
           + ToZenkaku(AnsiFormat(u"%.8d"_s, {receiptNo})) + u"\n\n\n"_s + paperCut;
}
