/*
 * Reads, checks and writes what the member register edits: the member's row, its companions and
 * its visits. Open fills a TMemberEntryRow and remembers the points and visit count as read; Save
 * compares against them to decide which figures to write and log. Save and Delete go through
 * RunRegisterUnit, which turns a lock conflict into EMemberEntryBusy and reloads the members after
 * the commit. The accompanying visits change their own table first and then let CorrectComeCount
 * bring the count and last visit into line. The statements here work on store number 0.
 */
#include "members/MemberEntry.h"

#include "app/CommonProcedures.h"
#include "app/ReigaiDataModule.h"
#include "model/MemberDataModule.h"
#include "model/PointDataModule.h"
#include "model/UnitRefusal.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int ReigaiPointChange = 3001;   // "ポイント変更"
constexpr int ReigaiComeCountChange = 3006; // "来店回数変更"

// The figures the register shows besides its own columns.
const QStringList ShownFigures = {u"SeisanPoint"_s, u"RaitenPoint"_s, u"Raiten"_s, u"LastCome"_s,
                                  u"Urikake"_s,     u"Kigen"_s};

// Quotes the names, because Firebird reads unquoted ones as upper case: Kana and Name become
// "Kana", "Name".
QString ColumnList(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << u'"' + c + u'"';
    return quoted.join(u", "_s);
}

// Reads the member's row in its own short unit; the lock shows another terminal writing it now.
bool ReadMember(TDatabase& db, int number, QVariantMap& values)
{
    // Selecting with a lock makes the read fail with a conflict while another transaction is
    // writing the row. The commit below gives the lock up at once, so nothing is held while the
    // staff edit. Without a row, values is left untouched and the result is false.
    const QStringList columns = TMemberEntry::EditColumns() + ShownFigures;
    TTransactionScope scope(db);
    TQuery q(scope.Transaction(), u"SELECT "_s + ColumnList(columns) +
                                      u" FROM \"Member\" WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo "
                                      "FOR UPDATE WITH LOCK"_s);
    q.Param(u"MemberNo"_s).SetInteger(number);
    const bool found = q.OpenFirst();
    if (found)
        for (const QString& c : columns)
            values[c] = q.Field(c).AsVariant();
    q.Close();
    scope.Commit();
    return found;
}

// The newest check-out of the member's own and accompanying visits.
const QString NewestVisitSql =
    u"SELECT MAX(t.\"CheckOutTime\") FROM (SELECT \"CheckOutTime\" FROM \"MemberCareer\" "
    "WHERE \"MemberStoreNo\" = 0 AND \"MemberNo\" = :MemberNo UNION ALL SELECT u.\"CheckOutTime\" "
    "FROM \"UriageAccompany\" a JOIN \"Uriage\" u ON u.\"ReceiptNo\" = a.\"ReceiptNo\" "
    "WHERE a.\"MemberStoreNo\" = 0 AND a.\"MemberNo\" = :MemberNo) t"_s;

// One writing unit of the register: committed with the member reload after it; another
// terminal holding the member's row is told as EMemberEntryBusy, with nothing written.
template <class Work>
void RunRegisterUnit(TDatabase& db, const std::function<void()>& reload, Work&& work)
{
    // An exception from work skips the commit. Only a concurrency conflict is translated; other
    // database errors and EMemberError reach the caller as they are.
    try {
        TTransactionScope scope(db);
        work(scope);
        // Registered rather than called here, so that the reload reads the committed row.
        if (reload)
            scope.AfterCommit(reload);
        scope.Commit();
    } catch (const EDatabaseError& e) {
        if (IsConcurrencyConflict(e.ErrorCode()))
            throw EMemberEntryBusy();
        throw;
    }
}

// The statements of the companions, the visit history and the visit count.
const QString FriendQuery =
    u"SELECT f.\"FriendNo\", m.\"Name\" FROM \"FriendMember\" f LEFT JOIN \"Member\" m "
    "ON m.\"StoreNo\" = f.\"FriendStoreNo\" AND m.\"MemberNo\" = f.\"FriendNo\" "
    "WHERE f.\"MemberStoreNo\" = 0 AND f.\"MemberNo\" = :MemberNo ORDER BY f.\"FriendNo\""_s;
