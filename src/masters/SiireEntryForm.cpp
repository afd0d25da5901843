/*
 * Runs the entry of a purchase slip on one screen, mainly from the keyboard or a barcode reader.
 * Execute starts the entry, fills the lists and shows the dialog; the event filter turns Enter in
 * a field into a check and a move to the next step. Lines go through FEntry into the scratch rows,
 * and FLines is refreshed from there, so the grid shows what is stored and not what is typed.
 * Regist checks the date, takes in a line still in the fields and closes the dialog only after
 * FEntry has stored the slip.
 */
#include "masters/SiireEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "masters/MasterGrid.h"
#include "masters/StockNumberField.h"
#include "masters/StockRules.h"
#include "model/GridModel.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "schema/ColumnLimit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize SiireButtonSize{130, 48};

const QString FailureText = u"仕入伝票の登録でエラーが発生しました\r"_s;

QLineEdit* Text(const char* name, int width, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Without an input method the keys arrive as typed, with no conversion to confirm before Enter
    // works.
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    e->setFixedWidth(width);
    return e;
}

bool IsEnter(QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    // Qt reports the main key as Return and the one on the numeric keypad as Enter; both count.
    // The cast is valid only because the type was tested first.
    const int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TSiireEntryForm::TSiireEntryForm(TDatabase& db, TStockControlDataModule& stock, int clientNo, QWidget* parent)
    : TBaseForm(u"SiireEntryForm"_s, parent), FEntry(db, stock, clientNo)
{
    setWindowTitle(u"仕入伝票新規入力"_s);
    resize(1366, 768);
    YearEdit = StockNumberField("YearEdit", 4, this);
    MonthEdit = StockNumberField("MonthEdit", 2, this);
    DayEdit = StockNumberField("DayEdit", 2, this);
    VendorCodeEdit = StockNumberField("VendorCodeEdit", 5, this);
    VendorCodeEdit->SetZeroDsp(true);
    VendorList = new QComboBox(this);
    VendorList->setObjectName(u"VendorList"_s);
    VendorList->setMinimumWidth(360);
    BarcodeEdit = Text("BarcodeEdit", 260, this);
    LimitToColumn(BarcodeEdit, u"Material"_s, u"Barcode"_s);
    MaterialCodeEdit = Text("MaterialCodeEdit", 90, this);
    // Room for codes up to 999, matching the three digits of the grid's code column.
    MaterialCodeEdit->setMaxLength(3);
    MaterialList = new QComboBox(this);
    MaterialList->setObjectName(u"MaterialList"_s);
    MaterialList->setMinimumWidth(300);
    UnitQuantityEdit = Text("UnitQuantityEdit", 110, this);
    LooseQuantityEdit = Text("LooseQuantityEdit", 110, this);
    for (QLineEdit* e : {UnitQuantityEdit, LooseQuantityEdit}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaxLength(8);
    }
    UnitNameLabel = new QLabel(this);
    LooseNameLabel = new QLabel(this);

    // Only described here and opened in Execute, once Start has removed the lines of an earlier
    // entry. Its query calls back into FEntry when a row is deleted.
    FLines = std::make_unique<TGridModel>(
        db, FEntry.LinesQuery(),
        std::vector<TGridColumn>{{u"Code"_s, u"コード"_s, {.Digits = 3, .Share = 6, .Centred = true}},
                                 {u"Name"_s, u"素材名"_s, {.Share = 16}},
                                 {u"UnitQuantity"_s, u"仕入数量"_s, {.Share = 8, .Right = true}},
                                 {u"UnitName"_s, u"単位"_s, {.Share = 6}},
                                 {u"UnitCost"_s, u"単価"_s, {.Share = 10, .Right = true}},
                                 {u"LooseQuantity"_s, u"バラ数量"_s, {.Share = 8, .Right = true}},
                                 {u"LooseName"_s, u"単位"_s, {.Share = 6}},
                                 {u"LooseCost"_s, u"単価"_s, {.Share = 10, .Right = true}}});
    LineGrid = new TMasterGrid(this);
    LineGrid->setObjectName(u"LineGrid"_s);
    LineGrid->SetGridModel(*FLines);

    AddLineButton = NamedButton(u"明細追加"_s, "AddLineButton", SiireButtonSize, this);
    DeleteLineButton = NamedButton(u"明細削除"_s, "DeleteLineButton", SiireButtonSize, this);
    ExecButton = NamedButton(u"登録"_s, "ExecButton", SiireButtonSize, this);
    CancelButton = NamedButton(u"取消"_s, "CancelButton", SiireButtonSize, this);
    // The dialog is left through its own two buttons, so the base form's button is taken out of
    // sight.
    CloseButton()->hide();

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(12);
    auto* date = new QHBoxLayout;
    for (auto [edit, unit] : {std::pair{YearEdit, u"年"_s}, std::pair{MonthEdit, u"月"_s}, std::pair{DayEdit, u"日"_s}}) {
        date->addWidget(edit);
        date->addWidget(new QLabel(unit, this));
    }
    date->addStretch();
    fields->addWidget(new QLabel(u"仕入日"_s, this), 0, 0);
    fields->addLayout(date, 0, 1, 1, 3);
    fields->addWidget(new QLabel(u"仕入先"_s, this), 1, 0);
    fields->addWidget(VendorCodeEdit, 1, 1);
    fields->addWidget(VendorList, 1, 2, 1, 2, Qt::AlignLeft);
    fields->addWidget(new QLabel(u"素材バーコード"_s, this), 2, 0);
    fields->addWidget(BarcodeEdit, 2, 1, 1, 3, Qt::AlignLeft);
    fields->addWidget(new QLabel(u"素材コード"_s, this), 3, 0);
    fields->addWidget(MaterialCodeEdit, 3, 1);
    fields->addWidget(MaterialList, 3, 2, 1, 2, Qt::AlignLeft);
    auto* quantities = new QHBoxLayout;
    quantities->addWidget(new QLabel(u"仕入数量"_s, this));
    quantities->addWidget(UnitQuantityEdit);
    quantities->addWidget(UnitNameLabel);
    quantities->addSpacing(30);
    quantities->addWidget(new QLabel(u"バラ数量"_s, this));
    quantities->addWidget(LooseQuantityEdit);
    quantities->addWidget(LooseNameLabel);
    quantities->addSpacing(30);
    quantities->addWidget(AddLineButton);
    quantities->addWidget(DeleteLineButton);
    quantities->addStretch();
    fields->addLayout(quantities, 4, 0, 1, 4);
    // The last column takes the spare width, which keeps the codes and lists close to their
    // labels.
    fields->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ExecButton);
    buttons->addWidget(CancelButton);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 16);
    main->setSpacing(12);
    main->addLayout(fields);
    main->addWidget(LineGrid, 1);
    main->addLayout(buttons);

    // These fields get their Enter handling from eventFilter; the two lists are bound separately
    // below.
    for (QWidget* w : {static_cast<QWidget*>(YearEdit), static_cast<QWidget*>(MonthEdit), static_cast<QWidget*>(DayEdit),
                       static_cast<QWidget*>(VendorCodeEdit), static_cast<QWidget*>(BarcodeEdit),
                       static_cast<QWidget*>(MaterialCodeEdit), static_cast<QWidget*>(UnitQuantityEdit),
                       static_cast<QWidget*>(LooseQuantityEdit)})
        w->installEventFilter(this);
    BindFieldKeys({VendorList, MaterialList});

    // activated comes only from a choice by the user, not from setCurrentIndex, so the handler
    // below cannot call this one back.
    connect(VendorList, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) VendorCodeEdit->Setnum(VendorList->itemData(index).toInt());
    });
    // Keeps the list in step with a typed code. A code that is not listed leaves the list where it
    // was; what Regist stores is the number in the edit, not the list's entry.
    connect(VendorCodeEdit, &TNumberEdit::Change, this, [this] {
        const int index = VendorList->findData(int(VendorCodeEdit->num()));
        if (index >= 0) {
            const QSignalBlocker quiet(VendorList);
            VendorList->setCurrentIndex(index);
        }
    });
    connect(MaterialList, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        const int code = MaterialList->itemData(index).toInt();
        MaterialCodeEdit->setText(QString::number(code));
        ShowMaterial(code);
    });
    // textEdited reports typing only. Code that fills this field with setText or clear therefore
    // has to call ShowMaterial itself.
    connect(MaterialCodeEdit, &QLineEdit::textEdited, this, [this](const QString& text) { ShowMaterial(text.toInt()); });
    connect(AddLineButton, &QPushButton::clicked, this, [this] { AddLine(); });
    connect(DeleteLineButton, &QPushButton::clicked, this, &TSiireEntryForm::DeleteLine);
    connect(ExecButton, &QPushButton::clicked, this, &TSiireEntryForm::Regist);
    connect(CancelButton, &QPushButton::clicked, this, &TSiireEntryForm::reject);
}

