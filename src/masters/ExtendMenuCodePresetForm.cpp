/*
 * Assigns an automatic extension item to each charge rank of one menu item. Execute first creates
 * the missing rows, then loads the grid and both lists, and only then shows the dialog. Moving
 * through the grid calls ShowRow, which copies the current row into the lists; the buttons call
 * SetItem, which writes the chosen item straight to the database and reloads the grid. The grid
 * model is built anew by each Execute, so ShowRow and SetItem depend on Execute having run.
 */
#include "masters/ExtendMenuCodePresetForm.h"

#include "app/CommonProcedures.h"
#include "app/forms/FormScaling.h"
#include "masters/MasterGrid.h"
#include "model/GridModel.h"
#include "model/MenuItemDataModule.h"
#include "platform/db/TransactionScope.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
// Highest rank code that gets a row; ranks named beyond it are left out of the insert.
constexpr int ChargeRanks = 20;
}

TExtendMenuCodePresetForm::TExtendMenuCodePresetForm(TMenuItemDataModule& menu, QWidget* parent)
    : TBaseForm(u"ExtendMenuCodePresetForm"_s, parent), FMenu(menu)
{
    setWindowTitle(u"料金ランク別自動延長商品コード設定"_s);
    resize(900, 640);
    DBGrid1 = new TMasterGrid(this);
    RankList = new QComboBox(this);
    RankList->setObjectName(u"RankList"_s);
    ItemList = new QComboBox(this);
    ItemList->setObjectName(u"ItemList"_s);
    ItemList->setMinimumWidth(260);
    SetButton = new QPushButton(u"設定"_s, this);
    SetButton->setObjectName(u"SetButton"_s);
    SetAllButton = new QPushButton(u"一括設定"_s, this);
    SetAllButton->setObjectName(u"SetAllButton"_s);
    // Without auto-default, Enter in the dialog does not press one of these buttons by accident,
    // which matters because both setting buttons write at once.
    for (QPushButton* b : {SetButton, SetAllButton, CloseButton()}) {
        b->setAutoDefault(false);
        b->setMinimumSize(120, 48);
    }
    connect(SetButton, &QPushButton::clicked, this, [this] { SetItem(RankList->currentData().toInt()); });
    // Rank 0 stands for every rank, which works because the rows made in Execute start at rank 1.
    connect(SetAllButton, &QPushButton::clicked, this, [this] { SetItem(0); });

    auto* fields = new QFormLayout;
    fields->addRow(u"料金ランク"_s, RankList);
    fields->addRow(u"自動延長指定商品"_s, ItemList);
    auto* side = new QVBoxLayout;
    side->addLayout(fields);
    side->addWidget(SetButton);
    side->addWidget(SetAllButton);
    side->addStretch();
    side->addWidget(CloseButton());
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 16);
    main->addWidget(DBGrid1, 1);
    main->addLayout(side);
}

TExtendMenuCodePresetForm::~TExtendMenuCodePresetForm() = default;

void TExtendMenuCodePresetForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

