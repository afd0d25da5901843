/*
 * Lets the user compose an expression on a main page and insert fields, function calls and
 * variables picked on further pages of the same dialog. FModel holds the expression and selection
 * while another page is open: TakeEditText copies them from the editor before leaving the main
 * page, and Insert changes the model, writes it back to the editor and returns there. Function
 * arguments and the variables' editor open further builders, so these dialogs can nest. The result
 * reaches the caller only when the dialog is accepted.
 */
#include "reportengine/BRExpressionBuilder.h"

#include "app/PromptService.h"

#include "reportengine/BRDataSet.h"
#include "reportengine/BREnvironmentEditor.h"
#include "reportengine/FunctionLibrary.h"
#include "reportengine/WordWrapEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Leaves the button auto-default, as Qt makes it within a dialog; where Enter must not press it,
// the caller switches that off.
QPushButton* Button(QWidget* Parent, const QString& Name, const QString& Caption)
{
    auto* button = new QPushButton(Caption, Parent);
    button->setObjectName(Name);
    return button;
}

QListWidget* List(QWidget* Parent, const QString& Name)
{
    auto* list = new QListWidget(Parent);
    list->setObjectName(Name);
    return list;
}

// A row of buttons at the right of a page.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> Buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : Buttons)
        row->addWidget(b);
    return row;
}

}   // namespace

