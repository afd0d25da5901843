/*
 * Edits the Material table through bound fields and keeps a second grid model, FVendors, with the
 * vendor links of all materials. RowChanged narrows FVendors to the current material with a filter
 * and renews the captions that contain unit names, so it has to run after a change of row or of
 * those names. The vendor buttons are enabled only while a stored material is shown and no edit is
 * open, and their changes are saved apart from the material's own row.
 */
#include "masters/MaterialPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditCurrency.h"
#include "masters/StockRules.h"
#include "masters/VendorLinkPresetForm.h"
#include "model/QueryRows.h"
#include "platform/db/TransactionScope.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Material, MaterialClass and Vendor all call their columns by these names, so the queries here
// share them.
const QString CodeColumn = u"Code"_s, NameColumn = u"Name"_s;

// Makes a tall, narrow button whose caption is broken by a newline to read downwards. The parent
// owns it.
QPushButton* VendorButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog a push button is auto-default, and Enter in a field could press it.
    b->setAutoDefault(false);
    b->setFixedSize(48, 72);
    return b;
}

} // namespace

TMaterialPresetForm::TMaterialPresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"MaterialPresetForm"_s,
                   .Caption = u"素材マスター設定"_s,
                   .Codes = {1, 999, 1},
                   .Texts = {.RangeExhausted = u"これ以上素材を追加できません。"_s,
                             .Duplicate = u"その素材コードは既に登録されています"_s,
                             .ErrorPrefix = u"素材登録で問題が発生しました。\r"_s},
                   .EnterEdits = true},
                  parent)
{
    resize(1366, 768);
    SetTable(std::make_unique<TMasterTable>(db, "Material"),
             {{CodeColumn, u"コード"_s, {.Digits = 3, .Centred = true}}, {NameColumn, u"素材名"_s, {.Share = 5}}});
    DBGrid1->setFixedWidth(380);
    AddCodeField(CodeColumn, u"コード"_s, 3);
    AddNameField(NameColumn, u"素材名"_s, false);
    // Starts empty; OpenLists fills it with the classes.
    ClassList = AddListField(u"MaterialClass"_s, u"素材区分"_s, TListItems{});
    AddTextField(u"Barcode"_s, u"バーコード"_s, true);
    AddCurrencyField(u"UnitCost"_s, u"仕入値(ｹｰｽ単位)"_s, 7);
    AddCurrencyField(u"LooseCost"_s, u"(ﾊﾞﾗ単位)"_s, 7);
    AddTextField(u"UnitName"_s, u"仕入単位"_s);
    AddTextField(u"LooseName"_s, u"売上単位"_s);
    // This caption is a placeholder that the loop further down searches for by its exact text, so
    // the two literals must stay identical. RowChanged then writes the real unit name into it.
    auto* unitLoose = AddCurrencyField(u"UnitLoose"_s, u"１       あたり"_s, 5);
    unitLoose->SetFigDecimal(2);
    UnitLooseEdit = unitLoose;
    LooseNameLabel = AddUnit(unitLoose, QString());
    QLineEdit* unitStock = AddTextField(u"UnitStock"_s, u"在庫数"_s, true);
    QLineEdit* looseStock = AddTextField(u"LooseStock"_s, QString(), true);
    // The stock figures are bound to the row for display only; they can be neither typed in nor
    // focused.
    for (QLineEdit* e : {unitStock, looseStock}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFixedWidth(120);
    }
    UnitStockName = AddUnit(unitStock, QString());
    LooseStockName = AddUnit(looseStock, QString());
    // AddCurrencyField returns the edit and not its caption, so the label is picked out by its
    // text. If none matches, UnitLooseLabel stays null and RowChanged leaves the caption as it is.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->text() == u"１       あたり"_s) UnitLooseLabel = label;

    // The vendors of the current material.
    FVendors = std::make_unique<TGridModel>(
        db,
        TGridQuery{.Sql = u"SELECT L.\"VendorCode\", L.\"MaterialCode\", V.\"Name\" FROM \"VendorLink\" L "
                          "JOIN \"Vendor\" V ON V.\"Code\" = L.\"VendorCode\" ORDER BY L.\"MaterialCode\", L.\"VendorCode\""_s,
                   .Key = {u"VendorCode"_s, u"MaterialCode"_s},
                   .Write = [](const TGridRecord&, const TGridRecord&) {},
                   .Remove = [&db](const TGridRecord& row) {
                       // Takes off the link only; vendor and material stay. Write has nothing to
                       // do, because AddVendor leaves new links to TVendorLinkPresetForm and just
                       // refreshes this model.
                       TTransactionScope scope(db);
                       TQuery q(scope.Transaction(), u"DELETE FROM \"VendorLink\" WHERE \"VendorCode\" = :V AND \"MaterialCode\" = :M"_s);
                       q.Param(u"V"_s).SetValue(row.value(u"VendorCode"_s));
                       q.Param(u"M"_s).SetValue(row.value(u"MaterialCode"_s));
                       q.Execute();
                       scope.Commit();
                   }},
        std::vector<TGridColumn>{{NameColumn, u"仕入先リスト"_s}});
    // The query reads the links of all materials, so until RowChanged sets the real filter this
    // one lets no row through.
    FVendors->SetFilter(u"MaterialCode"_s, [](const QVariant&) { return false; });
    auto* vendorPanel = new QWidget(this);
    auto* vendorLine = new QHBoxLayout(vendorPanel);
    vendorLine->setContentsMargins(0, 0, 0, 0);
    VendorGrid = new TMasterGrid(vendorPanel);
    VendorGrid->setObjectName(u"VendorGrid"_s);
    VendorGrid->SetGridModel(*FVendors);
    VendorGrid->setFixedSize(360, 160);
    VendorInsertButton = VendorButton(u"追\n加"_s, "VendorInsertButton", vendorPanel);
    VendorDeleteButton = VendorButton(u"削\n除"_s, "VendorDeleteButton", vendorPanel);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(VendorInsertButton);
    buttons->addWidget(VendorDeleteButton);
    buttons->addStretch();
    vendorLine->addWidget(VendorGrid);
    vendorLine->addLayout(buttons);
    AddFieldRow(u"仕入先"_s, vendorPanel);
    connect(VendorInsertButton, &QPushButton::clicked, this, &TMaterialPresetForm::AddVendor);
    connect(VendorDeleteButton, &QPushButton::clicked, this, &TMaterialPresetForm::RemoveVendor);
    connect(&Model(), &TGridModel::StateChanged, this, &TMaterialPresetForm::ApplyVendorButtons);
    connect(&Model(), &TGridModel::FieldChanged, this, &TMaterialPresetForm::RowChanged);
    // The delete button depends on the number of vendors shown, which can change on a reload
    // without a signal from the material model.
    connect(FVendors.get(), &QAbstractItemModel::modelReset, this, &TMaterialPresetForm::ApplyVendorButtons);
}

