#include "app/SystemPresetDataModule.h"

#include "app/CommonProcedures.h"
#include "app/NamedSettings.h"
#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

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

// How many values an enumeration of the settings records has: a stored number outside is
// not a value of it.
template <typename Enum>
constexpr int EnumCount = 0;
template <> constexpr int EnumCount<TAuthenticationType> = 5;
template <> constexpr int EnumCount<TCompanionSortOrder> = 2;
template <> constexpr int EnumCount<TDIO_Version> = 5;
template <> constexpr int EnumCount<TCustomerDisplayType> = 2;
template <> constexpr int EnumCount<TSystemType> = 4;

// The text form of a value, in the shared settings table and the local settings file alike.
template <typename T>
QString ValueText(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? u"1"_s : u"0"_s;
    else if constexpr (std::is_same_v<T, QString>)
        return value;
    else if constexpr (std::is_same_v<T, QTime>)
        return DateTimeText(ZeroDateTime(value));
    else if constexpr (std::is_same_v<T, QDateTime>)
        return DateTimeText(value);
    else if constexpr (std::is_same_v<T, std::optional<QTime>>)
        return DateTimeText(value ? ZeroDateTime(*value) : NotSetDateTime());
    else if constexpr (std::is_same_v<T, QColor>)
        return QString::number(ColorToWindows(value));
    else
        return QString::number(qint64(value));   // integers and enumerations
}

// A value from its shared text: nothing when the text is empty or is no value of the type.
template <typename T>
std::optional<T> SharedValue(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) {
        return text != u"0"_s;
    } else if constexpr (std::is_same_v<T, QString>) {
        return text;
    } else if constexpr (std::is_same_v<T, qint64>) {
        const qint64 value = text.toLongLong(&ok);
        return ok ? std::optional<T>(value) : std::nullopt;
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, QColor> || std::is_enum_v<T>) {
        const int value = text.toInt(&ok);
        if (!ok)
            return std::nullopt;
        if constexpr (std::is_same_v<T, QColor>)
            return ColorFromWindows(value);
        else if constexpr (std::is_enum_v<T>)
            return value >= 0 && value < EnumCount<T> ? std::optional<T>(T(value)) : std::nullopt;
        else
            return value;
    } else {
        const std::optional<QDateTime> dt = ParseDateTimeText(text);
        if (!dt)
            return std::nullopt;
        if constexpr (std::is_same_v<T, QDateTime>)
            return *dt;
        else if constexpr (std::is_same_v<T, QTime>)
            return dt->time();
        else
            // Any time before day zero (the -1 of "not set" among them) is no time at that slot.
            return std::make_optional<T>(dt->date() < ZeroDate() ? std::nullopt : std::optional<QTime>(dt->time()));
    }
}

// A field's value from the text its key read: the key's default where the text gives none.
template <typename T>
T SharedFieldValue(TSharePreset key, const QString& text)
{
    if (std::optional<T> value = SharedValue<T>(text))
        return *value;
    if (std::optional<T> value = SharedValue<T>(SharePresetDefault(key)))
        return *value;
    if constexpr (std::is_same_v<T, QDateTime>)
        return ZeroDateTime();   // a date-time that never was set is day zero
    else
        return T{};
}

// A value from the local settings file: Booleans are numbers there, and an empty entry is
// an empty text.
template <typename T>
std::optional<T> LocalValue(const QString& text)
{
    if constexpr (std::is_same_v<T, bool>) {
        const std::optional<int> value = SharedValue<int>(text);
        return value ? std::optional<bool>(*value != 0) : std::nullopt;
    } else if constexpr (std::is_same_v<T, QString>) {
        return text;
    } else {
        return SharedValue<T>(text);
    }
}

