#pragma once
// The settings records every screen reads: the shared settings of all terminals (from the
// shared settings table), this terminal's own settings (from the local settings file), the
// mail and reporting settings and the result-level thresholds, with the key set of the
// shared settings table and the enumerations they use.

#include "platform/Currency.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

// A fixed array indexed from Low to High, so that entries keep the numbers the settings
// give them (service-charge patterns 1 to 5, kitchen printers 1 to 5, alert times 1 to 3).
template <typename T, int Low, int High>
class TBoundArray {
public:
    static constexpr int LowIndex = Low;
    static constexpr int HighIndex = High;
    static constexpr int Count = High - Low + 1;

    // An index outside Low..High throws std::out_of_range, in release builds too.
    T& operator[](int index) { return FItems.at(Offset(index)); }
    const T& operator[](int index) const { return FItems.at(Offset(index)); }
    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    friend bool operator==(const TBoundArray&, const TBoundArray&) = default;

private:
    // Below Low the offset wraps to a huge value, which at() refuses like any other.
    static size_t Offset(int index) { return size_t(std::ptrdiff_t(index) - Low); }
    std::array<T, Count> FItems{};
};

// Keys of the shared settings table: the ordinal is the row key "DataID", the enumerator's
// name the row name "DataName". Stored in every database: never reorder, only append.
enum TSharePreset : int {
    spSystemVersion, spUpdateDate, spUpdateTime, spCheckOutCallTime,
    spDefaultStayTime, spDefaultRemainTime, spKitchenPrintStyle1, spKitchenPrintStyle2,
    spKitchenPrintStyle3, spKitchenPrintStyle4, spKitchenPrintStyle5, spDoubleReceipt,
    spMaeukekin, spMishuukin, spCheckInRankSelect, spOrderMark,
    spCheckInRankSelectHold, spDoubleCheckInReceipt, spNoPrintWarikan, spSortOrderByTime,
    spAutoOrderEntry, spEnableTableChargeService, spNoPrintCheckOutTime, spCastPointFractionOmitDaily,
    spShareTableCharge, spEnableAutoAddExtend, spForceDivideOrderBack, spServiceChargeRate,
    spServiceChargeFractionUnit, spServiceChargeFractionOmit, spCardFeeRate, spCardFeeRateFractionUnit,
    spCardFeeRateFractionOmit, spFillRateBase, spAuthenticationType, spCommonPassword,
    spStartTimeCast, spEndTimeCast, spPaymentBaseTimeCast, spStartTimeStaff,
    spEndTimeStaff, spPaymentBaseTimeStaff, spTenpoCode, spTenpoName,
    spTenpoZip, spTenpoAddr1, spTenpoAddr2, spTenpoTel1,
    spTenpoTel2, spTenpoMemo, spTax1Rate, spTaxFractionUnit,
    spTaxFractionOmit, spStockUpdateDate, spLoungeName, spLoungePrinter1,
    spLoungePrinter2, spLoungePrinter3, spLoungePrinter4, spLoungePrinter5,
    spReceiptStamp1, spReceiptStamp2, spReceiptStamp3, spOrderCollect,
    spMailStartCount, spMailEndCount, spMailDivideCount, spMailIntervalTime,
    spMailSendMethod, spSMTPServer, spPOP3Server, spSMTPUserID,
    spSMTPPassword, spPOP3UserID, spPOP3Password, spMailAddress,
    spReplyAddress, spPOP3Authentication, spSMTPAuthentication, spUseSubmissionPort,
    spSMTPSSL, spPOP3SSL, spSMTPPortNo, spPOP3PortNo,
    spSendToAddress, spLastSendTime, spWebServerURL, spReportRecipientAddress1,
    spReportRecipientAddress2, spReportRecipientAddress3, spReportRecipientUTF8Flag1, spReportRecipientUTF8Flag2,
    spReportRecipientUTF8Flag3, spReportSendTime1, spReportSendTime2, spSendReportWhenTerminate,
    spProgramHash, spReportSendTime3, spReportSendTime4, spReportSendTime5,
    spWarningChangePerson, spStaffAuthenticationType, spCashDiscountRate, spGuideEnabled,
    spSendToAddress2, spSendToAddress3, spReportRecipientAddress4, spReportRecipientAddress5,
    spReportRecipientUTF8Flag4, spReportRecipientUTF8Flag5, spStoreNo, spAlertTime1,
    spAlertTime2, spAlertTime3, spAlertColor0, spAlertColor1,
    spAlertColor2, spAlertColor3, spSendCompanionMail, spSendCompanionSales,
    spCompanionMailUpdateDate, spServiceChargeRate1, spServiceChargeRate2, spServiceChargeRate3,
    spServiceChargeRate4, spCashDiscountRate1, spCashDiscountRate2, spCashDiscountRate3,
    spCashDiscountRate4, spJournalLimit, spWorkTimeFractionOmitDaily, spCompanionSortOrder,
    spExtendSetTimeA1, spExtendSetRankA1, spExtendSetTimeA2, spExtendSetRankA2,
    spExtendSetTimeB1, spExtendSetRankB1, spExtendSetTimeB2, spExtendSetRankB2,
    spReportRecipientAddress6, spReportRecipientUTF8Flag6, spWithoutTatekaeService, spWithoutTatekaeCardFee,
    spServerApiUrl, spServerSendTime1, spServerSendTime2, spServerSendTime3,
    spServerSendTime4, spServerSendTime5, spReportWithDeduction, spDivideOrderBackBNominate,
    spMonthlyCost, spBranchWithoutBNominate, spDisableAutoCalcCharge, spReceiptStamp4,
    spTenpoRegistrationNo, spOrderBackIgnoreSet, spUnPrintCardFee
};
constexpr int SharePresetCount = 159;

