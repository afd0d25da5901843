#include "floor/settlement/BillFigures.h"

#include "model/RoomInfo.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

Currency TBillFigures::SplitPerPerson() const
{
    if (Persons <= 0) return {};
    const Currency owed = Billed + Tatekae - Kinken;
    return Currency(owed.Trunc() / Persons);
}

Currency TBillFigures::SplitRemainder() const
{
    if (Persons <= 0) return {};
    return Billed + Tatekae - Kinken - SplitPerPerson() * Persons;
}

QString BillDisplayText(int rptr, int tableNumber, Currency remaining)
{
    const QString head = rptr > LastFloorPointer ? AnsiFormat(u"ﾃｰﾌﾞﾙ  %-4d%9s"_s, {tableNumber, QString()})
                                                 : AnsiFormat(u"ﾙｰﾑ %-4d%12s"_s, {tableNumber, QString()});
    return head + AnsiFormat(u"ｾｲｷｭｳ ｷﾝｶﾞｸ %8.0m"_s, {remaining});
}

QString ChangeDisplayText(Currency cash, Currency change)
{
    return AnsiFormat(u"ｵｱｽﾞｶﾘ %8.0m"_s, {cash}) + u"     "_s + AnsiFormat(u"   ｵﾂﾘ %8.0m"_s, {change});
}
