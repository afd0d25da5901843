/*
 * Reads and writes members and the records around them: visit totals, receivables log, visit
 * history, class changes and the member discount on an open bill. Each write opens a
 * TTransactionScope, so methods calling one another, such as NewMemberRegist and InsertMember,
 * share one unit and succeed or fail together. Member rows are stored under StoreNo 0; the store
 * shows in the member number instead, whose range starts at store code times MembersPerStore.
 * SetStore and SetPeers must run before the methods that need a store code, tickets or points,
 * which otherwise throw std::logic_error.
 */
#include "model/MemberDataModule.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "model/FieldTexts.h"
#include "model/PointDataModule.h"
#include "model/StampedInsert.h"
#include "model/TenpoInfo.h"
#include "model/TicketDataModule.h"
#include "model/UnitRefusal.h"
#include "model/WriteAside.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString WalkInName = u"会員以外"_s;
const QDate NoExpiry(2087, 12, 31);
// Taking a new number gives up after this many numbers taken by other terminals meanwhile.
constexpr int MaxNumberTries = 100;

// Between two tries at a member row another terminal holds.
constexpr int RowRetryPauseMs = 50;

// Valid classes run from 0 to MemberClassCount - 1. CancelRankup and CalcMemberDiscount use this
// to skip a class outside that range.
bool IsMemberClass(int mclass) { return mclass >= 0 && mclass < MemberClassCount; }

// Both codes mean that another transaction stands in the way, so the same statement may succeed
// later. AddRaitenPoint waits on them and InsertMember moves on to another number.
bool IsBusy(const EDatabaseError& e)
{
    return e.ErrorCode() == FbCode::LockConflict || e.ErrorCode() == FbCode::Deadlock;
}

// One row of the class master, or nothing.
struct TClassRow {
    bool Found = false;
    QString Name;
    Currency AdmissionFee;
    int AdmissionLimit = 0;
    int AdmissionLimitUnit = 0;
};

// A class that is not in the master yields the defaults: empty name, no fee and limit unit 0,
// which Expiry turns into NoExpiry. Callers that need to tell the difference must look at Found.
TClassRow ReadClass(TDatabase& db, int mclass)
{
    TClassRow row;
    TTransactionScope scope(db);
    TQuery q(scope.Transaction(), u"SELECT \"Name\", \"AdmissionFee\", \"AdmissionLimit\", \"AdmissionLimitUnit\" "
                                  "FROM \"MemberClass\" WHERE \"ClassCode\" = :ClassCode"_s);
    q.Param(u"ClassCode"_s).SetInteger(mclass);
    row.Found = q.OpenFirst();
    if (row.Found) {
        row.Name = q.Field(u"Name"_s).AsString();
        row.AdmissionFee = q.Field(u"AdmissionFee"_s).AsCurrency();
        row.AdmissionLimit = int(q.Field(u"AdmissionLimit"_s).AsInteger());
        row.AdmissionLimitUnit = int(q.Field(u"AdmissionLimitUnit"_s).AsInteger());
    }
    q.Close();
    scope.Commit();
    return row;
}

// The membership runs n days, months or years from the visit; unit 0: for good.
QDate Expiry(const QDateTime& lastCome, int n, int unit)
{
    const QDate from = lastCome.date();
    switch (unit) {
    case 1: return from.addDays(n);
    case 2: return from.addMonths(n);
    case 3: return from.addMonths(12 * n);
    default: return NoExpiry;
    }
}

} // namespace

TMemberDataModule::TMemberDataModule(TDatabase& db) : FDb(db), FMemberTable(db, "Member")
{
    // These handlers make the date and sex columns readable and typeable as text through
    // TMasterTable; the remaining columns use its default conversion by column type.
    for (const char* column : {"Birth", "Touroku"})
        FMemberTable.SetTextHandler(QLatin1String(column), DateHandler());
    FMemberTable.SetTextHandler(u"Sex"_s, {[](const QVariant& value) { return SexName(value.toInt()); },
                                           [](const QString& text) { return QVariant(SexFromName(text)); }});
}

TMemberDataModule::~TMemberDataModule() = default;

// Only the addresses are kept, so both modules must outlive their use here.
void TMemberDataModule::SetPeers(TTicketDataModule& tickets, TPointDataModule& points)
{
    FTickets = &tickets;
    FPoints = &points;
}

void TMemberDataModule::SetStore(const TTenpoInfo& store) { FStore = &store; }

