/*
 * Defines the built-in tables behind the settings and the four global records that hold their
 * current values. The shared table pairs each key with its row name, value type and default text,
 * and the lookup functions index it directly by the enumerator's ordinal, without a search. That
 * works only while row position and ordinal agree, so the build itself checks the table's length
 * and order. Terminal options have a plainer table of names, indexed the same way by
 * TLocalOptionFlag. Nothing here reads a database or a settings file: the records start with the
 * initial values of their structs until other code fills them.
 */
#include "app/SystemPreset.h"

#include <iterator>

namespace {

// The enumerator's own name goes into the row, so the two cannot drift apart.
#define Key(key, type, text) TSharePresetKey{key, #key, type, text}

// Each default is text, whatever the type column says: booleans are "0" or "1", and times appear
// both padded ("6:00:00") and unpadded ("16:0:0"), so code that parses them has to accept both.
// For the ptDateTime report slots, "1899/12/29" is the day before day zero and so means "not set",
// while the server slots carry real times from 21:00 to 01:00. Renaming an enumerator also changes
// the row name generated from it. A new key needs its enumerator at the end, its row in the same
// place and a raised SharePresetCount.
constexpr TSharePresetKey SharePresetTable[] = {
    Key(spSystemVersion,              ptString,    u"3.0.1.1"),
    Key(spUpdateDate,                 ptInteger,   u"0"),
    Key(spUpdateTime,                 ptTime,      u"6:00:00"),
    Key(spCheckOutCallTime,           ptInteger,   u"0"),
    Key(spDefaultStayTime,            ptInteger,   u"60"),
    Key(spDefaultRemainTime,          ptInteger,   u"0"),
    Key(spKitchenPrintStyle1,         ptBoolean,   u"0"),
    Key(spKitchenPrintStyle2,         ptBoolean,   u"0"),
    Key(spKitchenPrintStyle3,         ptBoolean,   u"0"),
    Key(spKitchenPrintStyle4,         ptBoolean,   u"0"),
    Key(spKitchenPrintStyle5,         ptBoolean,   u"0"),
    Key(spDoubleReceipt,              ptBoolean,   u"0"),
    Key(spMaeukekin,                  ptBoolean,   u"0"),
    Key(spMishuukin,                  ptBoolean,   u"0"),
    Key(spCheckInRankSelect,          ptBoolean,   u"0"),
    Key(spOrderMark,                  ptBoolean,   u"0"),
    Key(spCheckInRankSelectHold,      ptBoolean,   u"0"),
    Key(spDoubleCheckInReceipt,       ptBoolean,   u"0"),
    Key(spNoPrintWarikan,             ptBoolean,   u"0"),
    Key(spSortOrderByTime,            ptBoolean,   u"0"),
    Key(spAutoOrderEntry,             ptBoolean,   u"0"),
    Key(spEnableTableChargeService,   ptBoolean,   u"0"),
    Key(spNoPrintCheckOutTime,        ptBoolean,   u"0"),
    Key(spCastPointFractionOmitDaily, ptBoolean,   u"0"),
    Key(spShareTableCharge,           ptBoolean,   u"0"),
    Key(spEnableAutoAddExtend,        ptBoolean,   u"0"),
    Key(spForceDivideOrderBack,       ptBoolean,   u"0"),
    Key(spServiceChargeRate,          ptInteger,   u"0"),
    Key(spServiceChargeFractionUnit,  ptInteger,   u"0"),
    Key(spServiceChargeFractionOmit,  ptInteger,   u"0"),
    Key(spCardFeeRate,                ptInteger,   u"0"),
    Key(spCardFeeRateFractionUnit,    ptInteger,   u"0"),
    Key(spCardFeeRateFractionOmit,    ptInteger,   u"0"),
    Key(spFillRateBase,               ptInteger,   u"0"),
    Key(spAuthenticationType,         ptInteger,   u"0"),
    Key(spCommonPassword,             ptString,    u"6137"),
    Key(spStartTimeCast,              ptTime,      u"16:0:0"),
    Key(spEndTimeCast,                ptTime,      u"8:0:0"),
    Key(spPaymentBaseTimeCast,        ptInteger,   u"30"),
    Key(spStartTimeStaff,             ptTime,      u"16:0:0"),
    Key(spEndTimeStaff,               ptTime,      u"8:0:0"),
    Key(spPaymentBaseTimeStaff,       ptInteger,   u"30"),
    Key(spTenpoCode,                  ptInteger,   u"0"),
    Key(spTenpoName,                  ptString,    u""),
    Key(spTenpoZip,                   ptString,    u""),
    Key(spTenpoAddr1,                 ptString,    u""),
    Key(spTenpoAddr2,                 ptString,    u""),
    Key(spTenpoTel1,                  ptString,    u""),
    Key(spTenpoTel2,                  ptString,    u""),
    Key(spTenpoMemo,                  ptMemo,      u""),
    Key(spTax1Rate,                   ptInteger,   u"10"),
    Key(spTaxFractionUnit,            ptInteger,   u"0"),
    Key(spTaxFractionOmit,            ptInteger,   u"0"),
    Key(spStockUpdateDate,            ptInteger,   u"99"),
    Key(spLoungeName,                 ptString,    u"ラウンジ"),
    Key(spLoungePrinter1,             ptInteger,   u"0"),
    Key(spLoungePrinter2,             ptInteger,   u"0"),
    Key(spLoungePrinter3,             ptInteger,   u"0"),
    Key(spLoungePrinter4,             ptInteger,   u"0"),
    Key(spLoungePrinter5,             ptInteger,   u"0"),
    Key(spReceiptStamp1,              ptString,    u""),
    Key(spReceiptStamp2,              ptString,    u""),
    Key(spReceiptStamp3,              ptString,    u""),
    Key(spOrderCollect,               ptBoolean,   u"1"),
    Key(spMailStartCount,             ptInteger,   u"0"),
    Key(spMailEndCount,               ptInteger,   u"0"),
    Key(spMailDivideCount,            ptInteger,   u"30"),
    Key(spMailIntervalTime,           ptInteger,   u"5"),
    Key(spMailSendMethod,             ptInteger,   u"0"),
    Key(spSMTPServer,                 ptString,    u""),
    Key(spPOP3Server,                 ptString,    u""),
    Key(spSMTPUserID,                 ptString,    u""),
    Key(spSMTPPassword,               ptString,    u""),
    Key(spPOP3UserID,                 ptString,    u""),
    Key(spPOP3Password,               ptString,    u""),
    Key(spMailAddress,                ptString,    u""),
    Key(spReplyAddress,               ptString,    u""),
    Key(spPOP3Authentication,         ptInteger,   u"0"),
    Key(spSMTPAuthentication,         ptInteger,   u"0"),
    Key(spUseSubmissionPort,          ptBoolean,   u"0"),
    Key(spSMTPSSL,                    ptBoolean,   u"0"),
    Key(spPOP3SSL,                    ptBoolean,   u"0"),
    Key(spSMTPPortNo,                 ptInteger,   u"587"),
    Key(spPOP3PortNo,                 ptInteger,   u"110"),
    Key(spSendToAddress,              ptString,    u""),
    Key(spLastSendTime,               ptDateTime,  u"0"),
    Key(spWebServerURL,               ptString,    u""),
    Key(spReportRecipientAddress1,    ptString,    u""),
    Key(spReportRecipientAddress2,    ptString,    u""),
    Key(spReportRecipientAddress3,    ptString,    u""),
    Key(spReportRecipientUTF8Flag1,   ptBoolean,   u"0"),
    Key(spReportRecipientUTF8Flag2,   ptBoolean,   u"0"),
    Key(spReportRecipientUTF8Flag3,   ptBoolean,   u"0"),
    Key(spReportSendTime1,            ptDateTime,  u"1899/12/29"),
    Key(spReportSendTime2,            ptDateTime,  u"1899/12/29"),
    Key(spSendReportWhenTerminate,    ptBoolean,   u"0"),
    Key(spProgramHash,                ptString,    u""),
    Key(spReportSendTime3,            ptDateTime,  u"1899/12/29"),
    Key(spReportSendTime4,            ptDateTime,  u"1899/12/29"),
    Key(spReportSendTime5,            ptDateTime,  u"1899/12/29"),
    Key(spWarningChangePerson,        ptBoolean,   u"0"),
    Key(spStaffAuthenticationType,    ptInteger,   u"0"),
    Key(spCashDiscountRate,           ptInteger,   u"0"),
    Key(spGuideEnabled,               ptBoolean,   u"0"),
    Key(spSendToAddress2,             ptString,    u""),
    Key(spSendToAddress3,             ptString,    u""),
    Key(spReportRecipientAddress4,    ptString,    u""),
    Key(spReportRecipientAddress5,    ptString,    u""),
    Key(spReportRecipientUTF8Flag4,   ptBoolean,   u"0"),
    Key(spReportRecipientUTF8Flag5,   ptBoolean,   u"0"),
    Key(spStoreNo,                    ptInt64,     u"0"),
    Key(spAlertTime1,                 ptInteger,   u"45"),
    Key(spAlertTime2,                 ptInteger,   u"30"),
    Key(spAlertTime3,                 ptInteger,   u"15"),
    Key(spAlertColor0,                ptInteger,   u"16777215"),
    Key(spAlertColor1,                ptInteger,   u"15780518"),
    Key(spAlertColor2,                ptInteger,   u"12639424"),
    Key(spAlertColor3,                ptInteger,   u"65535"),
    Key(spSendCompanionMail,          ptBoolean,   u"0"),
    Key(spSendCompanionSales,         ptBoolean,   u"0"),
    Key(spCompanionMailUpdateDate,    ptInteger,   u"0"),
    Key(spServiceChargeRate1,         ptInteger,   u"0"),
    Key(spServiceChargeRate2,         ptInteger,   u"0"),
    Key(spServiceChargeRate3,         ptInteger,   u"0"),
    Key(spServiceChargeRate4,         ptInteger,   u"0"),
    Key(spCashDiscountRate1,          ptInteger,   u"0"),
    Key(spCashDiscountRate2,          ptInteger,   u"0"),
    Key(spCashDiscountRate3,          ptInteger,   u"0"),
    Key(spCashDiscountRate4,          ptInteger,   u"0"),
    Key(spJournalLimit,               ptInteger,   u"60"),
    Key(spWorkTimeFractionOmitDaily,  ptBoolean,   u"0"),
    Key(spCompanionSortOrder,         ptInteger,   u"0"),
    Key(spExtendSetTimeA1,            ptInteger,   u"60"),
    Key(spExtendSetRankA1,            ptInteger,   u"1"),
    Key(spExtendSetTimeA2,            ptInteger,   u"30"),
    Key(spExtendSetRankA2,            ptInteger,   u"0"),
    Key(spExtendSetTimeB1,            ptInteger,   u"60"),
    Key(spExtendSetRankB1,            ptInteger,   u"1"),
    Key(spExtendSetTimeB2,            ptInteger,   u"30"),
    Key(spExtendSetRankB2,            ptInteger,   u"0"),
    Key(spReportRecipientAddress6,    ptString,    u""),
    Key(spReportRecipientUTF8Flag6,   ptBoolean,   u"0"),
    Key(spWithoutTatekaeService,      ptBoolean,   u"0"),
    Key(spWithoutTatekaeCardFee,      ptBoolean,   u"0"),
    Key(spServerApiUrl,               ptString,    u""),
    Key(spServerSendTime1,            ptDateTime,  u"21:00:00"),
    Key(spServerSendTime2,            ptDateTime,  u"22:00:00"),
    Key(spServerSendTime3,            ptDateTime,  u"23:00:00"),
    Key(spServerSendTime4,            ptDateTime,  u"00:00:00"),
    Key(spServerSendTime5,            ptDateTime,  u"01:00:00"),
    Key(spReportWithDeduction,        ptBoolean,   u"1"),
    Key(spDivideOrderBackBNominate,   ptBoolean,   u"0"),
    Key(spMonthlyCost,                ptInt64,     u"0"),
    Key(spBranchWithoutBNominate,     ptBoolean,   u"0"),
    Key(spDisableAutoCalcCharge,      ptBoolean,   u"0"),
    Key(spReceiptStamp4,              ptString,    u""),
    Key(spTenpoRegistrationNo,        ptString,    u""),
    Key(spOrderBackIgnoreSet,         ptBoolean,   u"0"),
    Key(spUnPrintCardFee,             ptBoolean,   u"0"),
};

#undef Key

// Being constexpr, it runs inside the static_assert below and costs nothing at run time. It
// compares each row's key with the row's position: if rows 1 and 2 were swapped, position 1 would
// hold spUpdateTime, ordinal 2, and the result would be false. A duplicated or skipped key shifts
// the rows in the same way and is caught too.
constexpr bool InKeyOrder()
{
    // The cast keeps the index an int, so it compares with the int-based enumerator without mixing
    // signed and unsigned.
    for (int i = 0; i < int(std::size(SharePresetTable)); ++i)
        if (SharePresetTable[i].Key != i) return false;
    return true;
}
// Both halves are needed. InKeyOrder looks only at the rows present, so a table holding just the
// first 158 keys would pass it, and only the size comparison with 159 stops that build.
static_assert(std::size(SharePresetTable) == SharePresetCount && InKeyOrder(),
              "one entry per key, in key order: the ordinals are stored in every database");

// These names are typed by hand and no check ties them to the enumerators, so the order must
// follow TLocalOptionFlag exactly: loNoReceipt is 2 and takes the third string. Too many names
// fail to compile, but too few leave null pointers at the end. Since an option is stored under its
// name, changing a string here changes which entry it belongs to.
constexpr const char* LocalOptionFlagNames[LocalOptionFlagCount] = {
    "loKitchenPrinter", "loOrderEntry2", "loNoReceipt", "loNoDrawer", "loNoCheckInReceipt",
    "loDisplaySalesStatus", "loNoIntervalCalc", "loPrintOtherTermOrder", "lo2SetsExtendCharge",
    "loAlwaysShowTaskbar", "loNewSalaryCSVExport", "loNewReceiptLogo", "loSkipCheckinRoomSelect",
    "loFlag14", "loFlag15", "loFlag16",
};

} // namespace

