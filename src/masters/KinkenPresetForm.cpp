/*
 * Edits the vouchers through the general master form, adding a face value that depends on the kind
 * and a read-only check for change. The constructor binds the table and fields, then lets ShowKind
 * follow the model. The work on the payment classes is left until the form closes.
 */
#include "masters/KinkenPresetForm.h"

#include "app/controls/EditCurrency.h"
#include "model/KinkenDataModule.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

TKinkenPresetForm::TKinkenPresetForm(TDatabase& db, TKinkenDataModule& kinken, TSocketDataModule* sockets,
                                     QWidget* parent)
    : TMasterForm({.Name = u"KinkenPresetForm"_s,
                   .Caption = u"金券設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false},
                   .Codes = {0, KinkenCount - 1, 0},
                   .Texts = {.ErrorPrefix = u"金券登録で問題が発生しました。\r"_s},
                   .EnterEdits = true},
                  parent),
      FKinken(kinken)
{
    SetTable(std::make_unique<TMasterTable>(db, "KinkenPreset"),
             {{u"Code"_s, u"コード"_s, {.Digits = 2, .Centred = true}}, {u"Name"_s, u"金券名称"_s, {.Share = 5}}});
    AddCodeField(u"Code"_s, u"コード"_s, 2);
    AddNameField(u"Name"_s, u"金券名称"_s);
    AddListField(u"Method"_s, u"金券種別"_s, QStringList{u"未使用"_s, u"一定金額"_s, u"金額入力"_s});
    FPriceField = AddCurrencyField(u"Price"_s, u"額面金額"_s, 7);
    // Whether change is given is set elsewhere: shown here, never changed.
    FTsurisenCheck = new QCheckBox(this);
    FTsurisenCheck->setObjectName(u"TsurisenCheck"_s);
    FTsurisenCheck->setEnabled(false);
    AddFieldRow(u"釣銭計算"_s, FTsurisenCheck);
    // ShowKind uses the price field and the check, so both are created before these connections.
    // Three signals are needed, because the kind can differ after a move to another row as well as
    // after an edit.
    connect(&Model(), &TGridModel::CurrentChanged, this, &TKinkenPresetForm::ShowKind);
    connect(&Model(), &TGridModel::FieldChanged, this, &TKinkenPresetForm::ShowKind);
    connect(&Model(), &TGridModel::StateChanged, this, &TKinkenPresetForm::ShowKind);
    // The payment classes follow the vouchers; only once they are stored is anyone told.
    AnnounceOnClose([this] { FKinken.CopyToSeisanClass(); }, [this] { FKinken.LoadPreset(); }, sockets, scKinkenPreset);
}

// Only the controls change here: a voucher that is not of the fixed kind keeps its stored price,
// although the field is disabled.
void TKinkenPresetForm::ShowKind()
{
    FPriceField->setEnabled(Model().Value(u"Method"_s).toInt() == kmFixedPrice);
    FTsurisenCheck->setChecked(Model().Value(u"Tsurisen"_s).toInt() != 0);
}
