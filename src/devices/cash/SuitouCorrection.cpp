/*
 * Lists the cash-book rows of the current business day, puts them into words for the grid and the
 * audit record, and cancels a single row. Refusal and Question depend only on the row passed in,
 * so a screen can ask them before it calls Cancel. Cancel applies Refusal again itself and does
 * not rely on the caller having done so.
 */
#include "devices/cash/SuitouCorrection.h"

#include "app/CommonProcedures.h"
#include "app/ReigaiDataModule.h"
#include "app/controls/NumberEdit.h"
#include "platform/Clock.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

TSuitouCorrection::TSuitouCorrection(TDatabase& Database, TSuitouDataModule& Suitou, TReigaiDataModule& Reigai)
    : FDatabase(Database), FSuitou(Suitou), FReigai(Reigai)
{
}

std::vector<TSuitouRow> TSuitouCorrection::Rows()
{
    return FSuitou.SuitouRows(GetBusinessDate(TClock::Now()));
}

QString TSuitouCorrection::TimeText(const TSuitouRow& Row) { return Row.DateTime.toString(u"hh:mm"_s); }

QString TSuitouCorrection::NameText(const TSuitouRow& Row) { return InOutNames().value(Row.InOutCode); }

QString TSuitouCorrection::AmountText(const TSuitouRow& Row) { return GroupedNumber(Row.Kingaku.Round()); }

// A Kind counts only together with its direction: ikHibaraiCancel on a cash-in row, okHibarai on a
// cash-out row.
std::optional<QString> TSuitouCorrection::Refusal(const TSuitouRow& Row)
{
    if (Row.InOutCode == icKurikosi) return u"前日繰越は取り消しできません"_s;
    if (Row.InOutCode == icSimeShukkin) return u"締め処理は取り消しできません"_s;
    const bool wageRow = (Row.InOutCode == icIn && Row.Kind == ikHibaraiCancel) || (Row.InOutCode == icOut && Row.Kind == okHibarai);
    // A wage row through the cash-out screen names nobody and may go.
    if (wageRow && Row.Tanto) return u"日払い処理は取り消しできません\r日払い処理から行ってください"_s;
    return std::nullopt;
}

// A change-fund deposit is not refused; the question only gains a first line pointing to the
// deposit screen, parted by a carriage return.
QString TSuitouCorrection::Question(const TSuitouRow& Row)
{
    const QString question = u"この出納記録を取り消しますか？"_s;
    if (Row.InOutCode == icIn && Row.Kind == ikTurisen) return u"釣銭入金の取り消し・訂正は釣銭入金処理から行えます\r"_s + question;
    return question;
}

// Built from the grid's own formatters, so the record reads as the operator saw the row, with the
// time first, as in 09:30, and the amount last, as in 12,500.
QString TSuitouCorrection::AuditText(const TSuitouRow& Row)
{
    return TimeText(Row) + u' ' + NameText(Row) + u' ' + AmountText(Row);
}

// The refusal comes before the unit opens. Inside it the audit record and the deletion stand or
// fall together, since an exception from either skips Commit. The row is found by its DateTime
// alone.
void TSuitouCorrection::Cancel(const TSuitouRow& Row)
{
    if (const std::optional<QString> refusal = Refusal(Row)) throw ESuitouError(*refusal);
    TTransactionScope unit(FDatabase);
    FReigai.SaveReigaiInfo(TClock::Now(), rgSuitouCorrection, AuditText(Row));
    FSuitou.DeleteSuitou(Row.DateTime);
    unit.Commit();
}
