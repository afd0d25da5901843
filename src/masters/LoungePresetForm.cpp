/*
 * Edits the lounge name and a printer for each of five order receipts. The constructor fills the
 * controls from the stored preset, and Save collects them into a new preset and hands it to the
 * data module. List positions are one higher than the stored printer numbers, so the constructor
 * adds one and Save takes it off again; the two have to change together.
 */
#include "masters/LoungePresetForm.h"

#include "app/CommonProcedures.h"
#include "app/forms/FormScaling.h"
#include "app/forms/RegisterRow.h"
#include "masters/SettingsRules.h"
#include "model/RoomPresetDataModule.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using namespace Qt::StringLiterals;

TLoungePresetForm::TLoungePresetForm(TRoomPresetDataModule& presets, QWidget* parent)
    : TBaseForm(u"LoungePresetForm"_s, parent), FPresets(presets)
{
    setWindowTitle(u"ラウンジ設定"_s);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"ラウンジ名"_s, this), 0, 0);
    LoungeNameEdit = new QLineEdit(this);
    LoungeNameEdit->setObjectName(u"LoungeNameEdit"_s);
    LoungeNameEdit->setMaxLength(20);
    LoungeNameEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
    grid->addWidget(LoungeNameEdit, 0, 1);

    auto* title = new QLabel(u"プリンター番号"_s, this);
    title->setObjectName(u"PrinterTitle"_s);
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Button);
    title->setForegroundRole(QPalette::ButtonText);
    grid->addWidget(title, 1, 1);
    const QStringList items = LoungePrinterItems();
    const TLoungePreset& stored = FPresets.LoungePreset();
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(u"オーダーレシート"_s + ToZenkaku(QString::number(i + 1)), this), i + 2, 0);
        QComboBox* list = new QComboBox(this);
        list->setObjectName(u"OrderPrinter%1"_s.arg(i + 1));
        list->addItems(items);
        // A stored -1 selects the first entry and a stored 2 the fourth. A number outside the list
        // is brought to its nearest end, so registering afterwards stores that entry instead.
        list->setCurrentIndex(std::clamp(stored.OrderPrinter[size_t(i)] + 1, 0, int(items.size()) - 1));
        OrderPrinter[size_t(i)] = list;
        grid->addWidget(list, i + 2, 1);
    }
    LoungeNameEdit->setText(stored.LoungeName);

    const TRegisterRow buttons = RegisterRow(*this);
    connect(buttons.Exec, &QPushButton::clicked, this, [this] {
        // A failed save leaves the form open with the entries intact, so the user can try again.
        if (Save()) done(mrOk);
    });
    // The five receipts take up rows 2 to 6, so the buttons go in row 7.
    grid->addLayout(buttons.Layout, 7, 0, 1, 2);
    BindFieldKeys({LoungeNameEdit, OrderPrinter[0], OrderPrinter[1], OrderPrinter[2], OrderPrinter[3], OrderPrinter[4]});
    resize(440, 330);
}

void TLoungePresetForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

// Returns whether the preset was stored; a database error is shown here and goes no further.
bool TLoungePresetForm::Save()
{
    TLoungePreset preset;
    preset.LoungeName = LoungeNameEdit->text();
    for (int i = 0; i < 5; ++i) preset.OrderPrinter[size_t(i)] = OrderPrinter[size_t(i)]->currentIndex() - 1;
    try {
        FPresets.SaveLoungePreset(preset);
        return true;
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.FailureText(u"ラウンジ設定の登録"_s));
        return false;
    }
}
