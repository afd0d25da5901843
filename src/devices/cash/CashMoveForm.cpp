/*
 * Takes the input of a cash-in or cash-out and hands it to TCashInOut as one TCashMovement. One
 * base form serves both directions: the constructor builds the fields, with the tax choice for
 * cash out alone, and the two derived forms supply items, default memos and history file. Enter in
 * the memo field passes through eventFilter to MemoEntered, which feeds the history; Exec collects
 * the fields, records them and closes the form on success. The history is written back when the
 * form is destroyed.
 */
#include "devices/cash/CashMoveForm.h"

#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "app/forms/FormScaling.h"
#include "devices/SuitouDataModule.h"
#include "devices/cash/CashScreenParts.h"
#include "model/QueryRows.h"
#include "schema/ColumnLimit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {
// Used twice: as the limit given to the memo field, and as the cut Exec makes before recording.
constexpr int MemoLength = 20;
}

std::vector<TCashMoveItem> CashOutKinds(TDatabase& db)
{
    // The order decides the preselected item too: the form starts on the first one, so on the
    // lowest code.
    const TQueryRows rows = TQueryRows::Read(db, u"SELECT \"Code\", \"Name\" FROM \"SuitouOutKind\" ORDER BY \"Code\""_s);
    std::vector<TCashMoveItem> items;
    for (int r = 0; r < rows.Count(); ++r)
        items.push_back({int(rows.Field(r, u"Code"_s).AsInteger()), rows.Field(r, u"Name"_s).AsString()});
    return items;
}

TCashMoveForm::TCashMoveForm(const QString& name, TCashDirection direction, TCashInOut& cash,
                             const QString& historyFile, const QStringList& defaultMemos,
                             const std::vector<TCashMoveItem>& items, QWidget* parent)
    : TBaseForm(name, parent), FDirection(direction), FCash(cash), FHistory(historyFile, defaultMemos)
{
    const bool in = direction == TCashDirection::In;
    setWindowTitle(in ? u"入金処理"_s : u"出金処理"_s);
    resize(640, 380);
    QFont big = font();
    big.setPointSize(16);
    setFont(big);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(30, 30, 30, 20);
    grid->setVerticalSpacing(18);

    EditCurrency1 = new TEditCurrency(this);
    EditCurrency1->setObjectName(u"EditCurrency1"_s);
    EditCurrency1->SetFig(PlacesForDigits(in ? 9 : 10, true));
    // The sign is not typed; the movement's Direction tells money in from money out.
    EditCurrency1->SetMinus(false);
    EditCurrency1->SetZenkaku(true);
    grid->addWidget(new QLabel(in ? u"入金金額"_s : u"出金金額"_s, this), 0, 0);
    grid->addWidget(EditCurrency1, 0, 1, 1, 3);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setEditable(true);
    // Otherwise QComboBox would insert the typed text itself on Enter. Additions are left to
    // MemoEntered, which keeps the list in step with FHistory.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    LimitToColumn(ComboBox1->lineEdit(), u"Suitou"_s, u"Memo"_s, MemoLength);
    ComboBox1->addItems(FHistory.Items());
    // Filling an empty combo box makes its first entry current; this puts it back so that the memo
    // starts blank.
    ComboBox1->setCurrentIndex(-1);
    // The filter goes on the inner line edit because that is the widget receiving the keys of an
    // editable combo box.
    ComboBox1->lineEdit()->installEventFilter(this);
    const auto openList = [this] { ComboBox1->showPopup(); };
    grid->addWidget(new TClickLabel(u"摘要"_s, this, openList), 1, 0);
    grid->addWidget(ComboBox1, 1, 1, 1, 3);

    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(u"ComboBox2"_s);
    // The code travels as item data and is what Exec reads back; the name is for display.
    for (const TCashMoveItem& item : items) ComboBox2->addItem(item.Name, item.Code);
    // With no items nothing is selected, and Exec then gets 0 as the kind from the invalid item
    // data.
    ComboBox2->setCurrentIndex(items.empty() ? -1 : 0);
    grid->addWidget(new TClickLabel(u"項目"_s, this, openList), 2, 0);
    grid->addWidget(ComboBox2, 2, 1, 1, 3);

    // For cash in these buttons are not created and their pointers stay null, so code reading them
    // has to check the direction first, as Exec does.
    if (!in) {
        TaxNoRadioButton10 = new QRadioButton(u"10%"_s, this);
        TaxNoRadioButton10->setObjectName(u"TaxNoRadioButton10"_s);
        TaxNoRadioButton8 = new QRadioButton(u"8%"_s, this);
        TaxNoRadioButton8->setObjectName(u"TaxNoRadioButton8"_s);
        TaxNoRadioButton0 = new QRadioButton(u"なし"_s, this);
        TaxNoRadioButton0->setObjectName(u"TaxNoRadioButton0"_s);
        // Radio buttons under one parent exclude each other, so with this start one rate is
        // selected at any time.
        TaxNoRadioButton0->setChecked(true);
        grid->addWidget(new TClickLabel(u"Ｔ番号"_s, this, openList), 3, 0);
        grid->addWidget(TaxNoRadioButton10, 3, 1);
        grid->addWidget(TaxNoRadioButton8, 3, 2);
        grid->addWidget(TaxNoRadioButton0, 3, 3);
    }

    ExecButton = new QPushButton(in ? u"入金"_s : u"出金"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setAutoDefault(false);
    ExecButton->setMinimumHeight(56);
    CancelButton = new QPushButton(u"取消"_s, this);
    CancelButton->setObjectName(u"CancelButton"_s);
    CancelButton->setAutoDefault(false);
    CancelButton->setMinimumHeight(56);
    CloseButton()->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ExecButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);

    connect(ExecButton, &QPushButton::clicked, this, &TCashMoveForm::Exec);
    connect(CancelButton, &QPushButton::clicked, this, &TCashMoveForm::reject);
    BindFieldKeys({EditCurrency1});
}

