#include "app/SystemPreset.h"

namespace {

constexpr const char* SharePresetNames[SharePresetCount] = {
    "spSystemVersion",
    "spUpdateDate",
    "spUpdateTime",
    "spCheckOutCallTime",
    "spDefaultStayTime",
    "spDefaultRemainTime",
    "spKitchenPrintStyle1",
    "spKitchenPrintStyle2",
    "spKitchenPrintStyle3",
    "spKitchenPrintStyle4",
    "spKitchenPrintStyle5",
    "spDoubleReceipt",
    "spMaeukekin",
    "spMishuukin",
    "spCheckInRankSelect",
    "spOrderMark",
    "spCheckInRankSelectHold",
    "spDoubleCheckInReceipt",
    "spNoPrintWarikan",
    "spSortOrderByTime",
    "spAutoOrderEntry",
    "spEnableTableChargeService",
    "spNoPrintCheckOutTime",
    "spCastPointFractionOmitDaily",
    "spShareTableCharge",
    "spEnableAutoAddExtend",
    "spForceDivideOrderBack",
    "spServiceChargeRate",
    "spServiceChargeFractionUnit",
    "spServiceChargeFractionOmit",
    "spCardFeeRate",
    "spCardFeeRateFractionUnit",
    "spCardFeeRateFractionOmit",
    "spFillRateBase",
    "spAuthenticationType",
    "spCommonPassword",
    "spStartTimeCast",
    "spEndTimeCast",
    "spPaymentBaseTimeCast",
    "spStartTimeStaff",
    "spEndTimeStaff",
    "spPaymentBaseTimeStaff",
    "spTenpoCode",
    "spTenpoName",
    "spTenpoZip",
    "spTenpoAddr1",
    "spTenpoAddr2",
    "spTenpoTel1",
    "spTenpoTel2",
    "spTenpoMemo",
    "spTax1Rate",
    "spTaxFractionUnit",
    "spTaxFractionOmit",
    "spStockUpdateDate",
    "spLoungeName",
    "spLoungePrinter1",
    "spLoungePrinter2",
    "spLoungePrinter3",
    "spLoungePrinter4",
    "spLoungePrinter5",
    "spReceiptStamp1",
    "spReceiptStamp2",
    "spReceiptStamp3",
    "spOrderCollect",
    "spMailStartCount",
    "spMailEndCount",
    "spMailDivideCount",
    "spMailIntervalTime",
    "spMailSendMethod",
    "spSMTPServer",
    "spPOP3Server",
    "spSMTPUserID",
    "spSMTPPassword",
    "spPOP3UserID",
    "spPOP3Password",
    "spMailAddress",
    "spReplyAddress",
    "spPOP3Authentication",
    "spSMTPAuthentication",
    "spUseSubmissionPort",
    "spSMTPSSL",
    "spPOP3SSL",
    "spSMTPPortNo",
    "spPOP3PortNo",
    "spSendToAddress",
    "spLastSendTime",
    "spWebServerURL",
    "spReportRecipientAddress1",
    "spReportRecipientAddress2",
    "spReportRecipientAddress3",
    "spReportRecipientUTF8Flag1",
    "spReportRecipientUTF8Flag2",
    "spReportRecipientUTF8Flag3",
    "spReportSendTime1",
    "spReportSendTime2",
    "spSendReportWhenTerminate",
    "spProgramHash",
    "spReportSendTime3",
    "spReportSendTime4",
    "spReportSendTime5",
    "spWarningChangePerson",
    "spStaffAuthenticationType",
    "spCashDiscountRate",
    "spGuideEnabled",
    "spSendToAddress2",
    "spSendToAddress3",
    "spReportRecipientAddress4",
    "spReportRecipientAddress5",
    "spReportRecipientUTF8Flag4",
    "spReportRecipientUTF8Flag5",
    "spStoreNo",
    "spAlertTime1",
    "spAlertTime2",
    "spAlertTime3",
    "spAlertColor0",
    "spAlertColor1",
    "spAlertColor2",
    "spAlertColor3",
    "spSendCompanionMail",
    "spSendCompanionSales",
    "spCompanionMailUpdateDate",
    "spServiceChargeRate1",
    "spServiceChargeRate2",
    "spServiceChargeRate3",
    "spServiceChargeRate4",
    "spCashDiscountRate1",
    "spCashDiscountRate2",
    "spCashDiscountRate3",
    "spCashDiscountRate4",
    "spJournalLimit",
    "spWorkTimeFractionOmitDaily",
    "spCompanionSortOrder",
    "spExtendSetTimeA1",
    "spExtendSetRankA1",
    "spExtendSetTimeA2",
    "spExtendSetRankA2",
    "spExtendSetTimeB1",
    "spExtendSetRankB1",
    "spExtendSetTimeB2",
    "spExtendSetRankB2",
    "spReportRecipientAddress6",
    "spReportRecipientUTF8Flag6",
    "spWithoutTatekaeService",
    "spWithoutTatekaeCardFee",
    "spServerApiUrl",
    "spServerSendTime1",
    "spServerSendTime2",
    "spServerSendTime3",
    "spServerSendTime4",
    "spServerSendTime5",
    "spReportWithDeduction",
    "spDivideOrderBackBNominate",
    "spMonthlyCost",
    "spBranchWithoutBNominate",
    "spDisableAutoCalcCharge",
    "spReceiptStamp4",
    "spTenpoRegistrationNo",
    "spOrderBackIgnoreSet",
    "spUnPrintCardFee",
};

// SharePresetDefaults, in key order.
constexpr const char16_t* SharePresetDefaults[SharePresetCount] = {
    u"3.0.1.1",     // spSystemVersion
    u"0",           // spUpdateDate
    u"6:00:00",     // spUpdateTime
    u"0",           // spCheckOutCallTime
    u"60",          // spDefaultStayTime
    u"0",           // spDefaultRemainTime
    u"0",           // spKitchenPrintStyle1
    u"0",           // spKitchenPrintStyle2
    u"0",           // spKitchenPrintStyle3
    u"0",           // spKitchenPrintStyle4
    u"0",           // spKitchenPrintStyle5
    u"0",           // spDoubleReceipt
    u"0",           // spMaeukekin
    u"0",           // spMishuukin
    u"0",           // spCheckInRankSelect
    u"0",           // spOrderMark
    u"0",           // spCheckInRankSelectHold
    u"0",           // spDoubleCheckInReceipt
    u"0",           // spNoPrintWarikan
    u"0",           // spSortOrderByTime
    u"0",           // spAutoOrderEntry
    u"0",           // spEnableTableChargeService
    u"0",           // spNoPrintCheckOutTime
    u"0",           // spCastPointFractionOmitDaily
    u"0",           // spShareTableCharge
    u"0",           // spEnableAutoAddExtend
    u"0",           // spForceDivideOrderBack
    u"0",           // spServiceChargeRate
    u"0",           // spServiceChargeFractionUnit
    u"0",           // spServiceChargeFractionOmit
    u"0",           // spCardFeeRate
    u"0",           // spCardFeeRateFractionUnit
    u"0",           // spCardFeeRateFractionOmit
    u"0",           // spFillRateBase
    u"0",           // spAuthenticationType
    u"6137",        // spCommonPassword
    u"16:0:0",      // spStartTimeCast
    u"8:0:0",       // spEndTimeCast
    u"30",          // spPaymentBaseTimeCast
    u"16:0:0",      // spStartTimeStaff
    u"8:0:0",       // spEndTimeStaff
    u"30",          // spPaymentBaseTimeStaff
    u"0",           // spTenpoCode
    u"",            // spTenpoName
    u"",            // spTenpoZip
    u"",            // spTenpoAddr1
    u"",            // spTenpoAddr2
    u"",            // spTenpoTel1
    u"",            // spTenpoTel2
    u"",            // spTenpoMemo
    u"10",          // spTax1Rate
    u"0",           // spTaxFractionUnit
    u"0",           // spTaxFractionOmit
    u"99",          // spStockUpdateDate
    u"ラウンジ",        // spLoungeName
    u"0",           // spLoungePrinter1
    u"0",           // spLoungePrinter2
    u"0",           // spLoungePrinter3
    u"0",           // spLoungePrinter4
    u"0",           // spLoungePrinter5
    u"",            // spReceiptStamp1
    u"",            // spReceiptStamp2
    u"",            // spReceiptStamp3
    u"1",           // spOrderCollect
    u"0",           // spMailStartCount
    u"0",           // spMailEndCount
    u"30",          // spMailDivideCount
    u"5",           // spMailIntervalTime
    u"0",           // spMailSendMethod
    u"",            // spSMTPServer
    u"",            // spPOP3Server
    u"",            // spSMTPUserID
    u"",            // spSMTPPassword
    u"",            // spPOP3UserID
    u"",            // spPOP3Password
    u"",            // spMailAddress
    u"",            // spReplyAddress
    u"0",           // spPOP3Authentication
    u"0",           // spSMTPAuthentication
    u"0",           // spUseSubmissionPort
    u"0",           // spSMTPSSL
    u"0",           // spPOP3SSL
    u"587",         // spSMTPPortNo
    u"110",         // spPOP3PortNo
    u"",            // spSendToAddress
    u"0",           // spLastSendTime
    u"",            // spWebServerURL
    u"",            // spReportRecipientAddress1
    u"",            // spReportRecipientAddress2
    u"",            // spReportRecipientAddress3
    u"0",           // spReportRecipientUTF8Flag1
    u"0",           // spReportRecipientUTF8Flag2
    u"0",           // spReportRecipientUTF8Flag3
    u"1899/12/29",  // spReportSendTime1
    u"1899/12/29",  // spReportSendTime2
    u"0",           // spSendReportWhenTerminate
    u"",            // spProgramHash
    u"1899/12/29",  // spReportSendTime3
    u"1899/12/29",  // spReportSendTime4
    u"1899/12/29",  // spReportSendTime5
    u"0",           // spWarningChangePerson
    u"0",           // spStaffAuthenticationType
    u"0",           // spCashDiscountRate
    u"0",           // spGuideEnabled
    u"",            // spSendToAddress2
    u"",            // spSendToAddress3
    u"",            // spReportRecipientAddress4
    u"",            // spReportRecipientAddress5
    u"0",           // spReportRecipientUTF8Flag4
    u"0",           // spReportRecipientUTF8Flag5
    u"0",           // spStoreNo
    u"45",          // spAlertTime1
    u"30",          // spAlertTime2
    u"15",          // spAlertTime3
    u"16777215",    // spAlertColor0
    u"15780518",    // spAlertColor1
    u"12639424",    // spAlertColor2
    u"65535",       // spAlertColor3
    u"0",           // spSendCompanionMail
    u"0",           // spSendCompanionSales
    u"0",           // spCompanionMailUpdateDate
    u"0",           // spServiceChargeRate1
    u"0",           // spServiceChargeRate2
    u"0",           // spServiceChargeRate3
    u"0",           // spServiceChargeRate4
    u"0",           // spCashDiscountRate1
    u"0",           // spCashDiscountRate2
    u"0",           // spCashDiscountRate3
    u"0",           // spCashDiscountRate4
    u"60",          // spJournalLimit
    u"0",           // spWorkTimeFractionOmitDaily
    u"0",           // spCompanionSortOrder
    u"60",          // spExtendSetTimeA1
    u"1",           // spExtendSetRankA1
    u"30",          // spExtendSetTimeA2
    u"0",           // spExtendSetRankA2
    u"60",          // spExtendSetTimeB1
    u"1",           // spExtendSetRankB1
    u"30",          // spExtendSetTimeB2
    u"0",           // spExtendSetRankB2
    u"",            // spReportRecipientAddress6
    u"0",           // spReportRecipientUTF8Flag6
    u"0",           // spWithoutTatekaeService
    u"0",           // spWithoutTatekaeCardFee
    u"",            // spServerApiUrl
    u"21:00:00",    // spServerSendTime1
    u"22:00:00",    // spServerSendTime2
    u"23:00:00",    // spServerSendTime3
    u"00:00:00",    // spServerSendTime4
    u"01:00:00",    // spServerSendTime5
    u"1",           // spReportWithDeduction
    u"0",           // spDivideOrderBackBNominate
    u"0",           // spMonthlyCost
    u"0",           // spBranchWithoutBNominate
    u"0",           // spDisableAutoCalcCharge
    u"",            // spReceiptStamp4
    u"",            // spTenpoRegistrationNo
    u"0",           // spOrderBackIgnoreSet
    u"0",           // spUnPrintCardFee
};

constexpr const char* LocalOptionFlagNames[LocalOptionFlagCount] = {
    "loKitchenPrinter", "loOrderEntry2", "loNoReceipt", "loNoDrawer", "loNoCheckInReceipt",
    "loDisplaySalesStatus", "loNoIntervalCalc", "loPrintOtherTermOrder", "lo2SetsExtendCharge",
    "loAlwaysShowTaskbar", "loNewSalaryCSVExport", "loNewReceiptLogo", "loSkipCheckinRoomSelect",
    "loFlag14", "loFlag15", "loFlag16",
};

} // namespace

TSystemPreset SystemPreset;
TLocalPreset LocalPreset;
TMailPreset MailPreset;
TResultLevels ResultLevels;

QString SharePresetName(TSharePreset key)
{
    return QLatin1StringView(SharePresetNames[key]).toString();
}

QString SharePresetDefault(TSharePreset key)
{
    return QString::fromUtf16(SharePresetDefaults[key]);
}

QString LocalOptionFlagName(TLocalOptionFlag flag)
{
    return QLatin1StringView(LocalOptionFlagNames[flag]).toString();
}
