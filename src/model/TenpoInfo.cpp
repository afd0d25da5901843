#include "model/TenpoInfo.h"

#include "app/SystemPresetDataModule.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

// The store's shared settings but its memo (a long value read on its own).
const std::vector<TSharePreset> TenpoKeys{spTenpoCode,  spTenpoName, spTenpoAddr1,
                                          spTenpoAddr2, spTenpoTel1, spTenpoRegistrationNo};

} // namespace

TTenpoInfo::TTenpoInfo(TSystemPresetDataModule& settings)
    : FSettings(settings)
{
    // Made at start-up right after the settings were read: their read serves.
    QByteArray memo;
    FSettings.LoadedSharePresetStream(spTenpoMemo, memo);
    Load(FSettings.LoadedSharePresets(TenpoKeys), memo);
}

TTenpoInfo::~TTenpoInfo() = default;

void TTenpoInfo::LoadFromFile()
{
    QByteArray memo;
    FSettings.GetSharePresetStream(spTenpoMemo, memo);
    Load(FSettings.GetSharePresets(TenpoKeys), memo);
}

void TTenpoInfo::Load(const TSharePresetValues& shared, const QByteArray& memo)
{
    TenpoCode = shared.GetInt(spTenpoCode, 0);
    TenpoName = shared.Get(spTenpoName);
    Addr1 = shared.Get(spTenpoAddr1);
    Addr2 = shared.Get(spTenpoAddr2);
    TelNo = shared.Get(spTenpoTel1);
    RegistrationNo = shared.Get(spTenpoRegistrationNo);
    // The memo is kept as text lines, each ended by CR LF (a lone CR or LF also ends one).
    QString text = QString::fromUtf8(memo);
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    AppealMessage = text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TTenpoInfo::SaveToFile()
{
    TTransactionScope scope(FSettings.Database());
    FSettings.SetSharePreset(spTenpoCode, qint64(TenpoCode));
    FSettings.SetSharePreset(spTenpoName, TenpoName);
    FSettings.SetSharePreset(spTenpoAddr1, Addr1);
    FSettings.SetSharePreset(spTenpoAddr2, Addr2);
    FSettings.SetSharePreset(spTenpoTel1, TelNo);
    FSettings.SetSharePreset(spTenpoRegistrationNo, RegistrationNo);
    // The memo goes in as bytes, past the parameter mapping of the text fields, so characters
    // the database's character set lacks (a wave dash) are mapped here.
    QByteArray memo;
    for (const QString& line : AppealMessage)
        memo += ToCp943cSafe(line + u"\r\n"_s).toUtf8();
    FSettings.SetSharePreset(spTenpoMemo, memo, QString());
    scope.Commit();
}
