/*
 * Lays out a grid of push buttons and turns their clicks into key events for a number field. Press
 * finds the target anew on each click from the application's focus widget, so the pad depends on
 * its own buttons not taking the focus. Fields and the confirm button are held as QPointers and
 * read as null once destroyed. Keys the pad does not know go out through Extra.
 */
#include "floor/settlement/TenKeyPad.h"

#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "platform/JapaneseText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>

using namespace Qt::StringLiterals;

// sendEvent delivers at once, so the key has been handled when this returns and the events can
// live on the stack. A null widget is ignored.
void SendKey(QWidget* w, int key, const QString& text)
{
    if (!w) return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

TTenKeyPad::TTenKeyPad(const QStringList& keys, int columns, QSize keySize, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TenKeyPad"_s);
    const int gap = 6;
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i].isEmpty()) continue;
        auto* b = new QPushButton(keys[i], this);
        // The number is the place in the grid, counting places left free: without an extra key
        // there is no PadButton4, and "４" is still PadButton5.
        b->setObjectName(u"PadButton%1"_s.arg(i + 1));
        // "Enter" at the end of the last row takes the rest of it.
        const int col = i % columns, row = i / columns;
        const bool last = i == keys.size() - 1 && col < columns - 1;
        // With the 15 standard keys in 4 columns, "Enter" has index 14, so column 2 of row 3. At a
        // key width of 88 it becomes 2 * (88 + 6) - 6 = 182 wide.
        const int width = last ? (columns - col) * (keySize.width() + gap) - gap : keySize.width();
        b->setGeometry(col * (keySize.width() + gap), row * (keySize.height() + gap), width, keySize.height());
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, key = keys[i]] { Press(key); });
    }
    // Rounds up to whole rows: 15 keys in 4 columns give (15 + 3) / 4 = 4.
    const int rows = int((keys.size() + columns - 1) / columns);
    resize(columns * (keySize.width() + gap) - gap, rows * (keySize.height() + gap) - gap);
}

QStringList TTenKeyPad::StandardKeys(const QString& extra)
{
    return {u"７"_s, u"８"_s, u"９"_s, extra,     u"４"_s, u"５"_s, u"６"_s,    u"AC"_s,
            u"１"_s, u"２"_s, u"３"_s, u"Ｃ"_s, u"０"_s, u"00"_s, u"Enter"_s};
}

void TTenKeyPad::SetTargets(std::vector<TNumberEdit*> fields, QAbstractButton* confirm)
{
    FFields.assign(fields.begin(), fields.end());
    FConfirm = confirm;
}

void TTenKeyPad::SetOnlyTarget(TNumberEdit* field)
{
    FOnly = field;
    // Listing the field here as well lets FocusedField find it after Press has given it the focus.
    FFields = {field};
}

TNumberEdit* TTenKeyPad::FocusedField() const
{
    QWidget* focus = QApplication::focusWidget();
    for (const QPointer<TNumberEdit>& f : FFields)
        if (f && f == focus) return f;
    return nullptr;
}

void TTenKeyPad::Press(const QString& key)
{
    if (FOnly) FOnly->setFocus();
    TNumberEdit* field = FocusedField();
    QWidget* target = field ? static_cast<QWidget*>(field) : window();
    // The captions are full-width, so "７" becomes "7" for the digit test. The other captions are
    // compared in their original form.
    const QString digits = ToHankaku(key);
    if (!digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) {
        // "00" is sent as two presses of 0. DigitsSent follows once for the whole key, when the
        // field already holds the digits.
        for (const QChar c : digits) SendKey(target, Qt::Key_0 + (c.unicode() - u'0'), QString(c));
        if (field) emit DigitsSent(field);
    } else if (key == u"Ｃ"_s) {
        if (field) SendKey(field, Qt::Key_Backspace);
    } else if (key == u"AC"_s) {
        if (auto* n = qobject_cast<TEditNumX*>(field)) n->Setnum(0);
        else if (auto* c = qobject_cast<TEditCurrency*>(field)) c->SetValue(Currency());
    } else if (key == u"Enter"_s) {
        if (field) SendKey(field, Qt::Key_Return);
        else if (FConfirm && FConfirm->hasFocus()) FConfirm->click();
        else SendKey(window(), Qt::Key_Return);
    } else {
        emit Extra(key);
    }
}