int TMemberDataModule::StoreCode() const
{
    if (!FStore)
        throw std::logic_error("TMemberDataModule has no store yet");
    return FStore->GetTenpoCode();
}

TTicketDataModule& TMemberDataModule::Tickets() const
{
    if (!FTickets)
        throw std::logic_error("TMemberDataModule has no ticket module yet");
    return *FTickets;
}

TPointDataModule& TMemberDataModule::Points() const
{
    if (!FPoints)
        throw std::logic_error("TMemberDataModule has no point module yet");
    return *FPoints;
}

// The buffer is reset first, so a member that is not found leaves an empty record rather than the
// previous one. Number 0 stands for a walk-in guest: it counts as found and gets only a name,
// without a query.
bool TMemberDataModule::GetMemberRecord(int mno, TMemberRecord& buf) const
{
    buf = TMemberRecord();
    if (mno == 0) {
        buf.Name = WalkInName;
        return true;
    }
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"SELECT * FROM \"Member\" WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo"_s);
    q.Param(u"MemberNo"_s).SetInteger(mno);
    const bool found = q.OpenFirst();
    if (found) {
        const auto text = [&](const char16_t* name) { return q.Field(QString::fromUtf16(name)).AsString(); };
        const auto number = [&](const char16_t* name) { return q.Field(QString::fromUtf16(name)).AsInteger(); };
        buf.StoreNo = number(u"StoreNo");
        buf.Number = int(number(u"MemberNo"));
        buf.Kana = text(u"Kana");
        buf.Name = text(u"Name");
        buf.HomeTel1 = text(u"HomeTel1");
        buf.HomeTel2 = text(u"HomeTel2");
        buf.e_mail = text(u"MailAddress");
        buf.Birth = q.Field(u"Birth"_s).AsDate();
        buf.MemberClass = int16_t(number(u"MemberClass"));
        buf.Sex = int16_t(number(u"Sex"));
        buf.AdmissionFee = number(u"AdmissionFee") != 0;
        buf.MembershipFee = number(u"MembershipFee") != 0;
        buf.Memo = text(u"Memo");
        buf.RaitenPoint = int(number(u"RaitenPoint"));
        buf.SeisanPoint = int(number(u"SeisanPoint"));
        buf.Urikake = q.Field(u"Urikake"_s).AsCurrency();
        buf.Touroku = q.Field(u"Touroku"_s).AsDate();
        buf.Kigen = q.Field(u"Kigen"_s).AsDate();
        buf.Raiten = int(number(u"Raiten"));
        buf.Ninzuu = int(number(u"Ninzuu"));
        buf.LastCome = q.Field(u"LastCome"_s).AsDateTime();
        buf.JobCode = int16_t(number(u"JobCode"));
        buf.HomeAreaCode = int16_t(number(u"HomeAreaCode"));
        buf.HomeAddrCode = int16_t(number(u"HomeAddrCode"));
        buf.HomePost = text(u"HomePost");
        buf.HomeAddr1 = text(u"HomeAddr1");
        buf.HomeAddr2 = text(u"HomeAddr2");
        buf.HomeAddr3 = text(u"HomeAddr3");
        buf.CompanyName = text(u"CompanyName");
        buf.CompanyTel = text(u"CompanyTel");
        buf.SendMail = number(u"SendMail") != 0;
        buf.SendDM = number(u"SendDM") != 0;
        buf.DMClass1 = int16_t(number(u"DMClass1"));
        buf.DMClass2 = int16_t(number(u"DMClass2"));
        buf.DMClass3 = int16_t(number(u"DMClass3"));
    }
    q.Close();
    scope.Commit();
    return found;
}

// Unlike GetMemberRecord, this leaves the outputs untouched where it has nothing to fill in: Kana
// and Tanto for number 0, all three when the member is not found. Callers should pass in cleared
// strings.
bool TMemberDataModule::GetMemberName(int mno, QString& MName, QString& Kana, QString& Tanto) const
{
    if (mno == 0) {
        MName = WalkInName;
        return true;
    }
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"SELECT \"Name\", \"Kana\", \"CompanyName\" FROM \"Member\" "
                                  "WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo"_s);
    q.Param(u"MemberNo"_s).SetInteger(mno);
    const bool found = q.OpenFirst();
    if (found) {
        MName = q.Field(u"Name"_s).AsString();
        Kana = q.Field(u"Kana"_s).AsString();
        Tanto = q.Field(u"CompanyName"_s).AsString();
    }
    q.Close();
    scope.Commit();
    return found;
}