TMaterialPresetForm::~TMaterialPresetForm() = default;

void TMaterialPresetForm::OpenLists()
{
    const TQueryRows classes =
        TQueryRows::Read(Model().Database(), u"SELECT \"Code\", \"Name\" FROM \"MaterialClass\" ORDER BY \"Code\""_s);
    // Refilling moves the list's index; unblocked, that could be taken for a new class chosen for
    // the current material.
    const QSignalBlocker quiet(ClassList);
    ClassList->clear();
    for (int r = 0; r < classes.Count(); ++r)
        ClassList->addItem(classes.Field(r, NameColumn).AsString(), classes.Field(r, CodeColumn).AsInteger());
    // The links are read along with the lists, under whatever filter is set at that moment.
    FVendors->Open();
}

// Starts a material as a case of 12 pieces with no cost and no stock. The 12 also lets the row
// pass CheckRow, which would refuse a conversion of 0.
void TMaterialPresetForm::NewRow()
{
    Model().SetValue(NameColumn, QString());
    Model().SetValue(u"MaterialClass"_s, 0);
    for (const QString& field : {u"UnitCost"_s, u"LooseCost"_s, u"UnitStock"_s, u"LooseStock"_s}) Model().SetValue(field, 0.0);
    Model().SetValue(u"UnitName"_s, u"ケース"_s);
    Model().SetValue(u"LooseName"_s, u"本"_s);
    Model().SetValue(u"UnitLoose"_s, 12.0);
}

