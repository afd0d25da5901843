#pragma once
// The settings store: typed reads and writes of the shared settings table (one row per
// TSharePreset key), the load and save of the settings records of SystemPreset.h, the
// result-level thresholds and this terminal's client number.

#include "app/SystemPreset.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <functional>
#include <map>
#include <optional>
#include <variant>
#include <vector>

class TDatabase;
class TTransaction;

// A field of the settings records; its type gives its text form.
using TPresetField = std::variant<bool*, int*, qint64*, QString*, QTime*, QDateTime*, std::optional<QTime>*, QColor*,
                                  TAuthenticationType*, TCompanionSortOrder*, TDIO_Version*, TCustomerDisplayType*,
                                  TSystemType*>;

// A field of SystemPreset or MailPreset and the shared key it is stored under. A row with
// no value for the field (empty, or not of its type) gives the key's default.
struct TSharedPresetField {
    TSharePreset Key;
    TPresetField Field;
};

// A field of LocalPreset and its key in section "SYSTEM" of the local settings file.
struct TLocalPresetField {
    QString Name;
    TPresetField Field;
    QString Default;                               // for a missing entry, or one of another type
    const TAuthenticationType* Shared = nullptr;   // set: an empty entry takes this shared value and keeps it
};

// The fields LoadPreset and SavePreset go through, in that order: the one list both follow.
const std::vector<TSharedPresetField>& SharedPresetFields();
const std::vector<TLocalPresetField>& LocalPresetFields();

// Shared settings read together by GetSharePresets: each key reads as its own Get… would
// read it alone (a failed read gives "", as alone).
class TSharePresetValues {
public:
    QString Get(TSharePreset key, const QString& defaultValue = {}) const;
    bool GetBoolean(TSharePreset key, bool defaultValue) const;
    int GetInt(TSharePreset key, int defaultValue) const;

private:
    friend class TSystemPresetDataModule;
    std::map<TSharePreset, QString> FTexts;   // as stored, or the key's default; none for a failed read
    bool FRead = false;
};

class TSystemPresetDataModule : public QObject {
    Q_OBJECT
public:
    // Runs the create handler: LoadPreset(true), then the log file name (it depends on
    // SystemPreset.UpdateTime).
    // localSettingsFileName is the full path of the local settings file.
    TSystemPresetDataModule(TDatabase& database, const QString& localSettingsFileName,
                            QObject* parent = nullptr);
    ~TSystemPresetDataModule() override;
    TSystemPresetDataModule(const TSystemPresetDataModule&) = delete;
    TSystemPresetDataModule& operator=(const TSystemPresetDataModule&) = delete;

    QString LocalSettingsFileName() const { return FLocalSettingsFileName; }
    // The connection the shared settings live on, for callers that write several in one unit.
    TDatabase& Database() const { return FDatabase; }

    // --- Shared settings, one row each. A database error shows "システム共通データの取得に失敗"
    // (or "…登録に失敗") with the error text and is not passed on.

    // The stored text; a missing row, or one stored under another name, gives the key's
    // SharePresetDefault; an empty text gives defaultValue. A failed read gives "".
    QString GetSharePreset(TSharePreset key, const QString& defaultValue = {});
    // Typed reads: an empty or unparsable text gives defaultValue.
    bool GetSharePresetBoolean(TSharePreset key, bool defaultValue);   // any text but "0" is true
    int GetSharePresetInt(TSharePreset key, int defaultValue);
    qint64 GetSharePresetInt64(TSharePreset key, qint64 defaultValue);
    QDateTime GetSharePresetDateTime(TSharePreset key, const QDateTime& defaultValue);
    QTime GetSharePresetTime(TSharePreset key, const QTime& defaultValue); // the time part
    // Several keys in one statement (one round trip across a LAN instead of one each); a
    // failure is told once. A key not asked for gives the default of the read.
    TSharePresetValues GetSharePresets(const std::vector<TSharePreset>& keys);
    // The keys as the last load of every key (LoadPreset) read them, without a read of their
    // own: for the modules made at start-up right after that load. Read anew when that load
    // failed, after a key was written here and once the event loop has turned since the load.
    TSharePresetValues LoadedSharePresets(const std::vector<TSharePreset>& keys);
    // The long value (blob) of a key; true when the row exists under its own name.
    bool GetSharePresetStream(TSharePreset key, QByteArray& data);
    // The same, as the last load of every key read it (see LoadedSharePresets).
    bool LoadedSharePresetStream(TSharePreset key, QByteArray& data);

