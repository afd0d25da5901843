/*
 * Edits the member categories on the left and, on the right, the items of the category selected
 * there. FDetails covers the items of all categories and is narrowed by a filter on CategoryNo; a
 * move in FCategories runs ShowDetails, which first settles a pending item and then changes the
 * filter. RegistClass and RegistDetail store the edits, from their buttons, when a row is left and
 * on closing. ApplyState sets the buttons again whenever either model changes its state or is
 * reset.
 */
#include "masters/CategoryPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/NamedButton.h"
#include "masters/MasterGrid.h"
#include "platform/db/TransactionScope.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize CategoryButtonSize{100, 44};

// Only the items get a text for duplicates: their number can be typed in the grid, while the
// category number is not editable.
const TMasterTexts ClassTexts{.ErrorPrefix = u"会員分類設定の記録で問題が発生しました\r"_s};
const TMasterTexts DetailTexts{.Duplicate = u"その番号は既に登録されています"_s,
                               .ErrorPrefix = u"会員分類詳細設定の記録で問題が発生しました\r"_s};

} // namespace

TCategoryPresetForm::TCategoryPresetForm(TDatabase& db, QWidget* parent)
    : TBaseForm(u"CategoryPresetForm"_s, parent), FDb(db), FCategoryTable(db, "MemberCategory"),
      FDetailTable(db, "MemberCategoryDetail"),
      FCategories(FCategoryTable, {{u"Category"_s, u"No."_s, {.Digits = 2, .Share = 3, .Centred = true}},
                                   {u"Name"_s, u"分類名"_s, {.Share = 10, .Editable = true}}}),
      FDetails(FDetailTable, {{u"DetailNo"_s, u"No."_s, {.Share = 3, .Centred = true, .Editable = true}},
                              {u"Name"_s, u"項目名"_s, {.Share = 10, .Editable = true}}})
{
    // Lets no row through until a category is current, so the item list starts out empty.
    FDetails.SetFilter(u"CategoryNo"_s, [](const QVariant&) { return false; });
    setWindowTitle(u"会員分類設定"_s);
    resize(1024, 768);
    ClassGrid = new TMasterGrid(this);
    ClassGrid->setObjectName(u"ClassGrid"_s);
    ClassGrid->SetGridModel(FCategories);
    // Leaving an edited row stores it; the result of RegistClass tells the grid whether that
    // worked. The item grid does the same with RegistDetail.
    ClassGrid->SetLeaveEdit([this] { return RegistClass(); });
    ClassGrid->MoveOnEnter();
    DetailGrid = new TMasterGrid(this);
    DetailGrid->setObjectName(u"DetailGrid"_s);
    DetailGrid->SetGridModel(FDetails);
    DetailGrid->SetLeaveEdit([this] { return RegistDetail(); });
    DetailGrid->MoveOnEnter();
    CategoryLabel = new QLabel(this);
    CategoryLabel->setObjectName(u"CategoryLabel"_s);

    RegistClassButton = NamedButton(u"登録"_s, "RegistClassButton", CategoryButtonSize, this);
    CancelClassButton = NamedButton(u"ｷｬﾝｾﾙ"_s, "CancelClassButton", CategoryButtonSize, this);
    InsertDetailButton = NamedButton(u"追加"_s, "InsertDetailButton", CategoryButtonSize, this);
    DeleteDetailButton = NamedButton(u"削除"_s, "DeleteDetailButton", CategoryButtonSize, this);
    RegistDetailButton = NamedButton(u"登録"_s, "RegistDetailButton", CategoryButtonSize, this);
    CancelDetailButton = NamedButton(u"ｷｬﾝｾﾙ"_s, "CancelDetailButton", CategoryButtonSize, this);
    connect(RegistClassButton, &QPushButton::clicked, this, [this] { RegistClass(); });
    connect(CancelClassButton, &QPushButton::clicked, this, [this] { FCategories.Cancel(); });
    connect(InsertDetailButton, &QPushButton::clicked, this, &TCategoryPresetForm::InsertDetail);
    connect(DeleteDetailButton, &QPushButton::clicked, this, &TCategoryPresetForm::DeleteDetail);
    connect(RegistDetailButton, &QPushButton::clicked, this, [this] { RegistDetail(); });
    connect(CancelDetailButton, &QPushButton::clicked, this, [this] { FDetails.Cancel(); });

    for (TGridModel* m : {&FCategories, &FDetails}) {
        connect(m, &TGridModel::StateChanged, this, &TCategoryPresetForm::ApplyState);
        connect(m, &QAbstractItemModel::modelReset, this, &TCategoryPresetForm::ApplyState);
    }
    // Ties the two lists together: without this connection the items shown would stay those of the
    // category left.
    connect(&FCategories, &TGridModel::CurrentChanged, this, &TCategoryPresetForm::ShowDetails);

    auto* left = new QVBoxLayout;
    left->addWidget(ClassGrid, 1);
    auto* classButtons = new QHBoxLayout;
    classButtons->addWidget(RegistClassButton);
    classButtons->addWidget(CancelClassButton);
    classButtons->addStretch();
    left->addLayout(classButtons);
    auto* right = new QVBoxLayout;
    right->addWidget(CategoryLabel);
    right->addWidget(DetailGrid, 1);
    auto* detailButtons = new QHBoxLayout;
    for (QPushButton* b : {InsertDetailButton, DeleteDetailButton, RegistDetailButton, CancelDetailButton})
        detailButtons->addWidget(b);
    detailButtons->addStretch();
    detailButtons->addWidget(CloseButton());
    CloseButton()->setMinimumSize(100, 44);
    right->addLayout(detailButtons);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);
    main->setSpacing(16);
    main->addLayout(left, 1);
    main->addLayout(right, 1);
}

