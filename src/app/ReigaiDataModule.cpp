/*
 * Records coded events with time and memo in the tables "Reigai" and "KintaiReigai", lists them by
 * period and empties them. The code names are held as lists here and copied to two name tables
 * when the module is built on a stand-alone machine or the server. The listings join those tables,
 * so a record whose code has no name row is stored but does not appear. Saving reports its own
 * failure unless it runs inside a caller's unit; listing and deleting let exceptions pass to the
 * caller.
 */
#include "app/ReigaiDataModule.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/RowsBlock.h"
#include "platform/db/TransactionScope.h"

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Width of the "Memo" columns: a longer text is cut so that the record is still kept.
constexpr int MemoLength = 160;

// An unset time, or the zero date-time, stands for the moment of writing.
QDateTime RecordTime(const QDateTime& dt)
{
    return IsZeroDateTime(dt) ? TClock::Now() : dt;
}

// Writes one record in a unit of its own, or in the caller's, which then fails as a whole.
// Alone, a failure is told after failure and the record is lost.
void WriteRecord(TDatabase& database, const QString& failure, const std::function<void(TTransaction&)>& write)
{
    // Asked before the scope below opens, so that it tells of a caller's unit and not of this
    // function's own.
    const bool joined = TTransactionScope::InUnit(database);
    try {
        TTransactionScope scope(database);
        write(scope.Transaction());
        scope.Commit();
    } catch (const std::exception& e) {
        // Passed on so that the caller's unit cannot commit without its record; a message here
        // would also keep that unit open until somebody answers it.
        if (joined)
            throw;
        // The scope has already been destroyed when the handler runs, so this function's own unit
        // is over before the box waits for the staff.
        Prompt().Error(failure + QString::fromUtf8(e.what()));
    }
}

// The names of the two name tables that are missing or held differently, read in one
// statement.
struct TNamesToWrite {
    std::vector<TReigaiCodeName> Reigai, Kintai;
    bool Empty() const { return Reigai.empty() && Kintai.empty(); }
};

// Compares the stored names with the built-in lists. Both results are empty when the tables
// already hold each built-in code under its present name.
TNamesToWrite NamesToWrite(TTransaction& tr)
{
    // Indexed by the "Kind" column of the statement: 0 holds "ReigaiName", 1 holds
    // "KintaiReigaiName". Both tables may use the same code, so they need separate maps.
    std::map<qint64, QString> stored[2];
    TQuery read(tr, u"SELECT 0 AS \"Kind\", \"Code\", \"Name\" FROM \"ReigaiName\" "
                    "UNION ALL SELECT 1, \"Code\", \"Name\" FROM \"KintaiReigaiName\""_s);
    read.Open();
    while (read.Next())
        stored[read.Field(u"Kind"_s).AsInteger()][read.Field(u"Code"_s).AsInteger()] = read.Field(u"Name"_s).AsString();
    read.Close();
    // Goes through the built-in names only: a code that exists just in the database is neither
    // reported nor removed. A code held with another name is reported, which is how a renamed one
    // reaches the table.
    const auto differing = [](const std::map<qint64, QString>& held, const std::vector<TReigaiCodeName>& names) {
        std::vector<TReigaiCodeName> out;
        for (const TReigaiCodeName& item : names) {
            const auto found = held.find(item.Code);
            if (found == held.end() || found->second != item.Name) out.push_back(item);
        }
        return out;
    };
    return {differing(stored[0], ReigaiNames()), differing(stored[1], KintaiReigaiNames())};
}

// Writes the names in blocks: a new database writes them all, a round trip or two.
void WriteNames(TTransaction& tr, const QString& table, const std::vector<TReigaiCodeName>& names)
{
    // MATCHING on the code makes one statement serve both cases: a row with that code gets the new
    // name, otherwise a row is added. The declared types bound the values, so a name has to fit
    // into 40 characters.
    TRowsBlock write(tr, u"UPDATE OR INSERT INTO \"%1\" (\"Code\", \"Name\") VALUES (:Code, :Name) MATCHING (\"Code\")"_s.arg(table),
                     {{u"Code"_s, u"INTEGER"_s}, {u"Name"_s, u"VARCHAR(40)"_s}});
    for (const TReigaiCodeName& item : names) {
        write.AddRow();
        write.Param(u"Code"_s).SetInteger(item.Code);
        write.Param(u"Name"_s).SetString(item.Name);
    }
    // Sends the rows still gathered in the block; it has to come before the caller's commit.
    write.Flush();
}