    void SetSharePreset(TSharePreset key, const QString& data);
    void SetSharePreset(TSharePreset key, const char* data) = delete;   // would bind to bool
    void SetSharePreset(TSharePreset key, const QDateTime& data);       // time only when the date is zero
    void SetSharePreset(TSharePreset key, const QTime& data);           // written as a time
    void SetSharePreset(TSharePreset key, int data);
    void SetSharePreset(TSharePreset key, qint64 data);
    void SetSharePreset(TSharePreset key, bool data);                   // "1" or "0"
    // Writes data as the text and stream as the long value.
    void SetSharePreset(TSharePreset key, const QByteArray& stream, const QString& data);

    // --- Settings records.

    // Loads SystemPreset and MailPreset from the shared settings and LocalPreset from the
    // local settings file. A later load (FirstTime false) announces the cast sort order.
    void LoadPreset(bool FirstTime);
    // Writes SystemPreset, MailPreset and LocalPreset back, then announces the sort order.
    void SavePreset();
    // The save of a settings screen: the shared part of the records, with the caller's own
    // writes of inUnit (an audit record), in one unit of work, then this terminal's part to
    // the local settings file; SystemPreset and MailPreset become the records once the unit
    // has committed, LocalPreset once the file is written, and the sort order is announced.
    // A failed write throws: EDatabaseError with nothing stored and the records in memory as
    // they were, ERegError with the shared part stored and in memory.
    void StorePreset(const TSystemPreset& system, const TMailPreset& mail, const TLocalPreset& local,
                     const std::function<void()>& inUnit = {});
    void LoadResultLevel();
    // Writes the thresholds in one unit of work; they become ResultLevels once it committed.
    // A failure is told ("実績集計設定の保存に失敗しました") and false returned.
    bool SaveResultLevel(const TResultLevels& levels = ResultLevels);

    // Result level 0..5 of a cast with ShukkinSuu attendance days and NominateCount
    // nominations of the kind, by ResultLevels.
    int CheckResultLevel(TNominateKind Kind, int ShukkinSuu, int NominateCount, bool OneDayFlag) const;

    // This terminal's client number: 0 when stand-alone, otherwise the last octet of its own
    // IPv4 address. Throws std::invalid_argument when the address has no number there.
    int GetClientNo() const;
    // Where the terminal's own address comes from (the database module learns it later);
    // until set, the address is "0.0.0.0".
    void SetSelfIPSource(std::function<QString()> source);
    // Warns (through the prompt service) a networked terminal whose client number is 0 or is
    // also the number of another terminal attached to the database: their per-terminal rows
    // (print queues, pending orders) would mix. The check itself failing is only logged.
    void CheckClientNo();

    // At least one sales-data recipient address is set.
    bool IsPresetSendToAddress() const;

signals:
    // The cast pickers must follow this order (after a reload or a save of the settings).
    void CompanionSortOrderChanged(TCompanionSortOrder order);

private:
    void LoadSharedPart();
    void LoadLocalPart();
    void SaveSharedPart(const TSystemPreset& system, const TMailPreset& mail);
    void SaveLocalPart(const TLocalPreset& local);
    void WriteText(TSharePreset key, const QString& data, const QByteArray* stream);
    // Runs work on the shared table in a unit of its own, or in the one open, where a failure
    // passes on. Alone, a failure is told after failure and the call returns false.
    bool SharedTableWork(const QString& failure, const std::function<void(TTransaction&)>& work);

    TDatabase& FDatabase;
    QString FLocalSettingsFileName;
    std::function<QString()> FSelfIPSource;
    // The rows of the last load of every key, by DataID.
    struct TLoadedRow {
        QString Name, Text;
        QByteArray Stream;
    };
    // The row of key, when it stands under the key's own name (else the key reads as absent).
    static const TLoadedRow* KeyRow(const std::map<int, TLoadedRow>& rows, TSharePreset key);
    std::optional<std::map<int, TLoadedRow>> FLoadedRows;
};
