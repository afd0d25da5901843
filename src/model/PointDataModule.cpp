/*
 * Keeps the point rules of the member classes in an array indexed by class and works out points
 * from them and from bill lines in the database. The constructor reads only the local settings;
 * GetPointPreset, which the calculations and the rank-up check go through, has the rules read on
 * first need, while LoadPointPreset reads them again at once. Log writing and log clearing use
 * separate units of work, so a database error there does not stop the caller.
 */
#include "model/PointDataModule.h"

#include "app/PromptService.h"
#include "model/MemberDataModule.h"
#include "model/StampedInsert.h"
#include "model/WriteAside.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QSettings>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The bounds are those of the FPointPreset array. Taking qint64 lets a database value be tested
// before it is narrowed to int.
bool IsClassCode(qint64 mclass) { return mclass >= 0 && mclass < 100; }

// A rising member passes through at most this many classes in one check.
constexpr int MaxRankSteps = 100;

// Both ends belong to the range; a Low above High matches no code.
struct TPointCodeRange {
    int Low;
    int High;
};

TPointCodeRange ObjectRange(TPointCalcObject object)
{
    // coAll ends at 9000, which leaves out the tax class 9998 but takes in the point-discount
    // class 90. The default range is reversed on purpose: no code is both at least 9000 and at
    // most 0, so nothing is summed.
    switch (object) {
    case coAll: return {0, 9000};
    case coRoom: return {0, 9};
    case coFoodItem: return {10, 39};
    case coFood: return {10, 29};
    default: return {9000, 0};
    }
}

template <typename E>
E EnumOf(qint64 value, E last, E otherwise)
{
    // The number is tested before the cast, so a stored value without an enumerator never reaches
    // a switch. A calculation object of 7, for example, becomes coNothing.
    return value >= 0 && value <= qint64(last) ? E(value) : otherwise;
}

} // namespace

TPointDataModule::TPointDataModule(TDatabase& db, const QString& localSettingsFileName, TMemberDataModule& members)
    : FDb(db), FMembers(members), FLocalSettingsFileName(localSettingsFileName)
{
    ReadLocalSettings();
}

TPointDataModule::~TPointDataModule() = default;

void TPointDataModule::LoadPointPreset()
{
    // Rereads both sources even when the rules are already in memory, so edits made since the
    // first use take effect.
    ReadLocalSettings();
    ReadPointRows();
}

void TPointDataModule::ReadLocalSettings()
{
    QSettings ini(FLocalSettingsFileName, QSettings::IniFormat);
    ini.beginGroup(u"SYSTEM"_s);
    bool ok = false;
    const int unit = ini.value(u"PointUnit"_s).toString().toInt(&ok);
    // A missing or non-numeric entry switches points off.
    PointUnit = ok ? unit : puNone;
    CardPortName = ini.value(u"CardPortName"_s).toString();
}

void TPointDataModule::ReadPointRows()
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT * FROM \"PointPreset\""_s);
    q.Open();
    while (q.Next()) {
        const qint64 mclass = q.Field(u"MemberClass"_s).AsInteger();
        // A row outside 0..99 has no place in the array and would be written past its end.
        if (!IsClassCode(mclass))
            continue;
        // Rows are written straight into the live array, so references handed out by
        // GetPointPreset show the new values, and an error midway leaves the rows read so far in
        // place.
        TPointPreset& p = FPointPreset[size_t(mclass)];
        p.DefaultPoint = int(q.Field(u"DefaultPoint"_s).AsInteger());
        p.LimitMonth = int(q.Field(u"LimitMonth"_s).AsInteger());
        p.ChangeRate = int(q.Field(u"ChangeRate"_s).AsInteger());
        p.AddBase = q.Field(u"AddBase"_s).AsCurrency();
        p.AddPoint = int(q.Field(u"AddPoint"_s).AsInteger());
        p.RaitenPoint = int(q.Field(u"RaitenPoint"_s).AsInteger());
        p.DiscountRate = q.Field(u"DiscountRate"_s).AsCurrency();
        p.FractionUnit = int(q.Field(u"FractionUnit"_s).AsInteger());
        p.FractionOmit = int(q.Field(u"FractionOmit"_s).AsInteger());
        p.NextStepTime = int(q.Field(u"NextStepTime"_s).AsInteger());
        p.NextStepCharge = q.Field(u"NextStepCharge"_s).AsCurrency();
        p.NextStepPoint = int(q.Field(u"NextStepPoint"_s).AsInteger());
        p.NextClass = int(q.Field(u"NextClass"_s).AsInteger());
        p.PointCalcObject = EnumOf(q.Field(u"PointCalcObject"_s).AsInteger(), coNothing, coNothing);
        p.PointCalcMethod = EnumOf(q.Field(u"PointCalcMethod"_s).AsInteger(), cmIncrement, cmNone);
    }
    q.Close();
    scope.Commit();
    // Reached only when the whole read succeeded; an exception above skips it.
    FPointRowsRead.Done();
}