// What a key holds, and so which typed read and write of the settings store fit it.
enum TSharePresetType {
    ptString, ptBoolean, ptInteger, ptInt64,
    ptTime,       // a time of day, kept on day zero
    ptDateTime,   // a date and time; the day before day zero means "not set"
    ptMemo        // a text with a long value beside it
};

// One key of the shared settings table.
struct TSharePresetKey {
    TSharePreset Key;
    const char* Name;           // the row's "DataName": the enumerator's name
    TSharePresetType Type;
    const char16_t* Default;    // a new database's text, and the text of a missing row
};

// Every key, in key order.
std::span<const TSharePresetKey, SharePresetCount> SharePresetKeys();
// "spStoreNo" for spStoreNo.
QString SharePresetName(TSharePreset key);
// The default text of a key (a new database's row, and the value of a missing row).
QString SharePresetDefault(TSharePreset key);

// Role of this terminal among several sharing one database.
enum TSystemType { stStandAlone, stClient, stServer, stPantry };
// How a cast or staff member proves identity at clock-in.
enum TAuthenticationType { atNone, atPassword, atFingerPrint, atCommonPassword, atVeinPattern };
enum TNominateKind { nkANominate, nkBNominate };
// Order of the cast pickers.
enum TCompanionSortOrder { csoCode, csoName };
// Lamp-box variant of this terminal.
enum TDIO_Version { dvNone, dv12, dv20, dv30, dvKV10 };
enum TCustomerDisplayType { cdNone, cdEpson };

// Options of this terminal; each is stored under its enumerator's name in section "SYSTEM".
enum TLocalOptionFlag {
    loKitchenPrinter,        // a kitchen printer is connected
    loOrderEntry2,           // order entry also takes discount tickets
    loNoReceipt,             // no receipt printer
    loNoDrawer,              // no cash drawer
    loNoCheckInReceipt,      // no check-in receipt
    loDisplaySalesStatus,    // show the sales status on the main screen
    loNoIntervalCalc,        // no recalculation of all tables every minute
    loPrintOtherTermOrder,   // print the front order receipts of other terminals
    lo2SetsExtendCharge,     // the extension receipt also prints the charge of two sets
    loAlwaysShowTaskbar,     // keep the taskbar visible
    loNewSalaryCSVExport,    // detailed cast result CSV
    loNewReceiptLogo,        // the newer receipt-printer logo command
    loSkipCheckinRoomSelect, // check-in skips the table picker
    loFlag14, loFlag15, loFlag16
};
constexpr int LocalOptionFlagCount = 16;
// "loKitchenPrinter" for loKitchenPrinter.
QString LocalOptionFlagName(TLocalOptionFlag flag);

