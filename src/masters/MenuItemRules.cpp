/*
 * Fills, adjusts and checks the row of a menu item held in a grid model, without touching any
 * widget. The defaults go in when an item is begun, FollowPrice corrects the row while it is
 * edited, and CheckMenuItem judges it before it is stored, asking the database only about the
 * barcode. SetMenuTotalMatches stands apart and works on plain amounts.
 */
#include "masters/MenuItemRules.h"

#include "model/GridModel.h"
#include "platform/db/TransactionScope.h"

#include <QTime>

using namespace Qt::StringLiterals;

const QString BarcodeTakenText = u"バーコードが重複しています"_s;
const QString PriceRangeText = u"売価は0から9,999,999円までで入力してください"_s;
const QString SetMenuTotalText = u"サブメニューの金額の合計が\r親メニューの金額と違います。"_s;

QStringList CompanionSummaryClassTexts()
{
    return {u"指定なし"_s, u"本指名"_s, u"本指名延長"_s, u"場内指名"_s,
            u"場内延長"_s, u"その他"_s, u"同伴"_s,     u"その他延長"_s};
}

void SetMenuItemDefaults(TGridModel& item)
{
    // Flags on unless listed here as off; the times and charges of hourly billing start at 0.
    static const char* const on[] = {"MinoritySale", "PointObject", "ChargeFree", "OrderPrint", "PantryPrint",
                                     "Kitchen1Print", "Kitchen2Print", "Kitchen3Print", "ReceiptPrint"};
    // Besides flags this holds codes and amounts that start at 0. Price at 0 agrees with
    // ChargeFree at 1 above, the pairing FollowPrice looks after.
    static const char* const off[] = {
        "KOSNoOrder", "ServiceInclude", "CompanionNameDispFlag", "CompanionColorDispFlag", "CompanionSumField",
        "TableChargeWhenSelectFlag", "OrderChargeWhenSelectFlag", "OrderChargeObjectFlag", "ExtendObjectFlag",
        "ARankNominateFlag", "BRankNominateFlag", "AccompanyFlag", "NominateResultFlag", "AccompanyResultFlag",
        "GuideFlag", "CommentRequireFlag", "BranchCountFlag", "HourlyBillingFlag", "ExtendMenuCode",
        "CompanionSummaryClass", "NominateColor", "IncludePattern", "MenuClass", "Price",
        "HourlyBaseCharge", "HourlyExtendCharge"};
    item.SetValue(u"Name"_s, QString());
    item.SetValue(u"UriageCode"_s, 10);
    item.SetValue(u"Tax1Flag"_s, 3);
    item.SetValue(u"Tax2Flag"_s, 3);
    item.SetValue(u"Barcode"_s, QString());
    item.SetValue(u"HostCode"_s, QString());
    for (const char* field : on) item.SetValue(QLatin1String(field), 1);
    for (const char* field : off) item.SetValue(QLatin1String(field), 0);
    item.SetValue(u"HourlyBaseTime"_s, QTime(0, 0));
    item.SetValue(u"HourlyExtendTime"_s, QTime(0, 0));
}

// Works in one direction: going from 0 to 500 clears the flag, but going back to 0 does not set it
// again. Outside an edit nothing is written.
void FollowPrice(TGridModel& item)
{
    if (item.Editing() && item.Value(u"Price"_s).toDouble() != 0 && item.Value(u"ChargeFree"_s).toInt() != 0)
        item.SetValue(u"ChargeFree"_s, 0);
}

// Trimming serves only the blank test; the barcode is compared as typed. The item's own code is
// excluded so that it can be saved again with its barcode unchanged, while rows at 10000 or more
// are counted too.
bool BarcodeTaken(TDatabase& db, const QString& barcode, int code)
{
    if (barcode.trimmed().isEmpty()) return false;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(),
             u"SELECT COUNT(*) FROM \"MenuItem\" WHERE \"Barcode\" = :BARCODE AND \"Code\" <> :CODE"_s);
    q.Param(u"BARCODE"_s).SetString(barcode);
    q.Param(u"CODE"_s).SetInteger(code);
    const bool taken = q.OpenFirst() && q.Field(0).AsInteger() > 0;
    q.Close();
    scope.Commit();
    return taken;
}

TMenuItemProblem CheckMenuItem(TDatabase& db, const TGridModel& item)
{
    const double price = item.Value(u"Price"_s).toDouble();
    // Both ends are allowed: 0 and 9,999,999 pass, -1 and 10,000,000 do not. A bad price returns
    // before the database is asked.
    if (price < 0 || price > double(MaxMenuPrice)) return {PriceRangeText, u"Price"_s};
    if (BarcodeTaken(db, item.Value(u"Barcode"_s).toString(), item.Value(u"Code"_s).toInt()))
        return {BarcodeTakenText, u"Barcode"_s};
    return {};
}

bool SetMenuTotalMatches(Currency parentPrice, const std::vector<Currency>& componentPrices)
{
    if (componentPrices.empty()) return true;
    Currency total;
    // Components of 600 and 400 match a parent price of 1000; 600 and 300 do not.
    for (Currency price : componentPrices) total += price;
    return total == parentPrice;
}
