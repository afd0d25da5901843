#pragma once
// The payment and discount dialogs on a real open bill: the floor screens' fixture with the
// bill's neutral settings, and the staff's hands on the dialogs' ten-key pad.

#include "floor/FloorScreenFixture.h"

#include "floor/settlement/TenKeyPad.h"
#include "model/OpenBill.h"

#include <QPushButton>

class TPaymentDialogFixture : public TFloorScreenFixture {
protected:
    // The table's payment lines as "code:quantity:price" in code order.
    QStringList Payments(int rptr)
    {
        QStringList lines;
        for (const auto& [code, line] : Uriage().LoadBill(rptr).Seisan)
            lines << QStringLiteral("%1:%2:%3").arg(code).arg(line.Quantity).arg(line.Price.ToString());
        return lines;
    }
    static QStringList PromptTexts(const TPromptsInstalled& prompts)
    {
        QStringList texts;
        for (const TRecordedPrompt& p : prompts->Prompts) texts << p.Text;
        return texts;
    }
};

// Presses the pad keys of w one after another ("１", "00", "Enter" …).
inline void Pad(QWidget* w, const QStringList& keys)
{
    auto* pad = Child<TTenKeyPad>(w, QStringLiteral("TenKeyPad"));
    for (const QString& key : keys) {
        QPushButton* button = nullptr;
        for (QPushButton* b : pad->findChildren<QPushButton*>())
            if (b->text() == key) button = b;
        ASSERT_NE(button, nullptr) << "no pad key " << key.toStdString();
        button->click();
    }
}

// Types into a number field as staff do: focus, then the keys.
inline void Type(QWidget* w, const QString& field, const QString& keys)
{
    auto* f = Child<QWidget>(w, field);
    f->setFocus();
    QTest::keyClicks(f, keys);
}
