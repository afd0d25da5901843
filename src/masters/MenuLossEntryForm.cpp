/*
 * Records one loss of a material. The code field holds the choice, the name list only writes a
 * code into it, and the map filled at opening turns that code into a name and a unit. Execute
 * loads the materials and runs the dialog; Regist checks the code first and the quantity second,
 * then hands the loss to FLoss and ends the dialog. The stock is recalculated only after a stored
 * loss.
 */
#include "masters/MenuLossEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "masters/StockRules.h"
#include "model/QueryRows.h"
#include "model/StockControlDataModule.h"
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
// Heads the message for both a failed material read and a failed registration; the closing
// carriage return puts the exception text on its own line.
const QString LossErrorPrefix = u"商品ロスの登録で問題が発生しました\r"_s;
}

TMenuLossEntryForm::TMenuLossEntryForm(TDatabase& db, TStockControlDataModule& stock, TReceiptModule* receipts,
                                       std::function<QString()> paperCut, QWidget* parent)
    : TBaseForm(u"MenuLossEntryForm"_s, parent), FDb(db), FStock(stock), FLoss(db, stock, receipts, std::move(paperCut))
{
    setWindowTitle(u"商品ロス入力"_s);
    resize(640, 480);
    MaterialCodeEdit = new TEditNumX(this);
    MaterialCodeEdit->setObjectName(u"MaterialCodeEdit"_s);
    MaterialCodeEdit->SetFig(3);
    MaterialCodeEdit->setFixedWidth(80);
    MaterialList = new QComboBox(this);
    MaterialList->setObjectName(u"MaterialList"_s);
    MaterialList->setMinimumWidth(300);
    QuantityEdit = new QLineEdit(this);
    QuantityEdit->setObjectName(u"QuantityEdit"_s);
    QuantityEdit->setMaxLength(7);
    QuantityEdit->setFixedWidth(110);
    QuantityEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QuantityEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    UnitLabel = new QLabel(this);
    UnitLabel->setObjectName(u"UnitLabel"_s);
    MemoList = new QComboBox(this);
    MemoList->setObjectName(u"MemoList"_s);
    MemoList->setEditable(true);
    MemoList->addItems({u"調理失敗"_s, u"素材不良"_s, u"試食"_s});
    // Adding items to an empty combo box selects the first one, so without this an untouched memo
    // would be stored as the first suggestion.
    MemoList->setCurrentIndex(-1);
    LimitToColumn(MemoList->lineEdit(), u"MenuLoss"_s, u"Memo"_s);
    MemoList->setMinimumWidth(400);
    auto* exec = new QPushButton(u"登録"_s, this);
    exec->setObjectName(u"ExecButton"_s);
    auto* cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"CancelButton"_s);
    for (QPushButton* b : {exec, cancel}) {
        // A dialog's push buttons would otherwise take Enter as a click, while here Enter moves
        // between fields.
        b->setAutoDefault(false);
        b->setMinimumSize(130, 48);
    }
    CloseButton()->hide();

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(16);
    grid->addWidget(new QLabel(u"素材コード"_s, this), 0, 0);
    grid->addWidget(MaterialCodeEdit, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(u"素材名"_s, this), 1, 0);
    grid->addWidget(MaterialList, 1, 1, Qt::AlignLeft);
    auto* quantity = new QHBoxLayout;
    quantity->addWidget(QuantityEdit);
    quantity->addWidget(UnitLabel);
    quantity->addStretch();
    grid->addWidget(new QLabel(u"数量"_s, this), 2, 0);
    grid->addLayout(quantity, 2, 1);
    grid->addWidget(new QLabel(u"備考"_s, this), 3, 0);
    grid->addWidget(MemoList, 3, 1, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exec);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(24, 24, 24, 24);
    main->addLayout(grid);
    main->addStretch();
    main->addLayout(buttons);

    connect(MaterialCodeEdit, &TNumberEdit::Change, this, [this] { ShowMaterial(int(MaterialCodeEdit->num())); });
    // activated is emitted for a choice by the user and not for setCurrentIndex, so ShowMaterial
    // can move the list without writing the code back.
    connect(MaterialList, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) MaterialCodeEdit->Setnum(MaterialList->itemData(index).toInt());
    });
    connect(exec, &QPushButton::clicked, this, &TMenuLossEntryForm::Regist);
    connect(cancel, &QPushButton::clicked, this, &TMenuLossEntryForm::reject);
    BindFieldKeys({MaterialCodeEdit, MaterialList, QuantityEdit, MemoList});
}

void TMenuLossEntryForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

// Call it once per form: materials are appended to MaterialList, which is not cleared first. A
// failed read returns before the dialog opens.
int TMenuLossEntryForm::Execute()
{
    try {
        const TQueryRows rows =
            TQueryRows::Read(FDb, u"SELECT \"Code\", \"LooseName\", \"Name\" FROM \"Material\" ORDER BY \"Code\""_s);
        for (int r = 0; r < rows.Count(); ++r) {
            const int code = int(rows.Field(r, u"Code"_s).AsInteger());
            FMaterials[code] = {rows.Field(r, u"Name"_s).AsString(), rows.Field(r, u"LooseName"_s).AsString()};
            // The code travels as item data, so ShowMaterial can find the entry by code whatever
            // its position or name.
            MaterialList->addItem(FMaterials[code].Name, code);
        }
    } catch (const std::exception& e) {
        ErrorMessage(LossErrorPrefix + QString::fromUtf8(e.what()));
        return mrCancel;
    }
    // The first added item became current by itself; code 0 clears the list and the unit unless a
    // material has that code.
    ShowMaterial(0);
    MaterialCodeEdit->setFocus();
    const int result = exec();
    if (result == mrOk) FStock.CalcStockOnNow();
    return result;
}

// Mirrors a code into the list and the unit label. A code missing from FMaterials, such as a
// half-typed one, clears both instead of leaving the previous material in view.
void TMenuLossEntryForm::ShowMaterial(int code)
{
    const auto it = FMaterials.find(code);
    const QSignalBlocker quiet(MaterialList);
    MaterialList->setCurrentIndex(it == FMaterials.end() ? -1 : MaterialList->findData(code));
    UnitLabel->setText(it == FMaterials.end() ? QString() : it->second.LooseName);
}

bool TMenuLossEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == MaterialCodeEdit && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            MaterialCodeEntered();
            // Consumed, so the base filter does not see this Enter after the focus was placed
            // here.
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

void TMenuLossEntryForm::MaterialCodeEntered()
{
    const int code = int(MaterialCodeEdit->num());
    if (code == 0) {
        MaterialList->setFocus();
    } else if (FMaterials.count(code)) {
        QuantityEdit->setFocus();
        QuantityEdit->selectAll();
    } else {
        // A code typed is never passed over in silence.
        QApplication::beep();
        MaterialCodeEdit->SelectAll();
        WarningMessage(u"このコードの素材は登録されていません。"_s);
    }
}

void TMenuLossEntryForm::Regist()
{
    const int code = int(MaterialCodeEdit->num());
    const auto material = FMaterials.find(code);
    // Checked against FMaterials and not only against 0, because an unknown code can be typed and
    // the button pressed directly.
    if (material == FMaterials.end()) {
        QApplication::beep();
        MaterialCodeEdit->setFocus();
        WarningMessage(code == 0 ? u"素材を選んでください。"_s : u"このコードの素材は登録されていません。"_s);
        return;
    }
    // An empty field is read as 0, so it gets the request to enter a quantity; text that
    // ParseQuantity cannot read yields no value and gets the message about a wrong quantity.
    const auto quantity = ParseQuantity(QuantityEdit->text().isEmpty() ? u"0"_s : QuantityEdit->text());
    if (!quantity || *quantity == Currency(0)) {
        QApplication::beep();
        QuantityEdit->setFocus();
        QuantityEdit->selectAll();
        WarningMessage(quantity ? u"数量を入力してください。"_s : u"数量が正しくありません。"_s);
        return;
    }
    try {
        FLoss.Register(code, material->second.Name, *quantity, material->second.LooseName, MemoList->currentText());
    } catch (const std::exception& e) {
        // The dialog stays open with its entries, so the user can try again.
        ErrorMessage(LossErrorPrefix + QString::fromUtf8(e.what()));
        return;
    }
    done(mrOk);
}
