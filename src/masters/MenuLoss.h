#pragma once
// A loss of material (wasted, failed, tasted), apart from its screen: the loss row and the
// lowered stock in one unit of work, then the loss slip on this terminal's receipt printer.
//
//     TMenuLoss loss(db, stock, &receipts, [&] { return host.PaperCutStr(0); });
//     loss.Register(3, Currency(2), u"試食"_s);

#include "platform/Currency.h"

#include <QString>
#include <functional>

class TDatabase;
class TReceiptModule;
class TReceiptText;
class TStockControlDataModule;

// The loss slip ("商品ロス"): the header, material number, name, quantity with the loose
// unit, the memo in 【】, each followed by an empty line, the person stamp and the cut.
QString MenuLossSlipText(const TReceiptText& text, int code, const QString& name, Currency quantity,
                         const QString& looseName, const QString& memo, const QString& paperCut);

class TMenuLoss {
public:
    // receipts: null on a terminal without the receipt queue (no slip).
    TMenuLoss(TDatabase& db, TStockControlDataModule& stock, TReceiptModule* receipts,
              std::function<QString()> paperCut);

    // Stores the loss at now and books quantity loose units off the material, in one unit of
    // work (EDatabaseError: neither happened); then queues the slip (journal kept).
    void Register(int code, const QString& name, Currency quantity, const QString& looseName, const QString& memo);

private:
    TDatabase& FDb;
    TStockControlDataModule& FStock;
    TReceiptModule* FReceipts;
    std::function<QString()> FPaperCut;
};