// Matching on all four columns means that adding the same companion twice leaves one row.
const QString AppendFriendSQL =
    u"UPDATE OR INSERT INTO \"FriendMember\" (\"MemberStoreNo\", \"MemberNo\", "
    "\"FriendStoreNo\", \"FriendNo\") VALUES (0, :MemberNo, 0, :FriendNo) "
    "MATCHING (\"MemberStoreNo\", \"MemberNo\", \"FriendStoreNo\", \"FriendNo\")"_s;
const QString DeleteFriendSQL =
    u"DELETE FROM \"FriendMember\" WHERE \"MemberStoreNo\" = 0 AND \"MemberNo\" = "
    ":MemberNo AND \"FriendStoreNo\" = 0 AND \"FriendNo\" = :FriendNo"_s;
// Joins two kinds of visit into one list, newest first. Rows of "MemberCareer" have Flag 0 and
// receipt number 0; accompanying visits have Flag 1 and their real receipt number, with the amount
// summed from the charges, or 0 without any. The cast gives the receipt number the same type in
// both halves, and UNION ALL keeps visits that happen to be equal.
const QString CareerQuery =
    u"SELECT \"CheckOutTime\", \"Nsuu\" AS \"Persons\", \"Uriage\" AS \"Amount\", 0 AS \"Flag\", "
    "CAST(0 AS BIGINT) AS \"ReceiptNo\" FROM \"MemberCareer\" WHERE \"MemberStoreNo\" = 0 AND \"MemberNo\" = :MemberNo "
    "UNION ALL SELECT u.\"CheckOutTime\", u.\"Person\", (SELECT COALESCE(SUM(c.\"Price\"), 0) FROM \"UriageCharge\" c "
    "WHERE c.\"ReceiptNo\" = u.\"ReceiptNo\"), 1, u.\"ReceiptNo\" FROM \"UriageAccompany\" a JOIN \"Uriage\" u "
    "ON u.\"ReceiptNo\" = a.\"ReceiptNo\" WHERE a.\"MemberStoreNo\" = 0 AND a.\"MemberNo\" = :MemberNo "
    "ORDER BY 1 DESC"_s;
// The count cannot fall below zero: 0 with a delta of -1 stays 0. The last visit is replaced, not
// compared, so it can also move back or become NULL. RETURNING hands back the count as stored.
const QString CorrectComeCountSQL =
    u"UPDATE \"Member\" SET \"Raiten\" = MAXVALUE(\"Raiten\" + :Delta, 0), "
    "\"LastCome\" = :LastCome WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo "
    "RETURNING \"Raiten\""_s;
const QString InsertAccompanySQL =
    u"INSERT INTO \"UriageAccompany\" (\"ReceiptNo\", \"MemberStoreNo\", "
    "\"MemberNo\") VALUES (:ReceiptNo, 0, :MemberNo)"_s;
const QString DeleteAccompanySQL =
    u"DELETE FROM \"UriageAccompany\" WHERE \"ReceiptNo\" = :ReceiptNo "
    "AND \"MemberStoreNo\" = 0 AND \"MemberNo\" = :MemberNo"_s;

} // namespace

const QString EMemberEntryBusy::Text = u"その会員は他の端末で登録中です。"_s;

EMemberEntryBusy::EMemberEntryBusy() : std::runtime_error(Text.toStdString()) {}

TMemberEntry::TMemberEntry(TDatabase& db, TMemberDataModule& members, TPointDataModule& points,
                           TReigaiDataModule& reigai, std::function<void()> reload)
    : FDb(db), FMembers(members), FPoints(points), FReigai(reigai), FReload(std::move(reload))
{
}

