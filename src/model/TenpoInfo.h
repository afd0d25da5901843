#pragma once
// The store's own particulars (number, name, address lines, telephone, registration number,
// memo), kept in the shared settings so that every terminal has the same values. One
// instance lives for the whole run; receipts, reports, mails and the member numbering read
// it, and the store information screen edits it.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TSystemPresetDataModule;
class TSharePresetValues;

// The seven values, as stored.
struct TTenpoValues {
    int TenpoCode = 0;              // "店舗番号", spTenpoCode
    QString TenpoName;              // "店舗名", spTenpoName
    QString Addr1;                  // "住所１", spTenpoAddr1
    QString Addr2;                  // "住所２", spTenpoAddr2
    QString TelNo;                  // "電話番号", spTenpoTel1
    QString RegistrationNo;         // "事業者登録番号", spTenpoRegistrationNo
    QStringList AppealMessage;      // "備考", lines of the memo spTenpoMemo
};

// The values as last loaded or edited since.
class TTenpoInfo : public TTenpoValues {
public:
    // Loads the values.
    explicit TTenpoInfo(TSystemPresetDataModule& settings);
    ~TTenpoInfo();
    TTenpoInfo(const TTenpoInfo&) = delete;
    TTenpoInfo& operator=(const TTenpoInfo&) = delete;

    // Reads the seven values from the shared settings. Settings errors reach the caller.
    void LoadFromFile();
    // Stores the seven values in the shared settings in one unit of work; a failure rolls
    // them all back and throws EDatabaseError.
    void SaveToFile();

    int GetTenpoCode() const { return TenpoCode; }
    QString GetTenpoName() const { return TenpoName; }
    void SetValues(const TTenpoValues& values) { static_cast<TTenpoValues&>(*this) = values; }

private:
    void Load(const TSharePresetValues& shared, const QByteArray& memo);

    TSystemPresetDataModule& FSettings;
};
