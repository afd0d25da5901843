#pragma once
// The settlement correction on the settlement's floor: a sale of table 1 settled through the
// settlement (two guests of rank 2 and cast 7's nomination, 14300 with the tax on top), paid
// in cash, with a voucher of 5000 and cash, or by card, then reopened on the correction slot.

#include "SettlementFixture.h"

#include "floor/settlement/CreditEntry.h"
#include "floor/settlement/RegiMinus.h"

// How the settled sale was paid.
enum TPaidWith { pwCash, pwVoucherAndCash, pwCard };

class TRegiMinusFixture : public TSettlementFixture {
protected:

    // The settled sale's receipt number; the settlement's own printout has arrived.
    qint64 SettledSale(TPaidWith paid = pwCash)
    {
        CheckInTable(2);
        if (paid == pwVoucherAndCash) {
            Data().SeisanClass(501, QStringLiteral("商品券"));
            Data().Seisan(0, 501, 1, 5000);
        }
        if (paid == pwCard) {
            TCreditEntry card(Db(), Uriage(), Tax());
            card.Load(0, 14300, 0, false);
            EXPECT_EQ(card.Enter(101, 14300), TCreditEntry::ceWritten);
        }
        TCheckOut co(Modules());
        co.Open(0);
        co.SetCash(co.Figures().Remaining());
        EXPECT_TRUE(co.Commit());
        Printed(1);
        Prompts->Prompts.clear();
        return co.ReceiptNumber();
    }
    // The card dialog's work on the slot: amount on card 101, then what the screen does after.
    void EnterCard(TRegiMinus& correction, Currency amount)
    {
        TCreditEntry card(Db(), Uriage(), Tax());
        card.Load(RegiMinusPointer, correction.CardBase(), correction.WithCardFee(), correction.CardFeeOff());
        ASSERT_EQ(card.Enter(101, amount), TCreditEntry::ceWritten);
        correction.CardEntered(true);
    }
    // Rows of a statement, each as its columns joined by ":".
    QStringList Rows(const QString& sql)
    {
        QStringList rows;
        TTransaction tr(Db());
        TQuery q(tr, sql);
        q.Open();
        while (q.Next()) {
            QStringList fields;
            for (int i = 0; i < q.FieldCount(); ++i) fields << q.Field(i).AsString();
            rows << fields.join(u':');
        }
        tr.Commit();
        return rows;
    }
    QStringList CashBook()
    {
        return Rows(QStringLiteral("SELECT \"InOutCode\", \"Kind\", CAST(\"Kingaku\" AS INTEGER), \"Memo\", \"Tax\" "
                                   "FROM \"Suitou\" ORDER BY \"DateTime\""));
    }
    QStringList Audits() { return Rows(QStringLiteral("SELECT \"Code\", \"Memo\" FROM \"Reigai\" WHERE \"Code\" = 1006")); }
    // The drawer's reasons since the last call, in order.
    std::vector<int> Drawers()
    {
        std::vector<int> reasons;
        for (const QString& row : Rows(QStringLiteral("SELECT \"Status\" FROM \"ExchangeLog\" WHERE \"ReceiptNo\" > %1 "
                                                      "ORDER BY \"ReceiptNo\"").arg(FDrawerSeen))) {
            reasons.push_back(row.toInt());
        }
        FDrawerSeen = Data().ScalarInt(QStringLiteral("SELECT COALESCE(MAX(\"ReceiptNo\"), 0) FROM \"ExchangeLog\""));
        return reasons;
    }
    QStringList TaxRow(qint64 receipt)
    {
        return Rows(QStringLiteral("SELECT CAST(\"Tax1Object\" AS INTEGER), CAST(\"Tax1Exclude\" AS INTEGER), "
                                   "CAST(\"Tax1Include\" AS INTEGER) FROM \"UriageTax\" WHERE \"ReceiptNo\" = %1")
                        .arg(receipt));
    }

private:
    qint64 FDrawerSeen = 0;
};
