/*
 * Writes one header row and then a row for each found member, reading them one at a time through
 * TMemberRows. The titles, the column list, the enum and the order of the writes below describe
 * the same 20 fields and must be changed together.
 */
#include "members/MemberCsv.h"

#include "members/MemberExtract.h"
#include "model/MemberDataModule.h"
#include "platform/CsvWriter.h"

using namespace Qt::StringLiterals;

void WriteMemberCsv(TCsvWriter& csv, const TFoundMembers& members)
{
    csv.Header({u"会員番号"_s, u"会員名"_s, u"ﾌﾘｶﾞﾅ"_s, u"ランク"_s, u"期限"_s, u"性別"_s, u"誕生日"_s, u"郵便番号"_s,
                u"住所１"_s, u"住所２"_s, u"住所３"_s, u"電話番号１"_s, u"電話番号２"_s, u"来店ポイント"_s,
                u"精算ポイント"_s, u"来店回数"_s, u"登録日"_s, u"最終来店日時"_s, u"備考"_s, u"メールアドレス"_s});
    // The columns read, and their places in each row.
    const QStringList columns = {u"MemberNo"_s,   u"Name"_s,      u"Kana"_s,        u"ClassName"_s,   u"Kigen"_s,
                                 u"Sex"_s,        u"Birth"_s,     u"HomePost"_s,    u"HomeAddr1"_s,   u"HomeAddr2"_s,
                                 u"HomeAddr3"_s,  u"HomeTel1"_s,  u"HomeTel2"_s,    u"RaitenPoint"_s, u"SeisanPoint"_s,
                                 u"Raiten"_s,     u"Touroku"_s,   u"LastCome"_s,    u"Memo"_s,        u"MailAddress"_s};
    // Each value is the place of its name in columns, from MemberNo at 0 to MailAddress at 19; a
    // name inserted in only one of the two shifts the fields after it.
    enum { MemberNo, Name, Kana, ClassName, Kigen, Sex, Birth, HomePost, HomeAddr1, HomeAddr2, HomeAddr3, HomeTel1,
           HomeTel2, RaitenPoint, SeisanPoint, Raiten, Touroku, LastCome, Memo, MailAddress };
    for (TMemberRows rows(members, columns); rows.Next();) {
        // A NULL reads as an empty text and as no date.
        const auto text = [&](int column) { csv.Text(rows.Field(column).AsString()); };
        const auto date = [&](int column) { csv.Date(rows.Field(column).AsDate(), u"yyyy/mm/dd"_s); };
        // Member 123 is written as 00000123.
        csv.ZeroPadded(rows.Field(MemberNo).AsInteger(), 8);
        text(Name);
        text(Kana);
        text(ClassName);
        // A NULL here means no expiry and gets a word of its own, unlike the other dates, which
        // stay empty.
        if (rows.Field(Kigen).IsNull())
            csv.Text(u"なし"_s);
        else
            date(Kigen);
        csv.Text(TMemberDataModule::SexName(int(rows.Field(Sex).AsInteger())));
        date(Birth);
        for (const int column : {HomePost, HomeAddr1, HomeAddr2, HomeAddr3, HomeTel1, HomeTel2})
            text(column);
        csv.Number(rows.Field(RaitenPoint).AsInteger()).Number(rows.Field(SeisanPoint).AsInteger()).Number(rows.Field(Raiten).AsInteger());
        date(Touroku);
        // The minutes are nn in this format, because mm is the month.
        csv.Date(rows.Field(LastCome).AsDateTime(), u"yyyy/mm/dd hh:nn:ss"_s);
        text(Memo);
        text(MailAddress);
        csv.EndRow();
    }
}