TCategoryPresetForm::~TCategoryPresetForm() = default;

int TCategoryPresetForm::Execute()
{
    try {
        // The items are opened first, because opening the categories makes a row current and so
        // runs ShowDetails, which needs the items in place.
        FDetails.Open();
        FCategories.Open();   // lists the details of the first category
    } catch (const std::exception& e) {
        ErrorMessage(ClassTexts.ErrorPrefix + QString::fromUtf8(e.what()));
        return mrCancel;
    }
    ClassGrid->setFocus();
    return exec();
}

void TCategoryPresetForm::ShowDetails()
{
    const QVariant category = FCategories.Value(u"Category"_s);
    CategoryLabel->setText(FCategories.Text(u"Name"_s));
    // A detail still typed into belongs to the category left: stored, or dropped when it cannot be.
    if (FDetails.Editing() && !RegistDetail()) FDetails.Cancel();
    // The category is captured by value, so the filter keeps it after the current row moves on.
    // With category 3 only items whose CategoryNo is 3 pass; with no current category the value is
    // null and none do.
    FDetails.SetFilter(u"CategoryNo"_s, [category](const QVariant& no) { return !category.isNull() && no == category; });
}

void TCategoryPresetForm::ApplyState()
{
    RegistClassButton->setVisible(FCategories.Editing());
    CancelClassButton->setVisible(FCategories.Editing());
    // The item buttons follow the common rules of the master screens, worked out from the model's
    // state and whether a row is current.
    const TMasterButtons b = MasterButtons({}, FDetails.State(), FDetails.Current() >= 0);
    InsertDetailButton->setVisible(b.Insert);
    // A new item needs a category to belong to, so adding is disabled while none is current.
    InsertDetailButton->setEnabled(FCategories.Current() >= 0);
    DeleteDetailButton->setVisible(b.Delete);
    DeleteDetailButton->setEnabled(b.DeleteEnabled);
    RegistDetailButton->setVisible(b.Exec);
    CancelDetailButton->setVisible(b.Cancel);
}