// The table name is put into the statement text because a parameter cannot stand for one; it must
// come from the program, as the two constants passed below do. Unlike WriteRecord this shows no
// message, so a failure reaches the caller as an exception.
void DeleteAll(TDatabase& database, const QString& table)
{
    TTransactionScope scope(database);
    TTransaction& tr = scope.Transaction();
    TQuery query(tr, u"DELETE FROM \"%1\""_s.arg(table));
    query.Execute();
    scope.Commit();
}

} // namespace

// Built once and kept for the life of the program. The order does not matter, as names are
// compared by code. Records store only the code, so a name changed here also shows on older
// records once the server or a stand-alone machine has started and updated the table.
const std::vector<TReigaiCodeName>& ReigaiNames()
{
    static const std::vector<TReigaiCodeName> names{
        {rgSystemStart, u"システム起動"_s},
        {rgPause, u"一時終了"_s},
        {rgEndOfBusiness, u"業務終了"_s},
        {rgClockChange, u"現在時刻変更"_s},
        {rgExchange, u"両替"_s},
        {rgCheckInCancel, u"来店取消"_s},
        {rgSettlementCancel, u"精算取消"_s},
        {rgRoomChange, u"テーブル変更"_s},
        {rgChargeRankChange, u"料金ランク変更"_s},
        {rgChargeStop, u"料金計算停止"_s},
        {rgSettlementCorrection, u"精算修正"_s},
        {rgReceiptIssue, u"領収証発行"_s},
        {rgCashIn, u"入金"_s},
        {rgCashOut, u"出金"_s},
        {rgMaintenanceStart, u"使用開始"_s},
        {rgTwoDimensionalCode, u"２次元バーコード"_s},
        {rgStandByStart, u"待機開始"_s},
        {rgOrderCancel, u"オーダー取消"_s},
        {rgCheckInTimeChange, u"来店時刻変更"_s},
        {rgPersonChange, u"人数変更"_s},
        {rgMemberClassChange, u"会員区分変更"_s},
        {rgMemberChange, u"会員変更"_s},
        {rgManualDiscount, u"割引手入力"_s},
        {rgSpecialTax, u"特消税発生"_s},
        {rgDiscount, u"値引き"_s},
        {rgSlipDelete, u"伝票削除"_s},
        {rgExtendCancel, u"延長取消"_s},
        {rgPointChange, u"ポイント変更"_s},
        {rgUrikakeChange, u"売掛金変更"_s},
        {rgRegistrationFeeFlag, u"登録手数料フラグ"_s},
        {rgMembershipFeeFlag, u"会費フラグ"_s},
        {rgMemberLimitChange, u"会員期限変更"_s},
        {rgVisitCountChange, u"来店回数変更"_s},
        {rgSuitouCorrection, u"現金出納訂正"_s},
        {rgNominateCorrection, u"指名キャスト訂正"_s},
        {rgOrderBackCorrection, u"オーダーバック訂正"_s},
        {rgCastBackAdjust, u"キャストバック調整"_s},
        {rgCastSalesAdjust, u"キャスト売上調整"_s},
        {rgSystemSettingChange, u"システム設定変更"_s},
        {rgSystemException, u"システム例外"_s},
    };
    return names;
}

// The counterpart for "KintaiReigaiName". Its codes are looked up in that table alone, so they are
// independent of the list above.
const std::vector<TReigaiCodeName>& KintaiReigaiNames()
{
    static const std::vector<TReigaiCodeName> names{
        {krStartTimeChange, u"出勤時刻変更"_s},
        {krEndTimeChange, u"退勤時刻変更"_s},
        {krStartTimeProxy, u"出勤時刻代理"_s},
        {krEndTimeProxy, u"退勤時刻代理"_s},
        {krStartCancel, u"出勤取消"_s},
        {krEndCancel, u"退勤取消"_s},
        {krShojiCancel, u"諸事取消"_s},
        {krBulkEnd, u"一括退勤"_s},
        {krBulkStart, u"一括出勤"_s},
        {krWorkTimeAdjust, u"勤務時間調整"_s},
    };
    return names;
}

// An unknown value gives an empty text, so a record with such a type still appears in the listing,
// just without a type name.
QString AuthenticationTypeName(int authType)
{
    switch (authType) {
    case atNone: return u"認証なし"_s;
    case atPassword: return u"パスワード"_s;
    case atFingerPrint: return u"指紋認証"_s;
    case atCommonPassword: return u"共通パスワード"_s;
    case atVeinPattern: return u"静脈認証"_s;
    default: return QString();
    }
}