void TPointDataModule::SavePreset()
{
    QSettings ini(FLocalSettingsFileName, QSettings::IniFormat);
    ini.beginGroup(u"SYSTEM"_s);
    // Written as text, the form ReadLocalSettings parses.
    ini.setValue(u"PointUnit"_s, QString::number(PointUnit));
    ini.setValue(u"CardPortName"_s, CardPortName);
    ini.endGroup();
    ini.sync();
}

void TPointDataModule::LoadCardImagePreset()
{
    if (!FCardImageHandler)
        return;
    // The handler is called row by row, in rank order, while the query is still open; an exception
    // from it leaves before the commit.
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT * FROM \"CardImage\" ORDER BY \"RankNo\""_s);
    q.Open();
    while (q.Next())
        FCardImageHandler(int(q.Field(u"RankNo"_s).AsInteger()), q.Field(u"PrintFmt1"_s).AsString(),
                          q.Field(u"PrintFmt2"_s).AsString(), int(q.Field(u"Orientation"_s).AsInteger()));
    q.Close();
    scope.Commit();
}

const TPointPreset& TPointDataModule::GetPointPreset(int mclass) const
{
    // The class is checked before the rules are read, so a wrong class throws without touching the
    // database.
    if (!IsClassCode(mclass))
        throw std::out_of_range(u"会員区分に範囲外の値が指定されました: %1"_s.arg(mclass).toStdString());
    FPointRowsRead.Ensure();
    return FPointPreset[size_t(mclass)];
}

void TPointDataModule::GetCardMessage(int mclass, QString& Msg1, QString& Msg2, QString& Msg3) const
{
    const TPointPreset& p = GetPointPreset(mclass);
    Msg1 = p.CardMessage[0];
    Msg2 = p.CardMessage[1];
    Msg3 = p.CardMessage[2];
}

int TPointDataModule::CalcPoint(int rptr, int mclass) const
{
    // Without points the class is not even looked at, so an invalid one gives 0 here instead of an
    // exception.
    if (PointUnit == puNone)
        return 0;
    const TPointPreset& p = GetPointPreset(mclass);
    const TPointCodeRange range = ObjectRange(p.PointCalcObject);
    Currency amount;
    {
        // The amount comes from the stored class lines; lines changed only in a TOpenBill do not
        // count until they are written.
        TTransactionScope scope(FDb);
        TQuery q(scope.Transaction(), u"SELECT SUM(\"Price\") FROM \"MeisaiCharge\" WHERE \"Rptr\" = :Rptr "
                                      "AND \"UriageCode\" >= :Low AND \"UriageCode\" <= :High"_s);
        q.Param(u"Rptr"_s).SetInteger(rptr);
        q.Param(u"Low"_s).SetInteger(range.Low);
        q.Param(u"High"_s).SetInteger(range.High);
        if (q.OpenFirst())
            amount = q.Field(0).AsCurrency();
        q.Close();
        scope.Commit();
    }
    switch (p.PointCalcMethod) {
    case cmStepBy:
        // A rule without a step amount earns nothing (the preset screen asks for one).
        if (amount <= Currency() || p.AddBase <= Currency())
            return 0;
        // Only full steps earn points. Both scaled values carry the same factor, which cancels
        // out: 2500 with a step of 1000 and 10 points per step gives 2 steps and 20 points.
        return int(amount.Scaled() / p.AddBase.Scaled()) * p.AddPoint;
    case cmRetio:
        // Fractions of a point are dropped: 1250 at 5 percent is 6250 / 100, giving 62 points.
        return amount > Currency() ? int((amount * p.ChangeRate).Trunc() / 100) : 0;
    case cmIncrement:
        // The visit alone earns the points, whatever the amount, even on an empty bill.
        return p.AddPoint;
    case cmNone:
        break;
    }
    return 0;
}

