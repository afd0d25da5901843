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
    const QStringList columns = {u"MemberNo"_s,   u"Name"_s,      u"Kana"_s,        u"ClassName"_s,   u"Kigen"_s,
                                 u"Sex"_s,        u"Birth"_s,     u"HomePost"_s,    u"HomeAddr1"_s,   u"HomeAddr2"_s,
                                 u"HomeAddr3"_s,  u"HomeTel1"_s,  u"HomeTel2"_s,    u"RaitenPoint"_s, u"SeisanPoint"_s,
                                 u"Raiten"_s,     u"Touroku"_s,   u"LastCome"_s,    u"Memo"_s,        u"MailAddress"_s};
    for (TMemberRows rows(members, columns); rows.Next();) {
        const auto field = [&](const char16_t* name) -> const TField& { return rows.Field(QString::fromUtf16(name)); };
        const auto text = [&](const char16_t* name) { csv.Text(field(name).IsNull() ? QString() : field(name).AsString()); };
        csv.ZeroPadded(field(u"MemberNo").AsInteger(), 8);
        text(u"Name");
        text(u"Kana");
        text(u"ClassName");
        if (field(u"Kigen").IsNull())
            csv.Text(u"なし"_s);
        else
            csv.Date(field(u"Kigen").AsDate(), u"yyyy/mm/dd"_s);
        csv.Text(TMemberDataModule::SexName(int(field(u"Sex").AsInteger())));
        csv.Date(field(u"Birth").IsNull() ? QDate() : field(u"Birth").AsDate(), u"yyyy/mm/dd"_s);
        for (const char16_t* column : {u"HomePost", u"HomeAddr1", u"HomeAddr2", u"HomeAddr3", u"HomeTel1", u"HomeTel2"})
            text(column);
        csv.Number(field(u"RaitenPoint").AsInteger()).Number(field(u"SeisanPoint").AsInteger()).Number(field(u"Raiten").AsInteger());
        csv.Date(field(u"Touroku").IsNull() ? QDate() : field(u"Touroku").AsDate(), u"yyyy/mm/dd"_s);
        csv.Date(field(u"LastCome").IsNull() ? QDateTime() : field(u"LastCome").AsDateTime(), u"yyyy/mm/dd hh:nn:ss"_s);
        text(u"Memo");
        text(u"MailAddress");
        csv.EndRow();
    }
}
