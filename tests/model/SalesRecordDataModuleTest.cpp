// Recording a settled visit, re-opening it for correction and deleting it, against a real
// database, with the member's visit, points, point log and rank after each step; recording
// and correcting as one unit of work, tested by failing a write part-way.
#include "SalesFixture.h"

#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {

class SalesRecordTest : public TSalesFixture {
protected:
    void SetUp() override
    {
        TSalesFixture::SetUp();
        // The module under test as client 3 keys its correction orders.
        FSales = std::make_unique<TSalesRecordDataModule>(Db(), Rooms(), Presets(), Modules().Tax(), Modules().Members(), 3);
    }
    void TearDown() override
    {
        FSales.reset();
        TSalesFixture::TearDown();
    }

    TSalesRecordDataModule& Sales() { return *FSales; }
    TTaxDataModule& Taxes() { return Modules().Tax(); }

    int Rows(const QString& table, qint64 receiptNo)
    {
        return int(Scalar(u"SELECT COUNT(*) FROM \"%1\" WHERE \"ReceiptNo\" = :P1"_s.arg(table), {receiptNo}));
    }
    int Rows(const QString& table) { return int(Scalar(u"SELECT COUNT(*) FROM \"%1\""_s.arg(table))); }

    // "code quantity price" of a receipt's class or payment lines, by code.
    QStringList Lines(const QString& table, const QString& code, qint64 receiptNo)
    {
        QStringList lines;
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"%2\", \"Quantity\", \"Price\" FROM \"%1\" WHERE \"ReceiptNo\" = :R ORDER BY 1"_s
                         .arg(table, code));
        q.Param(u"R"_s).SetInteger(receiptNo);
        q.Open();
        while (q.Next())
            lines << u"%1 %2 %3"_s.arg(q.Field(0).AsInteger()).arg(q.Field(1).AsInteger()).arg(
                q.Field(2).AsCurrency().ToString());
        q.Close();
        tr.Commit();
        return lines;
    }

    std::unique_ptr<TSalesRecordDataModule> FSales;
};

// The visit settled in these tests: member 15 (class 1) with a guest at table A1 from 20:00
// to 21:30, the two guests on rank 2, the first one nominating cast 10. Orders: two beers at
// 800 by cast 10, a nomination at 3000 shared by casts 10, 11 and 12, a plate at 1200.
// Table charge 12000 + drinks 1600 + food 1200 + nomination 3000 = 17800; service charge 20 %
// = 3560; 21360 taxed 10 % on top = 2136; billed 23496, paid 20000 in cash and 3496 on account.
class SettledVisitTest : public SalesRecordTest {
protected:
    void SetUp() override
    {
        SalesRecordTest::SetUp();
        UsePoints(puInternal);
        Data().MemberClass({.Code = 1, .Name = u"一般"_s}).MemberClass({.Code = 2, .Name = u"ゴールド"_s});
        Data().Member({.Number = 15, .Name = u"山田"_s, .MemberClass = 1});
        // 1 % of every line, 5 points a visit; one visit with 20000 of sales makes gold.
        Data().PointPreset({.MemberClass = 1, .ChangeRate = 1, .RaitenPoint = 5, .NextStepTime = 1,
                            .NextStepCharge = 20000, .NextStepPoint = 0, .NextClass = 2, .PointCalcMethod = cmRetio});
        Data().PointPreset({.MemberClass = 2, .ChangeRate = 1, .RaitenPoint = 5, .PointCalcMethod = cmRetio});
        Points().LoadPointPreset();
        Data().TatekaeKind(1, u"タバコ"_s);

        Stay(0, Evening(), Evening(90), 2, 15, 1);
        Rooms().GetLateInEarlyOutList(0).Get(0)->SetChargeRankList.Get(0)->NominateItemList.AddItem(500, 10);
        Data()
            .Order({.Rptr = 0, .MenuCode = 100, .Quantity = 2, .Price = 800, .Tanto = 10, .DateTime = Evening(5)})
            .Order({.Rptr = 0, .MenuCode = 500, .Quantity = 1, .Price = 3000, .Tanto = 10, .DateTime = Evening(6)})
            .Order({.Rptr = 0, .MenuCode = 200, .Quantity = 1, .Price = 1200, .DateTime = Evening(30)});
        const qint64 nomination = Scalar(u"SELECT \"KeyNo\" FROM \"MeisaiOrder\" WHERE \"MenuCode\" = 500"_s);
        for (int cast : {10, 11, 12})
            Data().Execute(u"INSERT INTO \"MeisaiOrderBack\" (\"KeyNo\", \"CompanionCode\", \"BackPoint\", "
                           "\"BackCharge\", \"Sales\", \"FreePoint\") VALUES (:P1, :P2, 1, 300, 1000, 0)"_s,
                           {nomination, cast});
        Data()
            .Charge(0, 0, 2, 12000).Charge(0, 10, 2, 1600).Charge(0, 11, 0, 0).Charge(0, 20, 1, 1200)
            .Charge(0, 53, 1, 3000).Charge(0, 52, 1, 3560).Charge(0, 9998, 1, 2136)
            .Seisan(0, 0, 1, 20000).Seisan(0, 200, 1, 3496).Seisan(0, 503, 0, 0)
            .Tatekae(0, 1, 1500).Aiban(0, 11);
    }

