/*
 * Watches one widget's input-method events and turns them into kana readings. SetControl moves the
 * event filter from the old widget to the new one. A pre-edit text that passes IsReading replaces
 * FReading, and a commit hands FReading to OnCompositionStr and empties it.
 */
#include "app/forms/CompoString.h"

#include "platform/JapaneseText.h"

#include <QInputMethodEvent>

void TCompoString::SetControl(QWidget* control)
{
    if (FControl) FControl->removeEventFilter(this);
    FControl = control;
    FReading.clear();
    if (FControl) FControl->installEventFilter(this);
}

bool TCompoString::IsReading(const QString& text)
{
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hiragana = u >= 0x3041 && u <= 0x309F;
        const bool katakana = u >= 0x30A0 && u <= 0x30FF;
        const bool halfKana = u >= 0xFF66 && u <= 0xFF9F;
        if (!hiragana && !katakana && !halfKana && u != 0x30FC && u != 0xFF70 && u != 0x30FB) return false;
    }
    return true;
}

bool TCompoString::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FControl && e->type() == QEvent::InputMethod && OnCompositionStr) {
        auto* im = static_cast<QInputMethodEvent*>(e);
        // Converted text holds kanji and fails IsReading, so FReading keeps the last kana: かんじ
        // followed by 漢字 leaves かんじ.
        if (IsReading(im->preeditString())) FReading = ToZenkaku(im->preeditString());
        if (!im->commitString().isEmpty()) {
            // The reading of the confirmed text: the kana seen before conversion, or the
            // confirmed text itself when it was not converted.
            QString reading = FReading;
            if (reading.isEmpty() && IsReading(im->commitString())) reading = ToZenkaku(im->commitString());
            // Emptied at each commit, also one that reports nothing, so a later commit does not
            // report it again.
            FReading.clear();
            if (!reading.isEmpty()) OnCompositionStr(reading);
        }
    }
    return false;   // the control always gets the event
}
