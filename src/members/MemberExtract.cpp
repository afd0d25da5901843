#include "members/MemberExtract.h"

#include "platform/Clock.h"
#include "platform/db/KeptReadTransaction.h"

#include <QStringList>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The pieces of one statement with their parameters P1, P2 …
class TPieces {
public:
    explicit TPieces(TQueryParams& params) : FParams(params) {}

    QString Bind(const QVariant& value)
    {
        const QString name = u"P%1"_s.arg(FParams.size() + 1);
        FParams.emplace_back(name, value);
        return u':' + name;
    }
    QString Numeric(const QString& c, const TNumericCondition& n)
    {
        switch (n.Mode) {
        case 1: return u"(%1 >= %2)"_s.arg(c, Bind(n.A));
        case 2: return u"(%1 <= %2)"_s.arg(c, Bind(n.A));
        default: return u"(%1 BETWEEN %2 AND %3)"_s.arg(c, Bind(n.A), Bind(n.B));
        }
    }
    QString Date(const QString& c, int mode, const QDate& a, const QDate& b)
    {
        const QString d = u"CAST(%1 AS DATE)"_s.arg(c);
        switch (mode) {
        case 1: return u"(%1 >= %2)"_s.arg(d, Bind(a));
        case 2: return u"(%1 <= %2)"_s.arg(d, Bind(a));
        default: return u"(%1 BETWEEN %2 AND %3)"_s.arg(d, Bind(a), Bind(b));
        }
    }
    QString Date(const QString& c, const TDateCondition& d) { return Date(c, d.Mode, d.A, d.B); }
    // From a to b: b itself and everything that begins with it included; begins with a;
    // contains a. The typed text is a value: no wildcard of it counts.
    QString Text(const QString& c, const TTextCondition& t)
    {
        switch (t.Mode) {
        case 1: return u"(%1 STARTING WITH %2)"_s.arg(c, Bind(t.A));
        case 2: return u"(POSITION(%2 IN %1) > 0)"_s.arg(c, Bind(t.A));
        default: {
            const QString b = Bind(t.B);
            return u"(%1 BETWEEN %2 AND %3 OR %1 STARTING WITH %3)"_s.arg(c, Bind(t.A), b);
        }
        }
    }
    QString CodeRange(const QString& c, const TTextCondition& t)
    {
        switch (t.Mode) {
        case 1: return u"(%1 >= %2)"_s.arg(c, Bind(t.A));
        case 2: return u"(%1 <= %2)"_s.arg(c, Bind(t.A));
        default: return u"(%1 BETWEEN %2 AND %3)"_s.arg(c, Bind(t.A), Bind(t.B));
        }
    }
    QString Equal(const QString& c, const TEqualCondition& e) { return u"(%1 = %2)"_s.arg(c, Bind(e.Value)); }
    QString Birthday(const TBirthdayCondition& b)
    {
        const QString m = u"(EXTRACT(MONTH FROM \"Birth\") * 100 + EXTRACT(DAY FROM \"Birth\"))"_s;
        const int s = b.Month1 * 100 + b.Day1, e = b.Month2 * 100 + b.Day2;
        switch (b.Mode) {
        case 1: return u"(%1 >= %2)"_s.arg(m, Bind(s));
        case 2: return u"(%1 <= %2)"_s.arg(m, Bind(s));
        default:
            if (e >= s) return u"(%1 BETWEEN %2 AND %3)"_s.arg(m, Bind(s), Bind(e));
            return u"(%1 <= %2 OR %1 >= %3)"_s.arg(m, Bind(e), Bind(s));   // over the new year
        }
    }
    // The member's visits in the period, grouped, with the figure in its range.
    QString Period(const QString& figure, const TPeriodCondition& p, const TMemberConditions& all)
    {
        QString where = Date(u"c.\"CheckOutTime\""_s, p.DateMode, p.A, p.B);
        if (all.MemberNo.On)
            where += u" AND "_s + Numeric(u"c.\"MemberNo\""_s, all.MemberNo);
        return u"EXISTS (SELECT 1 FROM \"MemberCareer\" c WHERE c.\"MemberStoreNo\" = m.\"StoreNo\" AND "
               "c.\"MemberNo\" = m.\"MemberNo\" AND "_s
               + where + u" GROUP BY c.\"MemberStoreNo\", c.\"MemberNo\" HAVING "_s + Numeric(figure, p.Figure) + u')';
    }

private:
    TQueryParams& FParams;
};

QString Quoted(const char* column) { return u"m.\""_s + QString::fromLatin1(column) + u'"'; }

const QString ClassName = u"ClassName"_s;
const QStringList KeyColumns = {u"StoreNo"_s, u"MemberNo"_s};

// The select list: the columns of "Member", the class's name by its alias.
QString SelectList(const QStringList& columns)
{
    QStringList list;
    for (const QString& column : columns)
        list << (column == ClassName ? u"k.\"Name\" AS \"ClassName\""_s : u"m.\""_s + column + u'"');
    return list.join(u", "_s);
}

