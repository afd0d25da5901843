/*
 * Reads settled receipts and their order lines from the database and gives one order line to
 * another cast. A caller gets a time window from DayWindow, lists it with Receipts, reads the
 * lines of one receipt with Lines and hands a line back to ChangeCast. The object keeps no result
 * between calls, so a caller must read the lines again to see a change. The reading methods go
 * straight to the database, while ChangeCast works inside a transaction scope.
 */
#include "staff/NominateCorrection.h"

#include "app/ReigaiDataModule.h"
#include "model/QueryRows.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <map>

using namespace Qt::StringLiterals;

namespace {

// The "Rptr" value that marks a front sale when no room number is found.
constexpr int FrontRptr = 128;
// Counted in QString units, not in bytes.
constexpr int CompanionNameLength = 60;
constexpr int NominateEditCode = 4002;   // "指名キャスト訂正"

} // namespace

TNominateCorrection::TNominateCorrection(TDatabase& db, TReigaiDataModule& reigai) : FDb(db), FReigai(reigai) {}

// The query's BETWEEN includes both ends, hence the millisecond taken off: with a change time of
// 06:00, 1 May runs from 06:00:00.000 to 05:59:59.999 on 2 May, and a receipt settled at 06:00
// sharp belongs to 2 May alone.
std::pair<QDateTime, QDateTime> TNominateCorrection::DayWindow(const QDate& day, const QTime& changeTime)
{
    const QDateTime from(day, changeTime);
    return {from, from.addDays(1).addMSecs(-1)};
}

// Two statements over the same window are joined in memory by receipt number, which avoids a query
// per receipt for the names.
std::vector<TNominateReceipt> TNominateCorrection::Receipts(const QDateTime& from, const QDateTime& to) const
{
    const TQueryParams window{{u"FROM_TIME"_s, from}, {u"TO_TIME"_s, to}};
    // The outer joins keep receipts without a member or a room. The "Aiban" rows are counted in a
    // subquery, so several of them do not multiply the receipt.
    const TQueryRows rows = TQueryRows::Read(
        FDb,
        u"SELECT U.\"ReceiptNo\", U.\"CheckOutTime\", U.\"Person\", U.\"MemberNo\", M.\"Name\" AS \"MemberName\", "
        "U.\"Rptr\", R.\"RoomNumber\", (SELECT COUNT(*) FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = U.\"ReceiptNo\") AS \"Aiban\" "
        "FROM \"Uriage\" U "
        "LEFT JOIN \"Member\" M ON M.\"MemberNo\" = U.\"MemberNo\" AND M.\"StoreNo\" = U.\"MemberStoreNo\" "
        "LEFT JOIN \"RoomPreset\" R ON R.\"RoomPointer\" = U.\"Rptr\" "
        "WHERE U.\"CheckOutTime\" BETWEEN :FROM_TIME AND :TO_TIME ORDER BY U.\"ReceiptNo\""_s,
        window);
    // The nominated casts of the same receipts, in one statement.
    const TQueryRows names = TQueryRows::Read(
        FDb,
        u"SELECT DISTINCT N.\"ReceiptNo\", C.\"Code\", C.\"Name\" FROM \"Uriage\" U "
        "JOIN \"UriageNominateItem\" N ON N.\"ReceiptNo\" = U.\"ReceiptNo\" "
        "JOIN \"Companion\" C ON C.\"Code\" = N.\"CompanionCode\" "
        "WHERE U.\"CheckOutTime\" BETWEEN :FROM_TIME AND :TO_TIME ORDER BY 1, 2"_s,
        window);
    // DISTINCT covers code and name, so a cast nominated twice on a receipt is listed once, while
    // two casts of the same name both appear. The names are appended in the order read, by code.
    std::map<qint64, QStringList> nominated;
    for (int r = 0; r < names.Count(); ++r)
        nominated[names.Field(r, u"ReceiptNo"_s).AsInteger()] << names.Field(r, u"Name"_s).AsString();

    std::vector<TNominateReceipt> receipts;
    receipts.reserve(size_t(rows.Count()));
    for (int r = 0; r < rows.Count(); ++r) {
        TNominateReceipt receipt;
        receipt.ReceiptNo = rows.Field(r, u"ReceiptNo"_s).AsInteger();
        receipt.CheckOutTime = rows.Field(r, u"CheckOutTime"_s).AsDateTime();
        receipt.Person = int(rows.Field(r, u"Person"_s).AsInteger());
        receipt.MemberNo = rows.Field(r, u"MemberNo"_s).AsInteger();
        receipt.MemberName = rows.Field(r, u"MemberName"_s).AsString();
        receipt.Rptr = int(rows.Field(r, u"Rptr"_s).AsInteger());
        const TField& number = rows.Field(r, u"RoomNumber"_s);
        // The number is null when no room matched or the room has none; then 128 gives the front
        // text and other pointers the restaurant text.
        receipt.Table = !number.IsNull() ? number.AsString() : receipt.Rptr == FrontRptr ? u"ﾌﾛﾝﾄ"_s : u"ﾚｽﾄﾗﾝ"_s;
        receipt.Aiban = int(rows.Field(r, u"Aiban"_s).AsInteger());
        // For a receipt without nominations the map's [] adds an empty list, which joins to an
        // empty text. The cut at 60 may fall inside a name.
        receipt.CompanionName = nominated[receipt.ReceiptNo].join(u","_s).left(CompanionNameLength);
        receipts.push_back(std::move(receipt));
    }
    return receipts;
}