int TExtendMenuCodePresetForm::Execute(int menuCode)
{
    FMenuCode = menuCode;
    TDatabase& db = FMenu.MenuItemTable().Database();
    try {
        // Every charge rank gets its row, with no item; those there stay.
        TTransactionScope scope(db);
        // With ranks 1 to 5 named and rows present for 1 to 3, this adds 4 and 5 with item 0;
        // opening the screen again adds nothing.
        TQuery rows(scope.Transaction(), u"INSERT INTO \"AutoExtendMenuItem\" (\"MenuCode\", \"ChargeRank\", "
                                         "\"ExtendMenuCode\") SELECT :CODE, N.\"RankCode\", 0 FROM \"ChargeRankName\" N "
                                         "WHERE N.\"RankCode\" BETWEEN 1 AND :RANKS AND NOT EXISTS (SELECT 1 FROM "
                                         "\"AutoExtendMenuItem\" A WHERE A.\"MenuCode\" = :CODE AND "
                                         "A.\"ChargeRank\" = N.\"RankCode\")"_s);
        rows.Param(u"CODE"_s).SetInteger(menuCode);
        rows.Param(u"RANKS"_s).SetInteger(ChargeRanks);
        rows.Execute();
        scope.Commit();
        // Built after the commit so that the new rows are read. The left join keeps ranks whose
        // item code is 0 or has no menu item; an inner join would drop them from the grid. Write
        // stays empty because changes go through SetItem.
        FRows = std::make_unique<TGridModel>(
            db,
            TGridQuery{.Sql = u"SELECT A.\"ChargeRank\", N.\"RankName\", A.\"ExtendMenuCode\", M.\"Name\" AS \"ItemName\" "
                              "FROM \"AutoExtendMenuItem\" A JOIN \"ChargeRankName\" N ON N.\"RankCode\" = A.\"ChargeRank\" "
                              "LEFT JOIN \"MenuItem\" M ON M.\"Code\" = A.\"ExtendMenuCode\" WHERE A.\"MenuCode\" = :CODE "
                              "ORDER BY A.\"ChargeRank\""_s,
                       .Params = {{u"CODE"_s, menuCode}},
                       .Key = {u"ChargeRank"_s},
                       .Write = {}},
            std::vector<TGridColumn>{{u"RankName"_s, u"料金ランク"_s, {.Share = 45}},
                                     {u"ItemName"_s, u"自動延長指定商品"_s, {.Share = 55}}});
        FRows->Open();
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.FailureText(u"自動延長商品の読み込み"_s));
        return mrCancel;
    }
    // The lists are emptied first, so a second Execute does not append to the entries of the
    // previous one.
    RankList->clear();
    for (int r = 0; r < FRows->rowCount(); ++r)
        RankList->addItem(FRows->RowText(r, u"RankName"_s), FRows->RowValue(r, u"ChargeRank"_s));
    ItemList->clear();
    // Must stay the first entry with value 0: that is the code of a new row, and ShowRow falls
    // back to index 0.
    ItemList->addItem(u"指定なし"_s, 0);
    for (const auto& [name, code] : FMenu.GetNominationMenuList(false)) ItemList->addItem(name, code);
    DBGrid1->SetGridModel(*FRows);
    connect(FRows.get(), &TGridModel::CurrentChanged, this, &TExtendMenuCodePresetForm::ShowRow);
    // The model was opened before the signal was connected, so the first row has to be shown by
    // hand.
    ShowRow();
    DBGrid1->setFocus();
    return exec();
}

// Sets the lists from the current grid row. With no current row they stay as they are. An item
// code absent from the list is shown as "指定なし", while the stored code remains until a button
// writes.
void TExtendMenuCodePresetForm::ShowRow()
{
    if (FRows->Current() < 0) return;
    RankList->setCurrentIndex(RankList->findData(FRows->Value(u"ChargeRank"_s)));
    const int item = ItemList->findData(FRows->Value(u"ExtendMenuCode"_s).toInt());
    ItemList->setCurrentIndex(item < 0 ? 0 : item);
}

void TExtendMenuCodePresetForm::SetItem(int rank)
{
    SetButton->setEnabled(false);
    SetAllButton->setEnabled(false);
    try {
        TTransactionScope scope(FMenu.MenuItemTable().Database());
        const QString all = u"UPDATE \"AutoExtendMenuItem\" SET \"ExtendMenuCode\" = :ITEM WHERE \"MenuCode\" = :CODE"_s;
        // The rank condition and its parameter go together: both are present for a single rank and
        // both absent for rank 0.
        TQuery q(scope.Transaction(), rank > 0 ? all + u" AND \"ChargeRank\" = :RANK"_s : all);
        q.Param(u"ITEM"_s).SetInteger(ItemList->currentData().toInt());
        q.Param(u"CODE"_s).SetInteger(FMenuCode);
        if (rank > 0) q.Param(u"RANK"_s).SetInteger(rank);
        q.Execute();
        // Registered before Commit and run only once the update is stored, so a failed write
        // leaves the grid alone. After setting rank 3, for example, the reload is followed by a
        // return to the row of rank 3.
        scope.AfterCommit([this, rank] {
            FRows->Refresh();
            if (rank > 0) FRows->Locate(u"ChargeRank"_s, rank);
        });
        scope.Commit();
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.FailureText(u"自動延長商品の設定"_s));
    }
    SetButton->setEnabled(true);
    SetAllButton->setEnabled(true);
}