// The class's table, joined where its name is read.
QString ClassJoin(const QStringList& columns)
{
    return columns.contains(ClassName) ? u" LEFT JOIN \"MemberClass\" k ON k.\"ClassCode\" = m.\"MemberClass\""_s
                                       : QString();
}

QString From(const QStringList& columns) { return u" FROM \"Member\" m"_s + ClassJoin(columns); }

// The member's text blobs. The engine keeps some memory for every blob id a transaction
// fetches until the transaction ends, and the walks run on the connection's kept read
// transaction; each blob read also costs its own open, read and close across a LAN. A walk
// reads a text that fits in ShortText bytes as a string in the row itself, and only a longer
// one as a blob, in a column of its own after the columns asked for.
const QStringList TextBlobs = {u"Memo"_s, u"Memo2"_s};
constexpr int ShortText = 4000;

// The select list of a walk: the columns, a text blob as its text when it is short, then each
// text blob's long text (NULL when it is short) in the order of the columns.
QString WalkList(const QStringList& columns)
{
    QStringList list, longs;
    for (const QString& column : columns) {
        if (!TextBlobs.contains(column)) {
            list << SelectList({column});
            continue;
        }
        const QString c = u"m.\""_s + column + u'"';
        list << u"IIF(OCTET_LENGTH(%1) <= %2, CAST(%1 AS VARCHAR(%2)), NULL) AS \"%3\""_s.arg(c).arg(ShortText).arg(column);
        longs << u"IIF(OCTET_LENGTH(%1) > %2, %1, NULL)"_s.arg(c).arg(ShortText);
    }
    return (list + longs).join(u", "_s);
}

} // namespace

TMemberSql TMemberExtract::BuildMemberSql(const TMemberConditions& c, const QDate& today, const QStringList& columns)
{
    return Build(c, today, columns, SelectList(columns));
}

TMemberSql TMemberExtract::BuildMemberWalkSql(const TMemberConditions& c, const QDate& today, const QStringList& columns)
{
    return Build(c, today, columns, WalkList(columns));
}

TMemberSql TMemberExtract::Build(const TMemberConditions& c, const QDate& today, const QStringList& columns,
                                 const QString& selectList)
{
    TMemberSql sql;
    TPieces p(sql.Params);
    const QString number = c.MemberNo.On ? p.Numeric(Quoted("MemberNo"), c.MemberNo) : QString();
    QStringList others;
    if (c.MemberClass.On) others << p.Equal(Quoted("MemberClass"), c.MemberClass);
    if (c.Touroku.On) others << p.Date(Quoted("Touroku"), c.Touroku);
    if (c.Renew.On) others << p.Date(Quoted("Renew"), c.Renew);
    if (c.Kana.On) others << p.Text(Quoted("Kana"), c.Kana);
    if (c.Sex.On) others << p.Equal(Quoted("Sex"), c.Sex);
    if (c.Birth.On) others << p.Date(Quoted("Birth"), c.Birth);
    if (c.Birthday.On) others << p.Birthday(c.Birthday);
    if (c.HomePost.On) others << p.CodeRange(Quoted("HomePost"), c.HomePost);
    if (c.HomeTel1.On) others << p.Text(Quoted("HomeTel1"), c.HomeTel1);
    if (c.HomeTel2.On) others << p.Text(Quoted("HomeTel2"), c.HomeTel2);
    for (int i = 0; i < 20; ++i)
        if (c.Category[size_t(i)].On)
            others << p.Equal(u"m.\"Category%1\""_s.arg(i + 1), c.Category[size_t(i)]);
    if (c.RaitenPoint.On) others << p.Numeric(Quoted("RaitenPoint"), c.RaitenPoint);
    if (c.SeisanPoint.On) others << p.Numeric(Quoted("SeisanPoint"), c.SeisanPoint);
    if (c.Raiten.On) others << p.Numeric(Quoted("Raiten"), c.Raiten);
    if (c.LastCome.On) others << p.Date(Quoted("LastCome"), c.LastCome);
    if (c.MailAddress.On) others << p.Text(Quoted("MailAddress"), c.MailAddress);
    if (c.SendMail) others << u"(m.\"SendMail\" = 1)"_s;
    if (c.SendDM) others << u"(m.\"SendDM\" = 1)"_s;
    // Members without visits have no averages: they are skipped, not divided by zero.
    if (c.AveragePersons.On)
        others << p.Numeric(u"m.\"Ninzuu\" / NULLIF(m.\"Raiten\", 0)"_s, c.AveragePersons);
    if (c.AverageStay.On)
        others << p.Numeric(u"m.\"Taizai\" / NULLIF(m.\"Raiten\", 0)"_s, c.AverageStay);
    if (c.Tanto.On) others << p.Text(Quoted("CompanyName"), c.Tanto);
    if (c.PeriodCount.On) others << p.Period(u"COUNT(*)"_s, c.PeriodCount, c);
    if (c.PeriodAmount.On) others << p.Period(u"SUM(c.\"Uriage\")"_s, c.PeriodAmount, c);
    if (c.PeriodGap.On) {
        // The period's length in days over the number of visits in it.
        const QDate end = c.PeriodGap.DateMode == 1 ? today : c.PeriodGap.B;
        const qint64 days = c.PeriodGap.A.daysTo(end);
        others << p.Period(u"%1 / CAST(COUNT(*) AS DOUBLE PRECISION)"_s.arg(days), c.PeriodGap, c);
    }

    QString where;
    const QString rest = others.join(u" AND "_s);
    if (c.Match == mmNoneOfAll) {
        QStringList all = others;
        if (!number.isEmpty()) all.prepend(number);
        if (!all.isEmpty()) where = u"NOT ("_s + all.join(u" AND "_s) + u')';
    } else if (c.Match == mmNoneButNumber && !others.isEmpty()) {
        where = (number.isEmpty() ? QString() : number + u" AND "_s) + u"NOT ("_s + rest + u')';
    } else {
        QStringList all = others;
        if (!number.isEmpty()) all.prepend(number);
        where = all.join(u" AND "_s);
    }
    QString found = u"SELECT m.\"StoreNo\", m.\"MemberNo\" FROM \"Member\" m"_s;
    if (!where.isEmpty())
        found += u" WHERE "_s + where;
    found += c.ByKana ? u" ORDER BY m.\"Kana\", m.\"MemberNo\", m.\"StoreNo\""_s
                      : u" ORDER BY m.\"MemberNo\", m.\"StoreNo\""_s;
    if (columns == KeyColumns) {
        sql.Text = found;
        return sql;
    }
    // The engine sorts every column a statement names, at its full width, for every row: the
    // members found are sorted by their keys alone and their columns read by the key in that
    // order (the sorted keys lead the join, having no index to be looked up by).
    sql.Text = u"SELECT "_s + selectList + u" FROM ("_s + found
               + u") f JOIN \"Member\" m ON m.\"StoreNo\" = f.\"StoreNo\" AND m.\"MemberNo\" = f.\"MemberNo\""_s
               + ClassJoin(columns);
    return sql;
}