void TMaterialPresetForm::RowChanged()
{
    const QString unitName = Model().Text(u"UnitName"_s), looseName = Model().Text(u"LooseName"_s);
    // With the unit name ケース the caption becomes １ケースあたり.
    if (UnitLooseLabel) UnitLooseLabel->setText(u"１%1あたり"_s.arg(unitName));
    LooseNameLabel->setText(looseName);
    UnitStockName->setText(unitName);
    LooseStockName->setText(looseName);
    // Without a row the code is a null QVariant. The filter has to test for that itself, because
    // toInt would turn null into 0 and match links with material code 0.
    const QVariant code = Model().Editing() || Model().Current() >= 0 ? Model().Value(CodeColumn) : QVariant();
    // The filter goes on being used after this method returns, so it holds the code by value.
    FVendors->SetFilter(u"MaterialCode"_s, [code](const QVariant& m) { return !code.isNull() && m.toInt() == code.toInt(); });
    // The new filter may have changed the vendor count, on which the delete button depends.
    ApplyVendorButtons();
}

void TMaterialPresetForm::ApplyVendorButtons()
{
    // A material still being entered may have no stored row for a vendor link to refer to, so both
    // buttons wait until the edit is over.
    const bool browsing = !Model().Editing() && Model().Current() >= 0;
    VendorInsertButton->setEnabled(browsing);
    VendorDeleteButton->setEnabled(browsing && FVendors->rowCount() > 0);
}

bool TMaterialPresetForm::CheckRow()
{
    // The conversion divides the unit cost when a recipe is priced, so it has to be above 0. An
    // empty field converts to 0 and is refused as well.
    if (Model().Value(u"UnitLoose"_s).toDouble() <= 0) {
        // Nothing is stored; the staff are told why and the focus goes back to the conversion.
        WarningMessage(u"１%1あたりの%2数は0より大きい数にしてください"_s.arg(Model().Text(u"UnitName"_s), Model().Text(u"LooseName"_s)));
        UnitLooseEdit->setFocus();
        return false;
    }
    return true;
}

bool TMaterialPresetForm::ConfirmDelete()
{
    const int code = Model().Value(CodeColumn).toInt();
    // The code is padded to three digits, so 7 reads 007. The name is put in last, so a percent
    // sign and digit inside it are not taken for a placeholder.
    const QString question = u"\"%1:%2\"\rこの素材を削除しますか？"_s.arg(code, 3, 10, QChar(u'0')).arg(Model().Text(NameColumn));
    if (ConfirmMessage(question, mbYesNo) != idYes) return false;
    // The references are counted only after the first yes, so a delete called off at once costs no
    // query.
    return ConfirmReferences([&] { return MaterialReferences(Model().Database(), code); }, Definition().Texts.ErrorPrefix);
}

void TMaterialPresetForm::AddVendor()
{
    if (Model().Editing() || Model().Current() < 0) return;
    // Stays off while the picker is open; RowChanged at the end sets it again by the state of the
    // row, whatever the result.
    VendorInsertButton->setEnabled(false);
    int result = mrCancel;
    {
        // The inner block destroys the picker before the vendor list is read again.
        TVendorLinkPresetForm pick(Model().Database(), Model().Value(CodeColumn).toInt(), this);
        result = pick.Execute();
    }
    // Refresh queries the database and can fail, so it runs under SaveMasterUnit with the form's
    // error texts, as a save does.
    if (result == mrOk) SaveMasterUnit(Model().Database(), Definition().Texts, [this] { FVendors->Refresh(); });
    RowChanged();
}

void TMaterialPresetForm::RemoveVendor()
{
    // The vendor grid has a current row of its own, apart from that of the material list.
    if (FVendors->Current() < 0) return;
    if (ConfirmMessage(u"「"_s + FVendors->Text(NameColumn) + u"」を仕入先リストから外しますか？"_s, mbYesNo) != idYes) return;
    SaveMasterUnit(Model().Database(), Definition().Texts, [this] { FVendors->Delete(); });
    // Taking off the last vendor has to switch the delete button off.
    RowChanged();
}