QString TMemberDataModule::GetMemberMemo(int mno) const
{
    if (mno == 0)
        return {};
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"SELECT \"Memo\" FROM \"Member\" WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo"_s);
    q.Param(u"MemberNo"_s).SetInteger(mno);
    // A missing member and an empty memo look the same to the caller.
    const QString memo = q.OpenFirst() ? q.Field(0).AsString() : QString();
    q.Close();
    scope.Commit();
    return memo;
}

QString TMemberDataModule::GetMemberClassName(int mclass) const { return ReadClass(FDb, mclass).Name; }

Currency TMemberDataModule::GetAdmissionFee(int mclass) const { return ReadClass(FDb, mclass).AdmissionFee; }

// A member row another terminal's unit holds is waited for (MemberRowWait) and tried again; past
// the wait EMemberBusy fails the caller's whole unit, and the question is asked outside it
// (RunAskingWhileMemberBusy). Nothing is ever asked here.
void TMemberDataModule::AddRaitenPoint(int mno, int mclass, int Point1, int Point2, int Raiten, int Taizai, int Nsuu,
                                       const QDateTime& LastCome, Currency Uriage, Currency Urikake)
{
    const TClassRow cls = ReadClass(FDb, mclass);
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"UPDATE \"Member\" SET \"SeisanPoint\" = \"SeisanPoint\" + :Point1, "
                                  "\"RaitenPoint\" = \"RaitenPoint\" + :Point2, \"Raiten\" = \"Raiten\" + :Raiten, "
                                  "\"Uriage\" = \"Uriage\" + :Uriage, \"Urikake\" = \"Urikake\" + :Urikake, "
                                  "\"Taizai\" = \"Taizai\" + :Taizai, \"Ninzuu\" = \"Ninzuu\" + :Nsuu, "
                                  "\"LastCome\" = :LastCome, \"Renew\" = :LastCome, \"Kigen\" = :Kigen "
                                  "WHERE \"MemberNo\" = :MemberNo"_s);
    q.Param(u"Point1"_s).SetInteger(Point1);
    q.Param(u"Point2"_s).SetInteger(Point2);
    q.Param(u"Raiten"_s).SetInteger(Raiten);
    q.Param(u"Uriage"_s).SetCurrency(Uriage);
    q.Param(u"Urikake"_s).SetCurrency(Urikake);
    q.Param(u"Taizai"_s).SetInteger(Taizai);
    q.Param(u"Nsuu"_s).SetInteger(Nsuu);
    q.Param(u"LastCome"_s).SetDateTime(LastCome);
    q.Param(u"Kigen"_s).SetDate(Expiry(LastCome, cls.AdmissionLimit, cls.AdmissionLimitUnit));
    q.Param(u"MemberNo"_s).SetInteger(mno);
    // A statement that meets a held row changes nothing, and the unit stays usable for the next try.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            q.Execute();
            break;
        } catch (const EDatabaseError& e) {
            if (!IsBusy(e))
                throw;
            // The time is checked after a failed attempt, so the update is tried at least once
            // even with a wait of zero. Errors other than a held row are passed on at once.
            if (waited.elapsed() >= MemberRowWait())
                throw EMemberBusy();
        }
        QThread::msleep(RowRetryPauseMs);
    }
    // An unknown number is reported here, before the receivable is logged, so no BillLog row is
    // written for a member that does not exist.
    if (q.RowsAffected() == 0)
        throw EMemberError(u"会員番号%1の会員が登録されていません"_s.arg(mno));

    if (Urikake != Currency())
        UpdateBillLog(mno, LastCome, Urikake);

    // This must follow the update above, because it reads the new visit count. If a cancelled
    // first visit brings Raiten from 1 back to 0, the flag returns to 0 as well.
    TQuery fee(scope.Transaction(), u"UPDATE \"Member\" SET \"AdmissionFee\" = IIF(\"Raiten\" > 0, 1, 0) "
                                    "WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo"_s);
    fee.Param(u"MemberNo"_s).SetInteger(mno);
    fee.Execute();
    scope.Commit();
}