// The initial values are not the table's defaults: DefaultStayTime starts at 0 although its row
// says "60", and the alert times start at 0 rather than 45, 30 and 15. SystemOption reads
// OptionFlag at the key minus spDoubleReceipt, so spOrderMark, 15 - 11, is entry 4; keys outside
// 11 to 26 fall outside the array.
TSystemPreset SystemPreset;
// Starts as a stand-alone terminal with every option flag and kitchen printer off.
TLocalPreset LocalPreset;
// The report and server send times start as empty optionals, so no slot is active until values are
// loaded, even though the server slots have default times in the table.
TMailPreset MailPreset;
// Six levels by two kinds in plain std::arrays: unlike TBoundArray, their operator[] does not
// promise an exception for a bad index.
TResultLevels ResultLevels;

std::span<const TSharePresetKey, SharePresetCount> SharePresetKeys()
{
    // The view copies nothing and stays valid for the whole run, because the table has static
    // storage. Its fixed extent also makes this conversion compile only for an array of exactly
    // SharePresetCount rows.
    return SharePresetTable;
}

QString SharePresetName(TSharePreset key)
{
    // The key is used as the index unchecked, so it must lie in 0 to 158. For spStoreNo, row 110
    // gives "spStoreNo" as a new string.
    return QLatin1StringView(SharePresetTable[key].Name).toString();
}

// Returns the raw text for every type, leaving conversion to the caller: spTax1Rate gives "10" as
// a string, not a number.
QString SharePresetDefault(TSharePreset key)
{
    // Defaults are UTF-16 because some contain Japanese text; without a length argument, fromUtf16
    // reads up to the terminating zero.
    return QString::fromUtf16(SharePresetTable[key].Default);
}

QString LocalOptionFlagName(TLocalOptionFlag flag)
{
    // Valid for flags 0 to 15 only, again without a range check; LocalOptionFlagCount is a size,
    // not a flag.
    return QLatin1StringView(LocalOptionFlagNames[flag]).toString();
}