const QStringList& TMemberEntry::EditColumns()
{
    // Built once, at first use. ReadMember, Open and Save all work from this list, so a column
    // added here is read, blanked for a new member and written; it must exist in "Member" under
    // exactly this name, which also serves as the parameter name.
    static const QStringList columns = [] {
        QStringList c = {u"Kana"_s,        u"Name"_s,         u"HomeTel1"_s,    u"HomeTel2"_s,    u"MailAddress"_s,
                         u"Birth"_s,       u"MemberClass"_s,  u"Sex"_s,         u"AdmissionFee"_s, u"MembershipFee"_s,
                         u"Memo"_s,        u"Memo2"_s,        u"Touroku"_s,     u"JobCode"_s,     u"HomeAreaCode"_s,
                         u"HomeAddrCode"_s, u"HomePost"_s,    u"HomeAddr1"_s,   u"HomeAddr2"_s,   u"HomeAddr3"_s,
                         u"CompanyName"_s, u"CompanyTel"_s,   u"DMClass1"_s,    u"DMClass2"_s,    u"DMClass3"_s,
                         u"SendMail"_s,    u"SendDM"_s};
        for (int i = 1; i <= 20; ++i)
            c << u"Category%1"_s.arg(i);
        return c;
    }();
    return columns;
}

TMemberEntry::TOpenResult TMemberEntry::Open(int number, TMemberEntryRow& row) const
{
    // Starts from a fresh row, so that nothing of the member opened before remains. Number 0 is
    // answered without a look at the table.
    row = TMemberEntryRow();
    row.Number = number;
    if (number == 0)
        return orZero;
    try {
        if (ReadMember(FDb, number, row.Values)) {
            // The figures as read. Save compares against them, so they must stay unchanged while
            // the row is edited.
            row.PointBuffer = row.Values.value(u"SeisanPoint"_s).toInt();
            row.RaitenBuffer = row.Values.value(u"Raiten"_s).toInt();
            return orOpened;
        }
    } catch (const EDatabaseError& e) {
        // Another terminal holding the row is an ordinary answer here, not an exception as in
        // Save.
        if (IsConcurrencyConflict(e.ErrorCode()))
            return orBusy;
        throw;
    }
    // No such member, so the row becomes a new entry. Every column first gets a null value, and
    // the ones that need a start value are then set over it.
    row.New = true;
    for (const QString& c : EditColumns())
        row.Values[c] = QVariant();
    for (const QString& c : ShownFigures)
        row.Values[c] = QVariant();
    for (const QString& c : {u"MemberClass"_s, u"Sex"_s, u"MembershipFee"_s, u"JobCode"_s, u"HomeAreaCode"_s,
                             u"HomeAddrCode"_s, u"DMClass1"_s, u"DMClass2"_s, u"DMClass3"_s, u"SendMail"_s,
                             u"SendDM"_s, u"RaitenPoint"_s, u"Raiten"_s, u"Urikake"_s})
        row.Values[c] = 0;
    row.Values[u"AdmissionFee"_s] = 1;
    for (int i = 1; i <= 20; ++i)
        row.Values[u"Category%1"_s.arg(i)] = -1;
    // The business date, which need not be the calendar date of the moment.
    row.Values[u"Touroku"_s] = GetBusinessDate(TClock::Now());
    // Matches the class 0 set above; ChangeClass replaces it when a class is chosen.
    row.Values[u"SeisanPoint"_s] = FPoints.GetPointPreset(0).DefaultPoint;
    return orNew;
}

void TMemberEntry::ChangeClass(TMemberEntryRow& row, int memberClass) const
{
    // A registered member only changes class and keeps her points. A new one also takes the start
    // points of the class, unless the class is below 1, which leaves the points as they are.
    row.Values[u"MemberClass"_s] = memberClass;
    if (!row.New || memberClass < 1)
        return;
    row.Values[u"RaitenPoint"_s] = 0;
    row.Values[u"SeisanPoint"_s] = FPoints.GetPointPreset(memberClass).DefaultPoint;
}

QString TMemberEntry::ChangeText(int number, int before, int after)
{
    // Member 12 going from 100 to 150 gives 会員番号:12 100->150.
    return u"会員番号:%1 %2->%3"_s.arg(number).arg(before).arg(after);
}

