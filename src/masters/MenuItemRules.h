#pragma once
// The menu master's rules apart from any window: the values a new item starts with, what a
// typed price does to "無料商品", the checks before an item is stored (its price, a barcode
// another item has) and the total a set menu's components must come to.

#include "masters/MasterRules.h"
#include "platform/Currency.h"

#include <QString>
#include <vector>

class TDatabase;
class TGridModel;

// Live items have codes 1 to 999 (a deleted item lives on at 10000 or more).
inline constexpr TCodeRange MenuItemCodes{1, 999, 1};
// The highest price an item or a component may have.
inline constexpr int64_t MaxMenuPrice = 9999999;

// The item being entered takes the defaults of a new item (its code is set already).
void SetMenuItemDefaults(TGridModel& item);

// A price other than 0 ends "無料商品": an item with a price is never free of charge.
void FollowPrice(TGridModel& item);

// Why the item being edited cannot be stored, and the field to correct; empty when it can.
struct TMenuItemProblem {
    QString Message;
    QString Field;
    bool Ok() const { return Message.isEmpty(); }
};
TMenuItemProblem CheckMenuItem(TDatabase& db, const TGridModel& item);

// Another item than code has this barcode (a blank barcode is nobody's).
bool BarcodeTaken(TDatabase& db, const QString& barcode, int code);

// The components of a set menu may be closed: none at all, or prices adding up to the parent's
// price exactly.
bool SetMenuTotalMatches(Currency parentPrice, const std::vector<Currency>& componentPrices);

// The texts of the menu master's lists.
extern const QString BarcodeTakenText;     // "バーコードが重複しています"
extern const QString PriceRangeText;       // "売価は0から9,999,999円までで入力してください"
extern const QString SetMenuTotalText;     // "サブメニューの金額の合計が\r親メニューの金額と違います。"
QStringList CompanionSummaryClassTexts();  // "指定なし" … "その他延長"
