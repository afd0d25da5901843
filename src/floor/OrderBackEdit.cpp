/*
 * Defines the two grids for correcting the back values of a settled receipt: its order lines,
 * which are only shown, and the back rows of one line, which can be edited. The write function
 * given to the back grid updates the row and then records the correction. It converts the typed
 * values without reporting bad ones, so OrderBackRowProblem has to be asked before a row is
 * posted.
 */
#include "floor/OrderBackEdit.h"

#include "app/ReigaiDataModule.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {
// The fields that are both checked and written. Upper-cased they are also the parameter names of
// the UPDATE, so "BackPoint" fills :BACKPOINT; a change here needs the same change in that
// statement.
const QStringList ValueFields = {u"BackPoint"_s, u"BackCharge"_s, u"Sales"_s, u"FreePoint"_s};

// Trims as Number does, so a text is checked in the form in which it is later converted.
bool IsNumber(const QVariant& v)
{
    bool ok = false;
    Currency::FromString(v.toString().trimmed(), &ok);
    return ok;
}
Currency Number(const QVariant& v)
{
    return Currency::FromString(v.toString().trimmed());
}
} // namespace

TGridQuery ReceiptOrderLines(qint64 receiptNo)
{
    // Shows the amount without decimals and with separators, 12000 as "12,000"; the way back hands
    // the text on unchanged.
    TMasterTable::TTextHandler amount{
        [](const QVariant& v) { return QLocale(QLocale::English).toString(v.toDouble(), 'f', 0); },
        [](const QString& text) { return QVariant(text); }};
    return {.Sql = u"SELECT UO.\"KeyNo\", UO.\"MenuCode\", MI.\"Name\", UO.\"Quantity\", "
                   "UO.\"Quantity\" * UO.\"Price\" AS \"Price\" FROM \"UriageOrder\" UO "
                   "JOIN \"MenuItem\" MI ON MI.\"Code\" = UO.\"MenuCode\" "
                   "WHERE UO.\"ReceiptNo\" = :RNO ORDER BY UO.\"KeyNo\""_s,
            .Params = {{u"RNO"_s, receiptNo}},
            .Key = {u"KeyNo"_s},
            .Write = [](const TGridRecord&, const TGridRecord&) {},
            .Texts = {{u"Price"_s, amount}}};
}

std::vector<TGridColumn> ReceiptOrderLineColumns()
{
    return {{u"MenuCode"_s, u"コード"_s, {.Share = 4, .Centred = true}},
            {u"Name"_s, u"名称"_s, {.Share = 20}},
            {u"Quantity"_s, u"数量"_s, {.Share = 4, .Right = true}},
            {u"Price"_s, u"金額"_s, {.Share = 8, .Right = true}}};
}

TGridQuery OrderBackRows(TDatabase& db, TReigaiDataModule& reigai, qint64 receiptNo, qint64 keyNo,
                         const QString& itemName)
{
    // db and reigai are captured by reference and must outlive the returned query; the receipt
    // number and item name are copied.
    auto write = [&db, &reigai, receiptNo, itemName](const TGridRecord& before, const TGridRecord& after) {
        TTransactionScope scope(db);   // joins the model's unit of work
        TQuery q(scope.Transaction(),
                 u"UPDATE \"UriageOrderBack\" SET \"BackPoint\" = :BACKPOINT, \"BackCharge\" = :BACKCHARGE, "
                 "\"Sales\" = :SALES, \"FreePoint\" = :FREEPOINT "
                 "WHERE \"KeyNo\" = :KEYNO AND \"CompanionCode\" = :COMPANIONCODE"_s);
        for (const QString& field : ValueFields) q.Param(field.toUpper()).SetCurrency(Number(after.value(field)));
        q.Param(u"KEYNO"_s).SetInteger(before.value(u"KeyNo"_s).toLongLong());
        q.Param(u"COMPANIONCODE"_s).SetInteger(before.value(u"CompanionCode"_s).toLongLong());
        q.Execute();
        // The text reads like "#120 item cast". It is recorded before Commit, so an exception here
        // keeps this scope from committing the update.
        reigai.SaveReigaiInfo(TClock::Now(), rgOrderBackCorrection,
                              u"#"_s + QString::number(receiptNo) + u' ' + itemName + u' ' +
                                  before.value(u"CompanionName"_s).toString());
        scope.Commit();
    };
    // The outer join keeps a back row whose cast has no "Companion" record; its name is then null.
    return {.Sql = u"SELECT OB.\"KeyNo\", OB.\"CompanionCode\", OB.\"BackPoint\", OB.\"BackCharge\", OB.\"Sales\", "
                   "OB.\"FreePoint\", C.\"Name\" AS \"CompanionName\" FROM \"UriageOrderBack\" OB "
                   "LEFT OUTER JOIN \"Companion\" C ON C.\"Code\" = OB.\"CompanionCode\" "
                   "WHERE OB.\"KeyNo\" = :KEYNO ORDER BY OB.\"CompanionCode\""_s,
            .Params = {{u"KEYNO"_s, keyNo}},
            .Key = {u"KeyNo"_s, u"CompanionCode"_s},
            .Write = write};
}

std::vector<TGridColumn> OrderBackRowColumns()
{
    const TGridColumnOptions value{.Share = 8, .Editable = true, .Right = true};
    return {{u"CompanionName"_s, u"氏名"_s, {.Share = 13}},
            {u"BackPoint"_s, u"バックP"_s, value},
            {u"BackCharge"_s, u"バック金額"_s, value},
            {u"Sales"_s, u"Other1"_s, value},
            {u"FreePoint"_s, u"Other2"_s, value}};
}

QString OrderBackRowProblem(const TGridModel& backs)
{
    // Stops at the first value that is not a number; the message is the same for all four.
    for (const QString& field : ValueFields)
        if (!IsNumber(backs.Value(field))) return u"正しい数値ではありません"_s;
    return {};
}
