/*
 * Renames the menu classes and sets their text colour, on the table supplied by the menu item data
 * module. The colour has no bound field: ChooseColor writes it to the model and ShowSample reads
 * it back, and only the model's signals join the two, so the sample follows a choice and a move to
 * another row alike.
 */
#include "masters/MenuClassPresetForm.h"

#include "app/CommonProcedures.h"
#include "model/MenuItemDataModule.h"

#include <QColorDialog>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// The column holds a Windows colour number, with red in the lowest byte, so it is converted on the
// way in and out and not given to QColor directly.
const QString Color = u"DisplayColor"_s;
}

TMenuClassPresetForm::TMenuClassPresetForm(TMenuItemDataModule& menu, QWidget* parent)
    : TMasterForm({.Name = u"MenuClassPresetForm"_s,
                   .Caption = u"商品区分設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false, .EditButtonsAlways = true},
                   .Texts = {.ErrorPrefix = u"商品区分登録で問題が発生しました。\r"_s},
                   .PostOnClose = true},
                  parent)
{
    SetTable(menu.MenuClassTable(),
             {{u"Code"_s, u"コード"_s, {.Digits = 2, .Centred = true}}, {u"Name"_s, u"名称"_s, {.Share = 5}}});
    AddCodeField(u"Code"_s, u"コード"_s, 2);
    AddNameField(u"Name"_s, u"名称"_s);
    ColorSelectButton = new QPushButton(u"一覧選択時の文字色の設定"_s, this);
    ColorSelectButton->setObjectName(u"ColorSelectButton"_s);
    SampleButton = new QPushButton(u"文字色のテスト表示"_s, this);
    SampleButton->setObjectName(u"SampleButton"_s);
    SampleButton->setToolTip(u"ここを押しても何もしません"_s);
    for (QPushButton* b : {ColorSelectButton, SampleButton}) {
        b->setAutoDefault(false);
        b->setMinimumSize(280, 40);
        AddFieldRow(QString(), b);
    }
    connect(ColorSelectButton, &QPushButton::clicked, this, &TMenuClassPresetForm::ChooseColor);
    // The sample has to follow a move to another row, a change of edit state and a new value in
    // the row, hence three signals for one slot.
    connect(&Model(), &TGridModel::CurrentChanged, this, &TMenuClassPresetForm::ShowSample);
    connect(&Model(), &TGridModel::StateChanged, this, &TMenuClassPresetForm::ShowSample);
    connect(&Model(), &TGridModel::FieldChanged, this, &TMenuClassPresetForm::ShowSample);
}

void TMenuClassPresetForm::ChooseColor()
{
    if (Model().Current() < 0) return;
    QColorDialog dialog(ColorFromWindows(Model().Value(Color).toInt()), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling leaves the row untouched and starts no edit.
    if (dialog.exec() != QDialog::Accepted) return;
    // Only the row in the model changes here, which also renews the sample; storing it is left to
    // the form, as with a changed name.
    Model().SetValue(Color, ColorToWindows(dialog.selectedColor()));
}

void TMenuClassPresetForm::ShowSample()
{
    const QColor color = ColorFromWindows(Model().Value(Color).toInt());
    // QColor::name gives the #rrggbb form that style sheets read, so pure red becomes "color:
    // #ff0000;".
    SampleButton->setStyleSheet(u"color: %1;"_s.arg(color.name()));
}
