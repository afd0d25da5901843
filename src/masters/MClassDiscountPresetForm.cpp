/*
 * Runs a modal dialog that edits the discounts of one charge mode on a private copy.
 * ExecPresetEntry puts the caller's preset into a new model, fills the class list and hands the
 * copy back only if something was stored. Moving in the list calls ShowClass, which loads the
 * fields from the model; 登録 calls Store, which gives the fields to the model for the current row.
 * The focus decides which buttons work: eventFilter rests 取消 and 登録 while the list has it, so both
 * actions end by giving the focus back to the list.
 */
#include "masters/MClassDiscountPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "platform/JapaneseText.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

TMClassDiscountPresetForm::TMClassDiscountPresetForm(std::function<QString(int)> memberClassName, QWidget* parent)
    : TBaseForm(u"MClassDiscountPresetForm"_s, parent), FMemberClassName(std::move(memberClassName))
{
    setWindowTitle(u"会員区分割引設定"_s);
    resize(1024, 768);

    ModeNameLabel = new QLabel(this);
    ModeNameLabel->setObjectName(u"ModeNameLabel"_s);
    ClassList = new QTableWidget(MemberClassCount, 2, this);
    ClassList->setObjectName(u"ClassList"_s);
    ClassList->setHorizontalHeaderLabels({u"コード"_s, u"会員区分名"_s});
    ClassList->verticalHeader()->hide();
    ClassList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ClassList->setSelectionMode(QAbstractItemView::SingleSelection);
    ClassList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClassList->horizontalHeader()->setStretchLastSection(true);
    // The list's key and focus events reach eventFilter through this; nothing else here enables 取消
    // and 登録.
    ClassList->installEventFilter(this);

    CodeEdit = new QLineEdit(this);
    CodeEdit->setObjectName(u"CodeEdit"_s);
    CodeEdit->setReadOnly(true);
    CodeEdit->setFixedWidth(60);
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(u"NameEdit"_s);
    NameEdit->setReadOnly(true);
    MethodList = new QComboBox(this);
    MethodList->setObjectName(u"MethodList"_s);
    // The item positions equal the method numbers, which lets ShowClass and Store use the index as
    // the method.
    for (int m = 0; m < MemberDiscountMethodCount; ++m) MethodList->addItem(DiscountMethodName(m));
    AmountEdit = new TEditCurrency(this);
    AmountEdit->setObjectName(u"AmountEdit"_s);
    AmountEdit->SetFig(9);
    AmountEdit->SetMinus(true);
    AmountEdit->setFixedWidth(130);
    RateEdit = new TEditNumX(this);
    RateEdit->setObjectName(u"RateEdit"_s);
    RateEdit->SetFig(3);
    RateEdit->setFixedWidth(60);
    TimeEdit = new TEditNumX(this);
    TimeEdit->setObjectName(u"TimeEdit"_s);
    TimeEdit->SetFig(3);
    TimeEdit->setFixedWidth(60);
    FractionUnitList = new QComboBox(this);
    FractionUnitList->setObjectName(u"FractionUnitList"_s);
    FractionUnitList->addItems(FractionUnitLabels());
    FractionOmitList = new QComboBox(this);
    FractionOmitList->setObjectName(u"FractionOmitList"_s);
    FractionOmitList->addItems(FractionOmitLabels());

    auto* fields = new QGridLayout;
    int row = 0;
    // Each field with its caption and unit; a method's labels are enabled with its fields.
    auto add = [&](const QString& caption, QWidget* field, const QString& unit, std::vector<QWidget*>* group) {
        auto* label = new QLabel(caption, this);
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1, Qt::AlignLeft);
        // Both 丸め rows join the same group, so FRoundingControls ends with four widgets and
        // FTimeControls with three (caption, field, 分). A null group leaves the row out of
        // EnableFields.
        if (group) group->insert(group->end(), {label, field});
        if (!unit.isEmpty()) {
            auto* u = new QLabel(unit, this);
            fields->addWidget(u, row, 2);
            if (group) group->push_back(u);
        }
        ++row;
    };
    add(u"コード"_s, CodeEdit, {}, nullptr);
    add(u"会員区分名"_s, NameEdit, {}, nullptr);
    add(u"割引方法"_s, MethodList, {}, nullptr);
    add(u"割引金額"_s, AmountEdit, {}, &FAmountControls);
    add(u"割引率"_s, RateEdit, u"％"_s, &FRateControls);
    add(u"丸め単位"_s, FractionUnitList, {}, &FRoundingControls);
    add(u"丸め処理"_s, FractionOmitList, {}, &FRoundingControls);
    add(u"割引時間"_s, TimeEdit, u"分"_s, &FTimeControls);
    // Eight rows leave row at 8: the empty row 8 and the empty column 3 take the spare space,
    // which keeps the fields together at the top left.
    fields->setColumnStretch(3, 1);
    fields->setRowStretch(row, 1);

    CancelButton = new QPushButton(u"取消"_s, this);
    CancelButton->setObjectName(u"CancelButton"_s);
    ExecButton = new QPushButton(u"登録"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    for (QPushButton* b : {CancelButton, ExecButton, CloseButton()}) {
        // In a Qt dialog Enter clicks an auto-default button; here Enter has to lead from the list
        // to the method.
        b->setAutoDefault(false);
        b->setMinimumSize(120, 48);
    }
    connect(ExecButton, &QPushButton::clicked, this, &TMClassDiscountPresetForm::Store);
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        ShowClass();
        ClassList->setFocus();
    });
    // Connected after the list is filled, because the first addItem already moves the index from
    // -1 to 0.
    connect(MethodList, &QComboBox::currentIndexChanged, this, &TMClassDiscountPresetForm::EnableFields);
    connect(ClassList, &QTableWidget::currentCellChanged, this, [this] { ShowClass(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {CancelButton, ExecButton, CloseButton()}) buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addLayout(fields, 1);
    right->addLayout(buttons);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ClassList, 1);
    middle->addLayout(right, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);
    main->addWidget(ModeNameLabel);
    main->addLayout(middle, 1);
}