// Searches by number without a time window, so receipts of other days are found too.
bool TNominateCorrection::ReceiptExists(qint64 receiptNo) const
{
    return TQueryRows::Read(FDb, u"SELECT \"ReceiptNo\" FROM \"Uriage\" WHERE \"ReceiptNo\" = :RN"_s, {{u"RN"_s, receiptNo}})
               .Count()
         > 0;
}

std::vector<TNominateLine> TNominateCorrection::Lines(qint64 receiptNo) const
{
    // Inner joins: a line is left out when its "Tanto" matches no cast, and also when its menu
    // code matches no menu item. "Price" is the line's amount, so 2 at 1500 gives 3000.
    const TQueryRows rows = TQueryRows::Read(
        FDb,
        u"SELECT O.\"KeyNo\", O.\"Quantity\", O.\"Quantity\" * O.\"Price\" AS \"Price\", O.\"MenuCode\", "
        "M.\"Name\" AS \"MenuItemName\", O.\"Tanto\" AS \"CompanionCode\", C.\"Name\" AS \"CompanionName\" "
        "FROM \"UriageOrder\" O JOIN \"Companion\" C ON O.\"Tanto\" = C.\"Code\" "
        "JOIN \"MenuItem\" M ON O.\"MenuCode\" = M.\"Code\" "
        "WHERE O.\"ReceiptNo\" = :RN ORDER BY O.\"KeyNo\""_s,
        {{u"RN"_s, receiptNo}});
    std::vector<TNominateLine> lines;
    for (int r = 0; r < rows.Count(); ++r)
        lines.push_back({.KeyNo = rows.Field(r, u"KeyNo"_s).AsInteger(),
                         .Quantity = int(rows.Field(r, u"Quantity"_s).AsInteger()),
                         .Price = rows.Field(r, u"Price"_s).AsDouble(),
                         .MenuCode = int(rows.Field(r, u"MenuCode"_s).AsInteger()),
                         .MenuItemName = rows.Field(r, u"MenuItemName"_s).AsString(),
                         .CompanionCode = int(rows.Field(r, u"CompanionCode"_s).AsInteger()),
                         .CompanionName = rows.Field(r, u"CompanionName"_s).AsString()});
    return lines;
}

QString TNominateCorrection::Question(const TNominateLine& line, const QString& newName)
{
    return u"このメニューのキャストを"_s + line.CompanionName + u"から"_s + newName + u"に変更しますか？"_s;
}

// The row is found by the line's KeyNo alone; receiptNo serves the audit text. The old cast's name
// also comes from the line passed in and is not read again here.
void TNominateCorrection::ChangeCast(qint64 receiptNo, const TNominateLine& line, int newCode, const QString& newName)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"UPDATE \"UriageOrder\" SET \"Tanto\" = :TANTO WHERE \"KeyNo\" = :KEY_NO"_s);
    q.Param(u"TANTO"_s).SetInteger(newCode);
    q.Param(u"KEY_NO"_s).SetInteger(line.KeyNo);
    q.Execute();
    FReigai.SaveReigaiInfo(TClock::Now(), NominateEditCode,
                           u"ReceiptNo:%1 %2 %3→%4"_s.arg(receiptNo).arg(line.MenuItemName, line.CompanionName, newName));
    // Stands last: an exception from the update or the audit record leaves the method before the
    // commit.
    scope.Commit();
}