    static TTaxAmount Tax(Currency object, Currency exclude)
    {
        return {.Tax1Exclude = exclude, .Tax1Object = object, .Tax1ObjectExc = object};
    }

    // What the settlement does on commit, as one unit: the sale, then the member's points,
    // visit and rank.
    qint64 Settle()
    {
        TTransactionScope settlement(Db());
        const qint64 receipt = Sales().SaveUriageData(0, Tax(21360, 2136), false, 20000);
        const int points = Points().CalcPoint(0, 1);
        const int visitPoints = Points().GetRaitenPoint(1);
        Points().AddPointLog(15, points, visitPoints, Evening(90));
        Members().AddRaitenPoint(15, 1, points, visitPoints, 1, 90, 2, Evening(90), 23496, 3496);
        Members().AddCareer(15, 2, 23496, Evening(), Evening(90));
        Points().RankupCheck(int(receipt), 15);
        settlement.Commit();
        return receipt;
    }

    TMemberRecord Member()
    {
        TMemberRecord r;
        Members().GetMemberRecord(15, r);
        return r;
    }
    qint64 PointLogSum() { return Scalar(u"SELECT SUM(\"AddPoint1\" + \"AddPoint2\") FROM \"PointLog\""_s); }
};

TEST_F(SettledVisitTest, SettleReopenCorrectAndDelete)
{
    TPromptsInstalled prompts;
    // ---- Settle at the rate of 10 %, then the rate changes to 8 %
    Taxes().TaxPreset.Tax1Rate = 10;
    const qint64 receipt = Settle();
    Taxes().TaxPreset.Tax1Rate = 8;
    ASSERT_GT(receipt, 0);
    EXPECT_EQ(Scalar(u"SELECT \"Rptr\" * 1000 + \"Person\" * 100 + \"MemberNo\" FROM \"Uriage\" "
                     "WHERE \"ReceiptNo\" = :P1"_s, {receipt}),
              2 * 100 + 15);
    EXPECT_EQ(Scalar(u"SELECT \"Azukari\" FROM \"Uriage\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 20000);
    // Lines of quantity 0 (class 11, payment 503) are not recorded.
    EXPECT_EQ(Lines(u"UriageCharge"_s, u"UriageCode"_s, receipt),
              (QStringList{u"0 2 12000"_s, u"10 2 1600"_s, u"20 1 1200"_s, u"52 1 3560"_s, u"53 1 3000"_s,
                           u"9998 1 2136"_s}));
    EXPECT_EQ(Lines(u"UriageSeisan"_s, u"SeisanCode"_s, receipt), (QStringList{u"0 1 20000"_s, u"200 1 3496"_s}));
    EXPECT_EQ(Sales().GetSeikyuuKingaku(receipt), Currency(23496));
    EXPECT_EQ(Sales().GetSeisanAmount(receipt), Currency(23496));
    QDateTime out;
    EXPECT_EQ(Sales().GetUrikake(receipt, out), Currency(3496));
    EXPECT_EQ(out, Evening(90));
    EXPECT_EQ(Scalar(u"SELECT \"Tax1Object\" * 100 + \"Tax1Exclude\" FROM \"UriageTax\" WHERE \"ReceiptNo\" = :P1"_s,
                     {receipt}),
              2136000 + 2136);
    EXPECT_EQ(Sales().GetTaxRate(receipt, Taxes().TaxPreset.Tax1Rate), 10);   // the sale's rate, not today's
    EXPECT_EQ(Rows(u"UriageOrder"_s, receipt), 3);
    // The nomination's three cast shares under its new order key.
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM \"UriageOrderBack\" B JOIN \"UriageOrder\" O ON O.\"KeyNo\" = B.\"KeyNo\" "
                     "WHERE O.\"ReceiptNo\" = :P1 AND O.\"MenuCode\" = 500"_s, {receipt}),
              3);
    EXPECT_EQ(Scalar(u"SELECT SUM(\"Amount\") FROM \"Tatekaekin\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 1500);
    EXPECT_EQ(Scalar(u"SELECT \"CompanionCode\" FROM \"Aiban\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 11);
    EXPECT_EQ(Rows(u"UriageLateInEarlyOut"_s, receipt), 2);
    EXPECT_EQ(Rows(u"UriageSetChargeRank"_s, receipt), 2);
    EXPECT_EQ(Scalar(u"SELECT \"CompanionCode\" FROM \"UriageNominateItem\" WHERE \"ReceiptNo\" = :P1"_s, {receipt}), 10);
    // 1 % of the 21360 of classes up to 9000 (the tax line is 9998): 213 points, 5 for the visit.
    TMemberRecord m = Member();
    EXPECT_EQ(m.Raiten, 1);
    EXPECT_EQ(m.SeisanPoint, 213);
    EXPECT_EQ(m.RaitenPoint, 5);
    EXPECT_EQ(m.Urikake, Currency(3496));
    EXPECT_EQ(PointLogSum(), 218);
    EXPECT_EQ(m.MemberClass, 2);   // one visit and 23496 of sales reach gold
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"「一般」から\r「ゴールド」へ\rランクアップしました"_s);

    // ---- Re-open on the correction table, add a beer (the guest pays it in cash), record again
    TRoomInfo info;
    Currency azukari;
    Sales().CopyUriageToMeisai(receipt, RegiMinusPointer, info, azukari);
    EXPECT_EQ(info.Rptr, 0);
    EXPECT_EQ(info.RoomNumber, 1);
    EXPECT_EQ(info.RoomName, u"A1"_s);
    EXPECT_EQ(info.MemberName, u"山田"_s);
    EXPECT_EQ(info.PreReceiptNo, receipt);
    EXPECT_EQ(azukari, Currency(20000));
    EXPECT_EQ(Data().CountRows(u"MeisaiOrder"_s, RegiMinusPointer), 3);
    EXPECT_EQ(Data().CountRows(u"MeisaiCharge"_s, RegiMinusPointer), 6);
    EXPECT_EQ(Rooms().GetLateInEarlyOutList(RegiMinusPointer).Count(), 2);
    // Drinks 2400: 18600, service 3720, 22320 taxed 2232, billed 24552; cash 21056.
    Data().Execute(u"INSERT INTO \"RegiMinusOrderTemp\" (\"ClientNo\", \"SerialNo\", \"Code\", \"Quantity\", \"Price\", "
                   "\"DateTime\", \"TantoCode\", \"TantoRank\") VALUES (3, 0, 100, 1, 800, :P1, 0, 0)"_s,
                   {Evening(100)});
    Data().Execute(u"UPDATE \"MeisaiCharge\" SET \"Quantity\" = 3, \"Price\" = 2400 WHERE \"Rptr\" = 999 AND "
                   "\"UriageCode\" = 10"_s);
    Data().Execute(u"UPDATE \"MeisaiCharge\" SET \"Price\" = 3720 WHERE \"Rptr\" = 999 AND \"UriageCode\" = 52"_s);
    Data().Execute(u"UPDATE \"MeisaiCharge\" SET \"Price\" = 2232 WHERE \"Rptr\" = 999 AND \"UriageCode\" = 9998"_s);
    Data().Execute(u"UPDATE \"MeisaiSeisan\" SET \"Price\" = 21056 WHERE \"Rptr\" = 999 AND \"SeisanCode\" = 0"_s);
    {
        TTransactionScope correction(Db());
        Sales().SaveRegiMinusData(RegiMinusPointer, receipt, Tax(22320, 2232), 1056);
        const int points = Points().CalcPoint(RegiMinusPointer, 2) - 213;   // 223 now
        Points().AddPointLog(15, points, 0, Evening(90));   // the same instant as the settlement's row
        Members().AddRaitenPoint(15, 2, points, 0, 0, 0, 0, Evening(90), 1056, 0);
        correction.Commit();
    }
    EXPECT_EQ(Sales().GetSeikyuuKingaku(receipt), Currency(24552));
    EXPECT_EQ(Lines(u"UriageSeisan"_s, u"SeisanCode"_s, receipt), (QStringList{u"0 1 21056"_s, u"200 1 3496"_s}));
    EXPECT_EQ(Rows(u"UriageOrder"_s, receipt), 4);   // the earlier orders stay, the new one is added
    EXPECT_EQ(Rows(u"UriageTax"_s, receipt), 1);
    m = Member();
    EXPECT_EQ(m.SeisanPoint, 223);
    EXPECT_EQ(m.Raiten, 1);
    EXPECT_EQ(m.MemberClass, 2);
    EXPECT_EQ(PointLogSum(), 228);
    EXPECT_EQ(Rows(u"PointLog"_s), 2);

    // ---- Delete: the member's figures, points and rank go back
    {
        TTransactionScope cancel(Db());
        Members().AddRaitenPoint(15, 2, -223, -5, -1, -90, -2, Evening(90), -24552, -3496);
        Points().AddPointLog(15, -223, -5, Evening(200));
        EXPECT_EQ(Members().DelCareer(15, Evening()), Currency(-23496));
        Members().CancelRankup(int(receipt));
        Sales().DeleteUriageData(-1, receipt);
        cancel.Commit();
    }
    m = Member();
    EXPECT_EQ(m.Raiten, 0);
    EXPECT_EQ(m.SeisanPoint, 0);
    EXPECT_EQ(m.RaitenPoint, 0);
    EXPECT_EQ(m.Urikake, Currency());
    EXPECT_EQ(m.MemberClass, 1);
    EXPECT_EQ(PointLogSum(), 0);
    EXPECT_EQ(Rows(u"BillLog"_s), 0);
    for (const char16_t* table : {u"Uriage", u"UriageCharge", u"UriageSeisan", u"UriageTax", u"UriageOrder",
                                  u"UriageOrderBack", u"Tatekaekin", u"Aiban", u"UriageLateInEarlyOut", u"RankupLog"})
        EXPECT_EQ(Rows(QString::fromUtf16(table)), 0) << QString::fromUtf16(table).toStdString();
}

// A write that fails part-way (the tax row) leaves nothing of the sale: no header without its
// lines, and the retry makes one receipt, not a second.
TEST_F(SettledVisitTest, FailedRecordingLeavesNothingAndTheRetryMakesOneReceipt)
{
    Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'tax refused'"_s);
    Data().Execute(u"CREATE TRIGGER \"TestTaxRefuse\" FOR \"UriageTax\" BEFORE INSERT AS BEGIN "
                   "EXCEPTION \"TestFailure\"; END"_s);
    try {
        Sales().SaveUriageData(0, Tax(21360, 2136), false, 20000);
        FAIL() << "the recording went through";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith(u"消費税:"_s)) << e.Message().toStdString();
    }
    for (const char16_t* table : {u"Uriage", u"UriageCharge", u"UriageSeisan", u"UriageOrder", u"UriageOrderBack"})
        EXPECT_EQ(Rows(QString::fromUtf16(table)), 0) << QString::fromUtf16(table).toStdString();

    Data().Execute(u"DROP TRIGGER \"TestTaxRefuse\""_s);
    Currency charged(-1);
    const qint64 receipt = Sales().SaveUriageData(0, Tax(21360, 2136), false, 20000, &charged);
    EXPECT_EQ(Rows(u"Uriage"_s), 1);
    EXPECT_EQ(Rows(u"UriageCharge"_s, receipt), 6);
    EXPECT_EQ(charged, Currency(Scalar(u"SELECT SUM(\"Price\") FROM \"UriageCharge\""_s)));
    EXPECT_GT(charged, Currency());
    EXPECT_EQ(Data().CountRows(u"MeisaiCharge"_s, 0), 7);   // the open bill stays for the caller
}

// The member step after the sale fails (the member was deleted meanwhile): the settlement is
// one unit, so the sale goes too.
TEST_F(SettledVisitTest, FailureAfterTheSaleTakesTheSaleBack)
{
    Data().Execute(u"DELETE FROM \"Member\" WHERE \"MemberNo\" = 15"_s);
    EXPECT_THROW(Settle(), EMemberError);
    EXPECT_EQ(Rows(u"Uriage"_s), 0);
    EXPECT_EQ(Rows(u"PointLog"_s), 0);
}

// Two terminals settled one visit and both recorded it (10 of 10) when the check-out was not in
// the recording's unit: the recording now holds the table and checks the visit is still open.
TEST_F(SettledVisitTest, TwoTerminalsRecordAVisitOnce)
{
    TDatabase otherDb;
    otherDb.Attach(DatabasePath());
    TRoomPresetDataModule otherPresets(otherDb, Settings());
    TRoomInfoDataModule otherRooms(otherDb, otherPresets);
    otherRooms.Events().SetLastRoomIndex(Rooms().Events().LastRoomIndex());
    otherRooms.LoadRoomInfo(-1);
    otherRooms.LoadLateInEarlyOut(-1);
    TSalesRecordDataModule otherSales(otherDb, otherRooms, otherPresets, Modules().Tax(), Modules().Members(), 4);
    const auto refused = [&](bool busy) {
        try {
            otherSales.SaveUriageData(0, Tax(21360, 2136), false, 20000);
            ADD_FAILURE() << "the other terminal recorded the visit";
        } catch (const ERoomStateChanged& e) {
            EXPECT_EQ(e.Busy(), busy);
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"テーブル%1は"_s.arg(Presets().GetRoomNumber(0))))
                << e.what();
        }
    };
    {
        // This terminal's settlement is under way: the table is held, not a raw lock conflict.
        TTransactionScope settlement(Db());
        Sales().SaveUriageData(0, Tax(21360, 2136), false, 20000);
        refused(true);
        settlement.Commit();
    }
    // Recorded, the table not yet checked out: the visit has its sale.
    refused(false);
    EXPECT_EQ(Rows(u"Uriage"_s), 1);
}

