#include "app/SystemPresetDataModule.h"

#include "app/CommonProcedures.h"
#include "app/NamedSettings.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QRegularExpression>
#include <QSettings>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

TSystemPresetDataModule* Instance = nullptr;

const QString SystemSection = u"SYSTEM"_s;

// The shared settings' date-time form keeps a time of day on day zero (ZeroDate), and the
// day before it (-1) marks a report send time as not set.
QDateTime NotSetDateTime() { return ZeroDateTime().addDays(-1); }

// "6:00:00", "16:0:0", "1899/12/29", "2026/12/12 5:03:07" and the like.
std::optional<QDateTime> ParseDateTimeText(const QString& text)
{
    static const QRegularExpression pattern(
        u"^\\s*(?:(\\d{1,4})[/-](\\d{1,2})[/-](\\d{1,2}))?\\s*(?:(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?)?\\s*$"_s);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(4).isEmpty()))
        return std::nullopt;
    QDate date = ZeroDate();
    if (!m.captured(1).isEmpty()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!date.isValid())
            return std::nullopt;
    }
    QTime time(0, 0);
    if (!m.captured(4).isEmpty()) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                     m.captured(7).isEmpty() ? 0 : m.captured(7).leftJustified(3, u'0').toInt());
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

QString DateTimeText(const QDateTime& dt)
{
    // A null date-time is the zero date-time (a send time not yet stamped).
    const QDateTime value = dt.isValid() ? dt : ZeroDateTime();
    const QString time = value.time().toString(u"H:mm:ss"_s);
    if (value.date() == ZeroDate())
        return time;
    return value.date().toString(u"yyyy/MM/dd"_s) + u' ' + time;
}

template <typename Enum>
Enum EnumFromInt(int value, int count, Enum fallback)
{
    return value >= 0 && value < count ? Enum(value) : fallback;
}

constexpr TSharePreset OptionFlagKey(int index) { return TSharePreset(spDoubleReceipt + index); }

constexpr TSharePreset ServiceChargeRateKeys[] = {spServiceChargeRate, spServiceChargeRate1,
    spServiceChargeRate2, spServiceChargeRate3, spServiceChargeRate4};
constexpr TSharePreset CashDiscountRateKeys[] = {spCashDiscountRate, spCashDiscountRate1,
    spCashDiscountRate2, spCashDiscountRate3, spCashDiscountRate4};
constexpr TSharePreset KitchenPrintStyleKeys[] = {spKitchenPrintStyle1, spKitchenPrintStyle2,
    spKitchenPrintStyle3, spKitchenPrintStyle4, spKitchenPrintStyle5};
constexpr TSharePreset AlertTimeKeys[] = {spAlertTime1, spAlertTime2, spAlertTime3};
constexpr TSharePreset AlertColorKeys[] = {spAlertColor0, spAlertColor1, spAlertColor2, spAlertColor3};
constexpr TSharePreset SendToAddressKeys[] = {spSendToAddress, spSendToAddress2, spSendToAddress3};
constexpr TSharePreset ReportRecipientAddressKeys[] = {spReportRecipientAddress1,
    spReportRecipientAddress2, spReportRecipientAddress3, spReportRecipientAddress4,
    spReportRecipientAddress5, spReportRecipientAddress6};
constexpr TSharePreset ReportRecipientUTF8FlagKeys[] = {spReportRecipientUTF8Flag1,
    spReportRecipientUTF8Flag2, spReportRecipientUTF8Flag3, spReportRecipientUTF8Flag4,
    spReportRecipientUTF8Flag5, spReportRecipientUTF8Flag6};
constexpr TSharePreset ReportSendTimeKeys[] = {spReportSendTime1, spReportSendTime2,
    spReportSendTime3, spReportSendTime4, spReportSendTime5};
constexpr TSharePreset ServerSendTimeKeys[] = {spServerSendTime1, spServerSendTime2,
    spServerSendTime3, spServerSendTime4, spServerSendTime5};

// Section "SYSTEM" of the local settings file, in the same ini form as the named settings.
class TLocalIniFile {
public:
    explicit TLocalIniFile(const QString& fileName) : FSettings(fileName, QSettings::IniFormat)
    {
        FSettings.beginGroup(SystemSection);
    }

