// The open bill's lines against a real database: class and payment lines, orders, totals,
// the order classes rewritten from the orders, and the initial classes at start.
#include "BillFixture.h"

#include "platform/Clock.h"
#include "schema/InitialData.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class UriageDataModuleTest : public TBillFixture {
protected:
    void SetUp() override
    {
        TBillFixture::SetUp();
        Data()
            .Cast({.Code = 7, .Name = u"ゆき"_s, .RankNo = 3})
            .MenuItem({.Code = 1, .Name = u"ビール"_s, .Price = 800, .UriageCode = 10})
            .MenuItem({.Code = 2, .Name = u"ボトル"_s, .Price = 12000, .UriageCode = 15})
            .MenuItem({.Code = 3, .Name = u"フルーツ"_s, .Price = 3000, .UriageCode = 20});
        Menu().LoadMenuPreset();
    }
};

TEST_F(UriageDataModuleTest, ClassLinesAddReplaceAndRemove)
{
    Uriage().AddUriageToMeisai(0, 40, 2, 3000, true);
    Uriage().AddUriageToMeisai(0, 40, 1, 1500, false);    // added to the line: (3, 4500)
    Uriage().AddUriageToMeisai(0, 53, 1, 2000, true);
    EXPECT_EQ(Lines(0), QStringList({u"40:3:4500"_s, u"53:1:2000"_s}));
    Uriage().AddUriageToMeisai(0, 40, 0, 999, false);     // quantity 0 removes whatever the price
    EXPECT_EQ(Lines(0), QStringList({u"53:1:2000"_s}));
    Uriage().AddSeisanToMeisai(0, 101, 1, 5000, true);
    EXPECT_EQ(Uriage().GetCreditCharge(0), Currency(5000));
    EXPECT_EQ(Uriage().GetCreditCharge(1), Currency());
}

TEST_F(UriageDataModuleTest, OrderTakesCachedPriceCastRankAndClockTime)
{
    const QDateTime at(QDate(2026, 3, 6), QTime(21, 15));
    TPinnedClock clock(at);
    EXPECT_EQ(Uriage().AddMeisaiOrder(0, 1, 3, 7, u"氷なし"_s), Currency(2400));
    const TOpenBill bill = Uriage().LoadBill(0);
    ASSERT_EQ(bill.Orders.size(), 1u);
    const TBillOrder& order = bill.Orders[0];
    EXPECT_EQ(order.MenuCode, 1);
    EXPECT_EQ(order.Quantity, 3);
    EXPECT_EQ(order.Price, Currency(800));
    EXPECT_EQ(order.Tanto, 7);
    EXPECT_EQ(order.TantoRank, 3);
    EXPECT_EQ(order.DateTime, at);
}

TEST_F(UriageDataModuleTest, CancelledOrdersAreNetted)
{
    Uriage().AddMeisaiOrder(0, 2, 1, 0, {});
    Uriage().AddMeisaiOrder(0, 2, -1, 0, {});
    Uriage().AddMeisaiOrder(0, 1, 2, 0, {});
    // The cancellation takes the bottle back: only the two beers remain.
    EXPECT_EQ(Uriage().TotalOrderCharge(0), Currency(1600));
    // The summed listing shows no bottle either.
    TTransaction tr(Db());
    TQuery q(tr, TUriageDataModule::GetMeisaiOrderSQL(true, false));
    q.Param(u"RPTR"_s).SetInteger(0);
    q.Open();
    QList<int> codes;
    while (q.Next())
        codes << int(q.Field(u"MenuCode"_s).AsInteger());
    EXPECT_EQ(codes, QList<int>({1}));
}

TEST_F(UriageDataModuleTest, AutomaticOrdersSkipDisabledItemsAndGoByKey)
{
    TAutoExtendtOrderList list;
    list.AddItem(0, 0, 1, 1, 7, 3, {}, {});
    list.AddItem(1, 1, 1, 3, 7, 3, {}, {});
    list.SetDisable(1, true);
    std::vector<qint64> keys;
    EXPECT_EQ(Uriage().AppendAutoExtendtOrder(0, list, &keys), Currency(800));
    ASSERT_EQ(keys.size(), 1u);
    Uriage().AddMeisaiOrder(0, 2, 1, 0, {});
    Uriage().DeleteAutoExtendtOrder(keys);
    const TOpenBill bill = Uriage().LoadBill(0);
    ASSERT_EQ(bill.Orders.size(), 1u);
    EXPECT_EQ(bill.Orders[0].MenuCode, 2);
}

TEST_F(UriageDataModuleTest, DeleteMeisaiEmptiesTheBillOfOneTable)
{
    Data().TatekaeKind(1, u"タクシー"_s).Tatekae(0, 1, 500);
    Uriage().AddMeisaiOrder(0, 1, 1, 0, {});
    Uriage().AddMeisaiOrder(1, 1, 1, 0, {});
    Uriage().AddUriageToMeisai(0, 10, 1, 800, true);
    Uriage().AddSeisanToMeisai(0, 0, 1, 800, true);
    EXPECT_EQ(Uriage().TotalMeisaiTatekae(0), Currency(500));
    Uriage().DeleteMeisai(0);
    for (const char* table : {"MeisaiOrder", "MeisaiCharge", "MeisaiSeisan", "MeisaiTatekae"})
        EXPECT_EQ(Data().CountRows(QLatin1String(table), 0), 0) << table;
    EXPECT_EQ(Data().CountRows(u"MeisaiOrder"_s, 1), 1);
}