// Several fields of one kind, element n stored under keys[n - Low].
template <typename T, int Low, int High>
void AddFields(std::vector<TSharedPresetField>& fields, const TSharePreset (&keys)[High - Low + 1],
               TBoundArray<T, Low, High>& array)
{
    for (int i = Low; i <= High; ++i)
        fields.push_back({keys[i - Low], &array[i]});
}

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
    void WriteString(const QString& key, const QString& value) { FSettings.setValue(key, value); }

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
        ini.WriteString(key, ValueText(shared));
        return shared;
    }
    if (!SharedValue<int>(text))
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid integer value");
    return SharedValue<TAuthenticationType>(text).value_or(atNone);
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

// One unit on the shared settings table: a failure of its own is said to staff; within a larger
// unit it passes on, so that a whole load or save fails once, as one.
bool SharedTableUnit(TDatabase& db, TTxOptions options, const QString& failure,
                     const std::function<void(TTransaction&)>& work)
{
    const bool joined = TTransactionScope::InUnit(db);
    try {
        TTransactionScope scope(db, options);
        work(scope.Transaction());
        scope.Commit();
        return true;
    } catch (const EDatabaseError& e) {
        if (joined)
            throw;
        Prompt().Error(failure + e.Message());
        return false;
    }
}

} // namespace

