/*
 * Lets the staff set, cast by cast, the item that each automatic order of one guest row will
 * place. The constructor builds the frame around an empty line area; Execute fills it with a
 * read-only name and an item box per matching order, runs the dialog and writes the choices into
 * the caller's orders after mrOk. FLines and the local list of orders share one index, which is
 * how a box finds its order again.
 */
#include "floor/SelectExtendNominateForm.h"

#include "floor/ExtendEntry.h"
#include "floor/NominationMenuList.h"
#include "model/MenuItemDataModule.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Distance from one line's top to the next: the third line starts at 2 * 44 = 88, and a height of
// 38 leaves 6 pixels free between lines.
constexpr int LinePitch = 44;
constexpr int LineHeight = 38;
} // namespace

TSelectExtendNominateForm::TSelectExtendNominateForm(const TMenuItemDataModule& menu, QWidget* parent)
    : TBaseForm(u"SelectExtendNominateForm"_s, parent), FMenu(menu)
{
    setWindowTitle(u"自動追加オーダー個別選択"_s);
    resize(560, 640);
    QFont big = font();
    big.setPointSize(14);
    setFont(big);
    auto* scroll = new QScrollArea(this);
    scroll->setGeometry(10, 10, 540, TExtendEntry::FirstRows * LinePitch + 6);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FLineArea = new QWidget;
    FLineArea->resize(520, TExtendEntry::FirstRows * LinePitch);
    scroll->setWidget(FLineArea);
    ExecButton = new QPushButton(u"決定"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(100, 580, 160, 48);
    auto* cancel = new QPushButton(u"キャンセル"_s, this);
    cancel->setObjectName(u"CancelButton"_s);
    cancel->setGeometry(300, 580, 160, 48);
    CloseButton()->hide();
    for (QPushButton* b : {ExecButton, cancel}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(ExecButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectExtendNominateForm::FitToScreen()
{
    ScaleCentred(ScreenRect().height() / 768.0);
}

// FLines is only appended to, so each call needs a fresh form; a second call would read the boxes
// of the first. The pointers gathered here are borrowed from AutoExtendOrderList, which must keep
// its orders while the dialog is open.
int TSelectExtendNominateForm::Execute(int RowCnt, TAutoExtendtOrderList& AutoExtendOrderList)
{
    // A line per order of the row, as the row holds them now.
    std::vector<TAutoExtendtOrder*> orders;
    for (const auto& order : AutoExtendOrderList)
        if (order->RowCnt == RowCnt) orders.push_back(order.get());
    for (size_t i = 0; i < orders.size(); ++i) {
        const int top = int(i) * LinePitch;
        const QString no = QString::number(i + 1);
        auto* cast = new QLineEdit(orders[i]->CompanionName, FLineArea);
        cast->setObjectName(u"CastNameEdit"_s + no);
        cast->setReadOnly(true);
        cast->setProperty("Tag", orders[i]->CompanionCode);
        cast->setGeometry(0, top, 220, LineHeight);
        auto* box = new QComboBox(FLineArea);
        box->setObjectName(u"MenuItemComboBox"_s + no);
        box->setGeometry(230, top, 280, LineHeight);
        FillNominationMenuList(box, FMenu);
        SelectComboData(box, orders[i]->MenuCode);
        FLines.emplace_back(cast, box);
    }
    // Never lower than FirstRows lines, the height the scroll area shows; further orders make the
    // area taller and so scrollable.
    FLineArea->resize(FLineArea->width(), std::max(TExtendEntry::FirstRows, int(orders.size())) * LinePitch);
    if (exec() != mrOk) return mrCancel;
    for (size_t i = 0; i < orders.size(); ++i) {
        // A box without a current entry yields 0 here, the same as choosing no item, and 0 clears
        // the name instead of being looked up in the menu.
        const int code = FLines[i].second->currentData().toInt();
        orders[i]->MenuCode = code;
        orders[i]->ItemName = code == 0 ? QString() : FMenu.GetMenuItem(code).Name;
    }
    return mrOk;
}