void TCategoryPresetForm::InsertDetail()
{
    const QVariant category = FCategories.Value(u"Category"_s);
    // Refuses while another item is being edited, so that a pending edit is not mixed with the new
    // row.
    if (category.isNull() || FDetails.Editing()) return;
    // MAX over no rows is NULL in SQL, so the first item of a category keeps this 0. With items 0,
    // 1 and 4 the next number is 5; gaps are not filled. The number is only a proposal, as its
    // column can be edited.
    int next = 0;
    try {
        TTransactionScope scope(FDb, {.ReadOnly = true});
        TQuery q(scope.Transaction(), u"SELECT MAX(\"DetailNo\") + 1 AS \"NextNo\" FROM \"MemberCategoryDetail\" "
                                      "WHERE \"CategoryNo\" = :Category"_s);
        q.Param(u"Category"_s).SetValue(category);
        if (q.OpenFirst() && !q.Field(0).IsNull()) next = int(q.Field(0).AsInteger());
        q.Close();
        scope.Commit();
    } catch (const std::exception& e) {
        ErrorMessage(DetailTexts.ErrorPrefix + QString::fromUtf8(e.what()));
        return;
    }
    // The row is inserted only after the number has been read, so a failed query leaves no
    // half-made row behind.
    FDetails.Insert();
    // CategoryNo has no column in the grid and cannot be typed, yet the filter and the stored row
    // depend on it, so it is set here.
    FDetails.SetValue(u"CategoryNo"_s, category);
    FDetails.SetValue(u"DetailNo"_s, next);
    DetailGrid->setFocus();
    // Column 1 is the name: the number is already filled in, so typing starts there.
    DetailGrid->setCurrentIndex(FDetails.index(FDetails.Current(), 1));
}

void TCategoryPresetForm::DeleteDetail()
{
    if (FDetails.Editing() || FDetails.Current() < 0) return;
    // mbDefButton2 makes "No" the default, so pressing Enter by habit deletes nothing.
    if (ConfirmMessage(u"「"_s + FDetails.Text(u"Name"_s) + u"」を削除しますか？"_s, mbYesNo | mbDefButton2) != idYes)
        return;
    SaveMasterUnit(FDb, DetailTexts, [this] { FDetails.Delete(); });
    DetailGrid->setFocus();
}

bool TCategoryPresetForm::RegistClass()
{
    // Having nothing to store counts as success, which lets reject and the grid call this without
    // checking the state first.
    if (!FCategories.Editing()) return true;
    if (const QString problem = NameProblem(u"分類名"_s, FCategories.Text(u"Name"_s), FCategories.TextLength(u"Name"_s), true);
        !problem.isEmpty()) {
        WarningMessage(problem);
        return false;
    }
    return SaveMasterUnit(FDb, ClassTexts, [this] { FCategories.Post(); });
}

// False means the name was refused or storing failed, and the edit is still pending. The callers
// treat that differently: ShowDetails cancels the edit so that the category can change, while
// reject keeps the screen open.
bool TCategoryPresetForm::RegistDetail()
{
    if (!FDetails.Editing()) return true;
    if (const QString problem = NameProblem(u"項目名"_s, FDetails.Text(u"Name"_s), FDetails.TextLength(u"Name"_s), true);
        !problem.isEmpty()) {
        WarningMessage(problem);
        return false;
    }
    return SaveMasterUnit(FDb, DetailTexts, [this] { FDetails.Post(); }, DetailGrid);
}

void TCategoryPresetForm::reject()
{
    // What is still pending is stored first; an error keeps the screen with the edit.
    // A cell still being typed into is taken first (its editor commits as the list takes the focus).
    for (TMasterGrid* grid : {DetailGrid, ClassGrid})
        if (QWidget* focus = QApplication::focusWidget(); focus && focus != grid && grid->isAncestorOf(focus))
            grid->setFocus();
    // The item goes first, and a failure there ends the check at once, so the category is not
    // posted until the item has been put right or cancelled.
    if (!RegistDetail() || !RegistClass()) return;
    TBaseForm::reject();
}
