/*
 * Composes slip texts from the order groups, the table and the menu functions, without printing.
 * ListSlip writes additions and then cancellations of a slot into one text, while ItemSlips
 * returns a text per item or set component. Both choose by MarkedFor, start with Header and end
 * with the caller's cut string. The time is formatted once in the constructor, so the slips of one
 * object carry the same time.
 */
#include "devices/OrderSlip.h"

#include "devices/ReceiptText.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

namespace {

QString Z(qint64 value)
{
    return ToZenkaku(QString::number(value));
}

// The Rptr of the front sale, and the border between two ranges: tables below it print number and
// name in the full layout, those above it a number line.
constexpr int FrontSale = 128;

} // namespace

TOrderSlip::TOrderSlip(TOrderSlipTable Table, const QDateTime& Now, TOrderSlipMenu Menu, bool Net, bool Lounge)
    : FTable(std::move(Table))
    , FTime(Now.toString(u"M/d h:mm"_s))
    , FMenu(std::move(Menu))
    , FNet(Net)
    , FLounge(Lounge)
{
}

QString TOrderSlip::Header(bool Logo) const
{
    const QString persons = u"人数 "_s + Z(FTable.Person) + u"名"_s;
    // The time starts after 18 bytes: "人数 ５名" takes 4+1+2+2 = 9 and gets 9 spaces. With the logo,
    // its marker and line break count toward the 18 as well.
    return AnsiFormat(u"%-18s"_s, {Logo ? PosEsc::LogoMarker(1, 2) + u'\n' + persons : persons}) + FTime + u'\n';
}

QString TOrderSlip::TableLines() const
{
    if (FTable.Rptr == FrontSale) return u"フロント販売\n"_s;
    if (FTable.Rptr > FrontSale) return u"テーブル番号："_s + Z(FTable.RoomNumber) + u'\n';
    return PosEsc::DoubleWide + u"テーブル"_s + Z(FTable.RoomNumber) + PosEsc::Normal + u'\n' + u"テーブル名 "_s
           + FTable.RoomName + u"\n\n"_s;
}

QString TOrderSlip::Change(int Quantity)
{
    // Zero falls on the removal side, since an addition needs at least 1.
    return PosEsc::DoubleWide + (Quantity < 1 ? u"削除"_s : u"追加"_s) + PosEsc::Normal;
}