    QString ReadString(const QString& key, const QString& defaultValue) const
    {
        return FSettings.contains(key) ? FSettings.value(key).toString() : defaultValue;
    }
    // A text that is not a number reads as the default.
    int ReadInteger(const QString& key, int defaultValue) const
    {
        bool ok = false;
        const int value = ReadString(key, QString()).toInt(&ok);
        return ok ? value : defaultValue;
    }
    bool ReadBool(const QString& key, bool defaultValue) const { return ReadInteger(key, defaultValue ? 1 : 0) != 0; }

    void WriteString(const QString& key, const QString& value) { FSettings.setValue(key, value); }
    void WriteInteger(const QString& key, int value) { WriteString(key, QString::number(value)); }
    void WriteBool(const QString& key, bool value) { WriteString(key, value ? u"1"_s : u"0"_s); }

    // Writes the file; throws when it could not be written.
    void Close()
    {
        FSettings.endGroup();
        FSettings.sync();
        if (FSettings.status() != QSettings::NoError)
            throw ERegError(FSettings.fileName());
    }

private:
    QSettings FSettings;
};

// "AuthenticationType" and "StaffAuthenticationType": a number, or when empty the shared
// default, which is then written to the file. A text that is no number is an error.
TAuthenticationType ReadAuthenticationType(TLocalIniFile& ini, const QString& key, TAuthenticationType shared)
{
    const QString text = ini.ReadString(key, QString());
    if (text.isEmpty()) {
        ini.WriteInteger(key, shared);
        return shared;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid integer value");
    return EnumFromInt(value, 5, atNone);
}

const QString ReadFailure = u"システム共通データの取得に失敗\r"_s;

// Binds the key and reads its row: false when no row stands under the key's own name.
bool OpenKeyRow(TQuery& query, TSharePreset key)
{
    query.Param(u"DataID"_s).SetInteger(key);
    return query.OpenFirst() && query.Field(u"DataName"_s).AsString() == SharePresetName(key);
}

// The built-in kind B thresholds used while the table has no row 100 to 105.
constexpr int DefaultBLevels[6][2] = {{75, 100}, {50, 75}, {30, 50}, {10, 30}, {10, 10}, {8, 0}};

} // namespace

TSystemPresetDataModule* SystemPresetDataModule()
{
    return Instance;
}

TSystemPresetDataModule::TSystemPresetDataModule(TDatabase& database, const QString& localSettingsFileName,
                                                 QObject* parent)
    : QObject(parent), FDatabase(database), FLocalSettingsFileName(localSettingsFileName)
{
    LoadPreset(true);
    // The log file is named after the business date, which depends on the day-change time.
    OperationLog().SetLogFileName();
    Instance = this;   // published only once complete
}

