/*
 * Shows the day's persons in a list and lets the operator enter, delete or print the wage advance
 * of the current one. FList takes its rows from ReadRows, which keeps the same persons in FRows.
 * Reaching a row fills the fields through RowReached, and typing an amount turns on editing, which
 * swaps the visible buttons. Register and Delete write through FAdvances and then read the list
 * anew. FRows and the list must stay in the same order, since Current finds the person by list
 * position.
 */
#include "devices/cash/HibaraiEntryForm.h"

#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "app/forms/FormScaling.h"
#include "devices/SuitouDataModule.h"
#include "devices/cash/CashScreenParts.h"
#include "app/controls/NumberEdit.h"
#include "platform/db/Database.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The name column's heading is chosen here from advances.Staff(), so one form serves one kind of
// person for its whole life.
THibaraiEntryForm::THibaraiEntryForm(TWageAdvances& advances, QWidget* parent)
    : TBaseForm(u"HibaraiEntryForm"_s, parent), FAdvances(advances),
      FList(new TGridModel({.Read = [this] { return ReadRows(); }, .Key = {u"Code"_s}},
                           {{u"Code"_s, u"コード"_s, {.Share = 2, .Right = true}},
                            {u"Name"_s, advances.Staff() ? u"スタッフ名"_s : u"キャスト名"_s, {.Share = 5}},
                            {u"Amount"_s, u"日払い金額"_s, {.Share = 3, .Right = true}}},
                           this))
{
    setWindowTitle(u"日払い入力"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPointSize(15);
    setFont(big);
    DBGrid1 = new TCashList(*FList, u"DBGrid1"_s, this);
    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(u"CodeEdit"_s);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(u"NameEdit"_s);
    for (QLineEdit* e : {CodeEdit, NameEdit}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    AmountEdit = new TEditCurrency(this);
    AmountEdit->setObjectName(u"AmountEdit"_s);
    AmountEdit->SetFig(9);
    AmountEdit->SetMinus(false);
    AmountEdit->SetZenkaku(true);
    const auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // In a Qt dialog, Enter would otherwise press an auto-default button.
        b->setAutoDefault(false);
        b->setMinimumSize(150, 60);
        return b;
    };
    DeleteButton = button(u"DeleteButton"_s, u"削除"_s);
    CancelButton = button(u"CancelButton"_s, u"取消"_s);
    ExecButton = button(u"ExecButton"_s, u"登録"_s);
    PrintButton = button(u"PrintButton"_s, u"印刷"_s);
    CloseButton()->setMinimumSize(150, 60);

    auto* fields = new QFormLayout;
    fields->setVerticalSpacing(16);
    fields->addRow(u"コード"_s, CodeEdit);
    fields->addRow(u"名前"_s, NameEdit);
    fields->addRow(u"日払い金額"_s, AmountEdit);
    auto* buttons = new QGridLayout;
    buttons->addWidget(ExecButton, 0, 0);
    buttons->addWidget(CancelButton, 0, 1);
    buttons->addWidget(DeleteButton, 1, 0);
    buttons->addWidget(PrintButton, 1, 1);
    buttons->addWidget(CloseButton(), 2, 0, 1, 2);
    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addSpacing(30);
    right->addLayout(buttons);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addWidget(DBGrid1, 3);
    layout->addSpacing(30);
    layout->addLayout(right, 2);

    connect(FList, &TGridModel::CurrentChanged, this, &THibaraiEntryForm::RowReached);
    // RowReached fills the amount with FShowing set; without that test, merely moving to another
    // row would count as an edit.
    connect(AmountEdit, &TEditCurrency::Change, this, [this] {
        if (!FShowing && Current()) SetEditing(true);
    });
    // Cancelling refills the fields from FRows, without a new reading of the database.
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        RowReached();
        DBGrid1->setFocus();
    });
    connect(ExecButton, &QPushButton::clicked, this, &THibaraiEntryForm::Register);
    connect(DeleteButton, &QPushButton::clicked, this, &THibaraiEntryForm::Delete);
    connect(PrintButton, &QPushButton::clicked, this, &THibaraiEntryForm::Print);
    BindFieldKeys({AmountEdit});
}

