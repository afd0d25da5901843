/*
 * Runs a dialog of two grids, each over its own TGridModel, where the lower one depends on the
 * current row of the upper. Execute opens the receipt's lines, and each change of row makes
 * ShowBackRows replace the lower model, together with any edit not yet posted. The lower model's
 * StateChanged signal drives ShowButtons, so the cancel and store buttons are visible only while a
 * row is being edited. Storing checks the edited row first and then posts it, with the dialog
 * staying open.
 */
#include "floor/EditOrderBackForm.h"

#include "app/PromptService.h"
#include "floor/OrderBackEdit.h"
#include "floor/ScreenAction.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {
constexpr int EditOrderBackWidth = 954, EditOrderBackHeight = 508;

// Sets only what both grids share; selection behaviour and edit triggers differ and are left to
// the caller.
QTableView* MakeGrid(QWidget* parent, const QString& name, const QRect& at)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setGeometry(at);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}
} // namespace

TEditOrderBackForm::TEditOrderBackForm(TDatabase& db, TReigaiDataModule& reigai, QWidget* parent)
    : TBaseForm(u"EditOrderBackForm"_s, parent), FDb(db), FReigai(reigai)
{
    setWindowTitle(u"オーダーバック修正"_s);
    resize(EditOrderBackWidth, EditOrderBackHeight);

    OrderGrid = MakeGrid(this, u"OrderGrid"_s, QRect(12, 12, EditOrderBackWidth - 24, 220));
    OrderGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    OrderGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BackGrid = MakeGrid(this, u"BackGrid"_s, QRect(12, 244, EditOrderBackWidth - 24, 180));
    // Values are typed cell by cell here, so single cells are selected and a double click, the
    // edit key or any typed key opens the editor.
    BackGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    BackGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);

    CancelButton = new QPushButton(u"取消"_s, this);
    CancelButton->setObjectName(u"CancelButton"_s);
    CancelButton->setGeometry(EditOrderBackWidth - 392, EditOrderBackHeight - 68, 120, 52);
    RegistButton = new QPushButton(u"登録"_s, this);
    RegistButton->setObjectName(u"RegistButton"_s);
    RegistButton->setGeometry(EditOrderBackWidth - 264, EditOrderBackHeight - 68, 120, 52);
    CloseButton()->setGeometry(EditOrderBackWidth - 136, EditOrderBackHeight - 68, 120, 52);
    for (QPushButton* b : {CancelButton, RegistButton, CloseButton()}) b->setAutoDefault(false);
    // FBacks is null while no order line is current.
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        if (FBacks) FBacks->Cancel();
    });
    connect(RegistButton, &QPushButton::clicked, this, &TEditOrderBackForm::RegistButtonClick);
    // No model exists yet, so this hides both edit buttons.
    ShowButtons();
}

// Defaulted here because unique_ptr needs the complete TGridModel to delete it, and the header
// only declares the class.
TEditOrderBackForm::~TEditOrderBackForm() = default;

int TEditOrderBackForm::Execute(qint64 ReceiptNo)
{
    FReceiptNo = ReceiptNo;
    FLines = std::make_unique<TGridModel>(FDb, ReceiptOrderLines(ReceiptNo), ReceiptOrderLineColumns());
    FLines->Open();
    // setModel gives the view a new selection model, so the connection below has to come after it.
    OrderGrid->setModel(FLines.get());
    connect(OrderGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // FLines must follow the view first: ShowBackRows reads the key and name from its
                // current row.
                FLines->SetCurrent(current.row());
                ShowBackRows();
            });
    FitColumns(OrderGrid, *FLines);
    if (FLines->rowCount() > 0) OrderGrid->setCurrentIndex(FLines->index(0, 1));
    // An empty receipt fires no row change, so the lower grid is brought into its state from here.
    ShowBackRows();
    const int result = exec();
    // Closing closes both grids; an edit not stored is dropped.
    BackGrid->setModel(nullptr);
    OrderGrid->setModel(nullptr);
    return result;
}

void TEditOrderBackForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    if (FLines) FitColumns(OrderGrid, *FLines);
    if (FBacks) FitColumns(BackGrid, *FBacks);
}

void TEditOrderBackForm::ShowBackRows()
{
    // The view lets go of the old model before reset destroys it.
    BackGrid->setModel(nullptr);
    FBacks.reset();
    // Without a current line FBacks stays null, which the button handlers, ShowButtons and
    // showEvent test for.
    if (FLines->Current() < 0) return ShowButtons();
    FBacks = std::make_unique<TGridModel>(
        FDb,
        OrderBackRows(FDb, FReigai, FReceiptNo, FLines->Value(u"KeyNo"_s).toLongLong(),
                      FLines->Value(u"Name"_s).toString()),
        OrderBackRowColumns());
    FBacks->Open();
    BackGrid->setModel(FBacks.get());
    FitColumns(BackGrid, *FBacks);
    // Connected anew for each model; the connection to the previous one ended with its
    // destruction.
    connect(FBacks.get(), &TGridModel::StateChanged, this, &TEditOrderBackForm::ShowButtons);
    connect(BackGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { FBacks->SetCurrent(current.row()); });
    ShowButtons();
}

void TEditOrderBackForm::ShowButtons()
{
    const bool editing = FBacks && FBacks->Editing();
    CancelButton->setVisible(editing);
    RegistButton->setVisible(editing);
}

void TEditOrderBackForm::RegistButtonClick()
{
    if (!FBacks) return;
    // A problem stops before Post and leaves the row in its edit, so the typed values can be
    // corrected.
    if (const QString problem = OrderBackRowProblem(*FBacks); !problem.isEmpty()) {
        Prompt().Warning(problem);
        return;
    }
    // The result is not needed: the form stays open either way for further rows.
    RunScreenAction(u"オーダーバック修正"_s, [this] { FBacks->Post(); });
}

// The scroll bar's width is kept free even while it is hidden. With a width of 930, a bar of 17
// and 5 columns, w is 930 - 17 - 5 - 15 = 893, and a share of 3 out of 10 gets 893 * 3 / 10 = 267.
// The division rounds down, so the columns together do not exceed w. The shares must add up to
// more than zero.
void TEditOrderBackForm::FitColumns(QTableView* grid, const TGridModel& model)
{
    const int w = grid->width() - grid->verticalScrollBar()->sizeHint().width() - model.columnCount() - 15;
    int total = 0;
    for (const TGridColumn& c : model.Columns()) total += c.Options.Share;
    for (int i = 0; i < model.columnCount(); ++i)
        grid->setColumnWidth(i, w * model.Columns()[size_t(i)].Options.Share / total);
}
