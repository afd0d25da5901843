/*
 * Builds a two-page dialog over the environment model: a grid of named expressions, and a page for
 * entering a new one. Edits go from the grid or the expression builder into FModel, which writes
 * them straight to the environment, and FillGrid then reloads the rows from there. Since changes
 * take effect as they are made, closing the dialog only ends it and there is nothing to undo.
 * FFilling separates the grid's own reloads from typing by the user, as both raise the same
 * signal.
 */
#include "reportengine/BREnvironmentEditor.h"

#include "reportengine/BRExpressionBuilder.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Push buttons inside a QDialog are auto-default, so Enter would press whichever one has the
// focus. Turning that off here leaves the choice of a default button to the caller.
QPushButton* NonDefaultButton(QWidget* Parent, const QString& Name, const QString& Caption)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setObjectName(Name);
    button->setAutoDefault(false);
    return button;
}

}   // namespace

// The pages are built first, then the radio buttons are set from the model, then the signals are
// connected and the grid is filled. Environment may be null: the model then starts on the global
// environment and the local choice is disabled.
TBREnvironmentEditor::TBREnvironmentEditor(QWidget* Parent, TBREvEnvironment* Environment, bool AllowGlobal, TBRDataSetList Datasets)
    : QDialog(Parent), FModel(Environment, AllowGlobal), FDatasets(std::move(Datasets)), FEnvironment(Environment)
{
    setObjectName(QStringLiteral("BREnvironmentEditor"));
    setWindowTitle(tr("User Defined Functions Edtor"));
    auto* layout = new QVBoxLayout(this);
    FPages = new QStackedWidget(this);
    layout->addWidget(FPages);

    AvailableGB = new QGroupBox(tr("Available User Defined Functions"), this);
    AvailableGB->setObjectName(QStringLiteral("AvailableGB"));
    auto* list = new QVBoxLayout(AvailableGB);
    UDFGrid = new QTableWidget(0, 2, AvailableGB);
    UDFGrid->setObjectName(QStringLiteral("UDFGrid"));
    UDFGrid->setHorizontalHeaderLabels({tr("Name"), tr("Expression")});
    UDFGrid->horizontalHeader()->setStretchLastSection(true);
    UDFGrid->verticalHeader()->setDefaultSectionSize(20);
    UDFGrid->verticalHeader()->hide();
    UDFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    UDFGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double-click is left out of the edit triggers because it opens the expression builder on the
    // row instead of the cell editor.
    UDFGrid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    list->addWidget(UDFGrid);
    auto* choice = new QHBoxLayout;
    LocalCB = new QRadioButton(tr("&Local defines"), AvailableGB);
    LocalCB->setObjectName(QStringLiteral("LocalCB"));
    GlobalCB = new QRadioButton(tr("&Global defines"), AvailableGB);
    GlobalCB->setObjectName(QStringLiteral("GlobalCB"));
    choice->addWidget(LocalCB);
    choice->addWidget(GlobalCB);
    choice->addStretch();
    list->addLayout(choice);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = NonDefaultButton(AvailableGB, QStringLiteral("AddBtn"), tr("&Add"));
    QPushButton* edit = NonDefaultButton(AvailableGB, QStringLiteral("EditBtn"), tr("&Edit"));
    QPushButton* remove = NonDefaultButton(AvailableGB, QStringLiteral("DeleteBtn"), tr("&Delete"));
    QPushButton* close = NonDefaultButton(AvailableGB, QStringLiteral("VariableOKBtn"), tr("Close"));
    // Close becomes the default button explicitly, since NonDefaultButton has switched off the
    // automatic choice.
    close->setDefault(true);
    for (QPushButton* b : {add, edit, remove})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    list->addLayout(buttons);
    FPages->addWidget(AvailableGB);

    NewEntryGB = new QGroupBox(tr("New entry"), this);
    NewEntryGB->setObjectName(QStringLiteral("NewEntryGB"));
    auto* form = new QFormLayout(NewEntryGB);
    Name = new QLineEdit(NewEntryGB);
    Name->setObjectName(QStringLiteral("Name"));
    Expression = new QLineEdit(NewEntryGB);
    Expression->setObjectName(QStringLiteral("Expression"));
    QPushButton* builder = NonDefaultButton(NewEntryGB, QStringLiteral("SpeedButton1"), QStringLiteral("..."));
    builder->setFixedWidth(28);
    auto* expressionRow = new QHBoxLayout;
    expressionRow->addWidget(Expression);
    expressionRow->addWidget(builder);
    form->addRow(tr("Name :"), Name);
    form->addRow(tr("Expression :"), expressionRow);
    QPushButton* newOk = NonDefaultButton(NewEntryGB, QStringLiteral("NewOKBtn"), tr("&OK"));
    QPushButton* newCancel = NonDefaultButton(NewEntryGB, QStringLiteral("NewCancelBtn"), tr("&Cancel"));
    auto* newButtons = new QHBoxLayout;
    newButtons->addStretch();
    newButtons->addWidget(newOk);
    newButtons->addWidget(newCancel);
    form->addRow(newButtons);
    FPages->addWidget(NewEntryGB);

    LocalCB->setEnabled(FModel.LocalEnabled());
    GlobalCB->setEnabled(FModel.GlobalEnabled());
    (FModel.ShowsLocal() ? LocalCB : GlobalCB)->setChecked(true);
    // Listening to LocalCB alone is enough: the two radio buttons share a parent and exclude each
    // other, so choosing GlobalCB toggles LocalCB off and arrives here with On false. The initial
    // setChecked comes before this connection and so triggers no reload.
    connect(LocalCB, &QRadioButton::toggled, this, [this](bool On) {
        FModel.ShowLocal(On);
        FillGrid();
    });
    connect(UDFGrid, &QTableWidget::cellChanged, this, &TBREnvironmentEditor::CellChanged);
    connect(UDFGrid, &QTableWidget::cellDoubleClicked, this, [this] { EditRow(); });
    connect(edit, &QPushButton::clicked, this, &TBREnvironmentEditor::EditRow);
    connect(add, &QPushButton::clicked, this, &TBREnvironmentEditor::StartNewEntry);
    // With no row selected currentRow() is -1, which the model ignores; the reload is then
    // harmless.
    connect(remove, &QPushButton::clicked, this, [this] {
        FModel.Delete(UDFGrid->currentRow());
        FillGrid();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The builder works on a copy of the text. A cancelled builder empties that copy, so it may go
    // back into the field only when the call returns true.
    connect(builder, &QPushButton::clicked, this, [this] {
        QString text = Expression->text();
        if (ExecuteExpressionBuilder(this, Name->text(), text, FDatasets, FEnvironment))
            Expression->setText(text);
    });
    connect(newOk, &QPushButton::clicked, this, [this] { EndNewEntry(true); });
    connect(newCancel, &QPushButton::clicked, this, [this] { EndNewEntry(false); });
    FillGrid();
    resize(480, 340);
}

// Reloads every row from the environment now shown. setItem takes ownership of the new item,
// deletes the one it replaces and raises cellChanged, so FFilling must stay set until the loop is
// done; otherwise CellChanged would write the values back and call this method again.
void TBREnvironmentEditor::FillGrid()
{
    FFilling = true;
    UDFGrid->setRowCount(FModel.RowCount());
    for (int r = 0; r < FModel.RowCount(); ++r) {
        UDFGrid->setItem(r, 0, new QTableWidgetItem(FModel.Name(r)));
        UDFGrid->setItem(r, 1, new QTableWidgetItem(FModel.Expression(r)));
    }
    FFilling = false;
}

void TBREnvironmentEditor::CellChanged(int Row, int Column)
{
    if (FFilling)
        return;
    // The text is copied before the reload, which deletes the item it came from.
    const QString text = UDFGrid->item(Row, Column)->text();
    if (Column == 0)
        FModel.SetName(Row, text);
    else
        FModel.SetExpression(Row, text);
    // The grid shows what the environment holds: the name in upper case, a refused change undone.
    FillGrid();
}

// Opens the builder on the current row's expression; the name serves as the heading. The row is
// checked first because the model's Name and Expression do no range check of their own.
void TBREnvironmentEditor::EditRow()
{
    const int row = UDFGrid->currentRow();
    if (row < 0 || row >= FModel.RowCount())
        return;
    QString text = FModel.Expression(row);
    if (ExecuteExpressionBuilder(this, FModel.Name(row), text, FDatasets, FEnvironment)) {
        FModel.SetExpression(row, text);
        FillGrid();
    }
}

void TBREnvironmentEditor::StartNewEntry()
{
    FPages->setCurrentWidget(NewEntryGB);
    Name->setFocus();
}

// Both buttons of the entry page end here. Only OK adds to the environment being shown, where the
// model trims the name and may refuse it; either way the list page comes back.
void TBREnvironmentEditor::EndNewEntry(bool Ok)
{
    if (Ok) {
        FModel.Add(Name->text(), Expression->text());
        FillGrid();
    }
    FPages->setCurrentWidget(AvailableGB);
}

// Runs modally and returns nothing, as the environment itself already holds the changes when the
// dialog closes.
void ExecuteEnvironmentEditor(QWidget* Parent, TBREvEnvironment* Environment, bool AllowGlobal, TBRDataSetList Datasets)
{
    TBREnvironmentEditor editor(Parent, Environment, AllowGlobal, std::move(Datasets));
    editor.Execute();
}