void TMemberEntry::Save(const TMemberEntryRow& row)
{
    const int points = row.Values.value(u"SeisanPoint"_s).toInt();
    const int raiten = row.Values.value(u"Raiten"_s).toInt();
    QStringList columns = EditColumns();
    // The figures another terminal's settlement changes are written only when edited here.
    if (row.New)
        columns << u"SeisanPoint"_s << u"RaitenPoint"_s << u"Raiten"_s;
    else {
        // If 100 points were read and a settlement elsewhere has since made them 150, saving only
        // a new memo must not put 100 back. "RaitenPoint" is left out altogether for a registered
        // member.
        if (points != row.PointBuffer)
            columns << u"SeisanPoint"_s;
        if (raiten != row.RaitenBuffer)
            columns << u"Raiten"_s;
    }
    // One moment for the row's "Renew", the point log and the records of changes, so that they can
    // be matched.
    const QDateTime now = TClock::Now();
    RunRegisterUnit(FDb, FReload, [&](TTransactionScope& scope) {
        QString sql;
        if (row.New) {
            QStringList params;
            for (const QString& c : columns)
                params << u':' + c;
            // Each parameter is named after its column, so the binding loop below serves both the
            // insert and the update.
            sql = u"INSERT INTO \"Member\" (\"StoreNo\", \"MemberNo\", \"Renew\", "_s + ColumnList(columns) +
                  u") VALUES (0, :MemberNo, :Renew, "_s + params.join(u", "_s) + u')';
        } else {
            QStringList sets;
            for (const QString& c : columns)
                sets << u'"' + c + u"\" = :"_s + c;
            sql = u"UPDATE \"Member\" SET \"Renew\" = :Renew, "_s + sets.join(u", "_s) +
                  u" WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo"_s;
        }
        TQuery q(scope.Transaction(), sql);
        q.Param(u"MemberNo"_s).SetInteger(row.Number);
        q.Param(u"Renew"_s).SetDateTime(now);
        for (const QString& c : columns)
            q.Param(c).SetValue(row.Values.value(c));
        q.Execute();
        // An update that met no row means the member was deleted after Open. Throwing here leaves
        // the unit before the log entries and the commit.
        if (!row.New && q.RowsAffected() == 0)
            throw EMemberError(u"会員番号%1の会員が登録されていません"_s.arg(row.Number));
        // The log takes the difference, not the new total: 100 changed to 150 logs 50. For a new
        // member the comparison is with the initial value of PointBuffer, as Open reads no figures
        // for her.
        if (points != row.PointBuffer) {
            FPoints.AddPointLog(row.Number, points - row.PointBuffer, 0, now);
            FReigai.SaveReigaiInfo(now, ReigaiPointChange, ChangeText(row.Number, row.PointBuffer, points));
        }
        if (raiten != row.RaitenBuffer)
            FReigai.SaveReigaiInfo(now, ReigaiComeCountChange, ChangeText(row.Number, row.RaitenBuffer, raiten));
    });
}

void TMemberEntry::Delete(int number)
{
    RunRegisterUnit(FDb, FReload, [&](TTransactionScope& scope) {
        // Only the row in "Member" is named here. A number without a row deletes nothing, and the
        // reload follows all the same.
        TQuery q(scope.Transaction(), u"DELETE FROM \"Member\" WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo"_s);
        q.Param(u"MemberNo"_s).SetInteger(number);
        q.Execute();
    });
}

std::array<QString, 20> TMemberEntry::CategoryLabels() const
{
    // Every label first gets a numbered default such as 会員分類１, and the names in the table then
    // replace those they have a row for. Category 1 is at index 0; the BETWEEN in the query keeps
    // the index inside the array.
    std::array<QString, 20> labels;
    for (int i = 0; i < 20; ++i)
        labels[size_t(i)] = u"会員分類"_s + ToZenkaku(QString::number(i + 1));
    const TQueryRows rows = TQueryRows::Read(FDb, u"SELECT \"Category\", \"Name\" FROM \"MemberCategory\" "
                                                  "WHERE \"Category\" BETWEEN 1 AND 20"_s);
    for (int r = 0; r < rows.Count(); ++r)
        labels[size_t(rows.Field(r, u"Category"_s).AsInteger() - 1)] = rows.Field(r, u"Name"_s).AsString();
    return labels;
}