TMClassDiscountPresetForm::~TMClassDiscountPresetForm() = default;

bool TMClassDiscountPresetForm::ExecPresetEntry(int mode, TChargePreset& preset)
{
    // A new model for each call: Modified starts false and nothing of an earlier mode remains.
    FModel = std::make_unique<TMClassDiscountModel>(mode, preset);
    ModeNameLabel->setText(u"料金モード名【"_s + preset.ModeName + u"】"_s);
    for (int c = 0; c < MemberClassCount; ++c) {
        // The table owns its items and deletes those of an earlier call. The number is not padded
        // here: class 7 is a single full-width digit, while CodeEdit shows 07.
        ClassList->setItem(c, 0, new QTableWidgetItem(ToZenkaku(QString::number(c))));
        ClassList->setItem(c, 1, new QTableWidgetItem(FMemberClassName ? FMemberClassName(c) : QString()));
    }
    ClassList->setColumnWidth(0, std::max(60, ClassList->viewport()->width() / 4));
    ClassList->setCurrentCell(0, 0);
    // If the list already stood on its first cell, setCurrentCell signals nothing and the fields
    // would still show the previous mode.
    ShowClass();
    ClassList->setFocus();
    // The window is not shown yet, so the buttons are put to rest here without waiting for the
    // list's focus event.
    SetEditButtons(false);
    exec();
    // The way the dialog was closed does not matter: what was stored counts, and 取消 takes back
    // only what is in the fields. Without a store, preset stays untouched.
    if (!FModel->Modified()) return false;
    preset = FModel->WorkingCopy();
    return true;
}

// No current row (-1) counts as class 0, so the result can index the discounts.
int TMClassDiscountPresetForm::CurrentClass() const { return std::max(0, ClassList->currentRow()); }

void TMClassDiscountPresetForm::ShowClass()
{
    if (!FModel) return;
    const int c = CurrentClass();
    const TDiscountPreset& d = FModel->Discount(c);
    CodeEdit->setText(u"%1"_s.arg(c, 2, 10, QChar(u'0')));
    NameEdit->setText(FMemberClassName ? FMemberClassName(c) : QString());
    // A method from dcmPriceEntry on has no item in the list and shows as no choice (-1).
    MethodList->setCurrentIndex(d.Method < MemberDiscountMethodCount ? int(d.Method) : -1);
    AmountEdit->SetValue(d.Amount);
    RateEdit->Setnum(d.Rate);
    TimeEdit->Setnum(d.Time);
    FractionUnitList->setCurrentIndex(d.FractionUnit);
    FractionOmitList->setCurrentIndex(d.FractionOmit);
    // The method list stands at 0 once filled, so a first class with method 0 signals no change;
    // this call sets the groups then.
    EnableFields();
}

void TMClassDiscountPresetForm::EnableFields()
{
    const TDiscountFields f = DiscountFields(MethodList->currentIndex());
    for (auto [group, on] : {std::pair{&FAmountControls, f.Amount}, std::pair{&FRateControls, f.Rate},
                             std::pair{&FRoundingControls, f.Rounding}, std::pair{&FTimeControls, f.Time}})
        for (QWidget* w : *group) w->setEnabled(on);
}

void TMClassDiscountPresetForm::SetEditButtons(bool on)
{
    CancelButton->setEnabled(on);
    ExecButton->setEnabled(on);
}

void TMClassDiscountPresetForm::Store()
{
    TDiscountPreset d;
    // The lists give -1 for no choice, which is stored as 0, the first entry.
    d.Method = TDiscountMethod(std::max(0, MethodList->currentIndex()));
    // Fields disabled by the method are read as well, so their shown values are stored with the
    // rest.
    d.Amount = AmountEdit->Value();
    d.Rate = int(RateEdit->num());
    d.Time = int(TimeEdit->num());
    d.FractionUnit = std::max(0, FractionUnitList->currentIndex());
    d.FractionOmit = std::max(0, FractionOmitList->currentIndex());
    FModel->Store(CurrentClass(), d);
    ClassList->setFocus();
}

bool TMClassDiscountPresetForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == ClassList) {
        // While the list has the focus 取消 and 登録 rest; Enter, or leaving it for a field,
        // moves on to the method and wakes them.
        if (e->type() == QEvent::FocusIn) SetEditButtons(false);
        // By now focusWidget() names the widget taking over. On the way to 閉じる the buttons stay at
        // rest.
        if (e->type() == QEvent::FocusOut && focusWidget() != CloseButton()) SetEditButtons(true);
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                MethodList->setFocus();
                SetEditButtons(true);
                // Consumed, so that the table does not handle the same Enter.
                return true;
            }
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