int TPointDataModule::DiscountPoint(const QString& sql, int key, int mclass) const
{
    // Looked up before the transaction opens, so an invalid class throws before any query. The sql
    // passed in must use :Key and :Code and return the price as its first column.
    const Currency rate = GetPointPreset(mclass).DiscountRate;
    Currency price;
    bool found = false;
    {
        TTransactionScope scope(FDb);
        TQuery q(scope.Transaction(), sql);
        q.Param(u"Key"_s).SetInteger(key);
        q.Param(u"Code"_s).SetInteger(PointDiscountUriageCode);
        found = q.OpenFirst();
        if (found)
            price = q.Field(0).AsCurrency();
        q.Close();
        scope.Commit();
    }
    if (!found || rate == Currency())
        return 0;
    // A discount is stored as a negative price, so the sign is turned to get a positive count. At
    // 500 yen a point, a line of -1700 stands for 3 points, the remainder being dropped. The check
    // above keeps a rate of 0 out of the division.
    return int((-price).Scaled() / rate.Scaled());
}

int TPointDataModule::CalcDiscountPoint(int rptr, int mclass) const
{
    return DiscountPoint(u"SELECT \"Price\" FROM \"MeisaiCharge\" WHERE \"Rptr\" = :Key AND \"UriageCode\" = :Code"_s,
                         rptr, mclass);
}

int TPointDataModule::CalcDiscountPoint2(int ReceiptNo, int mclass) const
{
    // Same calculation as for the open bill, but on the recorded lines, which are keyed by receipt
    // number instead of table.
    return DiscountPoint(
        u"SELECT \"Price\" FROM \"UriageCharge\" WHERE \"ReceiptNo\" = :Key AND \"UriageCode\" = :Code"_s, ReceiptNo,
        mclass);
}

void TPointDataModule::AddPointLog(int MemberNumber, int Point1, int Point2, const QDateTime& dt)
{
    // "StoreNo" is written as 0, the value LastPoint filters on; the two must stay the same.
    WriteAside(FDb, u"ポイント追加記録の書き込み中にトラブル発生\r"_s, [&](TTransactionScope& scope) {
        TQuery q(scope.Transaction(), u"INSERT INTO \"PointLog\" (\"DateTime\", \"StoreNo\", \"MemberNo\", "
                                      "\"AddPoint1\", \"AddPoint2\", \"Tanto\") VALUES (:Stamp, 0, :MemberNo, :Point1, "
                                      ":Point2, 0)"_s);
        q.Param(u"MemberNo"_s).SetInteger(MemberNumber);
        q.Param(u"Point1"_s).SetInteger(Point1);
        q.Param(u"Point2"_s).SetInteger(Point2);
        // :Stamp is the one parameter not set above; InsertStamped receives the query together
        // with its name.
        InsertStamped(q, u"Stamp"_s, dt.isValid() ? dt : TClock::Now());
    });
}

void TPointDataModule::AddPointPremiumLog(int MemberNumber, int Point, const QDateTime& dt)
{
    WriteAside(FDb, u"景品交換ポイント記録の書き込み中にトラブル発生\r"_s, [&](TTransactionScope& scope) {
        TQuery q(scope.Transaction(), u"INSERT INTO \"UsePointLog\" (\"StoreNo\", \"MemberNo\", \"DateTime\", "
                                      "\"PointCount\", \"Tanto\") VALUES (0, :MemberNo, :Stamp, :Point, 0)"_s);
        q.Param(u"MemberNo"_s).SetInteger(MemberNumber);
        q.Param(u"Point"_s).SetInteger(Point);
        q.Param(u"Stamp"_s).SetDateTime(dt.isValid() ? dt : TClock::Now());
        q.Execute();
    });
}

