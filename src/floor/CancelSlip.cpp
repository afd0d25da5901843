/*
 * Builds the text blocks of a cancel slip as strings that the caller joins in the order it needs.
 * The functions hold no state; the printer's column count, taken from TReceiptText, sets the gap
 * between name and figures.
 */
#include "floor/CancelSlip.h"

#include "devices/ReceiptText.h"
#include "model/RoomInfo.h"
#include "platform/JapaneseText.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {
// The yen sign of the currency format is the byte 0x5C in the printer's code page.
QString Money(Currency amount) { return AnsiFormat(u"%10.0m"_s, {amount}).replace(QChar(0x00A5), u'\\'); }
QString Clock(const QDateTime& t) { return t.toString(u"h:mm"_s); }
QString AmountLine(const QString& name, Currency amount, const TReceiptText& text)
{
    return AnsiFormat(u"%-20.20s"_s, {name}) + CancelSlipIndent(text) + ToZenkaku(AnsiFormat(u"%10.0m"_s, {amount}))
           + u'\n';
}
} // namespace

QString CancelSlipIndent(const TReceiptText& text) { return QString(text.CharCount() >= 48 ? 8 : 2, u' '); }

QString CancelSlipGuestLines(const TCancelSlipGuest& g)
{
    // The front sale has no table number to print, so its pointer is tested first.
    QString s = g.Rptr == FrontPointer ? u"フロント販売 "_s : u"テーブル番号 "_s + ToZenkaku(g.RoomNumber);
    s += u"  人数 "_s + ToZenkaku(g.Persons) + u"名\n"_s;
    if (g.MemberNumber != 0)
        s += u"会員番号 "_s + ToZenkaku(AnsiFormat(u"%.8d"_s, {g.MemberNumber})) + u'\n' + u"会員区分 "_s
             + g.MemberClassName + u'\n' + (g.MemberName.isEmpty() ? u"上  様"_s : g.MemberName + u" 様"_s) + u'\n';
    else
        s += u"上  様\n"_s;
    // A visit from 19:00 to 21:05 is 125 minutes and prints 2:05. The abs keeps a second minus
    // sign out of the minutes: -65 prints -1:05.
    const int stay = int(g.CheckInTime.secsTo(g.CheckOutTime) / 60);
    return s + u"来店 "_s + Clock(g.CheckInTime) + u"  "_s + u"精算 "_s + Clock(g.CheckOutTime) + u"  "_s + u"滞在 "_s
           + AnsiFormat(u"%d:%.2d"_s, {stay / 60, std::abs(stay % 60)}) + u'\n';
}

QString CancelSlipOrderLines(const std::vector<TCancelOrderRow>& orders, const TReceiptText& text)
{
    if (orders.empty() || orders.front().MenuCode == 0) return {};
    QString s;
    for (const TCancelOrderRow& o : orders) {
        if (!o.ReceiptPrint) continue;
        // The heading waits for the first marked item, so an empty result also means that no
        // closing separator is due.
        if (s.isEmpty())
            s = u"No.  商  品  名          "_s + CancelSlipIndent(text) + u"数量     金  額\n"_s + text.ReceiptSeparator();
        // The widths add up to the line: 5 + 20 + 8 + 5 + 10 = 48 columns, or 42 with the narrow
        // indent.
        s += AnsiFormat(u"%.4d "_s, {o.MenuCode}) + AnsiFormat(u"%-20.20s"_s, {o.Name}) + CancelSlipIndent(text)
             + AnsiFormat(u"%4d "_s, {o.Quantity}) + Money(o.Amount) + u'\n';
    }
    return s.isEmpty() ? s : s + text.ReceiptSeparator();
}

QString CancelSlipAmountLines(const std::vector<TCancelBillRow>& rows, const TReceiptText& text)
{
    QString s;
    for (const TCancelBillRow& r : rows) s += AmountLine(r.Name, r.Price, text);
    return s;
}

QString CancelSlipBilledLine(Currency billed, const TReceiptText& text)
{
    return AmountLine(u"請求金額"_s, billed, text);
}