// Datasets is moved into the model, so from here on the list is read through FModel.Datasets().
// The pages are created before they are added to the stack, and the first one added, MainPage, is
// the one shown at the start.
TBRExpressionBuilder::TBRExpressionBuilder(QWidget* Parent, TBRDataSetList Datasets, TBREvEnvironment* LocalEnvironment)
    : QDialog(Parent), FModel(std::move(Datasets), LocalEnvironment), FLocalEnvironment(LocalEnvironment)
{
    setObjectName(QStringLiteral("BRExpressionBuilder"));
    setWindowTitle(tr("Expression Builder"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(tr("Expression Builder"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    FPages = new QStackedWidget(this);
    layout->addWidget(FPages);
    MainPage = MakeMainPage();
    DataFieldPage = MakeDataFieldPage();
    FunctionPage = MakeFunctionPage();
    FuncParamsPage = MakeFuncParamsPage();
    VariablePage = MakeVariablePage();
    for (QWidget* page : {MainPage, DataFieldPage, FunctionPage, FuncParamsPage, VariablePage})
        FPages->addWidget(page);
    resize(420, 400);
}

QWidget* TBRExpressionBuilder::MakeMainPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("MainPage"));
    auto* layout = new QVBoxLayout(page);
    Heading = new QLabel(tr("Enter expression:"), page);
    Heading->setObjectName(QStringLiteral("Heading"));
    layout->addWidget(Heading);
    Expr = new TWordWrapEdit(page);
    Expr->setObjectName(QStringLiteral("Expr"));
    Expr->setMinimumHeight(91);
    layout->addWidget(Expr);
    auto* insert = new QGroupBox(tr("Insert at cursor position"), page);
    auto* grid = new QGridLayout(insert);
    QPushButton* field = Button(insert, QStringLiteral("InsertDataFieldBtn"), tr("&Database field"));
    QPushButton* function = Button(insert, QStringLiteral("InsertFunctionBtn"), tr("&Function"));
    QPushButton* variable = Button(insert, QStringLiteral("InsertVariableBtn"), tr("&Variable"));
    grid->addWidget(field, 0, 0, 1, 3);
    grid->addWidget(function, 1, 0, 1, 3);
    grid->addWidget(variable, 2, 0, 1, 3);
    // The names become object names and the captions are the text handed to the model, so a
    // caption must be a valid operator of the expression language and not just a label.
    const struct { const char* Name; const char* Caption; } operators[] = {
        {"AddPlus", "+"},     {"AddMinus", "-"},     {"AddMul", "*"},        {"AddDiv", "/"},
        {"AddEqual", "="},    {"AddSmaller", "<"},   {"AddLarger", ">"},     {"AddNotEqual", "<>"},
        {"AddLessEqual", "<="}, {"AddGreaterEqual", ">="}, {"AddNot", "Not"}, {"AddAnd", "And"}, {"AddOr", "Or"}};
    int i = 0;
    for (const auto& op : operators) {
        const QString caption = QString::fromLatin1(op.Caption);
        QPushButton* button = Button(insert, QString::fromLatin1(op.Name), caption);
        button->setAutoDefault(false);
        button->setMinimumWidth(36);
        // Five operators to a row, to the right of the three insert buttons that span columns 0 to
        // 2. The eighth, "<>", has i = 7 and lands in row 1, column 5.
        grid->addWidget(button, i / 5, 3 + i % 5);
        // The editor's text and cursor go to the model first, otherwise the operator would be
        // placed in an outdated expression. The empty Insert then adds nothing more and only shows
        // the model's new state.
        connect(button, &QPushButton::clicked, this, [this, caption] {
            TakeEditText();
            FModel.InsertOperator(caption);
            Insert(QString());
        });
        ++i;
    }
    layout->addWidget(insert);
    QPushButton* validate = Button(page, QStringLiteral("ValidateBtn"), tr("Valida&te"));
    QPushButton* clear = Button(page, QStringLiteral("Clear"), tr("&Clear"));
    QPushButton* ok = Button(page, QStringLiteral("OK"), tr("OK"));
    QPushButton* cancel = Button(page, QStringLiteral("Cancel"), tr("Cancel"));
    ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(validate);
    row->addWidget(clear);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // OK stays the default button; without this, one of these would take over Enter as soon as it
    // had the focus.
    for (QPushButton* b : {field, function, variable, validate, clear, cancel})
        b->setAutoDefault(false);

    // The three page buttons save the text and cursor before switching, because the later Insert
    // works on the model's copy and overwrites the editor with it.
    connect(field, &QPushButton::clicked, this, [this] {
        TakeEditText();
        ShowPage(DataFieldPage);
    });
    connect(function, &QPushButton::clicked, this, [this] {
        TakeEditText();
        ShowPage(FunctionPage);
    });
    connect(variable, &QPushButton::clicked, this, [this] {
        TakeEditText();
        ShowPage(VariablePage);
    });
    // Checks what is in the editor now, including text typed since the last insertion.
    connect(validate, &QPushButton::clicked, this, [this] {
        TakeEditText();
        Prompt().Info(FModel.Validate());
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        FModel.Clear();
        Insert(QString());
    });
    // Nothing is copied here: Execute reads the editor once the dialog has been accepted.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* TBRExpressionBuilder::MakeDataFieldPage()
{
    auto* page = new QGroupBox(tr("Insert database field in expression"), this);
    page->setObjectName(QStringLiteral("DataFieldPage"));
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(tr("Select dataset"), page), 0, 0);
    layout->addWidget(new QLabel(tr("Available fields"), page), 0, 1);
    AvailableDatasets = List(page, QStringLiteral("AvailableDatasets"));
    AvailableFields = List(page, QStringLiteral("AvailableFields"));
    layout->addWidget(AvailableDatasets, 1, 0);
    layout->addWidget(AvailableFields, 1, 1);
    QPushButton* ok = Button(page, QStringLiteral("DataFieldOK"), tr("OK"));
    QPushButton* cancel = Button(page, QStringLiteral("DataFieldCancel"), tr("Cancel"));
    layout->addLayout(ButtonRow({ok, cancel}), 2, 0, 1, 2);
    // Datasets are listed in the model's order, so a list row doubles as the index into
    // FModel.Datasets(). Sorting or filtering this list would break that link.
    for (const TBRDataSet* d : FModel.Datasets())
        AvailableDatasets->addItem(d->Name());
    connect(AvailableDatasets, &QListWidget::currentRowChanged, this, [this] { FillFields(); });
    // Shared by OK and a double-click on a field. With no dataset selected a null pointer is
    // passed on, and an empty text from FieldText would make Insert return to the main page
    // without a change.
    auto confirm = [this] {
        const int d = AvailableDatasets->currentRow();
        const TBRDataSet* dataset = d >= 0 ? FModel.Datasets()[size_t(d)] : nullptr;
        Insert(TBRExpressionBuilderModel::FieldText(dataset, AvailableFields->currentRow()));
    };
    connect(ok, &QPushButton::clicked, this, confirm);
    connect(AvailableFields, &QListWidget::itemDoubleClicked, this, confirm);
    connect(cancel, &QPushButton::clicked, this, [this] { ShowPage(MainPage); });
    return page;
}

// Runs whenever the dataset selection changes. The old fields are removed first, so the list stays
// empty when no dataset is selected. Fields are added in their numbering from 0, which lets the
// confirm step pass the list row as the field number.
void TBRExpressionBuilder::FillFields()
{
    AvailableFields->clear();
    const int d = AvailableDatasets->currentRow();
    if (d < 0)
        return;
    const TBRDataSet& dataset = *FModel.Datasets()[size_t(d)];
    for (int f = 0; f < dataset.FieldCount(); ++f)
        AvailableFields->addItem(dataset.FieldName(f));
    // Preselects the first field so that OK has something to insert straight away.
    if (AvailableFields->count() > 0)
        AvailableFields->setCurrentRow(0);
}

QWidget* TBRExpressionBuilder::MakeFunctionPage()
{
    auto* page = new QGroupBox(tr("Select function"), this);
    page->setObjectName(QStringLiteral("FunctionPage"));
    auto* layout = new QGridLayout(page);
    layout->addWidget(new QLabel(tr("Category"), page), 0, 0);
    layout->addWidget(new QLabel(tr("Available functions"), page), 0, 1);
    Categories = List(page, QStringLiteral("Categories"));
    Categories->addItems(TBRExpressionBuilderModel::Categories());
    AvailableFunc = List(page, QStringLiteral("AvailableFunc"));
    layout->addWidget(Categories, 1, 0);
    layout->addWidget(AvailableFunc, 1, 1);
    FuncName = new QLabel(page);
    FuncName->setObjectName(QStringLiteral("FuncName"));
    FuncDescription = new QLabel(page);
    FuncDescription->setObjectName(QStringLiteral("FuncDescription"));
    FuncDescription->setWordWrap(true);
    layout->addWidget(FuncName, 2, 0, 1, 2);
    layout->addWidget(FuncDescription, 3, 0, 1, 2);
    QPushButton* next = Button(page, QStringLiteral("FunctionContinue"), tr("Continue"));
    QPushButton* cancel = Button(page, QStringLiteral("FunctionCancel"), tr("Cancel"));
    layout->addLayout(ButtonRow({next, cancel}), 4, 0, 1, 2);
    // The chain runs by signals: a category fills the function list, and a function shows its
    // syntax and description.
    connect(Categories, &QListWidget::currentRowChanged, this, [this] { FillFunctions(); });
    connect(AvailableFunc, &QListWidget::currentRowChanged, this, [this] { ShowFunction(); });
    connect(AvailableFunc, &QListWidget::itemDoubleClicked, this, [this] { ContinueFunction(); });
    connect(next, &QPushButton::clicked, this, [this] { ContinueFunction(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ShowPage(MainPage); });
    // Done last, as it fires FillFunctions, which needs the connection above and the function list
    // already in place.
    Categories->setCurrentRow(0);
    return page;
}

// FShownFunctions runs parallel to the rows of the list, and SelectedFunction relies on that. With
// no category selected, row -1 is raised to 0 and the first category is listed.
void TBRExpressionBuilder::FillFunctions()
{
    AvailableFunc->clear();
    FShownFunctions = TBRExpressionBuilderModel::Functions(std::max(Categories->currentRow(), 0));
    for (const TBRLibraryEntry* e : FShownFunctions)
        AvailableFunc->addItem(e->Name);
}

// Null when nothing is selected. The upper bound also guards against a row that does not match
// FShownFunctions while the list is being refilled.
const TBRLibraryEntry* TBRExpressionBuilder::SelectedFunction() const
{
    const int row = AvailableFunc->currentRow();
    return row >= 0 && row < int(FShownFunctions.size()) ? FShownFunctions[size_t(row)] : nullptr;
}

void TBRExpressionBuilder::ShowFunction()
{
    const TBRLibraryEntry* entry = SelectedFunction();
    FuncName->setText(entry ? TBRExpressionBuilderModel::FunctionSyntax(*entry) : QString());
    FuncDescription->setText(entry ? TBRExpressionBuilderModel::FunctionDescription(*entry) : QString());
}

// Builds only the frame of the page. The scroll area stays empty until ContinueFunction gives it
// the fields for the chosen function, and being resizable it fits them to its own width.
QWidget* TBRExpressionBuilder::MakeFuncParamsPage()
{
    auto* page = new QGroupBox(tr("Enter parameters for function"), this);
    page->setObjectName(QStringLiteral("FuncParamsPage"));
    auto* layout = new QVBoxLayout(page);
    CopyFuncName = new QLabel(page);
    CopyFuncName->setObjectName(QStringLiteral("CopyFuncName"));
    CopyFuncDescription = new QLabel(page);
    CopyFuncDescription->setObjectName(QStringLiteral("CopyFuncDescription"));
    CopyFuncDescription->setWordWrap(true);
    layout->addWidget(CopyFuncName);
    layout->addWidget(CopyFuncDescription);
    FuncParamSB = new QScrollArea(page);
    FuncParamSB->setObjectName(QStringLiteral("FuncParamSB"));
    FuncParamSB->setWidgetResizable(true);
    layout->addWidget(FuncParamSB, 1);
    QPushButton* ok = Button(page, QStringLiteral("FuncParamsOK"), tr("OK"));
    QPushButton* cancel = Button(page, QStringLiteral("FuncParamsCancel"), tr("Cancel"));
    layout->addLayout(ButtonRow({ok, cancel}));
    connect(ok, &QPushButton::clicked, this, [this] { ConfirmParameters(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ShowPage(MainPage); });
    return page;
}

// Goes from a chosen function to its call. ArgumentLetters yields one letter per argument; a
// function without arguments is inserted at once, the others get a page with one field each.
void TBRExpressionBuilder::ContinueFunction()
{
    const TBRLibraryEntry* entry = SelectedFunction();
    if (!entry)
        return;
    const QString letters = TBRExpressionBuilderModel::ArgumentLetters(*entry);
    if (letters.isEmpty()) {
        Insert(TBRExpressionBuilderModel::FunctionCall(*entry, {}));
        return;
    }
    CopyFuncName->setText(FuncName->text());
    CopyFuncDescription->setText(FuncDescription->text());
    // The argument fields are made anew for every function.
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    // These pointers belong to the previous function's box, which setWidget deletes further down,
    // so they must be dropped before the new fields are collected.
    FParamEdits.clear();
    for (int i = 0; i < letters.size(); ++i) {
        // Each argument uses two grid rows, the caption in 2 * i and the field with its button in
        // 2 * i + 1. The third argument, i = 2, takes rows 4 and 5.
        grid->addWidget(new QLabel(TBRExpressionBuilderModel::ArgumentCaption(letters[i], i + 1), box), 2 * i, 0, 1, 2);
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("Param%1").arg(i + 1));
        auto* more = Button(box, QStringLiteral("ParamBuilder%1").arg(i + 1), QStringLiteral("..."));
        more->setFixedSize(24, 24);
        more->setAutoDefault(false);
        grid->addWidget(edit, 2 * i + 1, 0);
        grid->addWidget(more, 2 * i + 1, 1);
        const int number = i + 1;
        // Opens a nested builder on this one argument. Capturing the raw edit pointer works
        // because button and field are children of the same box and are destroyed together. When
        // the nested builder is cancelled, the field keeps its text.
        connect(more, &QPushButton::clicked, this, [this, edit, number] {
            QString text = edit->text();
            const QString heading = tr("Enter %1. parameter for %2").arg(number).arg(FuncName->text());
            if (ExecuteExpressionBuilder(this, heading, text, FModel.Datasets(), FLocalEnvironment)) {
                edit->setText(text);
                edit->selectAll();
            }
        });
        FParamEdits.push_back(edit);
    }
    // The first row after the last field takes the spare height and keeps the fields at the top;
    // for three arguments that is row 6.
    grid->setRowStretch(2 * int(letters.size()), 1);
    // The scroll area takes ownership of the new box and deletes the one it held before.
    FuncParamSB->setWidget(box);
    ShowPage(FuncParamsPage);
    if (!FParamEdits.empty())
        FParamEdits.front()->setFocus();
}

// Builds the call from the fields in argument order. The function is looked up again through the
// list selection, which still stands because the function page is hidden while the parameters are
// entered.
void TBRExpressionBuilder::ConfirmParameters()
{
    const TBRLibraryEntry* entry = SelectedFunction();
    QStringList parameters;
    for (QLineEdit* edit : FParamEdits)
        parameters << edit->text();
    // Only the pointers are dropped; the fields themselves live on in the scroll area until the
    // next function replaces them.
    FParamEdits.clear();
    if (entry)
        Insert(TBRExpressionBuilderModel::FunctionCall(*entry, parameters));
    else
        ShowPage(MainPage);
}

QWidget* TBRExpressionBuilder::MakeVariablePage()
{
    auto* page = new QGroupBox(tr("Select variable"), this);
    page->setObjectName(QStringLiteral("VariablePage"));
    auto* layout = new QVBoxLayout(page);
    AvailableVariables = List(page, QStringLiteral("AvailableVariables"));
    layout->addWidget(AvailableVariables);
    auto* value = new QHBoxLayout;
    value->addWidget(new QLabel(tr("Value :"), page));
    VariableValue = new QLabel(page);
    VariableValue->setObjectName(QStringLiteral("VariableValue"));
    value->addWidget(VariableValue, 1);
    layout->addLayout(value);
    QPushButton* modify = Button(page, QStringLiteral("ModifyVariables"), tr("&Modify variables"));
    QPushButton* ok = Button(page, QStringLiteral("VariableOK"), tr("OK"));
    QPushButton* cancel = Button(page, QStringLiteral("VariableCancel"), tr("Cancel"));
    auto* row = ButtonRow({ok, cancel});
    // ButtonRow starts with a stretch, so position 0 puts this button at the left edge, away from
    // OK and Cancel.
    row->insertWidget(0, modify);
    layout->addLayout(row);
    connect(AvailableVariables, &QListWidget::currentRowChanged, this, [this] { ShowVariable(); });
    // Without a selected variable the text is empty, and Insert then just goes back to the main
    // page.
    connect(ok, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = AvailableVariables->currentItem();
        Insert(item ? item->text() : QString());
    });
    connect(AvailableVariables, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* Item) { Insert(Item->text()); });
    connect(cancel, &QPushButton::clicked, this, [this] { ShowPage(MainPage); });
    connect(modify, &QPushButton::clicked, this, [this] { ModifyVariables(); });
    return page;
}

// Also runs when the list is cleared; there is then no current item and the value is blanked.
void TBRExpressionBuilder::ShowVariable()
{
    QListWidgetItem* item = AvailableVariables->currentItem();
    VariableValue->setText(item ? FModel.VariableValue(item->text()) : QString());
}

// Opens the environment editor with the global environment allowed as well. Names may have been
// added, changed or removed there, so the list is rebuilt and its first entry selected. Those
// changes remain even if this builder is cancelled afterwards.
void TBRExpressionBuilder::ModifyVariables()
{
    ExecuteEnvironmentEditor(this, FLocalEnvironment, true, FModel.Datasets());
    AvailableVariables->clear();
    AvailableVariables->addItems(FModel.VariableNames());
    if (AvailableVariables->count() > 0)
        AvailableVariables->setCurrentRow(0);
}

// Prepares a page before showing it. The variables are read anew at each visit, while a dataset is
// selected only if none is yet, so an earlier choice is still there when the user returns.
// Selecting a row also fires the signal that fills the field list or the variable's value.
void TBRExpressionBuilder::ShowPage(QWidget* Page)
{
    if (Page == VariablePage) {
        AvailableVariables->clear();
        AvailableVariables->addItems(FModel.VariableNames());
        if (AvailableVariables->count() > 0)
            AvailableVariables->setCurrentRow(0);
    }
    if (Page == DataFieldPage && AvailableDatasets->currentRow() < 0 && AvailableDatasets->count() > 0)
        AvailableDatasets->setCurrentRow(0);
    FPages->setCurrentWidget(Page);
    if (Page == MainPage)
        Expr->setFocus();
}

// Copies the editor's state into the model. The selection is set after the text because its
// positions refer to that text: in "A + B" with B selected it starts at 4 with length 1, and a
// bare cursor gives length 0.
void TBRExpressionBuilder::TakeEditText()
{
    const QTextCursor cursor = Expr->textCursor();
    FModel.SetExpression(Expr->toPlainText());
    FModel.SetSelection(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
}

// The one way back to the main page that also refreshes the editor. An empty Text inserts nothing
// and only displays the model. Edits not yet passed on by TakeEditText are overwritten here, so
// callers that want to keep them must call that first.
void TBRExpressionBuilder::Insert(const QString& Text)
{
    if (!Text.isEmpty())
        FModel.Insert(Text);
    Expr->setPlainText(FModel.Text());
    QTextCursor cursor = Expr->textCursor();
    // setPlainText resets the cursor, so the selection is rebuilt from the model: the first call
    // sets the anchor, the second moves the end. Start 4 and length 3 select positions 4 to 7.
    cursor.setPosition(FModel.SelStart());
    cursor.setPosition(FModel.SelStart() + FModel.SelLength(), QTextCursor::KeepAnchor);
    Expr->setTextCursor(cursor);
    ShowPage(MainPage);
}

// An empty HeadingText keeps the standard heading. Expression is loaded into the model and shown
// before the dialog opens, and is written only after OK.
bool TBRExpressionBuilder::Execute(const QString& HeadingText, QString& Expression)
{
    if (!HeadingText.isEmpty())
        Heading->setText(HeadingText);
    FModel.SetExpression(Expression);
    Insert(QString());
    if (exec() != QDialog::Accepted)
        return false;
    // Picks up what was typed since the last insertion; without it the result would miss those
    // edits.
    TakeEditText();
    Expression = FModel.Result();
    return true;
}

// Runs a builder of its own for each call, which is what makes nesting possible. On cancel the
// caller's string is emptied, not left as it was, so callers pass a copy and use it only when the
// result is true.
bool ExecuteExpressionBuilder(QWidget* Parent, const QString& Heading, QString& Expression, TBRDataSetList Datasets,
                              TBREvEnvironment* LocalEnvironment)
{
    TBRExpressionBuilder builder(Parent, std::move(Datasets), LocalEnvironment);
    if (builder.Execute(Heading, Expression))
        return true;
    Expression.clear();
    return false;
}
