/*
 * Edits the component rows of one set menu item, narrowed by a filter to the rows whose ParentCode
 * is the parent's code. The constructor takes that code from the parent grid once and builds the
 * fields, and NewRow writes it into each new row so that the row belongs to the set and passes the
 * filter. CheckRow bounds the price of a single row, while the sum over the rows is tested only in
 * reject, when the screen is about to close.
 */
#include "masters/SetMenuEntryForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditCurrency.h"
#include "masters/MenuItemRules.h"
#include "model/FieldTexts.h"
#include "model/MenuItemDataModule.h"
#include "model/QueryRows.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

const QString Price = u"Price"_s;
// NewRow reads the parent and writes the component under the same name, so an entry here must be a
// column of both tables.
const char* const CopiedFlags[] = {"PointObject", "OrderPrint", "PantryPrint", "Kitchen1Print", "Kitchen2Print",
                                   "Kitchen3Print"};

} // namespace

TSetMenuEntryForm::TSetMenuEntryForm(TMenuItemDataModule& menu, const TGridModel& parent, QWidget* parentWidget)
    : TMasterForm({.Name = u"SetMenuEntryForm"_s,
                   .Caption = u"セットメニュー内容設定"_s,
                   .Texts = {.ErrorPrefix = u"セットメニューの登録で問題が発生しました\r"_s},
                   .EnterEdits = true},
                  parentWidget),
      FParent(parent), FParentCode(parent.Value(u"Code"_s).toInt())
{
    SetTable(menu.SetMenuItemTable(), {{u"Name"_s, u"サブメニュー名"_s, {.Share = 7}}, {Price, u"金  額"_s, {.Share = 3, .Right = true}}});
    Model().SetFilter(u"ParentCode"_s, [code = FParentCode](const QVariant& v) { return v.toInt() == code; });

    // The parent, as the menu master shows it.
    auto shown = [this](const QString& caption, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(u"Parent"_s + caption);
        AddFieldRow(caption, label);
    };
    // Pads without cutting: code 7 shows as "007", a four-digit code stays whole.
    shown(u"コード"_s, QString::number(FParentCode).rightJustified(3, u'0'));
    shown(u"商品名"_s, parent.Text(u"Name"_s));
    shown(u"売価"_s, Currency::FromDouble(parent.Value(Price).toDouble()).ToYenString());
    shown(u"消費税"_s, parent.Text(u"Tax1Flag"_s));

    AddNameField(u"Name"_s, u"サブメニュー名"_s);
    // Starts without entries; OpenLists fills it from the database.
    UriageClassList = AddListField(u"UriageCode"_s, u"売上区分"_s, TListItems{});
    AddCurrencyField(Price, u"金額"_s, 7);
    AddListField(u"Tax1Flag"_s, u"消費税"_s, TaxFlagTexts());
    AddCheckField(u"PointObject"_s, u"ポイント対象"_s);
    AddCheckField(u"OrderPrint"_s, u"オーダーレシート"_s);
    AddCheckField(u"PantryPrint"_s, u"パントリーレシート"_s);
    AddCheckField(u"Kitchen1Print"_s, u"キッチン１レシート"_s);
    AddCheckField(u"Kitchen2Print"_s, u"キッチン２レシート"_s);
    AddCheckField(u"Kitchen3Print"_s, u"キッチン３レシート"_s);
}

void TSetMenuEntryForm::OpenLists()
{
    // BETWEEN includes both ends, so codes 2 and 79 are offered and 80 to 199 are not.
    const TQueryRows rows =
        TQueryRows::Read(Model().Database(), u"SELECT \"Code\", \"Name\" FROM \"UriageClass\" WHERE \"Code\" BETWEEN 2 "
                                             "AND 79 OR \"Code\" BETWEEN 200 AND 9997 ORDER BY \"Code\""_s);
    // Clearing the list and adding its first entry both move the current index; unblocked, that
    // would look like a change made by the user.
    const QSignalBlocker quiet(UriageClassList);
    UriageClassList->clear();
    for (int r = 0; r < rows.Count(); ++r)
        UriageClassList->addItem(rows.Field(r, u"Name"_s).AsString(), rows.Field(r, u"Code"_s).AsInteger());
}

void TSetMenuEntryForm::NewRow()
{
    Model().SetValue(u"ParentCode"_s, FParentCode);
    Model().SetValue(u"Name"_s, QString());
    Model().SetValue(u"HostCode"_s, QString());
    Model().SetValue(u"UriageCode"_s, 10);
    Model().SetValue(Price, 0.0);
    Model().SetValue(u"Tax1Flag"_s, 3);
    Model().SetValue(u"Tax2Flag"_s, 3);
    for (const char* flag : CopiedFlags) {
        const QString field = QLatin1String(flag);
        // Any value other than 0 becomes 1. The flags come from the parent grid's current row,
        // which must therefore still be the set menu item.
        Model().SetValue(field, FParent.Value(field).toInt() != 0 ? 1 : 0);
    }
}

bool TSetMenuEntryForm::CheckRow()
{
    const double price = Model().Value(Price).toDouble();
    // Both ends are allowed: a free component at 0 passes, and so does exactly MaxMenuPrice.
    if (price >= 0 && price <= double(MaxMenuPrice)) return true;
    Refuse(PriceRangeText, findChild<QWidget*>(u"PriceEdit"_s));
    return false;
}

bool TSetMenuEntryForm::ConfirmDelete()
{
    return ConfirmMessage(u"\"%1\"\rこのサブメニューを削除しますか？"_s.arg(Model().Text(u"Name"_s)), mbYesNo) == idYes;
}

void TSetMenuEntryForm::reject()
{
    if (AuthorityOK()) {
        // A row still being edited is stored first so that its price counts in the sum below; if
        // that fails, the screen stays open.
        if (Model().Editing() && !Register()) return;
        std::vector<Currency> prices;
        for (int r = 0; r < Model().rowCount(); ++r) prices.push_back(Currency::FromDouble(Model().RowValue(r, Price).toDouble()));
        // Compared as Currency amounts: with a parent at 3000, components of 1000 and 2000 let the
        // screen close, 1000 and 1900 keep it open.
        if (!SetMenuTotalMatches(Currency::FromDouble(FParent.Value(Price).toDouble()), prices)) {
            DBGrid1->setFocus();
            WarningMessage(SetMenuTotalText);
            return;
        }
    }
    TMasterForm::reject();
}
