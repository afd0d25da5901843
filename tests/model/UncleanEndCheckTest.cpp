// The check a start runs after an unclean end: a settlement's bill deletion lost is named, and
// a clock set back or forward in the middle of a visit (the time server, staff) is no fault.
#include "model/UncleanEndCheck.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

using namespace Qt::StringLiterals;

namespace {

class UncleanEndCheckTest : public TSchemaFixture {
protected:
    void SetUp() override
    {
        TSchemaFixture::SetUp();
        Data().TatekaeKind(1, u"立替"_s);
    }

    TTestDataBuilder& Data() { return FData; }

    // An advance as a settlement records it.
    void Advance(qint64 receiptNo, const QDateTime& at, int amount)
    {
        Data().Execute(u"INSERT INTO \"Tatekaekin\" (\"SerialNo\", \"ReceiptNo\", \"DateTime\", \"KindCode\", \"Amount\") "
                       "VALUES (0, :P1, :P2, 1, :P3)"_s,
                       {receiptNo, at, amount});
    }

    QStringList Check() { return CheckAfterUncleanEnd(Db(), Since); }

    static QDateTime At(int minutes) { return QDateTime(QDate(2026, 3, 12), QTime(20, 0)).addSecs(minutes * 60); }

    const QDateTime Since = At(-120);

private:
    TTestDataBuilder FData{Db()};
};

// A false alarm before: the clock was set back 50 minutes after a check-in, and again between
// a sale's check-out and the orders it holds; every line still belongs to its visit.
TEST_F(UncleanEndCheckTest, AClockSetDuringAVisitIsNoFault)
{
    Data().Visit({.Rptr = 0, .CheckInTime = At(60), .Orders = {{.Rptr = 0, .MenuCode = 10, .DateTime = At(10)}}});
    Data().Execute(u"INSERT INTO \"MeisaiTatekae\" (\"KeyNo\", \"Rptr\", \"DateTime\", \"KindCode\", \"Amount\") "
                   "VALUES (0, 0, :P1, 1, 1000)"_s,
                   {At(11)});
    Data().Uriage({.ReceiptNo = 1, .Rptr = 1, .CheckInTime = At(30), .CheckOutTime = At(20)});
    Data().UriageOrder(1, {.MenuCode = 10, .Quantity = 2, .DateTime = At(40)});
    Advance(1, At(41), 1000);
    EXPECT_EQ(Check(), QStringList());
}

// A settlement recorded its bill but the deletion of the bill was lost: the next visit of the
// table shows its lines again, and its sale would record them a second time.
TEST_F(UncleanEndCheckTest, ALineOfARecordedSaleLeftOnItsTableIsNamed)
{
    Data().Uriage({.ReceiptNo = 1, .Rptr = 0, .CheckInTime = At(0), .CheckOutTime = At(30)});
    Data().UriageOrder(1, {.MenuCode = 10, .Quantity = 2, .DateTime = At(5)});
    Advance(1, At(6), 1000);
    Data().Visit({.Rptr = 0, .CheckInTime = At(40), .Orders = {{.Rptr = 0, .MenuCode = 10, .Quantity = 2, .DateTime = At(5)}}});
    Data().Execute(u"INSERT INTO \"MeisaiTatekae\" (\"KeyNo\", \"Rptr\", \"DateTime\", \"KindCode\", \"Amount\") "
                   "VALUES (0, 0, :P1, 1, 1000)"_s,
                   {At(6)});
    const QStringList faults = Check();
    ASSERT_EQ(faults.size(), 2) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].endsWith(u"に精算済みの注文が1件残っています"_s)) << faults[0].toStdString();
    EXPECT_TRUE(faults[1].endsWith(u"に精算済みの立替金が1件残っています"_s)) << faults[1].toStdString();
}

TEST_F(UncleanEndCheckTest, ALineRecordedInTwoSalesOfATableIsNamed)
{
    for (const qint64 receipt : {1, 2}) {
        Data().Uriage({.ReceiptNo = receipt, .Rptr = 0, .CheckInTime = At(int(receipt) * 40),
                       .CheckOutTime = At(int(receipt) * 40 + 30)});
        Data().UriageOrder(receipt, {.MenuCode = 10, .Quantity = 2, .DateTime = At(5)});
        Advance(receipt, At(6), 1000);
    }
    // The same item at another moment, or on another table, is another line.
    Data().UriageOrder(2, {.MenuCode = 10, .Quantity = 2, .DateTime = At(85)});
    Data().Uriage({.ReceiptNo = 3, .Rptr = 1, .CheckInTime = At(0), .CheckOutTime = At(30)});
    Data().UriageOrder(3, {.MenuCode = 10, .Quantity = 2, .DateTime = At(5)});
    EXPECT_EQ(Check(), (QStringList{u"伝票番号2に他の伝票の注文が1件あります"_s, u"伝票番号2に他の伝票の立替金が1件あります"_s}));
}

} // namespace