// A positive amount is logged under the visit's own time. A visit of 5000 is undone by calling
// with -5000 and the same LastCome, which deletes that row; with a different time nothing matches
// and a row of -5000 is added at the current time. The balance in the member row is the caller's
// task, as in AddRaitenPoint.
void TMemberDataModule::UpdateBillLog(int mno, const QDateTime& LastCome, Currency Urikake)
{
    TTransactionScope scope(FDb);
    TQuery insert(scope.Transaction(), u"INSERT INTO \"BillLog\" (\"StoreNo\", \"MemberNo\", \"DateTime\", \"Bill\", "
                                       "\"Tanto\", \"DeleteFlag\", \"ClassCode\") VALUES (0, :MemberNo, :Stamp, :Bill, "
                                       "0, 0, 0)"_s);
    insert.Param(u"MemberNo"_s).SetInteger(mno);
    insert.Param(u"Bill"_s).SetCurrency(Urikake);
    // The insert is prepared with its other parameters bound, but Stamp is left to InsertStamped.
    // In the cancelling branch it runs only if the delete found no row.
    if (Urikake > Currency()) {
        InsertStamped(insert, u"Stamp"_s, LastCome);
    } else {
        // A cancelled visit takes back its own receivable; without one a negative row stands.
        TQuery remove(scope.Transaction(), u"DELETE FROM \"BillLog\" WHERE \"StoreNo\" = 0 "
                                           "AND \"MemberNo\" = :MemberNo AND \"DateTime\" = :Stamp"_s);
        remove.Param(u"MemberNo"_s).SetInteger(mno);
        remove.Param(u"Stamp"_s).SetDateTime(LastCome);
        remove.Execute();
        if (remove.RowsAffected() == 0)
            InsertStamped(insert, u"Stamp"_s, TClock::Now());
    }
    scope.Commit();
}

// ChkIn is the value DelCareer later searches by, so a cancellation must pass exactly the same
// time. MemberStoreNo is fixed at 0 like the member rows, while StoreNo records the store visited.
void TMemberDataModule::AddCareer(int mno, int Nsuu, Currency Uriage, const QDateTime& ChkIn, const QDateTime& ChkOut)
{
    WriteAside(FDb, u"来店履歴記録の書き込み中にトラブル発生\r"_s, [&](TTransactionScope& scope) {
        TQuery q(scope.Transaction(), u"INSERT INTO \"MemberCareer\" (\"MemberStoreNo\", \"MemberNo\", "
                                      "\"CheckInTime\", \"CheckOutTime\", \"Nsuu\", \"Uriage\", \"StoreNo\") "
                                      "VALUES (0, :MemberNo, :ChkIn, :ChkOut, :Nsuu, :Uriage, :StoreNo)"_s);
        q.Param(u"MemberNo"_s).SetInteger(mno);
        q.Param(u"ChkIn"_s).SetDateTime(ChkIn);
        q.Param(u"ChkOut"_s).SetDateTime(ChkOut);
        q.Param(u"Nsuu"_s).SetInteger(Nsuu);
        q.Param(u"Uriage"_s).SetCurrency(Uriage);
        q.Param(u"StoreNo"_s).SetInteger(StoreCode());
        q.Execute();
    });
}

// Returns the removed sales with the sign reversed, ready to be added to a total: a visit of 12000
// gives -12000. When no visit matches, the user is told and the result stays zero.
Currency TMemberDataModule::DelCareer(int mno, const QDateTime& ChkIn)
{
    const QString failure = u"来店履歴記録の削除中にトラブル発生\r"_s;
    Currency result;
    WriteAside(FDb, failure, [&](TTransactionScope& scope) {
        TQuery q(scope.Transaction(), u"SELECT FIRST 1 \"SerialNo\", \"Uriage\" FROM \"MemberCareer\" "
                                      "WHERE \"MemberStoreNo\" = 0 AND \"MemberNo\" = :MemberNo "
                                      "AND \"CheckInTime\" = :ChkIn"_s);
        q.Param(u"MemberNo"_s).SetInteger(mno);
        q.Param(u"ChkIn"_s).SetDateTime(ChkIn);
        if (q.OpenFirst()) {
            const qint64 serial = q.Field(u"SerialNo"_s).AsInteger();
            const Currency uriage = q.Field(u"Uriage"_s).AsCurrency();
            q.Close();
            // The delete goes by serial number, so if two visits share the same check-in time,
            // just the one whose sales were read is removed.
            TQuery remove(scope.Transaction(), u"DELETE FROM \"MemberCareer\" WHERE \"SerialNo\" = :SerialNo"_s);
            remove.Param(u"SerialNo"_s).SetInteger(serial);
            remove.Execute();
            result = -uriage;
        } else {
            q.Close();
            Prompt().Error(failure + u"削除しようとした来店履歴が見つかりませんでした。"_s);
        }
    });
    return result;
}