TSystemPresetDataModule::~TSystemPresetDataModule()
{
    if (Instance == this)
        Instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Shared settings table

QString TSystemPresetDataModule::GetSharePreset(TSharePreset key, const QString& defaultValue)
{
    QString text;
    const bool read = SharedTableWork(ReadFailure, [&](TTransaction& tr) {
        TQuery query(tr, u"SELECT \"DataName\", \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\" = :DataID"_s);
        text = OpenKeyRow(query, key) ? query.Field(u"StringData"_s).AsString() : SharePresetDefault(key);
        query.Close();
    });
    if (!read)
        return QString();
    return text.isEmpty() ? defaultValue : text;
}

bool TSystemPresetDataModule::GetSharePresetBoolean(TSharePreset key, bool defaultValue)
{
    const QString text = GetSharePreset(key);
    return text.isEmpty() ? defaultValue : text != u"0"_s;
}

int TSystemPresetDataModule::GetSharePresetInt(TSharePreset key, int defaultValue)
{
    bool ok = false;
    const int value = GetSharePreset(key).toInt(&ok);
    return ok ? value : defaultValue;
}

qint64 TSystemPresetDataModule::GetSharePresetInt64(TSharePreset key, qint64 defaultValue)
{
    bool ok = false;
    const qint64 value = GetSharePreset(key).toLongLong(&ok);
    return ok ? value : defaultValue;
}

QDateTime TSystemPresetDataModule::GetSharePresetDateTime(TSharePreset key, const QDateTime& defaultValue)
{
    return ParseDateTimeText(GetSharePreset(key)).value_or(defaultValue);
}

QTime TSystemPresetDataModule::GetSharePresetTime(TSharePreset key, const QTime& defaultValue)
{
    return GetSharePresetDateTime(key, ZeroDateTime(defaultValue)).time();
}

bool TSystemPresetDataModule::GetSharePresetStream(TSharePreset key, QByteArray& data)
{
    bool found = false;
    const bool read = SharedTableWork(ReadFailure, [&](TTransaction& tr) {
        TQuery query(tr, u"SELECT \"DataName\", \"MemoData\" FROM \"SharePresetData\" WHERE \"DataID\" = :DataID"_s);
        if (OpenKeyRow(query, key)) {
            data = query.Field(u"MemoData"_s).AsBlob();
            found = true;
        }
        query.Close();
    });
    return read && found;
}

void TSystemPresetDataModule::WriteText(TSharePreset key, const QString& data, const QByteArray* stream)
{
    // Matching on the key alone also repairs a row stored under a wrong name.
    const QString sql = stream
        ? u"UPDATE OR INSERT INTO \"SharePresetData\" (\"DataID\", \"DataName\", \"StringData\", \"MemoData\") "
          "VALUES (:DataID, :DataName, :Data, :MemoData) MATCHING (\"DataID\")"_s
        : u"UPDATE OR INSERT INTO \"SharePresetData\" (\"DataID\", \"DataName\", \"StringData\") "
          "VALUES (:DataID, :DataName, :Data) MATCHING (\"DataID\")"_s;
    SharedTableWork(u"システム共通データの登録に失敗\r"_s, [&](TTransaction& tr) {
        TQuery query(tr, sql);
        query.Param(u"DataID"_s).SetInteger(key);
        query.Param(u"DataName"_s).SetString(SharePresetName(key));
        query.Param(u"Data"_s).SetString(data);
        if (stream)
            query.Param(u"MemoData"_s).SetBlob(*stream);
        query.Execute();
    });
}

bool TSystemPresetDataModule::SharedTableWork(const QString& failure, const std::function<void(TTransaction&)>& work)
{
    const bool joined = TTransactionScope::InUnit(FDatabase);
    try {
        TTransactionScope scope(FDatabase);
        work(scope.Transaction());
        scope.Commit();
        return true;
    } catch (const EDatabaseError& e) {
        if (joined)
            throw;   // a whole load or save fails once, as one
        Prompt().Error(failure + e.Message());
        return false;
    }
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, const QString& data)
{
    WriteText(key, data, nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, const QDateTime& data)
{
    WriteText(key, DateTimeText(data), nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, const QTime& data)
{
    WriteText(key, DateTimeText(ZeroDateTime(data)), nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, int data)
{
    WriteText(key, QString::number(data), nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, qint64 data)
{
    WriteText(key, QString::number(data), nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, bool data)
{
    WriteText(key, data ? u"1"_s : u"0"_s, nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, const QByteArray& stream, const QString& data)
{
    WriteText(key, data, &stream);
}

// ---------------------------------------------------------------------------------------------
// Settings records

void TSystemPresetDataModule::LoadPreset(bool FirstTime)
{
    try {
        LoadSharedPart();
    } catch (const std::exception& e) {
        Prompt().Error(u"システム共通設定情報を読み込めませんでした。\r詳細:"_s + QString::fromUtf8(e.what()));
    }
    try {
        LoadLocalPart();
    } catch (const std::exception& e) {
        Prompt().Error(u"端末固有設定情報を読み込めませんでした。\r詳細:"_s + QString::fromUtf8(e.what()));
    }
    // At start-up the cast pickers do not exist yet; they take the order when created.
    if (!FirstTime)
        emit CompanionSortOrderChanged(SystemPreset.CompanionSortOrder);
}

void TSystemPresetDataModule::LoadSharedPart()
{
    // One read of every key: a failure ends the load with one message (LoadPreset's).
    TTransactionScope scope(FDatabase);
    TSystemPreset& p = SystemPreset;
    p.StoreNo = GetSharePresetInt64(spStoreNo, 0);
    p.CheckOutCallTime = GetSharePresetInt(spCheckOutCallTime, 0);
    p.DefaultStayTime = GetSharePresetInt(spDefaultStayTime, 60);
    p.DefaultRemainTime = GetSharePresetInt(spDefaultRemainTime, 0);
    p.UpdateDate = GetSharePresetInt(spUpdateDate, 0);
    p.UpdateTime = GetSharePresetTime(spUpdateTime, QTime(6, 0));
    for (int i = 1; i <= 5; ++i)
        p.KitchenPrintStyle[i] = GetSharePresetBoolean(KitchenPrintStyleKeys[i - 1], false);
    for (int i = 0; i < int(p.OptionFlag.size()); ++i)
        p.OptionFlag[i] = GetSharePresetBoolean(OptionFlagKey(i), false);
    for (int i = 1; i <= 5; ++i)
        p.ServiceChargeRate[i] = GetSharePresetInt(ServiceChargeRateKeys[i - 1], 0);
    for (int i = 1; i <= 5; ++i)
        p.CashDiscountRate[i] = GetSharePresetInt(CashDiscountRateKeys[i - 1], 0);
    p.ServiceChargeFractionUnit = GetSharePresetInt(spServiceChargeFractionUnit, 0);
    p.ServiceChargeFractionOmit = GetSharePresetInt(spServiceChargeFractionOmit, 0);
    p.CardFeeRate = GetSharePresetInt(spCardFeeRate, 0);
    p.CardFeeFractionUnit = GetSharePresetInt(spCardFeeRateFractionUnit, 0);
    p.CardFeeFractionOmit = GetSharePresetInt(spCardFeeRateFractionOmit, 0);
    p.FillRateBase = GetSharePresetInt(spFillRateBase, 0);
    p.AuthenticationType = EnumFromInt(GetSharePresetInt(spAuthenticationType, 0), 5, atNone);
    p.StaffAuthenticationType = EnumFromInt(GetSharePresetInt(spStaffAuthenticationType, 0), 5, atNone);
    p.CommonPassword = GetSharePreset(spCommonPassword, u"6137"_s);
    p.StartTimeCast = GetSharePresetTime(spStartTimeCast, QTime(16, 0));
    p.EndTimeCast = GetSharePresetTime(spEndTimeCast, QTime(8, 0));
    p.PaymentBaseTimeCast = GetSharePresetInt(spPaymentBaseTimeCast, 30);
    p.StartTimeStaff = GetSharePresetTime(spStartTimeStaff, QTime(16, 0));
    p.EndTimeStaff = GetSharePresetTime(spEndTimeStaff, QTime(8, 0));
    p.PaymentBaseTimeStaff = GetSharePresetInt(spPaymentBaseTimeStaff, 30);
    p.WarningChangePerson = GetSharePresetBoolean(spWarningChangePerson, false);
    p.GuideEnabled = GetSharePresetBoolean(spGuideEnabled, false);
    p.SendCompanionMail = GetSharePresetBoolean(spSendCompanionMail, false);
    p.SendCompanionSales = GetSharePresetBoolean(spSendCompanionSales, false);
    p.IsTargetTatekaeService = GetSharePresetBoolean(spWithoutTatekaeService, false);
    p.IsTargetTatekaeCardFee = GetSharePresetBoolean(spWithoutTatekaeCardFee, false);
    p.DivideOrderBackBNominate = GetSharePresetBoolean(spDivideOrderBackBNominate, false);
    p.BranchWithoutBNominate = GetSharePresetBoolean(spBranchWithoutBNominate, false);
    p.DisableAutoCalcCharge = GetSharePresetBoolean(spDisableAutoCalcCharge, false);
    p.OrderBackIgnoreSet = GetSharePresetBoolean(spOrderBackIgnoreSet, false);
    p.UnPrintCardFee = GetSharePresetBoolean(spUnPrintCardFee, false);
    p.MonthlyCost = GetSharePresetInt64(spMonthlyCost, 0);
    p.CompanionMailUpdateDate = GetSharePresetInt(spCompanionMailUpdateDate, 0);
    for (int i = 1; i <= 3; ++i)
        p.AlertTime[i] = GetSharePresetInt(AlertTimeKeys[i - 1], SharePresetDefault(AlertTimeKeys[i - 1]).toInt());
    for (int i = 0; i < 4; ++i)
        p.AlertColor[i] = ColorFromWindows(
            GetSharePresetInt(AlertColorKeys[i], SharePresetDefault(AlertColorKeys[i]).toInt()));
    p.ReceiptJournalLimit = GetSharePresetInt(spJournalLimit, 60);
    p.CompanionSortOrder = EnumFromInt(GetSharePresetInt(spCompanionSortOrder, 0), 2, csoCode);

    TMailPreset& m = MailPreset;
    m.SMTPServer = GetSharePreset(spSMTPServer);
    m.POP3Server = GetSharePreset(spPOP3Server);
    m.SMTPUserID = GetSharePreset(spSMTPUserID);
    m.POP3UserID = GetSharePreset(spPOP3UserID);
    m.SMTPPassword = GetSharePreset(spSMTPPassword);
    m.POP3Password = GetSharePreset(spPOP3Password);
    m.MailAddress = GetSharePreset(spMailAddress);
    m.WebServerURL = GetSharePreset(spWebServerURL);
    m.ServerApiUrl = GetSharePreset(spServerApiUrl);
    m.SMTPAuthentication = GetSharePresetInt(spSMTPAuthentication, 0);
    m.UseSubmissionPort = GetSharePresetBoolean(spUseSubmissionPort, false);
    m.SendReportWhenTerminate = GetSharePresetBoolean(spSendReportWhenTerminate, false);
    m.ReportWithDeduction = GetSharePresetBoolean(spReportWithDeduction, true);
    m.LastSendTime = GetSharePresetDateTime(spLastSendTime, ZeroDateTime());
    for (int i = 1; i <= 3; ++i)
        m.SendToAddress[i] = GetSharePreset(SendToAddressKeys[i - 1]);
    for (int i = 1; i <= 6; ++i) {
        m.ReportRecipientAddress[i] = GetSharePreset(ReportRecipientAddressKeys[i - 1]);
        m.ReportRecipientUTF8Flag[i] = GetSharePresetBoolean(ReportRecipientUTF8FlagKeys[i - 1], false);
    }
    for (int i = 1; i <= 5; ++i) {
        const QDateTime sendTime = GetSharePresetDateTime(ReportSendTimeKeys[i - 1], NotSetDateTime());
        m.ReportSendTime[i] = sendTime == NotSetDateTime()
            ? std::nullopt : std::optional<QTime>(sendTime.time());
    }
    for (int i = 1; i <= 5; ++i)
        m.ServerSendTime[i] = GetSharePresetTime(ServerSendTimeKeys[i - 1],
                                                 ParseDateTimeText(SharePresetDefault(ServerSendTimeKeys[i - 1]))->time());
    scope.Commit();
}

void TSystemPresetDataModule::SavePreset()
{
    try {
        SaveSharedPart();
    } catch (const EDatabaseError& e) {
        Prompt().Error(u"システム共通データの登録に失敗\r"_s + e.Message());
    }
    SaveLocalPart();
    emit CompanionSortOrderChanged(SystemPreset.CompanionSortOrder);
}

void TSystemPresetDataModule::SaveSharedPart()
{
    // Every key in one unit of work: a failed write keeps the settings stored before.
    TTransactionScope scope(FDatabase);
    const TSystemPreset& p = SystemPreset;
    SetSharePreset(spStoreNo, p.StoreNo);
    SetSharePreset(spCheckOutCallTime, p.CheckOutCallTime);
    SetSharePreset(spDefaultStayTime, p.DefaultStayTime);
    SetSharePreset(spDefaultRemainTime, p.DefaultRemainTime);
    SetSharePreset(spUpdateDate, p.UpdateDate);
    SetSharePreset(spUpdateTime, p.UpdateTime);
    for (int i = 1; i <= 5; ++i)
        SetSharePreset(KitchenPrintStyleKeys[i - 1], p.KitchenPrintStyle[i]);
    for (int i = 0; i < int(p.OptionFlag.size()); ++i)
        SetSharePreset(OptionFlagKey(i), p.OptionFlag[i]);
    for (int i = 1; i <= 5; ++i)
        SetSharePreset(ServiceChargeRateKeys[i - 1], p.ServiceChargeRate[i]);
    for (int i = 1; i <= 5; ++i)
        SetSharePreset(CashDiscountRateKeys[i - 1], p.CashDiscountRate[i]);
    SetSharePreset(spServiceChargeFractionUnit, p.ServiceChargeFractionUnit);
    SetSharePreset(spServiceChargeFractionOmit, p.ServiceChargeFractionOmit);
    SetSharePreset(spCardFeeRate, p.CardFeeRate);
    SetSharePreset(spCardFeeRateFractionUnit, p.CardFeeFractionUnit);
    SetSharePreset(spCardFeeRateFractionOmit, p.CardFeeFractionOmit);
    SetSharePreset(spFillRateBase, p.FillRateBase);
    SetSharePreset(spAuthenticationType, int(p.AuthenticationType));
    SetSharePreset(spStaffAuthenticationType, int(p.StaffAuthenticationType));
    SetSharePreset(spCommonPassword, p.CommonPassword);
    SetSharePreset(spStartTimeCast, p.StartTimeCast);
    SetSharePreset(spEndTimeCast, p.EndTimeCast);
    SetSharePreset(spPaymentBaseTimeCast, p.PaymentBaseTimeCast);
    SetSharePreset(spStartTimeStaff, p.StartTimeStaff);
    SetSharePreset(spEndTimeStaff, p.EndTimeStaff);
    SetSharePreset(spPaymentBaseTimeStaff, p.PaymentBaseTimeStaff);
    SetSharePreset(spWarningChangePerson, p.WarningChangePerson);
    SetSharePreset(spGuideEnabled, p.GuideEnabled);
    SetSharePreset(spSendCompanionMail, p.SendCompanionMail);
    SetSharePreset(spSendCompanionSales, p.SendCompanionSales);
    SetSharePreset(spWithoutTatekaeService, p.IsTargetTatekaeService);
    SetSharePreset(spWithoutTatekaeCardFee, p.IsTargetTatekaeCardFee);
    SetSharePreset(spDivideOrderBackBNominate, p.DivideOrderBackBNominate);
    SetSharePreset(spBranchWithoutBNominate, p.BranchWithoutBNominate);
    SetSharePreset(spDisableAutoCalcCharge, p.DisableAutoCalcCharge);
    SetSharePreset(spOrderBackIgnoreSet, p.OrderBackIgnoreSet);
    SetSharePreset(spUnPrintCardFee, p.UnPrintCardFee);
    SetSharePreset(spMonthlyCost, p.MonthlyCost);
    SetSharePreset(spCompanionMailUpdateDate, p.CompanionMailUpdateDate);
    for (int i = 1; i <= 3; ++i)
        SetSharePreset(AlertTimeKeys[i - 1], p.AlertTime[i]);
    for (int i = 0; i < 4; ++i)
        SetSharePreset(AlertColorKeys[i], ColorToWindows(p.AlertColor[i]));
    SetSharePreset(spJournalLimit, p.ReceiptJournalLimit);
    SetSharePreset(spCompanionSortOrder, int(p.CompanionSortOrder));

    const TMailPreset& m = MailPreset;
    SetSharePreset(spSMTPServer, m.SMTPServer);
    SetSharePreset(spPOP3Server, m.POP3Server);
    SetSharePreset(spSMTPUserID, m.SMTPUserID);
    SetSharePreset(spPOP3UserID, m.POP3UserID);
    SetSharePreset(spSMTPPassword, m.SMTPPassword);
    SetSharePreset(spPOP3Password, m.POP3Password);
    SetSharePreset(spMailAddress, m.MailAddress);
    SetSharePreset(spWebServerURL, m.WebServerURL);
    SetSharePreset(spServerApiUrl, m.ServerApiUrl);
    SetSharePreset(spSMTPAuthentication, m.SMTPAuthentication);
    SetSharePreset(spUseSubmissionPort, m.UseSubmissionPort);
    SetSharePreset(spSendReportWhenTerminate, m.SendReportWhenTerminate);
    SetSharePreset(spReportWithDeduction, m.ReportWithDeduction);
    SetSharePreset(spLastSendTime, m.LastSendTime);
    for (int i = 1; i <= 3; ++i)
        SetSharePreset(SendToAddressKeys[i - 1], m.SendToAddress[i]);
    for (int i = 1; i <= 6; ++i) {
        SetSharePreset(ReportRecipientAddressKeys[i - 1], m.ReportRecipientAddress[i]);
        SetSharePreset(ReportRecipientUTF8FlagKeys[i - 1], m.ReportRecipientUTF8Flag[i]);
    }
    for (int i = 1; i <= 5; ++i)
        SetSharePreset(ReportSendTimeKeys[i - 1], m.ReportSendTime[i]
            ? ZeroDateTime(*m.ReportSendTime[i]) : NotSetDateTime());
    for (int i = 1; i <= 5; ++i)
        SetSharePreset(ServerSendTimeKeys[i - 1], m.ServerSendTime[i]);
    scope.Commit();
}

void TSystemPresetDataModule::LoadLocalPart()
{
    TLocalIniFile ini(FLocalSettingsFileName);
    TLocalPreset& p = LocalPreset;
    p.DIO_Version = EnumFromInt(ini.ReadInteger(u"DIO_Version"_s, 0), 5, dvNone);
    p.DIO_PortNo = ini.ReadInteger(u"DIO_PortNo"_s, 0);
    p.CustomerDisplayType = EnumFromInt(ini.ReadInteger(u"CustomerDisplayType"_s, 0), 2, cdNone);
    p.RoomLayout = ini.ReadInteger(u"RoomLayout"_s, 0);
    p.SystemType = EnumFromInt(ini.ReadInteger(u"SystemType"_s, 0), 4, stStandAlone);
    p.ServerAddress = ini.ReadString(u"ServerAddress"_s, u"192.168.1.1"_s);
    for (int i = 1; i <= 5; ++i)
        p.KitchenPrinterEnable[i] = ini.ReadBool(u"KitchenPrinterEnable"_s + QString::number(i), false);
    for (int i = 0; i < LocalOptionFlagCount; ++i)
        p.OptionFlag[i] = ini.ReadBool(LocalOptionFlagName(TLocalOptionFlag(i)), false);
    p.QRCodePortNo = ini.ReadInteger(u"QRCodePortNo"_s, 0);
    // A terminal without its own identity check takes the shared one and keeps it from now on.
    p.AuthenticationType = ReadAuthenticationType(ini, u"AuthenticationType"_s, SystemPreset.AuthenticationType);
    p.StaffAuthenticationType = ReadAuthenticationType(ini, u"StaffAuthenticationType"_s,
                                                       SystemPreset.StaffAuthenticationType);
    p.CastNameFontSize = ini.ReadInteger(u"CastNameFontSize"_s, 0);
    ini.Close();
}

void TSystemPresetDataModule::SaveLocalPart()
{
    TLocalIniFile ini(FLocalSettingsFileName);
    const TLocalPreset& p = LocalPreset;
    ini.WriteInteger(u"DIO_Version"_s, p.DIO_Version);
    ini.WriteInteger(u"DIO_PortNo"_s, p.DIO_PortNo);
    ini.WriteInteger(u"CustomerDisplayType"_s, p.CustomerDisplayType);
    ini.WriteInteger(u"RoomLayout"_s, p.RoomLayout);
    ini.WriteInteger(u"SystemType"_s, p.SystemType);
    ini.WriteString(u"ServerAddress"_s, p.ServerAddress);
    for (int i = 1; i <= 5; ++i)
        ini.WriteBool(u"KitchenPrinterEnable"_s + QString::number(i), p.KitchenPrinterEnable[i]);
    for (int i = 0; i < LocalOptionFlagCount; ++i)
        ini.WriteBool(LocalOptionFlagName(TLocalOptionFlag(i)), p.OptionFlag[i]);
    ini.WriteInteger(u"QRCodePortNo"_s, p.QRCodePortNo);
    ini.WriteInteger(u"AuthenticationType"_s, p.AuthenticationType);
    ini.WriteInteger(u"StaffAuthenticationType"_s, p.StaffAuthenticationType);
    ini.WriteInteger(u"CastNameFontSize"_s, p.CastNameFontSize);
    ini.Close();
}

// ---------------------------------------------------------------------------------------------
// Result levels

void TSystemPresetDataModule::LoadResultLevel()
{
    try {
        TTransactionScope scope(FDatabase);
        TTransaction& tr = scope.Transaction();
        TQuery query(tr, u"SELECT * FROM \"ResultLevel\" WHERE \"LevelNo\" = :LNO"_s);
        for (int n = 0; n <= 5; ++n) {
            query.Param(u"LNO"_s).SetInteger(n);
            TResultLevel& level = ResultLevels[n][nkANominate];
            if (query.OpenFirst()) {
                level.LowerLevel = query.Field(u"LowerLevel"_s).AsCurrency();
                level.UpperLevel = query.Field(u"UpperLevel"_s).AsCurrency();
            } else {
                level = TResultLevel{};
            }
            query.Close();
        }
        for (int n = 0; n <= 5; ++n) {
            query.Param(u"LNO"_s).SetInteger(100 + n);
            TResultLevel& level = ResultLevels[n][nkBNominate];
            if (query.OpenFirst()) {
                level.LowerLevel = query.Field(u"LowerLevel"_s).AsCurrency();
                level.UpperLevel = query.Field(u"UpperLevel"_s).AsCurrency();
            } else {
                level = TResultLevel{Currency(DefaultBLevels[n][0]), Currency(DefaultBLevels[n][1])};
            }
            query.Close();
        }
        scope.Commit();
    } catch (const std::exception& e) {
        Prompt().Error(u"実績集計設定の読み込みに失敗しました\r"_s + QString::fromUtf8(e.what()));
    }
}

void TSystemPresetDataModule::SaveResultLevel()
{
    try {
        TTransactionScope scope(FDatabase);
        TTransaction& tr = scope.Transaction();
        TQuery query(tr, u"UPDATE OR INSERT INTO \"ResultLevel\" (\"LevelNo\", \"LowerLevel\", \"UpperLevel\") "
                         "VALUES (:LNO, :LowerLevel, :UpperLevel) MATCHING (\"LevelNo\")"_s);
        for (TNominateKind kind : {nkANominate, nkBNominate}) {
            for (int n = 0; n <= 5; ++n) {
                query.Param(u"LNO"_s).SetInteger(kind == nkANominate ? n : 100 + n);
                query.Param(u"LowerLevel"_s).SetCurrency(ResultLevels[n][kind].LowerLevel);
                query.Param(u"UpperLevel"_s).SetCurrency(ResultLevels[n][kind].UpperLevel);
                query.Execute();
            }
        }
        scope.Commit();
    } catch (const std::exception& e) {
        Prompt().Error(u"実績集計設定の保存に失敗しました\r"_s + QString::fromUtf8(e.what()));
    }
}

int TSystemPresetDataModule::CheckResultLevel(TNominateKind Kind, int ShukkinSuu, int NominateCount,
                                              bool OneDayFlag) const
{
    const auto lower = [Kind](int n) { return ResultLevels[n][Kind].LowerLevel; };
    const auto upper = [Kind](int n) { return ResultLevels[n][Kind].UpperLevel; };
    // Too few attendance days to judge.
    if (lower(5) >= Currency(ShukkinSuu) && !OneDayFlag)
        return 5;
    if (ShukkinSuu == 0)
        return 5;
    double rate = double(NominateCount) / double(ShukkinSuu);
    if (Kind == nkBNominate)
        rate *= 100.0;   // kind B is judged as a percentage
    const Currency r = Currency::FromDouble(rate);
    if (r >= lower(0))
        return 0;
    for (int n = 1; n <= 3; ++n) {
        if (lower(n) <= r && r < upper(n))
            return n;
    }
    return 4;
}

// ---------------------------------------------------------------------------------------------
// Terminal

void TSystemPresetDataModule::SetSelfIPSource(std::function<QString()> source)
{
    FSelfIPSource = std::move(source);
}

void TSystemPresetDataModule::CheckClientNo()
{
    if (LocalPreset.SystemType == stStandAlone)
        return;
    const QString self = FSelfIPSource ? FSelfIPSource() : u"0.0.0.0"_s;
    try {
        const int clientNo = GetClientNo();
        if (clientNo == 0) {
            Prompt().Warning(u"この端末の端末番号が0です(IPアドレス "_s + self
                             + u")\rネットワークの設定を確認してください"_s);
            return;
        }
        // Every other terminal's connection to the server, by the address it came from.
        TTransactionScope scope(FDatabase, {.ReadOnly = true});
        TQuery q(scope.Transaction(), u"SELECT MON$REMOTE_ADDRESS FROM MON$ATTACHMENTS "
                                      u"WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$REMOTE_ADDRESS IS NOT NULL"_s);
        q.Open();
        while (q.Next()) {
            // "address/port" of the other side
            const QString address = q.Field(0).AsString().section(u'/', 0, 0).trimmed();
            const QStringList parts = address.split(u'.');
            if (parts.size() != 4 || address == self || parts[3].toInt() != clientNo) continue;
            Prompt().Warning(u"この端末の端末番号 "_s + QString::number(clientNo) + u" は他の端末("_s + address
                             + u")と重複しています\rIPアドレスの末尾の数字が重ならないように設定してください"_s);
            return;
        }
        scope.Commit();
    } catch (const std::exception& e) {
        OperationLog().WriteLogFile(u"端末番号の確認失敗 "_s + QString::fromUtf8(e.what()));
    }
}

int TSystemPresetDataModule::GetClientNo() const
{
    if (LocalPreset.SystemType == stStandAlone)
        return 0;
    const QString address = FSelfIPSource ? FSelfIPSource() : u"0.0.0.0"_s;
    const QStringList parts = address.split(u'.');
    bool ok = false;
    const int clientNo = parts.size() >= 4 ? parts.mid(3).join(u'.').toInt(&ok) : 0;
    if (!ok)
        throw std::invalid_argument("'" + address.toStdString() + "' is not a valid IPv4 address");
    return clientNo;
}

bool TSystemPresetDataModule::IsPresetSendToAddress() const
{
    for (const QString& address : MailPreset.SendToAddress) {
        if (!address.trimmed().isEmpty())
            return true;
    }
    return false;
}
