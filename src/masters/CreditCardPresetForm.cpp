/*
 * Edits the card fee flag and the company name of each card class, which come from two tables
 * joined on the code. Since the joined query cannot be stored as one table, the form supplies its
 * own Write. Each model reset takes a copy of the names, and Write compares against that copy to
 * decide whether the settlement class needs an update at all.
 */
#include "masters/CreditCardPresetForm.h"

#include "platform/db/TransactionScope.h"
#include "schema/ColumnLimit.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;

TCreditCardPresetForm::TCreditCardPresetForm(TDatabase& db, QWidget* parent)
    : TMasterForm({.Name = u"CreditCardPresetForm"_s,
                   .Caption = u"クレジットカード設定"_s,
                   .Buttons = {.CanInsert = false, .CanDelete = false},
                   .Texts = {.ErrorPrefix = u"クレジットカード登録で問題が発生しました。\r"_s}},
                  parent),
      FDb(db)
{
    // The position is the stored value, 0 for "なし" and 1 for "あり"; another order would reverse the
    // meaning of stored fees.
    const QStringList fees{u"なし"_s, u"あり"_s};
    SetQuery(db,
             {.Sql = u"SELECT C.\"Code\", C.\"CardFee\", S.\"Name\" FROM \"CreditCardFee\" C, \"SeisanClass\" S "
                     "WHERE C.\"Code\" = S.\"Code\" ORDER BY C.\"Code\""_s,
              .Key = {u"Code"_s},
              .Write = [this](const TGridRecord& before, const TGridRecord& after) { Write(before, after); },
              // Any fee but 0 is one; a text not in the list stores 0.
              .Texts = {{u"CardFee"_s, {[fees](const QVariant& v) { return fees[v.toInt() != 0 ? 1 : 0]; },
                                         [fees](const QString& t) { return QVariant(std::max(0, int(fees.indexOf(t)))); }}}}},
             {{u"Code"_s, u"コード"_s, {.Digits = 3, .Centred = true}},
              {u"Name"_s, u"カード会社"_s, {.Share = 3}},
              {u"CardFee"_s, u"手数料"_s, {.Share = 2}}});
    AddCodeField(u"Code"_s, u"コード"_s, 3);
    QLineEdit* name = AddNameField(u"Name"_s, u"カード会社"_s);
    // The name is stored in SeisanClass, so the length limit comes from that table and not from
    // CreditCardFee.
    LimitToColumn(name, u"SeisanClass"_s, u"Name"_s);
    // Tab passes over the name, as the fee is the usual entry; a click still reaches it.
    name->setFocusPolicy(Qt::ClickFocus);
    SetFirstField(AddListField(u"CardFee"_s, u"手数料"_s, fees));
    connect(&Model(), &QAbstractItemModel::modelReset, this, [this] {
        FNames.clear();
        for (int r = 0; r < Model().rowCount(); ++r)
            FNames[Model().RowValue(r, u"Code"_s).toInt()] = Model().RowValue(r, u"Name"_s).toString();
    });
}

void TCreditCardPresetForm::Write(const TGridRecord& before, const TGridRecord& after)
{
    // The row is addressed by its code as it was before the edit, in both updates.
    const int code = before.value(u"Code"_s).toInt();
    const QString name = after.value(u"Name"_s).toString();
    TTransactionScope scope(FDb);
    if (name != FNames[code]) {
        TQuery rename(scope.Transaction(), u"UPDATE \"SeisanClass\" SET \"Name\" = :NAME WHERE \"Code\" = :CODE"_s);
        rename.Param(u"NAME"_s).SetString(name);
        rename.Param(u"CODE"_s).SetInteger(code);
        rename.Execute();
    }
    TQuery fee(scope.Transaction(), u"UPDATE \"CreditCardFee\" SET \"CardFee\" = :CardFee WHERE \"Code\" = :OLD_Code"_s);
    fee.Param(u"CardFee"_s).SetInteger(after.value(u"CardFee"_s).toInt());
    fee.Param(u"OLD_Code"_s).SetInteger(code);
    fee.Execute();
    // Commit comes last, so an exception from either update skips it and neither change is kept.
    scope.Commit();
}