const std::vector<TSharedPresetField>& SharedPresetFields()
{
    static const std::vector<TSharedPresetField> fields = [] {
        TSystemPreset& p = SystemPreset;
        TMailPreset& m = MailPreset;
        std::vector<TSharedPresetField> f{
            {spStoreNo, &p.StoreNo},
            {spCheckOutCallTime, &p.CheckOutCallTime},
            {spDefaultStayTime, &p.DefaultStayTime},
            {spDefaultRemainTime, &p.DefaultRemainTime},
            {spUpdateDate, &p.UpdateDate},
            {spUpdateTime, &p.UpdateTime},
        };
        AddFields(f, {spKitchenPrintStyle1, spKitchenPrintStyle2, spKitchenPrintStyle3, spKitchenPrintStyle4,
                      spKitchenPrintStyle5}, p.KitchenPrintStyle);
        // The system options are the keys from spDoubleReceipt on, in order.
        for (int i = 0; i < int(p.OptionFlag.size()); ++i)
            f.push_back({TSharePreset(spDoubleReceipt + i), &p.OptionFlag[i]});
        AddFields(f, {spServiceChargeRate, spServiceChargeRate1, spServiceChargeRate2, spServiceChargeRate3,
                      spServiceChargeRate4}, p.ServiceChargeRate);
        AddFields(f, {spCashDiscountRate, spCashDiscountRate1, spCashDiscountRate2, spCashDiscountRate3,
                      spCashDiscountRate4}, p.CashDiscountRate);
        f.insert(f.end(), {
            {spServiceChargeFractionUnit, &p.ServiceChargeFractionUnit},
            {spServiceChargeFractionOmit, &p.ServiceChargeFractionOmit},
            {spCardFeeRate, &p.CardFeeRate},
            {spCardFeeRateFractionUnit, &p.CardFeeFractionUnit},
            {spCardFeeRateFractionOmit, &p.CardFeeFractionOmit},
            {spFillRateBase, &p.FillRateBase},
            {spAuthenticationType, &p.AuthenticationType},
            {spStaffAuthenticationType, &p.StaffAuthenticationType},
            {spCommonPassword, &p.CommonPassword},
            {spStartTimeCast, &p.StartTimeCast},
            {spEndTimeCast, &p.EndTimeCast},
            {spPaymentBaseTimeCast, &p.PaymentBaseTimeCast},
            {spStartTimeStaff, &p.StartTimeStaff},
            {spEndTimeStaff, &p.EndTimeStaff},
            {spPaymentBaseTimeStaff, &p.PaymentBaseTimeStaff},
            {spWarningChangePerson, &p.WarningChangePerson},
            {spGuideEnabled, &p.GuideEnabled},
            {spSendCompanionMail, &p.SendCompanionMail},
            {spSendCompanionSales, &p.SendCompanionSales},
            // The advances' flags keep the stored Boolean as it is, without inversion.
            {spWithoutTatekaeService, &p.IsTargetTatekaeService},
            {spWithoutTatekaeCardFee, &p.IsTargetTatekaeCardFee},
            {spDivideOrderBackBNominate, &p.DivideOrderBackBNominate},
            {spBranchWithoutBNominate, &p.BranchWithoutBNominate},
            {spDisableAutoCalcCharge, &p.DisableAutoCalcCharge},
            {spOrderBackIgnoreSet, &p.OrderBackIgnoreSet},
            {spUnPrintCardFee, &p.UnPrintCardFee},
            {spMonthlyCost, &p.MonthlyCost},
            {spCompanionMailUpdateDate, &p.CompanionMailUpdateDate},
        });
        AddFields(f, {spAlertTime1, spAlertTime2, spAlertTime3}, p.AlertTime);
        const TSharePreset alertColorKeys[] = {spAlertColor0, spAlertColor1, spAlertColor2, spAlertColor3};
        for (int i = 0; i < int(p.AlertColor.size()); ++i)
            f.push_back({alertColorKeys[i], &p.AlertColor[i]});
        f.insert(f.end(), {
            {spJournalLimit, &p.ReceiptJournalLimit},
            {spCompanionSortOrder, &p.CompanionSortOrder},

            {spSMTPServer, &m.SMTPServer},
            {spPOP3Server, &m.POP3Server},
            {spSMTPUserID, &m.SMTPUserID},
            {spPOP3UserID, &m.POP3UserID},
            {spSMTPPassword, &m.SMTPPassword},
            {spPOP3Password, &m.POP3Password},
            {spMailAddress, &m.MailAddress},
            {spWebServerURL, &m.WebServerURL},
            {spServerApiUrl, &m.ServerApiUrl},
            {spSMTPAuthentication, &m.SMTPAuthentication},
            {spUseSubmissionPort, &m.UseSubmissionPort},
            {spSendReportWhenTerminate, &m.SendReportWhenTerminate},
            {spReportWithDeduction, &m.ReportWithDeduction},
            {spLastSendTime, &m.LastSendTime},
        });
        AddFields(f, {spSendToAddress, spSendToAddress2, spSendToAddress3}, m.SendToAddress);
        const TSharePreset addressKeys[] = {spReportRecipientAddress1, spReportRecipientAddress2,
            spReportRecipientAddress3, spReportRecipientAddress4, spReportRecipientAddress5, spReportRecipientAddress6};
        const TSharePreset utf8Keys[] = {spReportRecipientUTF8Flag1, spReportRecipientUTF8Flag2,
            spReportRecipientUTF8Flag3, spReportRecipientUTF8Flag4, spReportRecipientUTF8Flag5, spReportRecipientUTF8Flag6};
        for (int i = 1; i <= 6; ++i) {
            f.push_back({addressKeys[i - 1], &m.ReportRecipientAddress[i]});
            f.push_back({utf8Keys[i - 1], &m.ReportRecipientUTF8Flag[i]});
        }
        AddFields(f, {spReportSendTime1, spReportSendTime2, spReportSendTime3, spReportSendTime4, spReportSendTime5},
                  m.ReportSendTime);
        AddFields(f, {spServerSendTime1, spServerSendTime2, spServerSendTime3, spServerSendTime4, spServerSendTime5},
                  m.ServerSendTime);
        return f;
    }();
    return fields;
}