QString TOrderSlip::ListSlip(int Slot, const std::vector<TOrderGroup>& Groups, bool FirstOrder, Currency TableTotal,
                             const QString& PaperCut) const
{
    QString text = Header(true);
    if (FTable.Rptr == FrontSale)
        text += u"フロント販売\n"_s;
    else if (FTable.Rptr > FrontSale)
        text += (FNet ? u"テーブル"_s : u"テーブル番号："_s) + Z(FTable.RoomNumber) + u'\n';
    else if (FLounge)
        text += PosEsc::DoubleWide + u"テーブル"_s + Z(FTable.RoomNumber) + PosEsc::Normal + u'\n';
    else {
        text += PosEsc::DoubleWide + u"テーブル"_s + Z(FTable.RoomNumber) + PosEsc::Normal + u'\n' + u"テーブル名 "_s
                + FTable.RoomName + u"\n\n"_s;
        // Up to 60 minutes the rest is printed, above that no line at all: 45 gives "あと４５分", 61
        // nothing, and 0 or less "なし".
        if (FTable.RemainTime <= 0)
            text += PosEsc::DoubleWide + u"残り時間 なし"_s + PosEsc::Normal + u'\n';
        else if (FTable.RemainTime <= 60)
            text += PosEsc::DoubleWide + u"残り時間 あと"_s + Z(FTable.RemainTime) + u"分"_s + PosEsc::Normal + u'\n';
    }

    // Grows as line() is called, so it is complete once both blocks are written. Cancellations
    // reduce it: 3 at 400 and -1 at 500 give 700.
    Currency subtotal;
    auto line = [&](const QString& mark, const TOrderGroup& group, const QString& name) {
        const Currency amount = group.Price * group.Quantity;
        subtotal += amount;
        // The columns add up to 40 bytes: mark 2, code 3, space 1, name 20, quantity 3, space 1,
        // amount 10.
        return AnsiFormat(mark + u"%.3d %-20.20s"_s, {group.Code, AnsiTruncate(name, 20)})
               + AnsiFormat(u"%3d "_s, {group.Quantity}) + AnsiFormat(u"%10.0n"_s, {amount}) + u'\n';
    };
    auto marked = [&](const TOrderGroup& group) { return MarkedFor(FMenu.MenuItem(group.Code).OptionFlag, Slot); };
    const bool additions = std::any_of(Groups.begin(), Groups.end(), [&](const TOrderGroup& g) { return g.Quantity > 0 && marked(g); });
    const bool cancels = std::any_of(Groups.begin(), Groups.end(), [&](const TOrderGroup& g) { return g.Quantity < 0 && marked(g); });
    if (additions) {
        // The condition covers the whole rest of the expression: a first order gets a bare line
        // break, a later one the break and the "《追加》" heading.
        text += FirstOrder ? u"\n"_s : u"\n"_s + PosEsc::DoubleWide + u"《追加》"_s + PosEsc::Normal + u'\n';
        for (const TOrderGroup& group : Groups)
            if (group.Quantity > 0 && marked(group)) text += line(u"□"_s, group, FMenu.MenuItem(group.Code).Name);
    }
    if (cancels) {
        text += u"\n"_s + PosEsc::DoubleWide + u"《取消》"_s + PosEsc::Normal + u'\n';
        // A cancelled group prints its comment in place of the menu name when it has one.
        for (const TOrderGroup& group : Groups)
            if (group.Quantity < 0 && marked(group))
                text += line(u"■"_s, group, group.Comment.isEmpty() ? FMenu.MenuItem(group.Code).Name : group.Comment);
    }
    // Twenty two-byte characters make a rule of 40 columns, the width of the item lines.
    text += QString(20, QChar(0x2500)) + u'\n';
    // The subtotal covers this slot's lines, the total below it the table's bill. Two
    // ten-character fields in double width fill the 40 columns.
    text += PosEsc::DoubleWide + AnsiFormat(u"%10s%10.0n"_s, {u"小計"_s, subtotal}) + u'\n';
    text += PosEsc::DoubleWide + AnsiFormat(u"%10s%10.0n"_s, {u"合計"_s, TableTotal}) + u'\n';
    return text + u"\n\n"_s + PaperCut;
}

std::vector<QString> TOrderSlip::ItemSlips(int Slot, const std::vector<TOrderGroup>& Groups, const QString& PaperCut) const
{
    std::vector<QString> slips;
    for (const TOrderGroup& group : Groups) {
        const TOrderSlipItem item = FMenu.MenuItem(group.Code);
        if (item.IncludePattern == ipSetMenu) {
            // For a set the component's own flags decide the slot, and the slip carries the
            // quantity of the set with the set's code and name below.
            for (const auto& [component, flags] : FMenu.SetComponents(group.Code)) {
                if (!MarkedFor(flags, Slot)) continue;
                slips.push_back(Header(false) + TableLines() + Change(group.Quantity) + PosEsc::DoubleWide
                                + ToZenkaku(AnsiFormat(u"%4d"_s, {group.Quantity})) + PosEsc::Normal + u'\n'
                                + PosEsc::DoubleWide + AnsiFormat(u"%-20.20s"_s, {component}) + PosEsc::Normal + u'\n'
                                + AnsiFormat(u"親商品：%.4d："_s, {group.Code}) + AnsiFormat(u"%-20.20s"_s, {item.Name})
                                + PaperCut);
            }
        } else if (MarkedFor(item.OptionFlag, Slot)) {
            // The comment replaces the name on this terminal's own orders; slips for another
            // terminal use the menu name.
            const QString name = !FNet && !group.Comment.isEmpty() ? group.Comment : item.Name;
            slips.push_back(Header(false) + TableLines() + Change(group.Quantity) + PosEsc::DoubleWide
                            + ToZenkaku(AnsiFormat(u"%3d"_s, {group.Quantity})) + PosEsc::Normal + u'\n'
                            + PosEsc::DoubleWide + AnsiFormat(u"%-20.20s"_s, {name}) + PosEsc::Normal + u'\n'
                            + AnsiFormat(u"コード：%.4d  "_s, {group.Code}) + AnsiFormat(u"単価：%10.0n"_s, {group.Price})
                            + u"\n\n"_s + PaperCut);
        }
    }
    return slips;
}