// Shared settings that the screens use all the time (loaded by TSystemPresetDataModule).
struct TSystemPreset {
    qint64 StoreNo = 0;
    int UpdateDate = 0;                       // monthly closing day: 0 end of month, 1..28 that day
    QTime UpdateTime{6, 0};                   // business-day change time
    int CheckOutCallTime = 0;                 // minutes of the check-out warning
    int DefaultStayTime = 0;                  // initial basic stay in minutes
    int DefaultRemainTime = 0;                // initial extension time in minutes
    TBoundArray<bool, 1, 5> KitchenPrintStyle; // order, pantry, kitchen 1..3: print lines together
    std::array<bool, 16> OptionFlag{};        // system options, keys spDoubleReceipt..spForceDivideOrderBack
    TBoundArray<int, 1, 5> ServiceChargeRate; // entry pattern + 1 serves service-rate pattern 0..4
    TBoundArray<int, 1, 5> CashDiscountRate;  // the same for the cash discount
    int ServiceChargeFractionUnit = 0;
    int ServiceChargeFractionOmit = 0;
    int CardFeeRate = 0;
    int CardFeeFractionUnit = 0;
    int CardFeeFractionOmit = 0;
    int FillRateBase = 0;                     // guests per turnover
    TAuthenticationType AuthenticationType = atNone;
    TAuthenticationType StaffAuthenticationType = atNone;
    QString CommonPassword;
    QTime StartTimeCast{0, 0};
    QTime EndTimeCast{0, 0};
    int PaymentBaseTimeCast = 0;              // pay time unit in minutes
    QTime StartTimeStaff{0, 0};
    QTime EndTimeStaff{0, 0};
    int PaymentBaseTimeStaff = 0;
    bool WarningChangePerson = false;
    bool GuideEnabled = false;
    bool SendCompanionMail = false;
    bool SendCompanionSales = false;
    int CompanionMailUpdateDate = 0;
    TBoundArray<int, 1, 3> AlertTime;         // minutes before check-out for the colours 1..3
    std::array<QColor, 4> AlertColor;         // tile colours, 0 right after check-in
    int ReceiptJournalLimit = 0;              // months the receipt journal is kept
    TCompanionSortOrder CompanionSortOrder = csoCode;
    bool IsTargetTatekaeService = false;      // stored under spWithoutTatekaeService, not inverted
    bool IsTargetTatekaeCardFee = false;      // stored under spWithoutTatekaeCardFee, not inverted
    bool DivideOrderBackBNominate = false;
    qint64 MonthlyCost = 0;                   // provisional monthly expenses
    bool BranchWithoutBNominate = false;
    bool DisableAutoCalcCharge = false;
    bool OrderBackIgnoreSet = false;
    bool UnPrintCardFee = false;

    friend bool operator==(const TSystemPreset&, const TSystemPreset&) = default;
};

// This terminal's own settings, section "SYSTEM" of the local settings file.
struct TLocalPreset {
    TDIO_Version DIO_Version = dvNone;
    int DIO_PortNo = 0;
    TCustomerDisplayType CustomerDisplayType = cdNone;
    int RoomLayout = 0;
    TSystemType SystemType = stStandAlone;
    QString ServerAddress;
    TBoundArray<bool, 1, 5> KitchenPrinterEnable; // printer "KITCHEN1".."KITCHEN5" is on this terminal
    std::array<bool, LocalOptionFlagCount> OptionFlag{}; // indexed by TLocalOptionFlag
    int QRCodePortNo = 0;
    TAuthenticationType AuthenticationType = atNone;
    TAuthenticationType StaffAuthenticationType = atNone;
    int CastNameFontSize = 0;                 // 0 automatic, otherwise 10..40 points

    friend bool operator==(const TLocalPreset&, const TLocalPreset&) = default;
};

// Mail and reporting settings (member mail and the report mails), each stored under the
// shared key of its name with the prefix "sp".
struct TMailPreset {
    QString SMTPServer;
    QString POP3Server;
    QString SMTPUserID;
    QString POP3UserID;
    QString SMTPPassword;
    QString POP3Password;
    QString MailAddress;
    QString WebServerURL;
    QString ServerApiUrl;
    int SMTPAuthentication = 0;
    bool UseSubmissionPort = false;
    bool SendReportWhenTerminate = false;
    bool ReportWithDeduction = false;         // reports include deductions in the casts' pay
    QDateTime LastSendTime;                   // the zero date-time until the first send
    TBoundArray<QString, 1, 3> SendToAddress; // sales-data recipients
    TBoundArray<QString, 1, 6> ReportRecipientAddress;
    TBoundArray<bool, 1, 6> ReportRecipientUTF8Flag;
    TBoundArray<std::optional<QTime>, 1, 5> ReportSendTime; // empty = not sent at that slot
    TBoundArray<std::optional<QTime>, 1, 5> ServerSendTime; // empty = no aggregation at that slot

    friend bool operator==(const TMailPreset&, const TMailPreset&) = default;
};

// Result-level thresholds, money precision: ResultLevels[level 0..5][kind].
struct TResultLevel {
    Currency LowerLevel;
    Currency UpperLevel;
};
using TResultLevels = std::array<std::array<TResultLevel, 2>, 6>;

extern TSystemPreset SystemPreset;
extern TLocalPreset LocalPreset;

// One of the shared options by its key (spDoubleReceipt .. spForceDivideOrderBack).
inline bool SystemOption(TSharePreset key) { return SystemPreset.OptionFlag[size_t(key - spDoubleReceipt)]; }
extern TMailPreset MailPreset;
extern TResultLevels ResultLevels;