TCashMoveForm::~TCashMoveForm()
{
    // An exception leaving a destructor would end the program, so a failed save is shown here
    // instead. The save also runs after 取消: memos entered are kept even when no movement was
    // recorded.
    try {
        FHistory.Save();
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromStdString(e.what()));
    }
}

void TCashMoveForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

bool TCashMoveForm::eventFilter(QObject* watched, QEvent* e)
{
    if (ComboBox1 && watched == ComboBox1->lineEdit() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MemoEntered();
            // The key is consumed, so neither the line edit nor the dialog acts on Enter a second
            // time.
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

// Enter accepts the memo and moves on to the execute button. Exec does not call this, so a memo
// typed without Enter is recorded with the movement but not added to the history.
void TCashMoveForm::MemoEntered()
{
    const QString memo = ComboBox1->currentText();
    if (FHistory.Add(memo)) ComboBox1->addItem(memo);
    ComboBox1->setEditText(memo);
    ExecButton->setFocus();
}

void TCashMoveForm::Exec()
{
    // Disabled while Record runs, so a second click cannot record the movement twice; enabled
    // again afterwards because the form stays open for another try when the write fails.
    ExecButton->setEnabled(false);
    TCashMovement movement;
    movement.Direction = FDirection;
    movement.Kind = ComboBox2->currentData().toInt();
    movement.Amount = EditCurrency1->Value();
    // Cuts entries picked from the history file as well, which were not typed through the field's
    // limit.
    movement.Memo = ComboBox1->currentText().left(MemoLength);
    if (FDirection == TCashDirection::Out)
        movement.Tax = TaxNoRadioButton10->isChecked() ? 10 : TaxNoRadioButton8->isChecked() ? 8 : 0;
    const bool recorded = FCash.Record(movement);
    ExecButton->setEnabled(true);
    if (recorded) accept();
}

// The items are fixed here, each constant serving both as the stored code and as the index of its
// name. The file name is appended directly, so dataFolder must end with a separator.
TCashInForm::TCashInForm(TCashInOut& cash, const QString& dataFolder, QWidget* parent)
    : TCashMoveForm(u"CashInForm"_s, TCashDirection::In, cash, dataFolder + u"CashInMemo.txt"_s, {},
                    {{ikOther, CashInKindNames()[ikOther]},
                     {ikTurisen, CashInKindNames()[ikTurisen]},
                     {ikBillCollection, CashInKindNames()[ikBillCollection]},
                     {ikAdjustment, CashInKindNames()[ikAdjustment]}},
                    parent)
{
}

// Has its own history file, so cash-out memos do not mix with those of cash in, and starts with
// three default memos.
TCashOutForm::TCashOutForm(TCashInOut& cash, const std::vector<TCashMoveItem>& items, const QString& dataFolder,
                           QWidget* parent)
    : TCashMoveForm(u"CashOutForm"_s, TCashDirection::Out, cash, dataFolder + u"CashOutMemo.txt"_s,
                    {u"備品購入"_s, u"食材購入"_s, u"その他"_s}, items, parent)
{
}
