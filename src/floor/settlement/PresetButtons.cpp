/*
 * Lays out a fixed block of numbered buttons and reports the value behind the one pressed. The
 * constructor creates them all; Fill gives them captions and values and may be called again with
 * other rows. Buttons, labels and values share one index, which a click uses to find its value for
 * Chosen.
 */
#include "floor/settlement/PresetButtons.h"

#include "platform/JapaneseText.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TPresetButtons::TPresetButtons(int count, int columns, QSize buttonSize, QWidget* parent, bool downFirst)
    : QWidget(parent)
{
    setObjectName(u"PresetButtons"_s);
    const int labelWidth = 28, gap = 6;
    const int cellWidth = labelWidth + buttonSize.width() + gap;
    // Rounded up, so a last row that is not full still counts: 20 buttons in 2 columns give 10
    // rows, 21 give 11.
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        // With 20 buttons in 2 columns, index 12 lands in column 1, row 2 when counting down, and
        // in column 0, row 6 when counting along.
        const int col = downFirst ? i / rows : i % columns, row = downFirst ? i % rows : i / columns;
        const int x = col * cellWidth, y = row * (buttonSize.height() + gap);
        const int n = i + 1;
        auto* label = new QLabel(n < 10 ? ToZenkaku(QString::number(n)) : QString::number(n), this);
        label->setObjectName(u"NoLabel%1"_s.arg(n));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(x, y, labelWidth, buttonSize.height());
        auto* b = new QPushButton(this);
        b->setObjectName(u"PresetButton%1"_s.arg(n));
        b->setGeometry(x + labelWidth, y, buttonSize.width(), buttonSize.height());
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (size_t(i) < FValues.size()) emit Chosen(FValues[size_t(i)]);
        });
        FLabels.push_back(label);
        FButtons.push_back(b);
    }
    // The gap after the last column and row is taken off again.
    resize(columns * cellWidth - gap, rows * (buttonSize.height() + gap) - gap);
}

void TPresetButtons::Fill(const std::vector<TPresetRow>& rows)
{
    FValues.clear();
    FShown = int(std::min(rows.size(), FButtons.size()));
    for (size_t i = 0; i < FButtons.size(); ++i) {
        const bool shown = int(i) < FShown;
        FButtons[i]->setVisible(shown);
        FLabels[i]->setVisible(shown);
        FButtons[i]->setText(shown ? rows[i].Name : QString());
        if (shown) FValues.push_back(rows[i].Value);
    }
}

bool TPresetButtons::Press(int n)
{
    if (n < 1 || n > FShown) return false;
    // Goes through the button's own click, so a function key and a tap raise the same Chosen.
    FButtons[size_t(n - 1)]->click();
    return true;
}
