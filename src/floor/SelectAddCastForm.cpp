/*
 * Edits a nomination list through a working copy. Execute loads the caller's list into FRows, the
 * add and delete buttons change FRows, and ShowRows redraws the whole grid from it after each
 * change. The list itself is written only when the dialog ends with mrOk. The chosen kind decides
 * which casts the second box offers. FRows counts rows from 1 and the grid from 0, so CurrentRow
 * and ShowRows convert between them.
 */
#include "floor/SelectAddCastForm.h"

#include "app/CommonProcedures.h"
#include "app/forms/FormScaling.h"
#include "model/LateInEarlyOut.h"
#include "model/MenuItemDataModule.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace {
constexpr int SelectAddCastWidth = 640, SelectAddCastHeight = 480;
} // namespace

TSelectAddCastForm::TSelectAddCastForm(TMenuItemDataModule& menu, QWidget* parent)
    : TBaseForm(u"SelectAddCastForm"_s, parent), FMenu(menu)
{
    setWindowTitle(u"追加キャスト選択"_s);
    resize(SelectAddCastWidth, SelectAddCastHeight);

    StringGrid1 = new QTableWidget(0, 2, this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(12, 12, SelectAddCastWidth - 24, 280);
    StringGrid1->setHorizontalHeaderLabels({u"指名種別"_s, u"指名キャスト"_s});
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* menuLabel = new QLabel(u"指名種別"_s, this);
    menuLabel->setGeometry(12, 306, 100, 28);
    MenuComboBox1 = new QComboBox(this);
    MenuComboBox1->setObjectName(u"MenuComboBox1"_s);
    MenuComboBox1->setGeometry(116, 306, 220, 28);
    auto* castLabel = new QLabel(u"指名キャスト"_s, this);
    castLabel->setGeometry(12, 342, 100, 28);
    CastComboBox1 = new QComboBox(this);
    CastComboBox1->setObjectName(u"CastComboBox1"_s);
    CastComboBox1->setGeometry(116, 342, 220, 28);

    AddCastButton = new QPushButton(u"キャスト追加"_s, this);
    AddCastButton->setObjectName(u"AddCastButton"_s);
    AddCastButton->setGeometry(352, 306, 130, 28);
    DeleteCastButton = new QPushButton(u"キャスト削除"_s, this);
    DeleteCastButton->setObjectName(u"DeleteCastButton"_s);
    DeleteCastButton->setGeometry(352, 342, 130, 28);
    RegistButton = new QPushButton(u"登録"_s, this);
    RegistButton->setObjectName(u"RegistButton"_s);
    RegistButton->setGeometry(SelectAddCastWidth - 264, SelectAddCastHeight - 60, 120, 48);
    CloseButton()->setText(u"キャンセル"_s);
    CloseButton()->setGeometry(SelectAddCastWidth - 136, SelectAddCastHeight - 60, 120, 48);
    // Auto-default buttons in a dialog can be pressed by Enter; switching this off keeps a stray
    // Enter from adding, deleting or storing.
    for (QPushButton* b : {AddCastButton, DeleteCastButton, RegistButton}) b->setAutoDefault(false);

    // Each entry carries its menu code as item data, which is what the handlers read back. Filling
    // comes before connecting, so it triggers no cast query.
    for (const auto& [name, code] : FMenu.GetNominationMenuList(false)) MenuComboBox1->addItem(name, code);
    connect(MenuComboBox1, &QComboBox::currentIndexChanged, this, &TSelectAddCastForm::MenuComboBox1Change);
    connect(AddCastButton, &QPushButton::clicked, this, &TSelectAddCastForm::AddCastButtonClick);
    connect(DeleteCastButton, &QPushButton::clicked, this, &TSelectAddCastForm::DeleteCastButtonClick);
    connect(RegistButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    MenuComboBox1->setCurrentIndex(MenuComboBox1->count() > 0 ? 0 : -1);
    // Called directly because the first item added to an empty box already becomes current.
    // Setting index 0 again emits no signal, and the cast box would stay empty.
    MenuComboBox1Change();
}

void TSelectAddCastForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

void TSelectAddCastForm::MenuComboBox1Change()
{
    CastComboBox1->clear();
    const int menuCode = MenuComboBox1->currentData().toInt();
    // Without a current kind the item data converts to 0, so the cast box is left empty and no
    // query is made.
    if (menuCode <= 0) return;
    // Casts are asked for by the business date belonging to the present time, not by the plain
    // calendar date.
    const TQueryRows rows = FMenu.CompanionQuery(GetBusinessDate(TClock::Now()), menuCode, csoName);
    for (int r = 0; r < rows.Count(); ++r)
        CastComboBox1->addItem(rows.Field(r, u"Name"_s).AsString(), int(rows.Field(r, u"Code"_s).AsInteger()));
    CastComboBox1->setCurrentIndex(CastComboBox1->count() > 0 ? 0 : -1);
}

int TSelectAddCastForm::Execute(TNominateItemList& nominateList, int defaultMenuCode)
{
    if (defaultMenuCode > 0) {
        // A code not among the kinds gives -1 and leaves the selection alone. A change of index
        // runs MenuComboBox1Change, so the casts already suit the kind when the dialog appears.
        const int index = MenuComboBox1->findData(defaultMenuCode);
        if (index >= 0) MenuComboBox1->setCurrentIndex(index);
    }
    // The set drops repeats, so the names are fetched in one call with each cast asked for once:
    // nominations of casts 5, 5 and 8 ask for 5 and 8.
    std::set<int> casts;
    for (const auto& item : nominateList) casts.insert(item->CompanionNo);
    const std::map<int, QString> names = FMenu.GetCompanionNames(casts);
    FRows.Load(
        nominateList, [this](int code) { return FMenu.GetMenuItem(code).Name; },
        [&names](int code) { return TMenuItemDataModule::NameOf(names, code); });
    ShowRows(1);
    const int result = exec();
    // Any other result discards the edited rows and leaves the caller's list untouched.
    if (result == mrOk) FRows.Store(nominateList);
    return result;
}

int TSelectAddCastForm::CurrentRow() const
{
    // The grid reports -1 when nothing is current, which becomes row 1; grid row 2 becomes row 3.
    // An empty list therefore also yields 1.
    return std::max(0, StringGrid1->currentRow()) + 1;
}

void TSelectAddCastForm::ShowRows(int current)
{
    StringGrid1->setRowCount(FRows.Count());
    for (int row = 1; row <= FRows.Count(); ++row) {
        const TAddCastRow& r = FRows.Row(row);
        // The table owns its items and deletes the one previously in the cell, so redrawing leaks
        // nothing.
        StringGrid1->setItem(row - 1, 0, new QTableWidgetItem(r.MenuName));
        StringGrid1->setItem(row - 1, 1, new QTableWidgetItem(r.CastName));
    }
    // With no rows there is no such cell, and the line below disables deleting, so Delete is not
    // reached from the button on an empty list.
    StringGrid1->setCurrentCell(current - 1, 0);
    DeleteCastButton->setEnabled(FRows.Count() > 0);
}

void TSelectAddCastForm::AddCastButtonClick()
{
    // Either box can be empty, for instance when no cast is available for the kind; a row needs
    // both.
    if (MenuComboBox1->currentIndex() < 0 || CastComboBox1->currentIndex() < 0) return;
    // Add returns the row to make current, which ShowRows then selects.
    const int row = FRows.Add(CurrentRow(), MenuComboBox1->currentData().toInt(), MenuComboBox1->currentText(),
                              CastComboBox1->currentData().toInt(), CastComboBox1->currentText());
    ShowRows(row);
    // Focus goes back to the casts so that several can be added in a row.
    CastComboBox1->setFocus();
}

void TSelectAddCastForm::DeleteCastButtonClick()
{
    ShowRows(FRows.Delete(CurrentRow()));
    CastComboBox1->setFocus();
}
