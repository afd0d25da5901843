/*
 * Turns the typed number of notes and coins into an amount per denomination and a total. Every
 * change of a count field, typed or set by SetCounts, arrives at CountEdited through textChanged;
 * it updates that row's amount, adds up the ten amounts and then emits Changed. Row i of the grid,
 * FCount, FAmount and Denominations all mean the same denomination.
 */
#include "devices/cash/KinshuCountPanel.h"

#include "app/controls/EditCurrency.h"
#include "devices/SuitouDataModule.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace {
TEditCurrency* AmountField(QWidget* parent, const QString& name)
{
    auto* field = new TEditCurrency(parent);
    field->setObjectName(name);
    field->SetFig(PlacesForDigits(10, true));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    return field;
}
}

TKinshuCountPanel::TKinshuCountPanel(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Zero digits are allowed so that a field can be cleared while typing; CountEdited then puts
    // the zero back.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,3}"_s), this);
    for (size_t i = 0; i < Denominations.size(); ++i) {
        const int row = int(i);
        grid->addWidget(new QLabel(QString::fromUtf16(Denominations[i].Name), this), row, 0, Qt::AlignRight);
        FCount[i] = new QLineEdit(u"0"_s, this);
        FCount[i]->setObjectName(u"DBEdit%1"_s.arg(i + 1));
        FCount[i]->setMaxLength(3);
        FCount[i]->setValidator(digits);
        FCount[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Without an input method the digits arrive as plain half-width characters, the only ones
        // the validator accepts.
        FCount[i]->setAttribute(Qt::WA_InputMethodEnabled, false);
        FCount[i]->installEventFilter(this);
        grid->addWidget(FCount[i], row, 1);
        grid->addWidget(new QLabel(u"枚"_s, this), row, 2);
        FAmount[i] = AmountField(this, u"EditCurrency%1"_s.arg(i + 1));
        grid->addWidget(FAmount[i], row, 3);
        connect(FCount[i], &QLineEdit::textChanged, this, [this, row] { CountEdited(row); });
    }
    FTotal = AmountField(this, u"EditCurrency11"_s);
    grid->addWidget(new QLabel(u"合計"_s, this), 10, 0, Qt::AlignRight);
    grid->addWidget(FTotal, 10, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 4);
}

std::array<int, 10> TKinshuCountPanel::Counts() const
{
    std::array<int, 10> counts{};
    for (size_t i = 0; i < counts.size(); ++i) counts[i] = FCount[i]->text().toInt();
    return counts;
}

// Counts must lie within 0 to 999: setText does not apply the validator, and the maximum length
// would cut 1000 to 100. Each field that really changes emits Changed by itself, so until the last
// one is set a listener sees a total mixed from old and new counts.
void TKinshuCountPanel::SetCounts(const std::array<int, 10>& counts)
{
    for (size_t i = 0; i < counts.size(); ++i) FCount[i]->setText(QString::number(counts[i]));
}

Currency TKinshuCountPanel::Total() const { return FTotal->Value(); }

void TKinshuCountPanel::CountEdited(int i)
{
    QLineEdit* field = FCount[size_t(i)];
    if (field->text().isEmpty()) {
        field->setText(u"0"_s);   // comes back here with the zero
        // With the zero selected the next digit replaces it, giving "5" and not "05".
        field->selectAll();
        return;
    }
    FAmount[size_t(i)]->SetValue(Currency(qint64(field->text().toInt()) * Denominations[size_t(i)].Value));
    Currency total;
    for (const TEditCurrency* amount : FAmount) total += amount->Value();
    FTotal->SetValue(total);
    emit Changed();
}

bool TKinshuCountPanel::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        for (size_t i = 0; i < FCount.size(); ++i) {
            if (watched != FCount[i]) continue;
            // Handled keys stop here. Down on the last field and Up on the first do not wrap; like
            // other keys they go on to the base class.
            if (key == Qt::Key_Down && i + 1 < FCount.size()) {
                FCount[i + 1]->setFocus();
                FCount[i + 1]->selectAll();
                return true;
            }
            if (key == Qt::Key_Up && i > 0) {
                FCount[i - 1]->setFocus();
                FCount[i - 1]->selectAll();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}