// Empties the log for all members; the Urikake balances in the member rows are not touched.
void TMemberDataModule::DeleteBillLog()
{
    TTransactionScope scope(FDb);
    TQuery(scope.Transaction(), u"DELETE FROM \"BillLog\""_s).Execute();
    scope.Commit();
}

// Empties the visit history for all members. A later DelCareer for an earlier visit finds nothing
// and returns zero.
void TMemberDataModule::DeleteMemberCareer()
{
    TTransactionScope scope(FDb);
    TQuery(scope.Transaction(), u"DELETE FROM \"MemberCareer\""_s).Execute();
    scope.Commit();
}

// Suggests a number without reserving it; InsertMember deals with another terminal taking it
// first. MAX without a matching row gives null, and the block then starts at low + 1, so low
// itself is not handed out. The result is not checked against the end of the block here.
int TMemberDataModule::GetNewNumber() const
{
    // Only this store's block counts: a store without members yet starts its own block
    // instead of continuing the block of a store with a lower code.
    const qint64 low = qint64(StoreCode()) * MembersPerStore;
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"SELECT MAX(\"MemberNo\") FROM \"Member\" "
                                  "WHERE \"MemberNo\" >= :Low AND \"MemberNo\" < :High"_s);
    q.Param(u"Low"_s).SetInteger(low);
    q.Param(u"High"_s).SetInteger(low + MembersPerStore);
    const qint64 largest = q.OpenFirst() ? q.Field(0).AsInteger() : 0;
    q.Close();
    scope.Commit();
    return int(largest > 0 ? largest + 1 : low + 1);
}

TQueryRows TMemberDataModule::MemberClassQuery() const
{
    return TQueryRows::Read(FDb, u"SELECT \"ClassCode\", \"Name\" FROM \"MemberClass\" ORDER BY \"ClassCode\""_s);
}

TQueryRows TMemberDataModule::SearchMembers(TMemberSearchKind kind, const QString& text) const
{
    static const QString select =
        u"SELECT \"MemberNo\", \"Name\", \"Kana\", \"CompanyName\", \"HomeTel1\" FROM \"Member\" "_s;
    static const QString order = u" ORDER BY \"MemberNo\""_s;
    // An empty field is looked up as a text no telephone number or reading has.
    const QString value = text.isEmpty() ? u"QQ"_s : text;
    switch (kind) {
    case msTel:
        return TQueryRows::Read(FDb, select + u"WHERE \"HomeTel1\" = :TEL"_s + order, {{u"TEL"_s, value}});
    case msKanaExact:
        return TQueryRows::Read(FDb, select + u"WHERE \"Kana\" = :KANA"_s + order, {{u"KANA"_s, value}});
    // The prefix is compared as it stands, so a percent sign or underscore in it has no special
    // meaning and needs no escaping.
    case msKanaPrefix:
        // A parameter takes the column's type: a reading as long as the column holds, with a
        // wildcard added, would be refused as too long.
        return TQueryRows::Read(FDb, select + u"WHERE \"Kana\" STARTING WITH :KANA"_s + order, {{u"KANA"_s, value}});
    case msNameContains:
    case msKanaContains: {
        // The typed text is matched literally: its own wildcards and the escape are escaped.
        // The pattern is longer than the column: 32 characters each escaped, and the two
        // wildcards.
        QString literal = value;
        // The backslash has to be replaced first, or the backslashes added for the wildcards would
        // be doubled too. Typed 5%_ becomes 5\%\_ and is searched as %5\%\_%.
        literal.replace(u'\\', u"\\\\"_s).replace(u'%', u"\\%"_s).replace(u'_', u"\\_"_s);
        const QString column = kind == msNameContains ? u"\"Name\""_s : u"\"Kana\""_s;
        return TQueryRows::Read(FDb, select + u"WHERE "_s + column + u" LIKE CAST(:TEXT AS VARCHAR(66)) ESCAPE '\\'"_s + order,
                                {{u"TEXT"_s, u'%' + literal + u'%'}});
    }
    }
    // Reached only for a kind outside the cases above, which yields an empty result.
    return {};
}