TSiireEntryForm::~TSiireEntryForm() = default;

int TSiireEntryForm::Execute()
{
    try {
        // The order matters: Start empties the scratch rows before the grid reads them. If either
        // fails, the dialog is not shown and the caller gets mrCancel.
        FEntry.Start();
        FLines->Open();
    } catch (const std::exception& e) {
        ErrorMessage(FailureText + QString::fromUtf8(e.what()));
        return mrCancel;
    }
    // The code travels as item data, and the handlers find entries by it rather than by name or
    // position.
    for (const auto& [code, name] : FEntry.Vendors()) VendorList->addItem(name, code);
    for (const auto& [code, m] : FEntry.Materials()) MaterialList->addItem(m.Name, code);
    // A filled combo box already stands on its first entry, so the code field is set to the same
    // vendor.
    if (VendorList->count() > 0) VendorCodeEdit->Setnum(VendorList->itemData(0).toInt());
    // Filling has selected the first material here too; it is deselected because the code field is
    // still empty.
    MaterialList->setCurrentIndex(-1);
    const QDate today = TClock::Today();
    YearEdit->Setnum(today.year());
    MonthEdit->Setnum(today.month());
    DayEdit->Setnum(today.day());
    BarcodeEdit->setFocus();
    return exec();
}

void TSiireEntryForm::Warn(const QString& message, QWidget* field)
{
    // Focused first: the screen gives the focus back there once the warning closes.
    field->setFocus();
    // With the text selected, the next key or scan replaces the wrong value. A field that is not a
    // line edit only gets the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    WarningMessage(message);
}