TEST_F(SettledVisitTest, FailedCorrectionKeepsTheSaleAsRecorded)
{
    TPromptsInstalled prompts;
    const qint64 receipt = Settle();
    TRoomInfo info;
    Currency azukari;
    Sales().CopyUriageToMeisai(receipt, RegiMinusPointer, info, azukari);
    Data().Execute(u"UPDATE \"MeisaiCharge\" SET \"Price\" = 9000 WHERE \"Rptr\" = 999 AND \"UriageCode\" = 0"_s);
    Data().Execute(u"CREATE EXCEPTION \"TestFailure\" 'payment refused'"_s);
    Data().Execute(u"CREATE TRIGGER \"TestSeisanRefuse\" FOR \"UriageSeisan\" BEFORE INSERT AS BEGIN "
                   "EXCEPTION \"TestFailure\"; END"_s);
    try {
        Sales().SaveRegiMinusData(RegiMinusPointer, receipt, Tax(18360, 1836), -3000);
        FAIL() << "the correction went through";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith(u"精算項目:"_s)) << e.Message().toStdString();
    }
    EXPECT_EQ(Sales().GetSeikyuuKingaku(receipt), Currency(23496));
    EXPECT_EQ(Sales().GetSeisanAmount(receipt), Currency(23496));
    EXPECT_EQ(Rows(u"UriageTax"_s, receipt), 1);
}