// The update doubles as the existence test: when it affects no row, the member is inserted under
// the given number. Such a row gets just the names and the current business date as Touroku, while
// an existing member keeps its Touroku and other fields.
void TMemberDataModule::StoreMemberNames(int mno, const QString& MName, const QString& Kana, const QString& Tanto)
{
    TTransactionScope scope(FDb);
    TQuery update(scope.Transaction(), u"UPDATE \"Member\" SET \"Name\" = :Name, \"Kana\" = :Kana, "
                                       "\"CompanyName\" = :Tanto WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo"_s);
    update.Param(u"Name"_s).SetString(MName);
    update.Param(u"Kana"_s).SetString(Kana);
    update.Param(u"Tanto"_s).SetString(Tanto);
    update.Param(u"MemberNo"_s).SetInteger(mno);
    update.Execute();
    if (update.RowsAffected() == 0) {
        TQuery insert(scope.Transaction(), u"INSERT INTO \"Member\" (\"StoreNo\", \"MemberNo\", \"Name\", \"Kana\", "
                                           "\"CompanyName\", \"Touroku\") VALUES (0, :MemberNo, :Name, :Kana, :Tanto, :Touroku)"_s);
        insert.Param(u"Name"_s).SetString(MName);
        insert.Param(u"Kana"_s).SetString(Kana);
        insert.Param(u"Tanto"_s).SetString(Tanto);
        insert.Param(u"MemberNo"_s).SetInteger(mno);
        insert.Param(u"Touroku"_s).SetDate(GetBusinessDate(TClock::Now()));
        insert.Execute();
    }
    scope.Commit();
}

// Returns the number registered, or 0 after showing the error, so callers must test for 0 and do
// not see the exceptions caught here.
int TMemberDataModule::NewMemberRegist(int mno, const QString& MName, const QDate& Birth, int Sex, int Rank)
{
    try {
        const int defaultPoint = Points().GetPointPreset(Rank).DefaultPoint;
        // The outer unit joins the member row and its point log entry. If the log fails, the
        // commit is never reached and the new member is not kept either. A class without default
        // points gets no log entry.
        TTransactionScope scope(FDb);
        const int registered = InsertMember(mno, MName, Birth, Sex, Rank, defaultPoint);
        if (defaultPoint != 0)
            Points().AddPointLog(registered, defaultPoint, 0);
        scope.Commit();
        return registered;
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.Message());
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    return 0;
}

// Registers under the given number, or searches for a free one when mno is NewNumber. The
// statement is prepared once and only MemberNo is bound again for each attempt. The default points
// go into SeisanPoint; RaitenPoint and the visit totals start at 0.
int TMemberDataModule::InsertMember(int mno, const QString& MName, const QDate& Birth, int Sex, int Rank,
                                    int defaultPoint)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"INSERT INTO \"Member\" (\"StoreNo\", \"MemberNo\", \"Name\", \"Birth\", \"Sex\", "
                                  "\"MemberClass\", \"Touroku\", \"SeisanPoint\", \"AdmissionFee\", \"MembershipFee\", "
                                  "\"RaitenPoint\", \"Raiten\", \"Uriage\", \"Taizai\", \"Ninzuu\", \"Urikake\", "
                                  "\"SendMail\", \"SendDM\", \"JobCode\", \"HomeAddrCode\", \"HomeAreaCode\", "
                                  "\"DMClass1\", \"DMClass2\", \"DMClass3\", \"Renew\") VALUES (0, :MemberNo, :Name, "
                                  ":Birth, :Sex, :Rank, :Touroku, :Point, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                                  "0, 0, :Renew)"_s);
    const QDateTime now = TClock::Now();
    q.Param(u"Name"_s).SetString(MName);
    // An invalid date is stored as NULL rather than as an invalid date value.
    q.Param(u"Birth"_s).SetValue(Birth.isValid() ? QVariant(Birth) : QVariant());
    q.Param(u"Sex"_s).SetInteger(Sex);
    q.Param(u"Rank"_s).SetInteger(Rank);
    q.Param(u"Touroku"_s).SetDate(GetBusinessDate(now));
    q.Param(u"Point"_s).SetInteger(defaultPoint);
    q.Param(u"Renew"_s).SetDateTime(now);
    if (mno != NewNumber) {
        q.Param(u"MemberNo"_s).SetInteger(mno);
        try {
            q.Execute();
        } catch (const EDatabaseError& e) {
            // A number chosen by the caller is not replaced by another one; a clash becomes a
            // message naming that number, and other database errors pass through unchanged.
            if (e.ErrorCode() == FbCode::UniqueViolation)
                throw EMemberError(u"会員番号%1は既に登録されています"_s.arg(mno));
            throw;
        }
        scope.Commit();
        return mno;
    }
    // Two terminals can read the same next number: the one whose insert finds it taken moves
    // on to the number after it.
    const qint64 blockEnd = qint64(StoreCode() + 1) * MembersPerStore;
    int number = 0;
    for (int attempt = 1;; ++attempt) {
        // GetNewNumber may return the same value again while the other terminal's row is still
        // invisible here, so number + 1 forces progress. If 1005 was refused and is read again,
        // 1006 is tried next. In the first round number + 1 is just 1.
        number = std::max(GetNewNumber(), number + 1);
        if (number >= blockEnd)
            throw EMemberError(u"この店舗の会員番号はすべて使用済みです"_s);
        q.Param(u"MemberNo"_s).SetInteger(number);
        try {
            q.Execute();
            break;
        } catch (const EDatabaseError& e) {
            // A held row counts like a taken number, since another terminal may be inserting it
            // without having committed. Other errors, and a clash on the last permitted attempt,
            // end the search.
            if ((e.ErrorCode() != FbCode::UniqueViolation && !IsBusy(e)) || attempt == MaxNumberTries)
                throw;
        }
    }
    scope.Commit();
    return number;
}