// Checks the three date fields together against today's date. On a problem it beeps and moves the
// focus to the field at fault, without a message.
bool TSiireEntryForm::DateOk()
{
    const auto problem = SiireDateProblem(int(YearEdit->num()), int(MonthEdit->num()), int(DayEdit->num()), TClock::Today());
    if (!problem) return true;
    QApplication::beep();
    (*problem == TDateField::Year ? YearEdit : *problem == TDateField::Month ? MonthEdit : DayEdit)->setFocus();
    return false;
}

// Handles Enter in the watched fields and returns true for it, because an Enter passed on could
// press the dialog's default button. Other events go to the base form.
bool TSiireEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    if (IsEnter(e)) {
        if (watched == YearEdit || watched == MonthEdit || watched == DayEdit) {
            // With the problem in the month, Enter in the year field moves on, while Enter in the
            // month or day field leads back to the month. This lets the date be typed from left to
            // right although the later fields still hold old values.
            const auto problem = SiireDateProblem(int(YearEdit->num()), int(MonthEdit->num()), int(DayEdit->num()),
                                                  TClock::Today());
            // Each field answers for itself and the fields before it.
            const bool bad = problem && (watched == DayEdit || *problem == TDateField::Year
                                         || (watched == MonthEdit && *problem == TDateField::Month));
            // DateOk repeats the check for its effect, the beep and the focus; its result is not
            // needed.
            if (bad) DateOk();
            else focusNextChild();
            return true;
        }
        if (watched == VendorCodeEdit) VendorCodeEntered();
        else if (watched == BarcodeEdit) BarcodeEntered();
        else if (watched == MaterialCodeEdit) MaterialCodeEntered();
        else if (watched == UnitQuantityEdit) LooseQuantityEdit->setFocus();
        else if (watched == LooseQuantityEdit) AddLineButton->setFocus();
        else return TBaseForm::eventFilter(watched, e);
        return true;
    }
    // Each visit to the field starts empty, so a scan is not appended to the previous barcode. The
    // event still goes on to the base form.
    if (e->type() == QEvent::FocusIn && watched == BarcodeEdit) BarcodeEdit->clear();
    return TBaseForm::eventFilter(watched, e);
}

