/*
 * Edits the vendors on a master table the form creates for itself. Most inputs are plain fields of
 * the master form; the account kind is kept as a word, so its list is built by hand and wired to
 * the model in both directions. NewRow gives a new vendor its defaults, CheckRow guards what may
 * be stored, and ConfirmDelete asks before a vendor goes.
 */
#include "masters/VendorPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "masters/StockRules.h"

#include <QApplication>
#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {
// These words themselves are what "Touza" holds. If one were changed here, rows stored with the
// old word would match no entry and show an empty selection.
const QStringList AccountKinds{u"普通"_s, u"当座"_s};
}

TVendorPresetForm::TVendorPresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"VendorPresetForm"_s,
                   .Caption = u"仕入先情報設定"_s,
                   .Codes = {1, 999999, 1},
                   .Texts = {.RangeExhausted = u"これ以上仕入先を追加できません。"_s,
                             .Duplicate = u"その仕入先コードは既に登録されています"_s,
                             .ErrorPrefix = u"仕入先登録で問題が発生しました。\r"_s}},
                  parent)
{
    auto table = std::make_unique<TMasterTable>(db, "Vendor");
    // The account kind is kept as its word.
    table->SetTextHandler(u"Touza"_s, {[](const QVariant& v) { return v.toString(); },
                                       [](const QString& t) { return QVariant(t); }});
    SetTable(std::move(table),
             {{u"Code"_s, u"コード"_s, {.Digits = 6, .Share = 6, .Centred = true}}, {u"Name"_s, u"仕入先名"_s, {.Share = 16}}});
    AddCodeField(u"Code"_s, u"コード"_s, 6);
    AddNameField(u"Name"_s, u"仕入先名"_s);
    AddTextField(u"Tel"_s, u"電話番号"_s, true);
    AddTextField(u"Fax"_s, u"ＦＡＸ番号"_s, true);
    AddTextField(u"Bank"_s, u"振込先銀行名"_s);
    AddTextField(u"Branch"_s, u"振込先支店名"_s);
    AddNumberField(u"Kouza"_s, u"口座番号"_s, 8);
    auto* kindList = new QComboBox(this);
    kindList->setObjectName(u"TouzaList"_s);
    kindList->addItems(AccountKinds);
    AddFieldRow(u"口座種別"_s, kindList);
    // The list shows and sets the word kept in "Touza".
    const auto showKind = [this, kindList] {
        // Filling the list from the row must not look like a choice by the user, so its signals
        // are held back meanwhile. A word that is not in AccountKinds gives index -1, an empty
        // selection.
        const QSignalBlocker quiet(kindList);
        kindList->setCurrentIndex(AccountKinds.indexOf(Model().Text(u"Touza"_s)));
    };
    connect(&Model(), &TGridModel::CurrentChanged, kindList, showKind);
    connect(&Model(), &TGridModel::StateChanged, kindList, showKind);
    connect(&Model(), &TGridModel::FieldChanged, kindList, showKind);
    // activated fires only when the user picks an entry, not on setCurrentIndex. Without a current
    // row or an edit in progress there is nothing to write to.
    connect(kindList, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && (Model().Editing() || Model().Current() >= 0)) Model().SetText(u"Touza"_s, AccountKinds[index]);
    });
    AddTextField(u"Meigi"_s, u"口座名義"_s);
    UpdateDateEdit = AddNumberField(u"UpdateDate"_s, u"締め日"_s, 2);
    AddUnit(UpdateDateEdit, u"日（99:月末）"_s);
}

// The defaults for account holder and closing day pass CheckRow as they stand. "Touza" goes
// through SetText because its handler stores the word.
void TVendorPresetForm::NewRow()
{
    Model().SetValue(u"Name"_s, QString());
    for (const QString& field : {u"Tel"_s, u"Fax"_s, u"Bank"_s, u"Branch"_s}) Model().SetValue(field, QString());
    Model().SetValue(u"Kouza"_s, 0);
    Model().SetValue(u"Meigi"_s, u"名義人名"_s);
    Model().SetValue(u"UpdateDate"_s, 99);
    Model().SetText(u"Touza"_s, u"当座"_s);
}

// A holder made only of blanks counts as empty. Its input is looked up by object name, as the form
// keeps a pointer only to the closing day's input.
bool TVendorPresetForm::CheckRow()
{
    if (Model().Text(u"Meigi"_s).trimmed().isEmpty()) {
        Refuse(u"口座名義を入力してください"_s, findChild<QWidget*>(u"MeigiEdit"_s));
        return false;
    }
    if (!ValidClosingDay(Model().Value(u"UpdateDate"_s).toInt())) {
        // As the screen always did: the focus goes back to the day, nothing is stored.
        QApplication::beep();
        UpdateDateEdit->setFocus();
        return false;
    }
    return true;
}

bool TVendorPresetForm::ConfirmDelete()
{
    const int code = Model().Value(u"Code"_s).toInt();
    // The code is padded to six digits, 42 becoming "000042". The name is put in last, so a "%1"
    // inside it is left as it is.
    const QString question = u"\"%1:%2\"\rこの仕入先を削除しますか？"_s.arg(code, 6, 10, QChar(u'0')).arg(Model().Text(u"Name"_s));
    // Any answer but yes ends here, before the references are looked up.
    if (ConfirmMessage(question, mbYesNo) != idYes) return false;
    return ConfirmReferences([&] { return VendorReferences(Model().Database(), code); }, Definition().Texts.ErrorPrefix);
}