// Changes the class and records the old one under the receipt number, which is what CancelRankup
// needs to put it back. OldClass is taken from the caller and not checked against the member row.
void TMemberDataModule::ExecuteRankup(int ReceiptNo, int mno, int OldClass, int NewClass)
{
    WriteAside(FDb, u"ランクアップ処理中にトラブル発生\r"_s, [&](TTransactionScope& scope) {
        TQuery update(scope.Transaction(), u"UPDATE \"Member\" SET \"MemberClass\" = :NewClass "
                                           "WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo"_s);
        update.Param(u"NewClass"_s).SetInteger(NewClass);
        update.Param(u"MemberNo"_s).SetInteger(mno);
        update.Execute();
        TQuery log(scope.Transaction(), u"INSERT INTO \"RankupLog\" (\"ReceiptNo\", \"StoreNo\", \"MemberNo\", "
                                        "\"OldClass\", \"NewClass\") VALUES (:ReceiptNo, 0, :MemberNo, :OldClass, "
                                        ":NewClass)"_s);
        log.Param(u"ReceiptNo"_s).SetInteger(ReceiptNo);
        log.Param(u"MemberNo"_s).SetInteger(mno);
        log.Param(u"OldClass"_s).SetInteger(OldClass);
        log.Param(u"NewClass"_s).SetInteger(NewClass);
        log.Execute();
        // The text is put together now, while the unit is open, and captured by value, because the
        // lambda runs after this block has ended.
        const QString text = u"「"_s + GetMemberClassName(OldClass) + u"」から\r「"_s + GetMemberClassName(NewClass)
                             + u"」へ\rランクアップしました"_s;
        // Announced only once the settlement it belongs to is stored.
        scope.AfterCommit([text] { Prompt().Info(text); });
    });
}

// Looks up the class change by receipt and restores the old class. A receipt without a rank-up is
// normal and passes silently, unlike a missing visit in DelCareer.
void TMemberDataModule::CancelRankup(int ReceiptNo)
{
    WriteAside(FDb, u"ランクアップ取消処理中にトラブル発生\r"_s, [&](TTransactionScope& scope) {
        TQuery q(scope.Transaction(), u"SELECT FIRST 1 \"MemberNo\", \"OldClass\" FROM \"RankupLog\" "
                                      "WHERE \"ReceiptNo\" = :ReceiptNo"_s);
        q.Param(u"ReceiptNo"_s).SetInteger(ReceiptNo);
        if (q.OpenFirst()) {
            const qint64 mno = q.Field(u"MemberNo"_s).AsInteger();
            const int oldClass = int(q.Field(u"OldClass"_s).AsInteger());
            q.Close();
            // An old class outside the valid range is not written back; the member then keeps the
            // current class.
            if (IsMemberClass(oldClass)) {
                TQuery update(scope.Transaction(), u"UPDATE \"Member\" SET \"MemberClass\" = :OldClass "
                                                   "WHERE \"StoreNo\" = 0 AND \"MemberNo\" = :MemberNo"_s);
                update.Param(u"OldClass"_s).SetInteger(oldClass);
                update.Param(u"MemberNo"_s).SetInteger(mno);
                update.Execute();
            }
        }
    });
}