void TSiireEntryForm::VendorCodeEntered()
{
    // The question comes only for an unknown code. Answering yes lets the lines be entered first,
    // but Register still refuses a vendor without a row.
    if (!FEntry.Vendors().count(int(VendorCodeEdit->num()))
        && ConfirmMessage(VendorUnknownText + u"\r処理を続けますか？"_s, mbYesNo) != idYes) {
        VendorCodeEdit->Setnum(0);
        VendorCodeEdit->setFocus();
        return;
    }
    BarcodeEdit->setFocus();
}

void TSiireEntryForm::BarcodeEntered()
{
    const QString barcode = BarcodeEdit->text();
    // Nothing scanned: the material is typed by its code instead.
    if (barcode.trimmed().isEmpty()) {
        MaterialCodeEdit->setFocus();
        return;
    }
    int code = 0;
    try {
        // The lookup can reach the database and throw; the handler keeps the exception from
        // leaving the event filter.
        code = FEntry.MaterialByBarcode(barcode);
    } catch (const std::exception& e) {
        ErrorMessage(FailureText + QString::fromUtf8(e.what()));
        return;
    }
    if (code == 0) {
        QApplication::beep();
        Warn(u"このバーコードの素材は登録されていません。"_s, BarcodeEdit);
        return;
    }
    // From here a scanned material takes the same path as a typed code, including the move to the
    // quantity.
    MaterialCodeEdit->setText(QString::number(code));
    MaterialCodeEntered();
}

// Shows the units and the list entry of a material, or clears them when the code is unknown.
// Callers pass 0 to clear, which relies on no material having that code.
void TSiireEntryForm::ShowMaterial(int code)
{
    const TSiireMaterial* m = FEntry.Material(code);
    UnitNameLabel->setText(m ? m->UnitName : QString());
    LooseNameLabel->setText(m ? m->LooseName : QString());
    const QSignalBlocker quiet(MaterialList);
    MaterialList->setCurrentIndex(m ? MaterialList->findData(code) : -1);
}

void TSiireEntryForm::MaterialCodeEntered()
{
    const QString text = MaterialCodeEdit->text().trimmed();
    // An empty code after at least one line means the slip is complete, so Enter leads to the
    // registration button. While the grid is empty, the same key falls through to the warning
    // below.
    if (text.isEmpty() && FLines->rowCount() > 0) {
        ExecButton->setFocus();
        return;
    }
    bool number = false;
    const int code = text.toInt(&number);
    if (!number) {
        Warn(MaterialCodeWrongText, MaterialCodeEdit);
        return;
    }
    if (!FEntry.Material(code)) {
        // clear does not count as typing, so the units and the list are reset by hand before the
        // warning.
        MaterialCodeEdit->clear();
        ShowMaterial(0);
        Warn(MaterialUnknownText, MaterialCodeEdit);
        return;
    }
    ShowMaterial(code);
    UnitQuantityEdit->setFocus();
    UnitQuantityEdit->selectAll();
}