int THibaraiEntryForm::Execute() { return Show(); }

// Changes only the window title; the column heading already follows the advances given to the
// constructor.
int THibaraiEntryForm::StaffHibarai()
{
    setWindowTitle(u"男子スタッフ日払い入力"_s);
    return Show();
}

int THibaraiEntryForm::Show()
{
    FList->Refresh();
    DBGrid1->setFocus();
    return exec();
}

std::vector<TGridRecord> THibaraiEntryForm::ReadRows()
{
    try {
        FRows = FAdvances.Rows();
    } catch (const EDatabaseError& e) {
        // Drops the persons of the last reading, so that the empty list and FRows agree and
        // Current gives null.
        FRows.clear();
        Prompt().Error(e.FailureText(u"日払いデータ読み込み"_s));
    }
    std::vector<TGridRecord> records;
    // A person without an advance gets an empty cell; a stored amount, even zero, goes through the
    // number formatting.
    for (const TWageRow& row : FRows)
        records.push_back({{u"Code"_s, row.Code},
                           {u"Name"_s, row.Name},
                           {u"Amount"_s, row.Amount ? GroupedNumber(row.Amount->Round()) : QString()}});
    return records;
}

// The pointer leads into FRows and is valid only until the next ReadRows replaces the vector. An
// empty list or a position out of range gives null.
const TWageRow* THibaraiEntryForm::Current() const
{
    const int r = FList->Current();
    return r >= 0 && r < int(FRows.size()) ? &FRows[size_t(r)] : nullptr;
}

// FShowing has to enclose the SetValue call, and SetEditing(false) comes last so that the buttons
// match the row just shown. Without a current row the fields are emptied and the amount is
// disabled.
void THibaraiEntryForm::RowReached()
{
    const TWageRow* row = Current();
    PreAmount = row && row->Amount ? *row->Amount : Currency();
    FShowing = true;
    CodeEdit->setText(row ? QString::number(row->Code) : QString());
    NameEdit->setText(row ? row->Name : QString());
    AmountEdit->SetValue(PreAmount);
    FShowing = false;
    AmountEdit->setEnabled(row != nullptr);
    SetEditing(false);
}

// While editing, only 取消 and 登録 show. Otherwise 削除 and 印刷 show, and only if the row has a stored
// advance; a person without one shows none of the four until an amount is typed.
void THibaraiEntryForm::SetEditing(bool editing)
{
    FEditing = editing;
    const TWageRow* row = Current();
    const bool hasAmount = row && row->Amount;
    CancelButton->setVisible(editing);
    ExecButton->setVisible(editing);
    DeleteButton->setVisible(!editing && hasAmount);
    PrintButton->setVisible(!editing && hasAmount);
}

void THibaraiEntryForm::Register()
{
    const TWageRow* row = Current();
    if (!row) return;
    try {
        FAdvances.Register(row->Code, AmountEdit->Value());
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"日払い登録"_s));
    } catch (const ESuitouError& e) {
        Prompt().Error(e.Message());
    }
    // Read again after a failure too, so the list shows what is stored whether or not the
    // registration went through.
    FList->Refresh();
    DBGrid1->setFocus();
}

void THibaraiEntryForm::Delete()
{
    const TWageRow* row = Current();
    if (!row || Prompt().Confirm(u"この日払いを削除しますか？"_s, mbYesNo) != idYes) return;
    try {
        FAdvances.Delete(row->Code);
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"日払い削除"_s));
    } catch (const ESuitouError& e) {
        Prompt().Error(e.Message());
    }
    FList->Refresh();
    DBGrid1->setFocus();
}

void THibaraiEntryForm::Print()
{
    const TWageRow* row = Current();
    if (!row) return;
    // Disabled during the call, so that a click handled while it runs cannot start a second
    // receipt.
    PrintButton->setEnabled(false);
    FAdvances.Print(*row);
    PrintButton->setEnabled(true);
}