std::array<TCategoryChoices, 20> TMemberEntry::CategoryChoices() const
{
    // Index 0 holds the choices of category 1, each as detail number and name in the order of the
    // numbers. A category without details keeps an empty list. As with the labels, the BETWEEN
    // guards the index.
    std::array<TCategoryChoices, 20> choices;
    const TQueryRows rows = TQueryRows::Read(FDb, u"SELECT \"CategoryNo\", \"DetailNo\", \"Name\" FROM "
                                                  "\"MemberCategoryDetail\" WHERE \"CategoryNo\" BETWEEN 1 AND 20 "
                                                  "ORDER BY \"CategoryNo\", \"DetailNo\""_s);
    for (int r = 0; r < rows.Count(); ++r)
        choices[size_t(rows.Field(r, u"CategoryNo"_s).AsInteger() - 1)].emplace_back(
            int(rows.Field(r, u"DetailNo"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString());
    return choices;
}

TQueryRows TMemberEntry::Friends(int number) const
{
    // A companion whose own member row is gone is still listed, with a NULL name, because the
    // query uses a left join.
    return TQueryRows::Read(FDb, FriendQuery, {{u"MemberNo"_s, number}});
}

void TMemberEntry::AddFriend(int number, int friendNo)
{
    // The link is stored in one direction only: adding 20 to member 10 does not put 10 among the
    // companions of 20. DeleteFriend likewise removes just the one direction.
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), AppendFriendSQL);
    q.Param(u"MemberNo"_s).SetInteger(number);
    q.Param(u"FriendNo"_s).SetInteger(friendNo);
    q.Execute();
    scope.Commit();
}

void TMemberEntry::DeleteFriend(int number, int friendNo)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), DeleteFriendSQL);
    q.Param(u"MemberNo"_s).SetInteger(number);
    q.Param(u"FriendNo"_s).SetInteger(friendNo);
    q.Execute();
    scope.Commit();
}

TQueryRows TMemberEntry::Career(int number) const
{
    // Rows with Flag 1 carry the receipt number that DeleteAccompany needs.
    return TQueryRows::Read(FDb, CareerQuery, {{u"MemberNo"_s, number}});
}

TMemberVisitFigures TMemberEntry::CorrectComeCount(int number, int delta)
{
    // Call it after the visit itself was added or removed, because the last visit is worked out
    // from the visits in the tables, while the count is only moved by delta.
    TTransactionScope scope(FDb);
    TQuery newest(scope.Transaction(), NewestVisitSql);
    newest.Param(u"MemberNo"_s).SetInteger(number);
    TMemberVisitFigures figures;
    // MAX without any visit still returns a row, holding NULL. LastCome then stays invalid and is
    // written as NULL below.
    if (newest.OpenFirst() && !newest.Field(0).IsNull())
        figures.LastCome = newest.Field(0).AsDateTime();
    newest.Close();
    TQuery q(scope.Transaction(), CorrectComeCountSQL);
    q.Param(u"Delta"_s).SetInteger(delta);
    q.Param(u"LastCome"_s).SetValue(figures.LastCome.isValid() ? QVariant(figures.LastCome) : QVariant());
    q.Param(u"MemberNo"_s).SetInteger(number);
    q.Execute();
    // The count from RETURNING, already held at zero or above, so it may differ from the old count
    // plus delta.
    figures.Raiten = int(q.Field(0).AsInteger());
    scope.Commit();
    return figures;
}

