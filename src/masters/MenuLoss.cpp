/*
 * Stores a material loss together with its stock change, then prints a slip built from the same
 * arguments. The slip text is put together only after the commit, so a printed slip stands for a
 * stored loss.
 */
#include "masters/MenuLoss.h"

#include "devices/ReceiptModule.h"
#include "model/StockControlDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString MenuLossSlipText(const TReceiptText& text, int code, const QString& name, Currency quantity,
                         const QString& looseName, const QString& memo, const QString& paperCut)
{
    // Empty entries become blank lines when joined. No line break follows the last entry, so the
    // cut comes straight after the stamp.
    const QStringList lines{text.ReceiptHeaderString(u"商品ロス"_s, false),
                            u"素材番号 "_s + QString::number(code),
                            QString(),
                            name,
                            QString(),
                            u"数量 "_s + quantity.ToString() + looseName,
                            QString(),
                            AnsiFormat(u"%6s【"_s, {u"備考"_s}) + memo + u"】"_s,
                            QString(),
                            TReceiptText::TantoStamp() + paperCut};
    return lines.join(u'\n');
}

TMenuLoss::TMenuLoss(TDatabase& db, TStockControlDataModule& stock, TReceiptModule* receipts,
                     std::function<QString()> paperCut)
    : FDb(db), FStock(stock), FReceipts(receipts), FPaperCut(std::move(paperCut))
{
}

void TMenuLoss::Register(int code, const QString& name, Currency quantity, const QString& looseName, const QString& memo)
{
    {
        // An exception before Commit leaves the block with the work uncommitted and skips the
        // slip. The block also ends the transaction before printing, so a printer failure cannot
        // undo the loss.
        TTransactionScope scope(FDb);
        TQuery q(scope.Transaction(), u"INSERT INTO \"MenuLoss\" (\"DateTime\", \"MaterialCode\", \"Quantity\", \"Memo\") "
                                      "VALUES (:DT, :M, :Q, :MEMO)"_s);
        q.Param(u"DT"_s).SetDateTime(TClock::Now());
        q.Param(u"M"_s).SetInteger(code);
        q.Param(u"Q"_s).SetCurrency(quantity);
        q.Param(u"MEMO"_s).SetString(memo);
        q.Execute();
        FStock.DecrementStockDirect(code, quantity);   // joins: the loss and the stock go together
        scope.Commit();
    }
    // The paper cut text is asked for only here, so the callback is not called on a terminal
    // without receipts.
    if (FReceipts)
        FReceipts->PrintReceipt(MenuLossSlipText(FReceipts->Text(), code, name, quantity, looseName, memo, FPaperCut()), true);
}
