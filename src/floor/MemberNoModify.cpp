/*
 * Forwards member lookups, name changes and the table's change of member to the data modules,
 * keeping no state but the reference to them.
 */
#include "floor/MemberNoModify.h"

#include "devices/DataModules.h"
#include "model/RoomInfoDataModule.h"

using namespace Qt::StringLiterals;

TMemberNames TMemberNoModify::Lookup(qint64 mno) const
{
    TMemberNames names;
    // The call fills the three texts in place; its result alone decides Known.
    names.Known = FModules.Members().GetMemberName(int(mno), names.Name, names.Kana, names.Tanto);
    return names;
}

bool TMemberNoModify::Search(TMemberSearch& search, const QString& name, const QString& kana) const
{
    // A name takes precedence: with both filled, kana is ignored.
    if (!name.isEmpty()) search.Search(TMemberDataModule::msNameContains, name);
    else if (!kana.isEmpty()) search.Search(TMemberDataModule::msKanaContains, kana);
    else return false;
    return true;
}

QString TMemberNoModify::RegisterQuestion(const QString& numberText)
{
    // The text is inserted as given, so leading zeros survive.
    return u"会員番号"_s + numberText + u"の氏名、フリガナ、担当を変更しますか？"_s;
}

void TMemberNoModify::Register(qint64 mno, const QString& name, const QString& kana, const QString& tanto)
{
    FModules.Members().StoreMemberNames(int(mno), name, kana, tanto);
}

void TMemberNoModify::Change(int rptr, qint64 mno)
{
    FModules.Rooms().ChangeRoomMember(rptr, int(mno));
}