// Stores the typed line and reports whether it was taken; Regist relies on that answer.
bool TSiireEntryForm::AddLine()
{
    // Disabled while the line is being stored. Both ways out enable it again before a message can
    // appear.
    AddLineButton->setEnabled(false);
    TSiireProblem problem;
    try {
        problem = FEntry.AddLine(MaterialCodeEdit->text(), UnitQuantityEdit->text(), LooseQuantityEdit->text());
        // A refused line has changed nothing, so the grid is read again only after a stored one.
        if (problem.Ok()) FLines->Refresh();
    } catch (const std::exception& e) {
        AddLineButton->setEnabled(true);
        ErrorMessage(FailureText + QString::fromUtf8(e.what()));
        return false;
    }
    AddLineButton->setEnabled(true);
    switch (problem.Field) {
    case TSiireProblem::fdNone:
        // Emptying the fields readies them for the next line and also keeps Regist from adding the
        // same line again.
        for (QLineEdit* e : {MaterialCodeEdit, UnitQuantityEdit, LooseQuantityEdit}) e->clear();
        ShowMaterial(0);
        BarcodeEdit->setFocus();
        return true;
    case TSiireProblem::fdMaterial:
        // An unknown code is removed, while one that is no number stays, selected, to be
        // corrected.
        if (problem.Message == MaterialUnknownText) MaterialCodeEdit->clear();
        Warn(problem.Message, MaterialCodeEdit);
        return false;
    case TSiireProblem::fdUnitQuantity:
        Warn(problem.Message, UnitQuantityEdit);
        return false;
    case TSiireProblem::fdLooseQuantity:
        Warn(problem.Message, LooseQuantityEdit);
        return false;
    }
    return false;
}

void TSiireEntryForm::DeleteLine()
{
    // Negative when the grid has no current row, as with an empty slip.
    if (FLines->Current() < 0) return;
    if (ConfirmMessage(u"「"_s + FLines->Text(u"Name"_s) + u"」を削除しますか？"_s, mbYesNo) != idYes) return;
    try {
        // Reaches TSiireEntry::DeleteLine through the Remove function of the grid's query, which
        // commits at once; cancelling the dialog does not bring the line back.
        FLines->Delete();
    } catch (const std::exception& e) {
        ErrorMessage(FailureText + QString::fromUtf8(e.what()));
    }
    BarcodeEdit->setFocus();
}

void TSiireEntryForm::Regist()
{
    // Comes before the typed line is stored, so a wrong date leaves the fields and the scratch
    // rows untouched.
    if (!DateOk()) return;
    // A line still in the fields goes with the slip; one without material or quantities is dropped.
    const bool typed = !MaterialCodeEdit->text().trimmed().isEmpty()
                       && (!UnitQuantityEdit->text().trimmed().isEmpty() || !LooseQuantityEdit->text().trimmed().isEmpty());
    // Code "3" with quantity "2" is stored first, so Register finds it among the scratch rows. If
    // the line is refused, AddLine has already shown why, and the slip is not written.
    if (typed && !AddLine()) return;
    try {
        // The date fields passed DateOk above, so they form a real date here. After a failure the
        // dialog stays open with its lines, and the registration can be tried again.
        FEntry.Register(QDate(int(YearEdit->num()), int(MonthEdit->num()), int(DayEdit->num())), int(VendorCodeEdit->num()));
    } catch (const ESiireRefused& e) {
        // Caught ahead of std::exception, from which it derives, so that the focus goes to the
        // vendor; the other failures lead to the material code.
        Warn(e.Message(), VendorCodeEdit);
        return;
    } catch (const EDatabaseError& e) {
        Warn(FailureText + e.Message(), MaterialCodeEdit);
        return;
    } catch (const std::exception& e) {
        Warn(FailureText + QString::fromUtf8(e.what()), MaterialCodeEdit);
        return;
    }
    // Reached only after Register has returned, so mrOk tells the caller that the slip is stored.
    done(mrOk);
}