TEST_F(UriageDataModuleTest, OrderClassesFollowTheOrdersAndSettlementLinesStay)
{
    Data()
        .MenuItem({.Code = 50, .Name = u"セット"_s, .Price = 5000, .UriageCode = 30})
        .MenuTerms(50, {.IncludePattern = ipSetMenu})
        .SetMenuPart(50, u"セットドリンク"_s, 10, 2000)
        .SetMenuPart(50, u"セットフード"_s, 20, 3000)
        .MenuItem({.Code = 51, .Name = u"サービス値引"_s, .Price = -500, .UriageCode = 63});
    Menu().LoadMenuPreset();
    Uriage().AddMeisaiOrder(0, 1, 2, 0, {});    // class 10: 2 × 800
    Uriage().AddMeisaiOrder(0, 3, 1, 0, {});    // class 20: 3000, cancelled below
    Uriage().AddMeisaiOrder(0, 3, -1, 0, {});
    Uriage().AddMeisaiOrder(0, 50, 1, 0, {});   // set: class 10 + 2000, class 20 + 3000
    Uriage().AddUriageToMeisai(0, 15, 1, 12000, true);   // a stale bottle line: no bottle ordered
    Uriage().AddUriageToMeisai(0, 40, 1, 5000, true);    // registration fee of the settlement
    Uriage().AddUriageToMeisai(0, 53, 1, 2000, true);    // nomination fee of the settlement
    // A hand discount of the settlement under class 63, which item 51 is sold under, though
    // not on this bill.
    Uriage().AddUriageToMeisai(0, 63, 1, -2000, true);
    TRoomChargeInclude include;
    Currency adjust;
    Uriage().CalcOrderCharge(0, include, adjust);
    // 10: beer 1600 + set drink 2000; 20: fruit +1 −1 and set food 3000 (quantity 1);
    // 15 vanished; 40 and 53 are no order classes and stay; no order feeds 63: the discount stays.
    EXPECT_EQ(Lines(0), QStringList({u"10:3:3600"_s, u"20:1:3000"_s, u"40:1:5000"_s, u"53:1:2000"_s,
                                     u"63:1:-2000"_s}));
    EXPECT_TRUE(include[ipSetMenu].Ordered);
}

// A sales class saved as exclusive taxes this terminal's next bill on top at once, and the
// other terminals are told to reload their tax (scTaxPreset).
TEST_F(UriageDataModuleTest, SavedSalesClassTaxFlagTakesEffectAtOnceAndIsAnnounced)
{
    Data().UriageClass(10, u"ドリンク料"_s, tfInclusive);
    Tax().LoadClassFlags();
    Uriage().AddMeisaiOrder(0, 1, 1, 0, {});    // beer 800 under class 10
    TRoomChargeInclude include;
    Currency adjust;
    Uriage().CalcOrderCharge(0, include, adjust);
    ASSERT_EQ(Tax().CalcTax(0, 1, {}).Tax1Exclude, Currency());

    TMasterTable& classes = Uriage().UriageClassTable();
    classes.Open();
    int row = 0;
    while (classes.Value(row, u"Code"_s).toInt() != 10) ++row;
    classes.SetText(row, u"Tax1Flag"_s, u"外税"_s);
    Signals().clear();
    classes.Post();
    EXPECT_EQ(Tax().GetTaxFlag(10), tfExclusive);
    EXPECT_EQ(Tax().CalcTax(0, 1, {}).Tax1Exclude, Currency(80));
    EXPECT_EQ(Signals(), QStringList{u"reload 2"_s});
}

TEST_F(UriageDataModuleTest, StartAddsMissingClassesAndKeepsRenamedCardCompanies)
{
    Data()
        .Execute(u"DELETE FROM \"UriageClass\" WHERE \"Code\" = 52"_s)
        .Execute(u"UPDATE \"UriageClass\" SET \"Name\" = 'カード手数料' WHERE \"Code\" = 54"_s)
        .Execute(u"UPDATE \"UriageClass\" SET \"Name\" = '割引' WHERE \"Code\" = 62"_s)
        .Execute(u"UPDATE \"SeisanClass\" SET \"Name\" = 'ＡＢＣカード' WHERE \"Code\" = 101"_s)
        .Execute(u"DELETE FROM \"SeisanClass\" WHERE \"Code\" = 102"_s);
    Uriage().InitializeClasses();
    auto name = [this](const char* table, int code) {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"Name\" FROM \"%1\" WHERE \"Code\" = :C"_s.arg(QLatin1String(table)));
        q.Param(u"C"_s).SetInteger(code);
        const QString n = q.OpenFirst() ? q.Field(0).AsString() : QString();
        q.Close();
        tr.Commit();
        return n;
    };
    EXPECT_EQ(name("UriageClass", 52), u"サービス料"_s);
    EXPECT_EQ(name("UriageClass", 54), u"Ｃ手数料"_s);
    EXPECT_EQ(name("UriageClass", 62), u"テーブル料割引"_s);
    // A card company renamed on the settings screen keeps its name; a missing one returns.
    EXPECT_EQ(name("SeisanClass", 101), u"ＡＢＣカード"_s);
    EXPECT_EQ(name("SeisanClass", 102), u"ＪＣＢ"_s);
}

} // namespace