const std::vector<TLocalPresetField>& LocalPresetFields()
{
    static const std::vector<TLocalPresetField> fields = [] {
        TLocalPreset& l = LocalPreset;
        std::vector<TLocalPresetField> f{
            {u"DIO_Version"_s, &l.DIO_Version, u"0"_s},
            {u"DIO_PortNo"_s, &l.DIO_PortNo, u"0"_s},
            {u"CustomerDisplayType"_s, &l.CustomerDisplayType, u"0"_s},
            {u"RoomLayout"_s, &l.RoomLayout, u"0"_s},
            {u"SystemType"_s, &l.SystemType, u"0"_s},
            {u"ServerAddress"_s, &l.ServerAddress, u"192.168.1.1"_s},
        };
        for (int i = 1; i <= 5; ++i)
            f.push_back({u"KitchenPrinterEnable"_s + QString::number(i), &l.KitchenPrinterEnable[i], u"0"_s});
        for (int i = 0; i < LocalOptionFlagCount; ++i)
            f.push_back({LocalOptionFlagName(TLocalOptionFlag(i)), &l.OptionFlag[i], u"0"_s});
        f.insert(f.end(), {
            {u"QRCodePortNo"_s, &l.QRCodePortNo, u"0"_s},
            {u"AuthenticationType"_s, &l.AuthenticationType, {}, &SystemPreset.AuthenticationType},
            {u"StaffAuthenticationType"_s, &l.StaffAuthenticationType, {}, &SystemPreset.StaffAuthenticationType},
            {u"CastNameFontSize"_s, &l.CastNameFontSize, u"0"_s},
        });
        return f;
    }();
    return fields;
}

TSystemPresetDataModule::TSystemPresetDataModule(TDatabase& database, const QString& localSettingsFileName,
                                                 QObject* parent)
    : QObject(parent), FDatabase(database), FLocalSettingsFileName(localSettingsFileName)
{
    LoadPreset(true);
    // The log file is named after the business date, which depends on the day-change time.
    OperationLog().SetLogFileName();
}

TSystemPresetDataModule::~TSystemPresetDataModule() = default;

// ---------------------------------------------------------------------------------------------
// Shared settings table

QString TSystemPresetDataModule::GetSharePreset(TSharePreset key, const QString& defaultValue)
{
    QString text;
    const bool read = SharedTableUnit(FDatabase, {.ReadOnly = true}, ReadFailure, [&](TTransaction& tr) {
        TQuery query(tr, u"SELECT \"DataName\", \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\" = :DataID"_s);
        text = OpenKeyRow(query, key) ? query.Field(u"StringData"_s).AsString() : SharePresetDefault(key);
        query.Close();
    });
    if (!read)
        return QString();
    return text.isEmpty() ? defaultValue : text;
}

TSharePresetValues TSystemPresetDataModule::GetSharePresets(const std::vector<TSharePreset>& keys)
{
    TSharePresetValues values;
    if (keys.empty()) {
        values.FRead = true;
        return values;
    }
    // The key list is padded to a multiple of eight (with the first key again): a few statement
    // texts serve every caller, each prepared once on the connection.
    constexpr size_t KeySlots = 8;
    const size_t slotCount = (keys.size() + KeySlots - 1) / KeySlots * KeySlots;
    QStringList marks;
    for (size_t i = 0; i < slotCount; ++i)
        marks << u":K%1"_s.arg(i);
    values.FRead = SharedTableUnit(FDatabase, {.ReadOnly = true}, ReadFailure, [&](TTransaction& tr) {
        TQuery query(tr, u"SELECT \"DataID\", \"DataName\", \"StringData\" FROM \"SharePresetData\" WHERE \"DataID\" IN ("_s
                             + marks.join(u", "_s) + u')');
        for (size_t i = 0; i < slotCount; ++i)
            query.Param(u"K%1"_s.arg(i)).SetInteger(keys[i < keys.size() ? i : 0]);
        std::map<TSharePreset, QString> texts;
        for (const TSharePreset key : keys)
            texts[key] = SharePresetDefault(key);
        query.Open();
        while (query.Next()) {
            const auto key = TSharePreset(query.Field(0).AsInteger());
            // A row under another name reads as missing, as it does alone.
            if (query.Field(1).AsString() == SharePresetName(key))
                texts[key] = query.Field(2).AsString();
        }
        query.Close();
        values.FTexts = std::move(texts);
    });
    return values;
}

