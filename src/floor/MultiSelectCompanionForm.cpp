/*
 * Lets the user tick several casts in a touch list and writes the ticks back into the caller's
 * list. Execute and AttendWorkExecute only prepare the upper part of the dialog; both then go
 * through Run, which fills the rows, shows the dialog and copies the result. Rows and casts are
 * matched by position alone, so the list must keep its order and length while the dialog is open.
 */
#include "floor/MultiSelectCompanionForm.h"

#include "app/forms/FormScaling.h"
#include "floor/CompanionList.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int MultiSelectCompanionWidth = 474, MultiSelectCompanionHeight = 528;
// The list is 452 - 80 = 372 high, enough for eleven rows of 33 (363).
constexpr int ListTop = 80, ListBottom = 452, CompanionRowHeight = 33;
} // namespace

TMultiSelectCompanionForm::TMultiSelectCompanionForm(QWidget* parent)
    : TBaseForm(u"MultiSelectCompanionForm"_s, parent)
{
    setWindowTitle(u"一括選択"_s);
    resize(MultiSelectCompanionWidth, MultiSelectCompanionHeight);
    auto* nameCaption = new QLabel(u"商品名"_s, this);
    nameCaption->setGeometry(16, 12, 64, 24);
    MenuItemNameLabel = new QLabel(this);
    MenuItemNameLabel->setObjectName(u"MenuItemNameLabel"_s);
    MenuItemNameLabel->setGeometry(88, 12, MultiSelectCompanionWidth - 104, 24);
    auto* quantityCaption = new QLabel(u"数量"_s, this);
    quantityCaption->setGeometry(16, 44, 64, 24);
    QuantityLabel = new QLabel(this);
    QuantityLabel->setObjectName(u"QuantityLabel"_s);
    QuantityLabel->setGeometry(88, 44, 120, 24);
    // Kept together so that AttendWorkExecute can hide the captions along with their values.
    FItemLabels = {nameCaption, MenuItemNameLabel, quantityCaption, QuantityLabel};

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    CheckListBox1->setGeometry(16, ListTop, MultiSelectCompanionWidth - 32, ListBottom - ListTop);
    CheckListBox1->setStyleSheet(u"QListWidget::item { height: %1px; }"_s.arg(CompanionRowHeight));
    // The whole row is the touch target: one toggle per touch, the tick box included.
    connect(CheckListBox1, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });

    ConfirmButton = new QPushButton(u"確定"_s, this);
    ConfirmButton->setObjectName(u"ConfirmButton"_s);
    ConfirmButton->setAutoDefault(false);
    ConfirmButton->setGeometry(MultiSelectCompanionWidth - 272, 466, 120, 48);
    connect(ConfirmButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    CloseButton()->setText(u"キャンセル"_s);
    CloseButton()->setGeometry(MultiSelectCompanionWidth - 136, 466, 120, 48);
}

void TMultiSelectCompanionForm::FitToScreen()
{
    // Scales the whole layout by the factor that DesignScale derives from the screen and the
    // designed size.
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

int TMultiSelectCompanionForm::Run(TCompanionList& list)
{
    CheckListBox1->clear();
    for (const auto& cast : list) {
        // Cleared before the dialog opens, so after a cancel no cast is selected, even one that
        // was selected before the call.
        cast->Selected = false;
        auto* item = new QListWidgetItem(cast->Name, CheckListBox1);
        // Not user-checkable: the row's click toggles, so a touch on the box counts once.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    const int result = exec();
    // Row i belongs to list.Get(i), as the rows were added in the list's order.
    if (result == mrOk)
        for (int i = 0; i < list.Count(); ++i)
            list.Get(i)->Selected = CheckListBox1->item(i)->checkState() == Qt::Checked;
    return result;
}

int TMultiSelectCompanionForm::Execute(const QString& itemName, int quantity, TCompanionList& list)
{
    MenuItemNameLabel->setText(itemName);
    QuantityLabel->setText(QString::number(quantity));
    return Run(list);
}

int TMultiSelectCompanionForm::AttendWorkExecute(TCompanionList& list)
{
    // Execute does not show these labels again, so a form used this way should not be reused for
    // an item.
    for (QLabel* label : FItemLabels) label->hide();
    // The list moves up to 12 and keeps its lower edge, growing from 372 to 440 pixels.
    CheckListBox1->setGeometry(16, 12, MultiSelectCompanionWidth - 32, ListBottom - 12);
    return Run(list);
}
