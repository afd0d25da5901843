#pragma once
// The audit records: a coded record with time and text for every exceptional operation
// (table "Reigai") and for every attendance exception (table "KintaiReigai"), the two
// code-name tables, and the listings of a period for the daily reports.

#include <QDateTime>
#include <QString>
#include <vector>

class TDatabase;

// Audit codes ("ReigaiName").
enum TReigaiCode : int {
    rgSystemStart = 1,            // "システム起動"
    rgPause = 2,                  // "一時終了"
    rgEndOfBusiness = 3,          // "業務終了"
    rgClockChange = 4,            // "現在時刻変更"
    rgExchange = 5,               // "両替"
    rgCheckInCancel = 1001,       // "来店取消"
    rgSettlementCancel = 1002,    // "精算取消"
    rgRoomChange = 1003,          // "テーブル変更"
    rgChargeRankChange = 1004,    // "料金ランク変更"
    rgChargeStop = 1005,          // "料金計算停止"
    rgSettlementCorrection = 1006,// "精算修正"
    rgReceiptIssue = 1007,        // "領収証発行"
    rgCashIn = 1008,              // "入金"
    rgCashOut = 1009,             // "出金"
    rgMaintenanceStart = 1010,    // "使用開始"
    rgTwoDimensionalCode = 1011,  // "２次元バーコード"
    rgStandByStart = 1012,        // "待機開始"
    rgOrderCancel = 2001,         // "オーダー取消"
    rgCheckInTimeChange = 2002,   // "来店時刻変更"
    rgPersonChange = 2003,        // "人数変更"
    rgMemberClassChange = 2004,   // "会員区分変更"
    rgMemberChange = 2005,        // "会員変更"
    rgManualDiscount = 2006,      // "割引手入力"
    rgSpecialTax = 2007,          // "特消税発生"
    rgDiscount = 2008,            // "値引き"
    rgSlipDelete = 2009,          // "伝票削除"
    rgExtendCancel = 2010,        // "延長取消"
    rgPointChange = 3001,         // "ポイント変更"
    rgUrikakeChange = 3002,       // "売掛金変更"
    rgRegistrationFeeFlag = 3003, // "登録手数料フラグ"
    rgMembershipFeeFlag = 3004,   // "会費フラグ"
    rgMemberLimitChange = 3005,   // "会員期限変更"
    rgVisitCountChange = 3006,    // "来店回数変更"
    rgSuitouCorrection = 4001,    // "現金出納訂正"
    rgNominateCorrection = 4002,  // "指名キャスト訂正"
    rgOrderBackCorrection = 4003, // "オーダーバック訂正"
    rgCastBackAdjust = 4004,      // "キャストバック調整"
    rgCastSalesAdjust = 4005,     // "キャスト売上調整"
    rgSystemSettingChange = 5001, // "システム設定変更"
    rgSystemException = 9001,     // "システム例外"
};

// Attendance exception codes ("KintaiReigaiName").
enum TKintaiReigaiCode : int {
    krStartTimeChange = 1,        // "出勤時刻変更"
    krEndTimeChange = 2,          // "退勤時刻変更"
    krStartTimeProxy = 3,         // "出勤時刻代理"
    krEndTimeProxy = 4,           // "退勤時刻代理"
    krStartCancel = 5,            // "出勤取消"
    krEndCancel = 6,              // "退勤取消"
    krShojiCancel = 7,            // "諸事取消"
    krBulkEnd = 8,                // "一括退勤"
    krBulkStart = 9,              // "一括出勤"
    krWorkTimeAdjust = 10,        // "勤務時間調整"
};

struct TReigaiCodeName {
    int Code;
    QString Name;
};
// The code tables in their listed order.
const std::vector<TReigaiCodeName>& ReigaiNames();
const std::vector<TReigaiCodeName>& KintaiReigaiNames();
// "認証なし", "パスワード", "指紋認証", "共通パスワード", "静脈認証"; empty for other values.
QString AuthenticationTypeName(int authType);

// One listed audit record.
struct TReigaiListItem {
    QDateTime DateTime;
    qint64 SerialNo = 0;
    QString ReigaiName;
    QString Memo;
};

// One listed attendance record; Name is the person in charge ("Staff"), empty when unknown.
struct TKintaiReigaiListItem {
    QDateTime DateTime;
    qint64 SerialNo = 0;
    QString ReigaiName;
    QString Memo;
    int AuthenticationType = 0;
    QString AuthenticationName;
    QString Name;
};

class TReigaiDataModule {
public:
    // On a stand-alone or server terminal (LocalPreset.SystemType) it rewrites the names of
    // both code tables.
    explicit TReigaiDataModule(TDatabase& database);
    ~TReigaiDataModule();
    TReigaiDataModule(const TReigaiDataModule&) = delete;
    TReigaiDataModule& operator=(const TReigaiDataModule&) = delete;

    // One audit record; an invalid (or zero) dt stands for now. Alone, a failure is shown
    // and never passed on: the operation that wanted the record goes on. Inside a caller's
    // unit of work the record belongs to that unit, and a failure passes on and fails it.
    void SaveReigaiInfo(const QDateTime& dt, int code, const QString& msg);
    void SaveKintaiReigaiInfo(const QDateTime& dt, int ReigaiCode, int TantoCode, int CastCode,
                              int StaffCode, int AuthType, const QString& msg);

    // The records whose time lies from StartDt to EndDt inclusive, by time; records whose
    // code has no name are left out. Database errors reach the caller.
    std::vector<TReigaiListItem> SelectReigaiDate(const QDateTime& StartDt, const QDateTime& EndDt);
    std::vector<TKintaiReigaiListItem> SelectKintaiReigaiDate(const QDateTime& StartDt,
                                                              const QDateTime& EndDt);

    // Delete every record of the table (data clear). Database errors reach the caller.
    void DeleteReigai();
    void DeleteKintaiReigai();

private:
    void WriteCodeNames();

    TDatabase& FDatabase;
};