// LocalPreset must be filled before the module is built, since the system type decides here
// whether the names are written. An error that WriteCodeNames does not settle leaves the
// constructor, and then there is no module.
TReigaiDataModule::TReigaiDataModule(TDatabase& database)
    : FDatabase(database)
{
    // Clients leave the shared name tables to the server.
    if (LocalPreset.SystemType == stStandAlone || LocalPreset.SystemType == stServer)
        WriteCodeNames();
}

TReigaiDataModule::~TReigaiDataModule() = default;

void TReigaiDataModule::WriteCodeNames()
{
    // A terminal starting at the same moment may be writing the same names: its conflict
    // means they are being written, and the next try reads them back as they should be.
    // The names are read first, in the connection's read transaction: a database that holds
    // them all (every start but the first) starts no unit and writes nothing.
    constexpr int Tries = 3;
    // The loop has no condition of its own: it ends by return when the names are held or written,
    // or by throw.
    for (int attempt = 1;; ++attempt) {
        try {
            TNamesToWrite names;
            {
                // The inner block closes the reading scope before the writing one opens. The names
                // are read anew on each try, so those another terminal has written meanwhile drop
                // out.
                TTransactionScope read(FDatabase, {.ReadOnly = true});
                names = NamesToWrite(read.Transaction());
                read.Commit();
            }
            if (names.Empty()) return;
            // Both tables are written in one unit, so a conflict in the second also undoes the
            // first and the next try starts from a consistent state.
            TTransactionScope scope(FDatabase);
            TTransaction& tr = scope.Transaction();
            WriteNames(tr, u"ReigaiName"_s, names.Reigai);
            WriteNames(tr, u"KintaiReigaiName"_s, names.Kintai);
            scope.Commit();
            return;
        } catch (const EDatabaseError& e) {
            const bool conflict = e.ErrorCode() == FbCode::Deadlock || e.ErrorCode() == FbCode::LockConflict
                                  || e.ErrorCode() == FbCode::UniqueViolation;
            // A conflict on tries 1 and 2 goes round again at once, without waiting; on try 3 it
            // is thrown. An error of another kind is thrown on the first occurrence.
            if (!conflict || attempt == Tries) throw;
        }
    }
}

// An unset dt is recorded as the present moment. The code is not checked against ReigaiNames;
// "Tanto" is always written as 0. On its own a failure ends in a message and a normal return, so
// the caller does not learn that the record is lost.
void TReigaiDataModule::SaveReigaiInfo(const QDateTime& dt, int code, const QString& msg)
{
    WriteRecord(FDatabase, u"例外処理ファイルの書き込み中にトラブル発生\r"_s, [&](TTransaction& tr) {
        TQuery query(tr, u"INSERT INTO \"Reigai\" (\"Code\", \"DateTime\", \"Memo\", \"Tanto\") "
                         "VALUES (:Code, :DT, :Memo, 0)"_s);
        query.Param(u"Code"_s).SetInteger(code);
        query.Param(u"DT"_s).SetDateTime(RecordTime(dt));
        // Cuts by characters: a text of 200 keeps its first 160, a shorter one is stored
        // unchanged.
        query.Param(u"Memo"_s).SetString(msg.left(MemoLength));
        query.Execute();
    });
}

// Follows the same rules for time, memo and failure as SaveReigaiInfo. CastCode goes into the
// column "CompanionCode", and TantoCode is the one that the listing later looks up in "Staff".
void TReigaiDataModule::SaveKintaiReigaiInfo(const QDateTime& dt, int ReigaiCode, int TantoCode, int CastCode,
                                             int StaffCode, int AuthType, const QString& msg)
{
    WriteRecord(FDatabase, u"勤怠例外処理ファイルの書き込み中にトラブル発生\r"_s, [&](TTransaction& tr) {
        TQuery query(tr, u"INSERT INTO \"KintaiReigai\" (\"ReigaiCode\", \"DateTime\", \"Memo\", \"TantoCode\", "
                         "\"CompanionCode\", \"StaffCode\", \"AuthenticationType\") "
                         "VALUES (:ReigaiCode, :DT, :Memo, :TantoCode, :CompanionCode, :StaffCode, :AuthenticationType)"_s);
        query.Param(u"ReigaiCode"_s).SetInteger(ReigaiCode);
        query.Param(u"DT"_s).SetDateTime(RecordTime(dt));
        query.Param(u"Memo"_s).SetString(msg.left(MemoLength));
        query.Param(u"TantoCode"_s).SetInteger(TantoCode);
        query.Param(u"CompanionCode"_s).SetInteger(CastCode);
        query.Param(u"StaffCode"_s).SetInteger(StaffCode);
        query.Param(u"AuthenticationType"_s).SetInteger(AuthType);
        query.Execute();
    });
}

