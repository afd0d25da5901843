/*
 * Runs the dialog for a table's advances on top of a TTatekaekinEntry that Execute creates for the
 * table. Each button click passes through RunScreenAction to that entry, and ShowRows then reads
 * the rows again and redraws the list. FRows mirrors the grid row for row, which is how a deletion
 * finds the key of the selected line.
 */
#include "floor/settlement/TatekaekinEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "app/forms/FormScaling.h"
#include "devices/DataModules.h"
#include "floor/ScreenAction.h"
#include "floor/settlement/TenKeyPad.h"
#include "platform/JapaneseText.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

TTatekaekinEntryForm::TTatekaekinEntryForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"TatekaekinEntryForm"_s, parent), FModules(modules)
{
    setWindowTitle(u"立替金入力"_s);
    resize(800, 520);
    (new QLabel(u"品名"_s, this))->setGeometry(16, 16, 80, 48);
    KindComboBox = new QComboBox(this);
    KindComboBox->setObjectName(u"KindComboBox"_s);
    KindComboBox->setGeometry(96, 16, 280, 48);
    (new QLabel(u"金額"_s, this))->setGeometry(16, 74, 80, 52);
    AmountEdit = new TEditCurrency(this);
    AmountEdit->setObjectName(u"AmountEdit"_s);
    AmountEdit->SetFig(9);
    AmountEdit->SetMinus(false);
    AmountEdit->setGeometry(96, 74, 280, 52);
    auto* add = new QPushButton(u"追　加"_s, this);
    add->setObjectName(u"AddButton"_s);
    add->setGeometry(16, 140, 176, 56);
    auto* del = new QPushButton(u"削　除"_s, this);
    del->setObjectName(u"DeleteButton"_s);
    del->setGeometry(200, 140, 176, 56);
    RowGrid = new QTableWidget(0, 2, this);
    RowGrid->setObjectName(u"RowGrid"_s);
    RowGrid->setHorizontalHeaderLabels({u"品　　名"_s, u"金　額"_s});
    RowGrid->verticalHeader()->hide();
    RowGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    RowGrid->setColumnWidth(1, 120);
    RowGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    RowGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    RowGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RowGrid->setGeometry(16, 210, 360, 290);
    // The empty extra caption leaves the fourth place of the first row free, so this pad has no
    // key that would emit Extra.
    auto* pad = new TTenKeyPad(TTenKeyPad::StandardKeys(QString()), 4, {88, 64}, this);
    pad->move(408, 16);
    pad->SetOnlyTarget(AmountEdit);
    CloseButton()->setGeometry(596, 440, 188, 60);
    // In a Qt dialog Enter can click an auto-default button. With that off, Enter typed in a field
    // or sent by the pad does not add, delete or close.
    for (QPushButton* b : {add, del, CloseButton()}) b->setAutoDefault(false);

    connect(add, &QPushButton::clicked, this, &TTatekaekinEntryForm::AddClick);
    connect(del, &QPushButton::clicked, this, &TTatekaekinEntryForm::DeleteClick);
    BindFieldKeys({KindComboBox, AmountEdit});
}

TTatekaekinEntryForm::~TTatekaekinEntryForm() = default;

void TTatekaekinEntryForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

int TTatekaekinEntryForm::Execute(int rptr)
{
    // The entry has to exist before ShowRows and before the dialog runs, since the click handlers
    // use FEntry without a check.
    FEntry = std::make_unique<TTatekaekinEntry>(FModules.Database(), rptr);
    std::vector<TPresetRow> kinds;
    // Without the items there is nothing to enter, so a failed read ends with mrCancel and the
    // dialog is not shown.
    if (!RunScreenAction(u"立替金入力"_s, [&] { kinds = FEntry->LoadTatekaeKinds(); })) return mrCancel;
    // The code travels as item data, and AddClick reads it back. Items are appended to what the
    // box holds, so a form is meant for one Execute.
    for (const TPresetRow& k : kinds) KindComboBox->addItem(k.Name, k.Value);
    // With no items the index is -1. AddClick then gets an invalid currentData, which converts to
    // 0, and Add refuses it as no item chosen.
    KindComboBox->setCurrentIndex(kinds.empty() ? -1 : 0);
    ShowRows();
    return exec();
}

void TTatekaekinEntryForm::ShowRows()
{
    // FRows is assigned only once the read has succeeded; after a failure the grid is redrawn from
    // the rows held before.
    RunScreenAction(u"立替金入力"_s, [&] { FRows = FEntry->Rows(); });
    RowGrid->setRowCount(int(FRows.size()));
    for (int i = 0; i < int(FRows.size()); ++i) {
        RowGrid->setItem(i, 0, new QTableWidgetItem(FRows[size_t(i)].KindName));
        auto* amount = new QTableWidgetItem(AnsiFormat(u"%.0n"_s, {FRows[size_t(i)].Amount}));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        RowGrid->setItem(i, 1, amount);
    }
}

void TTatekaekinEntryForm::AddClick()
{
    // Two outcomes are kept apart: a failed action returns at once with the typed amount left in
    // place, while a refusal by Add comes back as text for the warning below.
    QString refused;
    if (!RunScreenAction(u"立替金入力"_s,
                         [&] { refused = FEntry->Add(KindComboBox->currentData().toInt(), AmountEdit->Value()); }))
        return;
    if (refused.isEmpty()) {
        // Only the amount is cleared. The chosen item stays, ready for another advance of the same
        // kind.
        AmountEdit->SetValue(Currency());
        ShowRows();
        return;
    }
    Prompt().Warning(refused);
    if (KindComboBox->currentIndex() < 0) KindComboBox->setFocus();
    else AmountEdit->setFocus();
}

void TTatekaekinEntryForm::DeleteClick()
{
    const int row = RowGrid->currentRow();
    // currentRow is -1 when no row is chosen, for example in an empty list.
    if (row < 0 || row >= int(FRows.size())) return;
    // This reference points into FRows, so it must not be used after ShowRows, which replaces the
    // vector.
    const TTatekaeRow& r = FRows[size_t(row)];
    if (Prompt().Confirm(r.KindName + u"を削除しますか？"_s, mbYesNo) != idYes) return;
    if (RunScreenAction(u"立替金入力"_s, [&] { FEntry->Delete(r.KeyNo); })) ShowRows();
}