int TPointDataModule::LastPoint(int mno) const
{
    try {
        TTransactionScope scope(FDb);
        // Rows with no positive "AddPoint1" are passed over, so a newer row holding only second
        // points does not hide the last bill points.
        TQuery q(scope.Transaction(), u"SELECT FIRST 1 \"AddPoint1\" FROM \"PointLog\" WHERE \"StoreNo\" = 0 "
                                      "AND \"MemberNo\" = :MemberNo AND \"AddPoint1\" > 0 ORDER BY \"DateTime\" DESC"_s);
        q.Param(u"MemberNo"_s).SetInteger(mno);
        const int point = q.OpenFirst() ? int(q.Field(0).AsInteger()) : 0;
        q.Close();
        scope.Commit();
        return point;
    } catch (const EDatabaseError&) {
        // A database error looks the same to the caller as a member without points; other
        // exceptions pass through.
        return 0;
    }
}

void TPointDataModule::RankupCheck(int ReceiptNo, int mno)
{
    int oldClass = 0;
    int seisanPoint = 0;
    int raiten = 0;
    Currency uriage;
    {
        // The totals are read once and the transaction is finished before ranks are compared, so
        // it is not open when the member module records the rise.
        TTransactionScope scope(FDb);
        TQuery q(scope.Transaction(), u"SELECT \"MemberClass\", \"SeisanPoint\", \"Raiten\", \"Uriage\" FROM \"Member\" "
                                      "WHERE \"MemberNo\" = :MemberNo"_s);
        q.Param(u"MemberNo"_s).SetInteger(mno);
        const bool found = q.OpenFirst();
        if (found) {
            oldClass = int(q.Field(u"MemberClass"_s).AsInteger());
            seisanPoint = int(q.Field(u"SeisanPoint"_s).AsInteger());
            raiten = int(q.Field(u"Raiten"_s).AsInteger());
            uriage = q.Field(u"Uriage"_s).AsCurrency();
        }
        q.Close();
        scope.Commit();
        if (!found)
            return;
    }
    int c = oldClass;
    // Every step compares the same totals with the thresholds of the class reached so far. If
    // class 1 asks 100 points and leads to 2, and class 2 asks 300, a member with 250 ends in
    // class 2. The step limit ends the walk when classes lead round in a circle, and the class
    // test keeps GetPointPreset from throwing on a stored class outside 0..99.
    for (int step = 0; step < MaxRankSteps && IsClassCode(c); ++step) {
        const TPointPreset& p = GetPointPreset(c);
        // A class without any threshold ends the climb; otherwise every member would meet its
        // zeros and rise.
        if (p.NextStepPoint == 0 && p.NextStepTime == 0 && p.NextStepCharge == Currency())
            break;
        if (p.NextClass == c || !IsClassCode(p.NextClass))
            break;
        // All three thresholds must be met, and reaching one exactly is enough.
        if (p.NextStepPoint > seisanPoint || p.NextStepTime > raiten || p.NextStepCharge > uriage)
            break;
        c = p.NextClass;
    }
    // Called once with the first and the last class; classes passed on the way are not reported.
    if (c != oldClass)
        FMembers.ExecuteRankup(ReceiptNo, mno, oldClass, c);
}

void TPointDataModule::DeleteAll(const QString& table)
{
    // The data clear goes on when a log cannot be emptied.
    try {
        TTransactionScope scope(FDb);
        // A table name cannot be a query parameter, so it is put into the text; the callers below
        // pass fixed names.
        TQuery q(scope.Transaction(), u"DELETE FROM \"%1\""_s.arg(table));
        q.Execute();
        scope.Commit();
    } catch (const EDatabaseError&) {
    }
}

void TPointDataModule::DeletePointLog() { DeleteAll(u"PointLog"_s); }

void TPointDataModule::DeleteUsePointLog() { DeleteAll(u"UsePointLog"_s); }