TSharePresetValues TSystemPresetDataModule::LoadedSharePresets(const std::vector<TSharePreset>& keys)
{
    if (!FLoadedRows)
        return GetSharePresets(keys);
    // A key reads as GetSharePresets reads it: its text when a row stands under the key's own
    // name, else the key's default.
    TSharePresetValues values;
    values.FRead = true;
    for (const TSharePreset key : keys) {
        const TLoadedRow* row = KeyRow(*FLoadedRows, key);
        values.FTexts[key] = row ? row->Text : SharePresetDefault(key);
    }
    return values;
}

const TSystemPresetDataModule::TLoadedRow* TSystemPresetDataModule::KeyRow(const std::map<int, TLoadedRow>& rows,
                                                                           TSharePreset key)
{
    const auto row = rows.find(int(key));
    return row != rows.end() && row->second.Name == SharePresetName(key) ? &row->second : nullptr;
}

QString TSharePresetValues::Get(TSharePreset key, const QString& defaultValue) const
{
    if (!FRead)
        return QString();
    const auto found = FTexts.find(key);
    const QString text = found != FTexts.end() ? found->second : QString();
    return text.isEmpty() ? defaultValue : text;
}

bool TSharePresetValues::GetBoolean(TSharePreset key, bool defaultValue) const
{
    return SharedValue<bool>(Get(key)).value_or(defaultValue);
}

int TSharePresetValues::GetInt(TSharePreset key, int defaultValue) const
{
    return SharedValue<int>(Get(key)).value_or(defaultValue);
}

bool TSystemPresetDataModule::GetSharePresetBoolean(TSharePreset key, bool defaultValue)
{
    return SharedValue<bool>(GetSharePreset(key)).value_or(defaultValue);
}

int TSystemPresetDataModule::GetSharePresetInt(TSharePreset key, int defaultValue)
{
    return SharedValue<int>(GetSharePreset(key)).value_or(defaultValue);
}

qint64 TSystemPresetDataModule::GetSharePresetInt64(TSharePreset key, qint64 defaultValue)
{
    return SharedValue<qint64>(GetSharePreset(key)).value_or(defaultValue);
}

QDateTime TSystemPresetDataModule::GetSharePresetDateTime(TSharePreset key, const QDateTime& defaultValue)
{
    return SharedValue<QDateTime>(GetSharePreset(key)).value_or(defaultValue);
}

QTime TSystemPresetDataModule::GetSharePresetTime(TSharePreset key, const QTime& defaultValue)
{
    return SharedValue<QTime>(GetSharePreset(key)).value_or(defaultValue);
}

bool TSystemPresetDataModule::LoadedSharePresetStream(TSharePreset key, QByteArray& data)
{
    if (!FLoadedRows)
        return GetSharePresetStream(key, data);
    const TLoadedRow* row = KeyRow(*FLoadedRows, key);
    if (!row)
        return false;
    data = row->Stream;
    return true;
}