TMemberEntry::TAccompanyResult TMemberEntry::AddAccompany(int number, qint64 receiptNo, TMemberVisitFigures& figures)
{
    TTransactionScope scope(FDb);
    // One query answers both questions: whose receipt it is, and whether this member already
    // accompanies it. No row at all means that the receipt does not exist.
    TQuery own(scope.Transaction(), u"SELECT u.\"MemberNo\", (SELECT COUNT(*) FROM \"UriageAccompany\" a WHERE "
                                    "a.\"ReceiptNo\" = u.\"ReceiptNo\" AND a.\"MemberStoreNo\" = 0 AND a.\"MemberNo\" = "
                                    ":MemberNo) FROM \"Uriage\" u WHERE u.\"ReceiptNo\" = :ReceiptNo"_s);
    own.Param(u"MemberNo"_s).SetInteger(number);
    own.Param(u"ReceiptNo"_s).SetInteger(receiptNo);
    if (!own.OpenFirst())
        throw EMemberError(u"伝票番号%1の精算が見つかりません"_s.arg(receiptNo));
    // An empty optional equals no number, so a receipt without a member is nobody's own visit.
    const bool ownVisit = own.Field(0).AsOptionalInteger() == qint64(number);
    const bool there = own.Field(1).AsInteger() > 0;
    own.Close();
    // Either case would count the same visit twice. Nothing is written, figures stays as the
    // caller passed it, and an own visit is reported first if both hold.
    if (ownVisit || there) {
        scope.Commit();
        return ownVisit ? arOwnVisit : arAlreadyThere;
    }
    TQuery insert(scope.Transaction(), InsertAccompanySQL);
    insert.Param(u"ReceiptNo"_s).SetInteger(receiptNo);
    insert.Param(u"MemberNo"_s).SetInteger(number);
    insert.Execute();
    // After the insert, so that this receipt's check-out can become the last visit.
    figures = CorrectComeCount(number, +1);
    if (FReload)
        scope.AfterCommit(FReload);
    scope.Commit();
    return arAdded;
}

bool TMemberEntry::DeleteAccompany(int number, qint64 receiptNo, TMemberVisitFigures& figures)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), DeleteAccompanySQL);
    q.Param(u"ReceiptNo"_s).SetInteger(receiptNo);
    q.Param(u"MemberNo"_s).SetInteger(number);
    q.Execute();
    const bool deleted = q.RowsAffected() > 0;
    // The count goes down only when a row was really removed, so deleting the same visit twice
    // lowers it once. Otherwise figures is left alone and no reload is asked for.
    if (deleted) {
        figures = CorrectComeCount(number, -1);
        if (FReload)
            scope.AfterCommit(FReload);
    }
    scope.Commit();
    return deleted;
}

std::pair<QString, QString> TMemberEntry::SplitMailAddress(const QString& address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return {address, QString()};
    return {address.left(at), address.mid(at)};
}

const QStringList& TMemberEntry::CarrierDomains()
{
    // Each entry begins with @, like the second part from SplitMailAddress, so the two can be
    // compared directly.
    static const QStringList domains = {
        u"@docomo.ne.jp"_s,       u"@ezweb.ne.jp"_s,        u"@au.com"_s,             u"@softbank.ne.jp"_s,
        u"@i.softbank.jp"_s,      u"@ymobile.ne.jp"_s,      u"@y-mobile.ne.jp"_s,     u"@disney.ne.jp"_s,
        u"@rakuten.jp"_s,         u"@willcom.com"_s,        u"@pdx.ne.jp"_s,          u"@emnet.ne.jp"_s,
        u"@d.vodafone.ne.jp"_s,   u"@h.vodafone.ne.jp"_s,   u"@t.vodafone.ne.jp"_s,   u"@k.vodafone.ne.jp"_s,
        u"@uqmobile.jp"_s};
    return domains;
}

std::optional<std::pair<QString, QString>> TMemberEntry::CarrierMisspelling(const QString& domain)
{
    // The slip staff make most: the docomo domain written like a company's.
    static const std::pair<QString, QString> known[] = {{u"docomo.co.jp"_s, u"docomo.ne.jp"_s},
                                                         {u"ezweb.co.jp"_s, u"ezweb.ne.jp"_s}};
    // Looks for the misspelling anywhere in the text, so a leading @ does not matter:
    // @docomo.co.jp returns docomo.co.jp and docomo.ne.jp, the part to replace and its
    // replacement. The comparison is case-sensitive, and the first match wins.
    for (const auto& [wrong, right] : known)
        if (domain.contains(wrong))
            return std::pair(wrong, right);
    return std::nullopt;
}

QString TMemberEntry::ReadingOf(const QString& kana)
{
    QString katakana = kana;
    // Hiragana lies 0x60 below katakana in Unicode: か (U+304B) becomes カ (U+30AB), which ToHankaku
    // then makes half-width. Characters outside the range, katakana already typed among them, go
    // to ToHankaku as they are.
    for (QChar& c : katakana)
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3096)
            c = QChar(char16_t(c.unicode() + 0x60));
    return ToHankaku(katakana);
}