// Opens the bill numbered Rptr for editing and hands it to the overload below, which does the
// calculation; the result is carried out of the lambda through the captured variable.
Currency TMemberDataModule::CalcMemberDiscount(int Rptr, int MemberClass, const TDiscountPreset& MemberDiscountPreset,
                                               Currency RoomDiscount, Currency OrderDiscount)
{
    Currency result;
    EditOpenBill(FDb, Rptr, [&](TOpenBill& bill) {
        result = CalcMemberDiscount(bill, MemberClass, MemberDiscountPreset, RoomDiscount, OrderDiscount);
    });
    return result;
}

// Works out the member discount after the room and order discounts and writes it as a bill line.
// Both earlier discounts are expected as positive amounts, since they are subtracted, while the
// returned value is negative or zero like the line itself.
Currency TMemberDataModule::CalcMemberDiscount(TOpenBill& bill, int MemberClass, const TDiscountPreset& MemberDiscountPreset,
                                               Currency RoomDiscount, Currency OrderDiscount) const
{
    const TDiscountPreset& p = MemberDiscountPreset;
    int quantity = 1;
    Currency d;
    // For a class outside the valid range d stays zero, so the code at the end takes a member
    // discount line off the bill.
    if (IsMemberClass(MemberClass)) {
        switch (p.Method) {
        case dcmFixedPrice:
            // The fixed amount is capped at what is left to pay. On 10000 with discounts of 1000
            // and 500, 8500 remains and an Amount of 3000 applies in full; with 2000 remaining it
            // shrinks to 2000.
            if (p.Amount != Currency())
                d = std::min(p.Amount, Tickets().TaishouKingaku(bill, dcmTotalRate) - RoomDiscount - OrderDiscount);
            break;
        case dcmRoomRate:
        case dcmOrderRate:
        case dcmTotalRate: {
            // Each earlier discount is taken off only where it belongs: the room rate subtracts
            // RoomDiscount, the order rate OrderDiscount, the total rate both. A total of 10000
            // with 1000 and 500 leaves a base of 8500 for the rate.
            Currency base = Tickets().TaishouKingaku(bill, p.Method);
            if (p.Method != dcmOrderRate)
                base -= RoomDiscount;
            if (p.Method != dcmRoomRate)
                base -= OrderDiscount;
            d = RoundByFraction(p.Rate, 100, p.FractionUnit, p.FractionOmit, base);
            break;
        }
        case dcmTimeRange: {
            const TTimeRangeCharge charge = Tickets().CalcTimeRangeCharge(bill.Rptr, p.Time, false);
            // The charge for the time range cannot exceed what remains of the room amount after
            // its own discount. The line shows the charge's count as quantity, but at least 1.
            d = std::min(charge.Charge, Tickets().TaishouKingaku(bill, dcmRoomRate) - RoomDiscount);
            quantity = std::max(charge.Count, 1);
            break;
        }
        default:
            break;
        }
    }
    // Nothing left to discount (or a discount that would add to the bill) removes the line.
    if (d <= Currency()) {
        d = Currency();
        quantity = 0;
    }
    // Reached with every method and class, so recalculating a bill whose discount no longer
    // applies also clears the line.
    bill.SetLine(MemberDiscountUriageCode, quantity, -d);
    return -d;
}

// The position in the array is the stored code, so the order of the names must not change. Codes
// outside 0 to 2 give empty text.
QString TMemberDataModule::SexName(int sex)
{
    static const char16_t* const Names[] = {u"法人", u"男性", u"女性"};
    return sex >= 0 && sex < 3 ? QString::fromUtf16(Names[sex]) : QString();
}

// Goes through the same names as SexName, so the two stay in step. Text that matches none of them,
// including empty text, is stored as 0, the same code as the first name.
int TMemberDataModule::SexFromName(const QString& name)
{
    for (int sex = 0; sex < 3; ++sex)
        if (SexName(sex) == name)
            return sex;
    return 0;
}

// The range is checked before the query, so a wrong category number raises an exception instead of
// looking like a category without details.
TQueryRows TMemberDataModule::MemberCategoryDetailQuery(int categoryNo) const
{
    if (categoryNo < 1 || categoryNo > MemberCategoryCount)
        throw std::out_of_range("member category outside 1..20");
    return TQueryRows::Read(FDb, u"SELECT \"DetailNo\", \"Name\" FROM \"MemberCategoryDetail\" "
                                  "WHERE \"CategoryNo\" = :CATEGORY ORDER BY \"DetailNo\""_s,
                            {{u"CATEGORY"_s, categoryNo}});
}