TEST_F(SalesRecordTest, UnknownReceiptIsRefusedAndChangesNothing)
{
    Data().Charge(5, 0, 1, 5000);
    TRoomInfo info;
    Currency azukari;
    EXPECT_THROW(Sales().CopyUriageToMeisai(42, 5, info, azukari), ESalesRecordError);
    EXPECT_EQ(Data().CountRows(u"MeisaiCharge"_s, 5), 1);   // the open bill of the table stays
    EXPECT_THROW(Sales().SaveRegiMinusData(RegiMinusPointer, 42, {}, 0), ESalesRecordError);
}

TEST_F(SalesRecordTest, ReopenedTableNumbers)
{
    struct {
        const char* Why;
        int Stored;
        int RoomNumber;
    } cases[] = {
        {"a floor table takes its preset number", 1, 2},
        {"the front sale has no number", FrontPointer, 0},
        {"a lounge table counts from 1", 1003, 4},
    };
    for (const auto& c : cases) {
        const qint64 receipt = Scalar(u"SELECT NEXT VALUE FOR \"UriageSequence\" FROM RDB$DATABASE"_s);
        Data().Execute(u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"Rptr\", \"Person\", \"Azukari\") "
                       "VALUES (:P1, :P2, 1, 0)"_s,
                       {receipt, c.Stored});
        TRoomInfo info;
        Currency azukari;
        Sales().CopyUriageToMeisai(receipt, RegiMinusPointer, info, azukari);
        EXPECT_EQ(info.RoomNumber, c.RoomNumber) << c.Why;
    }
}

TEST_F(SalesRecordTest, DataClearRestartsTheReceiptNumbers)
{
    const qint64 first = Scalar(u"SELECT NEXT VALUE FOR \"UriageSequence\" FROM RDB$DATABASE"_s);
    Data().Execute(u"INSERT INTO \"Uriage\" (\"ReceiptNo\", \"Azukari\") VALUES (:P1, 0)"_s, {first});
    Sales().DeleteUriageTable();
    EXPECT_EQ(Rows(u"Uriage"_s), 0);
    EXPECT_EQ(Scalar(u"SELECT NEXT VALUE FOR \"UriageSequence\" FROM RDB$DATABASE"_s), 1);
}

} // namespace