TFoundMembers TMemberExtract::Search(const TMemberConditions& conditions) const
{
    return TFoundMembers(FDb, conditions, TClock::Today());
}

TFoundMembers::TFoundMembers(TDatabase& db, const TMemberConditions& conditions, const QDate& today)
    : FDb(&db), FConditions(conditions), FToday(today)
{
    for (TMemberRows rows(*this, KeyColumns); rows.Next();)
        FKeys.push_back({rows.Field(0).AsInteger(), rows.Field(1).AsInteger()});
}

TMemberSql TFoundMembers::Statement(const QStringList& columns) const
{
    return TMemberExtract::BuildMemberSql(FConditions, FToday, columns);
}

TMemberSql TFoundMembers::WalkStatement(const QStringList& columns) const
{
    return TMemberExtract::BuildMemberWalkSql(FConditions, FToday, columns);
}

TQueryRows TFoundMembers::Member(int row, const QStringList& columns) const
{
    const TMemberKey& key = Key(row);
    return TQueryRows::Read(*FDb, u"SELECT "_s + SelectList(columns) + From(columns)
                                      + u" WHERE m.\"StoreNo\" = :StoreNo AND m.\"MemberNo\" = :MemberNo"_s,
                            {{u"StoreNo"_s, key.StoreNo}, {u"MemberNo"_s, key.MemberNo}});
}

TQueryRows TFoundMembers::Read(const QStringList& columns) const
{
    if (!FDb) return {};
    const TMemberSql sql = Statement(columns);
    return TQueryRows::Read(*FDb, sql.Text, sql.Params);
}

TMemberRows::TMemberRows(const TFoundMembers& search, const QStringList& columns) : FColumns(columns)
{
    if (!search.Database()) return;
    const TMemberSql sql = search.WalkStatement(columns);
    FQuery = std::make_unique<TQuery>(KeptReadTransaction(*search.Database()), sql.Text);
    for (const auto& [name, value] : sql.Params)
        FQuery->Param(name).SetValue(value);
    FQuery->Open();
    int next = int(columns.size());
    for (const QString& column : columns)
        FLong.push_back(TextBlobs.contains(column) ? next++ : -1);
}

TMemberRows::~TMemberRows() = default;

bool TMemberRows::Next()
{
    if (FQuery && FQuery->Next()) return true;
    FQuery.reset();   // the statement goes back to the connection at the end of the walk
    return false;
}

const TField& TMemberRows::Field(int column) const
{
    const int whole = FLong.at(size_t(column));
    if (whole >= 0 && !FQuery->Field(whole).IsNull()) return FQuery->Field(whole);
    return FQuery->Field(column);
}

const TField& TMemberRows::Field(const QString& column) const
{
    const qsizetype index = FColumns.indexOf(column);
    if (index < 0) throw std::invalid_argument("unknown field " + column.toStdString());
    return Field(int(index));
}
