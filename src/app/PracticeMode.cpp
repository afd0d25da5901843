/*
 * Holds the practice flag of the running program and settles it at start-up from the local
 * settings file and up to two questions to the staff.
 */
#include "app/PracticeMode.h"

#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"

#include <QDateTime>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {
bool GPracticeMode = false;
constexpr int PracticeEndAuditCode = 9001;   // "練習モード解除"
} // namespace

bool PracticeMode() { return GPracticeMode; }

void SetPracticeMode(bool on) { GPracticeMode = on; }

bool AskPracticeMode(const QString& localSettingsFile, TReigaiDataModule* reigai)
{
    QSettings ini(localSettingsFile, QSettings::IniFormat);
    const QString key = QString::fromUtf16(PracticeModeKey);
    // Cleared first, so that only a yes to the first question leaves practice on.
    SetPracticeMode(false);
    if (!ini.value(key, false).toBool()) return false;
    if (Prompt().Confirm(u"練習モードが選択されています。\rこのまま練習モードで起動しますか？"_s, mbYesNo) == idYes) {
        SetPracticeMode(true);
        return true;
    }
    if (Prompt().Confirm(u"練習モードを解除しますか？"_s, mbYesNo) == idYes) {
        ini.setValue(key, false);
        ini.sync();
        // The empty time makes SaveReigaiInfo record the present moment; without a module the key
        // is cleared but no record is written.
        if (reigai) reigai->SaveReigaiInfo(QDateTime(), PracticeEndAuditCode, u"練習モード解除"_s);
    }
    return false;
}