std::vector<TReigaiListItem> TReigaiDataModule::SelectReigaiDate(const QDateTime& StartDt, const QDateTime& EndDt)
{
    // Chosen by time: a record written later with an earlier time given must not slip into
    // another period through its serial number.
    TWaitCursor wait;
    TTransactionScope scope(FDatabase);
    TTransaction& tr = scope.Transaction();
    // BETWEEN includes both bounds, so a record exactly at EndDt is listed. The serial number only
    // settles the order of records with the same time.
    TQuery query(tr, u"SELECT R.\"DateTime\", R.\"SerialNo\", N.\"Name\" AS \"ReigaiName\", R.\"Memo\" "
                     "FROM \"Reigai\" R INNER JOIN \"ReigaiName\" N ON R.\"Code\" = N.\"Code\" "
                     "WHERE R.\"DateTime\" BETWEEN :StartDt AND :EndDt "
                     "ORDER BY R.\"DateTime\", R.\"SerialNo\""_s);
    query.Param(u"StartDt"_s).SetDateTime(StartDt);
    query.Param(u"EndDt"_s).SetDateTime(EndDt);
    std::vector<TReigaiListItem> items;
    query.Open();
    while (query.Next()) {
        items.push_back({query.Field(u"DateTime"_s).AsDateTime(), query.Field(u"SerialNo"_s).AsInteger(),
                         query.Field(u"ReigaiName"_s).AsString(), query.Field(u"Memo"_s).AsString()});
    }
    query.Close();
    scope.Commit();
    return items;
}

// Works as SelectReigaiDate does for the other table, with the authentication type and a staff
// name added to each item.
std::vector<TKintaiReigaiListItem> TReigaiDataModule::SelectKintaiReigaiDate(const QDateTime& StartDt,
                                                                             const QDateTime& EndDt)
{
    TWaitCursor wait;
    TTransactionScope scope(FDatabase);
    TTransaction& tr = scope.Transaction();
    // The code name is joined strictly, but "Staff" by an outer join: a record whose "TantoCode"
    // has no staff row, perhaps because it was deleted, stays in the list with a null "Name".
    TQuery query(tr, u"SELECT K.\"DateTime\", K.\"SerialNo\", N.\"Name\" AS \"ReigaiName\", K.\"Memo\", "
                     "K.\"AuthenticationType\", S.\"Name\" AS \"Name\" "
                     "FROM \"KintaiReigai\" K INNER JOIN \"KintaiReigaiName\" N ON K.\"ReigaiCode\" = N.\"Code\" "
                     "LEFT OUTER JOIN \"Staff\" S ON K.\"TantoCode\" = S.\"Code\" "
                     "WHERE K.\"DateTime\" BETWEEN :StartDt AND :EndDt "
                     "ORDER BY K.\"DateTime\", K.\"SerialNo\""_s);
    query.Param(u"StartDt"_s).SetDateTime(StartDt);
    query.Param(u"EndDt"_s).SetDateTime(EndDt);
    std::vector<TKintaiReigaiListItem> items;
    query.Open();
    while (query.Next()) {
        TKintaiReigaiListItem item;
        item.DateTime = query.Field(u"DateTime"_s).AsDateTime();
        item.SerialNo = query.Field(u"SerialNo"_s).AsInteger();
        item.ReigaiName = query.Field(u"ReigaiName"_s).AsString();
        item.Memo = query.Field(u"Memo"_s).AsString();
        item.AuthenticationType = int(query.Field(u"AuthenticationType"_s).AsInteger());
        // Taken from the program and not from a table, so the number is kept beside it for types
        // without a name.
        item.AuthenticationName = AuthenticationTypeName(item.AuthenticationType);
        item.Name = query.Field(u"Name"_s).AsString();
        items.push_back(std::move(item));
    }
    query.Close();
    scope.Commit();
    return items;
}

// Empties the whole table whatever the age of the records; "ReigaiName" stays, so new records can
// be listed at once.
void TReigaiDataModule::DeleteReigai()
{
    DeleteAll(FDatabase, u"Reigai"_s);
}

// Likewise for "KintaiReigai", in a separate call, so clearing one table does not touch the other.
void TReigaiDataModule::DeleteKintaiReigai()
{
    DeleteAll(FDatabase, u"KintaiReigai"_s);
}
