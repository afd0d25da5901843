#pragma once
// The ten-key pad of the payment dialogs. Its keys type into the focused number field as the
// keyboard would: a digit or "00" as digit keys, "Ｃ" as Backspace, "AC" sets the field to 0,
// "Enter" presses Enter in the field, or clicks the confirm button when that has the focus,
// or goes to the dialog. Digits with no field focused go to the dialog. Keys of a dialog's
// own ("全", "－") are handed to it through Extra. The keys never take the focus.
//
//     auto* pad = new TTenKeyPad(TTenKeyPad::StandardKeys(u"全"_s), 4, {88, 64}, this);
//     pad->SetTargets({AmountEdit}, ExecButton);
//     connect(pad, &TTenKeyPad::Extra, this, [this](const QString& key) { … });

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <vector>

class QAbstractButton;
class TNumberEdit;

class TTenKeyPad : public QWidget {
    Q_OBJECT
public:
    // keys: the captions row by row, columns to a row, each key of keySize design pixels;
    // an empty caption leaves its place free.
    TTenKeyPad(const QStringList& keys, int columns, QSize keySize, QWidget* parent);

    // "７" "８" "９" extra / "４" "５" "６" "AC" / "１" "２" "３" "Ｃ" / "０" "00" "Enter".
    static QStringList StandardKeys(const QString& extra);

    // The fields the keys type into and the button that Enter clicks when it has the focus.
    void SetTargets(std::vector<TNumberEdit*> fields, QAbstractButton* confirm);
    // The keys act on this field alone and give it the focus first.
    void SetOnlyTarget(TNumberEdit* field);

    // What a click on the key of that caption does.
    void Press(const QString& key);

signals:
    void Extra(const QString& key);
    // Digits were typed into field (the hand discount's pending minus follows them).
    void DigitsSent(TNumberEdit* field);

private:
    TNumberEdit* FocusedField() const;

    std::vector<QPointer<TNumberEdit>> FFields;
    QPointer<QAbstractButton> FConfirm;
    QPointer<TNumberEdit> FOnly;
};

// Sends one key press (and its release) to w, as typed.
void SendKey(QWidget* w, int key, const QString& text = {});