bool TSystemPresetDataModule::GetSharePresetStream(TSharePreset key, QByteArray& data)
{
    bool found = false;
    const bool read = SharedTableUnit(FDatabase, {.ReadOnly = true}, ReadFailure, [&](TTransaction& tr) {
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
    FLoadedRows.reset();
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
    return SharedTableUnit(FDatabase, {}, failure, work);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, const QString& data)
{
    WriteText(key, data, nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, const QDateTime& data)
{
    WriteText(key, ValueText(data), nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, const QTime& data)
{
    WriteText(key, ValueText(data), nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, int data)
{
    WriteText(key, ValueText(data), nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, qint64 data)
{
    WriteText(key, ValueText(data), nullptr);
}

void TSystemPresetDataModule::SetSharePreset(TSharePreset key, bool data)
{
    WriteText(key, ValueText(data), nullptr);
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
    // One statement reads every key: a failure ends the load with one message (LoadPreset's).
    // A key reads as GetSharePreset reads it: its text when a row stands under the key's own
    // name, else the key's default.
    FLoadedRows.reset();
    std::map<int, TLoadedRow> rows;
    {
        TTransactionScope scope(FDatabase, {.ReadOnly = true});
        TQuery query(scope.Transaction(),
                     u"SELECT \"DataID\", \"DataName\", \"StringData\", \"MemoData\" FROM \"SharePresetData\""_s);
        query.Open();
        while (query.Next())
            rows[int(query.Field(0).AsInteger())] = {query.Field(1).AsString(), query.Field(2).AsString(),
                                                     query.Field(3).AsBlob()};
        query.Close();
        scope.Commit();
    }
    // The rows serve the modules made in the same turn of the event loop (the start-up's
    // creation), no later: by then another terminal may have changed a key.
    FLoadedRows = rows;
    QTimer::singleShot(0, this, [this] { FLoadedRows.reset(); });
    for (const TSharedPresetField& f : SharedPresetFields()) {
        const TLoadedRow* row = KeyRow(rows, f.Key);
        const QString text = row ? row->Text : SharePresetDefault(f.Key);
        std::visit([&](auto* field) { *field = SharedFieldValue<std::remove_pointer_t<decltype(field)>>(f.Key, text); },
                   f.Field);
    }
}

void TSystemPresetDataModule::SavePreset()
{
    try {
        SaveSharedPart(SystemPreset, MailPreset);
    } catch (const EDatabaseError& e) {
        Prompt().Error(u"システム共通データの登録に失敗\r"_s + e.Message());
    }
    SaveLocalPart(LocalPreset);
    emit CompanionSortOrderChanged(SystemPreset.CompanionSortOrder);
}

void TSystemPresetDataModule::StorePreset(const TSystemPreset& system, const TMailPreset& mail,
                                          const TLocalPreset& local, const std::function<void()>& inUnit)
{
    {
        TTransactionScope scope(FDatabase);
        if (inUnit)
            inUnit();
        SaveSharedPart(system, mail);
        scope.Commit();
    }
    SystemPreset = system;
    MailPreset = mail;
    SaveLocalPart(local);
    LocalPreset = local;
    emit CompanionSortOrderChanged(SystemPreset.CompanionSortOrder);
}

namespace {

// Puts records in place of the settings records for as long as it lives: the field lists
// name the records' fields, so the texts of other records are read through them this way.
template <class T>
class TRecordInPlace {
public:
    TRecordInPlace(T& place, const T& record) : FPlace(place), FSaved(place) { FPlace = record; }
    ~TRecordInPlace() { FPlace = FSaved; }
    TRecordInPlace(const TRecordInPlace&) = delete;
    TRecordInPlace& operator=(const TRecordInPlace&) = delete;

private:
    T& FPlace;
    T FSaved;
};

} // namespace

void TSystemPresetDataModule::SaveSharedPart(const TSystemPreset& system, const TMailPreset& mail)
{
    std::vector<std::pair<TSharePreset, QString>> texts;
    {
        const TRecordInPlace<TSystemPreset> systemInPlace(SystemPreset, system);
        const TRecordInPlace<TMailPreset> mailInPlace(MailPreset, mail);
        for (const TSharedPresetField& f : SharedPresetFields())
            std::visit([&](const auto* field) { texts.emplace_back(f.Key, ValueText(*field)); }, f.Field);
    }
    // Every key in one unit of work: a failed write keeps the settings stored before.
    TTransactionScope scope(FDatabase);
    for (const auto& [key, text] : texts)
        WriteText(key, text, nullptr);
    scope.Commit();
}

void TSystemPresetDataModule::LoadLocalPart()
{
    TLocalIniFile ini(FLocalSettingsFileName);
    for (const TLocalPresetField& f : LocalPresetFields()) {
        if (f.Shared) {
            // A terminal without its own identity check takes the shared one and keeps it from now on.
            *std::get<TAuthenticationType*>(f.Field) = ReadAuthenticationType(ini, f.Name, *f.Shared);
            continue;
        }
        const QString text = ini.ReadString(f.Name, f.Default);
        std::visit(
            [&](auto* field) {
                using T = std::remove_pointer_t<decltype(field)>;
                *field = LocalValue<T>(text).value_or(LocalValue<T>(f.Default).value_or(T{}));
            },
            f.Field);
    }
    ini.Close();
}

void TSystemPresetDataModule::SaveLocalPart(const TLocalPreset& local)
{
    TLocalIniFile ini(FLocalSettingsFileName);
    const TRecordInPlace<TLocalPreset> inPlace(LocalPreset, local);
    for (const TLocalPresetField& f : LocalPresetFields())
        std::visit([&](const auto* field) { ini.WriteString(f.Name, ValueText(*field)); }, f.Field);
    ini.Close();
}

// ---------------------------------------------------------------------------------------------
// Result levels

void TSystemPresetDataModule::LoadResultLevel()
{
    try {
        // Rows 0 to 5 (kind A) and 100 to 105 (kind B) in one statement; a missing row reads as
        // no level for A and as the built-in threshold for B.
        for (int n = 0; n <= 5; ++n) {
            ResultLevels[n][nkANominate] = TResultLevel{};
            ResultLevels[n][nkBNominate] = TResultLevel{Currency(DefaultBLevels[n][0]), Currency(DefaultBLevels[n][1])};
        }
        TTransactionScope scope(FDatabase);
        TQuery query(scope.Transaction(), u"SELECT \"LevelNo\", \"LowerLevel\", \"UpperLevel\" FROM \"ResultLevel\" "
                                          "WHERE \"LevelNo\" BETWEEN 0 AND 5 OR \"LevelNo\" BETWEEN 100 AND 105"_s);
        query.Open();
        while (query.Next()) {
            const int number = int(query.Field(0).AsInteger());
            TResultLevel& level = ResultLevels[number % 100][number < 100 ? nkANominate : nkBNominate];
            level.LowerLevel = query.Field(1).AsCurrency();
            level.UpperLevel = query.Field(2).AsCurrency();
        }
        query.Close();
        scope.Commit();
    } catch (const std::exception& e) {
        Prompt().Error(u"実績集計設定の読み込みに失敗しました\r"_s + QString::fromUtf8(e.what()));
    }
}

bool TSystemPresetDataModule::SaveResultLevel(const TResultLevels& levels)
{
    try {
        TTransactionScope scope(FDatabase);
        TTransaction& tr = scope.Transaction();
        TQuery query(tr, u"UPDATE OR INSERT INTO \"ResultLevel\" (\"LevelNo\", \"LowerLevel\", \"UpperLevel\") "
                         "VALUES (:LNO, :LowerLevel, :UpperLevel) MATCHING (\"LevelNo\")"_s);
        for (TNominateKind kind : {nkANominate, nkBNominate}) {
            for (int n = 0; n <= 5; ++n) {
                query.Param(u"LNO"_s).SetInteger(kind == nkANominate ? n : 100 + n);
                query.Param(u"LowerLevel"_s).SetCurrency(levels[n][kind].LowerLevel);
                query.Param(u"UpperLevel"_s).SetCurrency(levels[n][kind].UpperLevel);
                query.Execute();
            }
        }
        scope.Commit();
    } catch (const std::exception& e) {
        Prompt().Error(u"実績集計設定の保存に失敗しました\r"_s + QString::fromUtf8(e.what()));
        return false;
    }
    ResultLevels = levels;
    return true;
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
        // Every other terminal's connection to the server, by the address it came from. The
        // server's monitoring tables are a picture taken once per transaction: this read has one
        // of its own.
        TTransactionScope scope(FDatabase, {.Isolation = TTxIsolation::Snapshot, .ReadOnly = true});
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
