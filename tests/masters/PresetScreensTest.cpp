// The presets the bill and the settlement read, as the staff set them: the point rules of a
// member class with this terminal's point device, the discount tickets, the consumption tax,
// the advance-charge items and the cast money items; what each stores, refuses and announces.

#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "masters/AdvanceChargePresetForm.h"
#include "masters/MasterScreenFixture.h"
#include "masters/MasterScreens.h"
#include "masters/PointPresetForm.h"
#include "masters/SettingMenuForm.h"
#include "masters/ShojiPresetForm.h"
#include "masters/TaxPresetForm.h"
#include "masters/TicketPresetForm.h"
#include "model/KinkenDataModule.h"
#include "model/PointDataModule.h"
#include "model/TaxDataModule.h"
#include "model/TicketDataModule.h"
#include "startup/TerminalNotices.h"

#include <QCheckBox>
#include <QDir>
#include <QSettings>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------- rules without a window

TEST(PointRulesTest, EachMethodShowsAndEnablesItsFields)
{
    // Wrong here, and a class that earns per visit would be asked for an amount per step.
    EXPECT_EQ(PointFields(cmNone), TPointFields{});
    EXPECT_EQ(PointFields(cmStepBy), (TPointFields{.Enabled = true, .AddBase = true, .AddPoint = true}));
    EXPECT_EQ(PointFields(cmRetio), (TPointFields{.Enabled = true, .ChangeRate = true}));
    EXPECT_EQ(PointFields(cmIncrement), (TPointFields{.Enabled = true, .AddPoint = true}));
    EXPECT_EQ(PointFields(99), TPointFields{}) << "an unknown method uses nothing";
}

TEST(PointRulesTest, RateIsAnAmountOfOneDecimalAtMost)
{
    const struct {
        const char16_t* Text;
        std::optional<Currency> Want;
    } cases[] = {
        {u"1", Currency(1)},
        {u" 2.5 ", Currency::FromString(u"2.5"_s)},   // trimmed, as "登録" reads it
        {u"0", Currency(0)},
        {u"abc", std::nullopt},
        {u"-1", std::nullopt},                        // a point is never worth less than nothing
        {u"1.25", std::nullopt},                      // shown "%4.1f": a second decimal would be lost
        {u"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParsePointRate(QString::fromUtf16(c.Text)), c.Want) << QString::fromUtf16(c.Text).toStdString();
}

// ---------------------------------------------------------------- screens

class PresetScreensTest : public TMasterScreenTest {
protected:
    static bool Enabled(QWidget* form, const char* name) { return Child<QWidget>(form, QString::fromLatin1(name))->isEnabled(); }
    static bool Visible(QWidget* form, const char* name) { return Child<QWidget>(form, QString::fromLatin1(name))->isVisible(); }
    // Clicks the list's row (0-based) and presses Enter on it.
    static void EnterRow(QWidget* form, int row)
    {
        QTableView* view = Grid(form);
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QTest::keyClick(view, Qt::Key_Return);
    }
};

// Class 3 earns a share of its sales: the method shows only what it uses, a rate that is no
// amount is put back and keeps the focus, and closing stores this terminal's point device,
// reloads the rules and tells the others.
TEST_F(PresetScreensTest, PointRulesOfAClassAndThePointDevice)
{
    TPointPresetForm form(Db(), Modules().Points(), Sockets());
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        ClickRow(w, 1, u"会員区分３"_s);
        EXPECT_FALSE(Enabled(w, "DefaultPointEdit")) << "a new class computes no points";
        EXPECT_FALSE(Visible(w, "AddBaseEdit"));
        Choose(w, u"PointCalcMethodList"_s, u"一定金額毎"_s);
        EXPECT_TRUE(Enabled(w, "DefaultPointEdit"));
        EXPECT_TRUE(Visible(w, "AddBaseEdit"));
        EXPECT_TRUE(Visible(w, "AddPointEdit"));
        EXPECT_FALSE(Visible(w, "ChangeRateEdit"));
        Choose(w, u"PointCalcMethodList"_s, u"売上金額割合"_s);
        EXPECT_FALSE(Visible(w, "AddBaseEdit"));
        EXPECT_FALSE(Visible(w, "AddPointEdit"));
        EXPECT_TRUE(Visible(w, "ChangeRateEdit"));
        TypeNumber(w, u"ChangeRateEdit"_s, u"5"_s);

        Retype(w, u"DiscountRateEdit"_s, u"abc"_s);
        Child<QWidget>(w, u"NextStepPointEdit"_s)->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(Child<QLineEdit>(w, u"DiscountRateEdit"_s)->text(), u" 1.0"_s) << "the row's rate is put back";
        EXPECT_TRUE(Focused(w, u"DiscountRateEdit"_s));
        Retype(w, u"DiscountRateEdit"_s, u"2.5"_s);
        Choose(w, u"NextClassList"_s, u"会員区分４"_s);
        Click(w, "ExecButton");
        EXPECT_TRUE(ReceivedNotices().empty()) << "announced when the screen closes";
        Choose(w, u"PointUnitList"_s, u"内部計算"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    }});
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scPointPreset});
    const TPointPreset& p = Modules().Points().GetPointPreset(3);
    EXPECT_EQ(p.PointCalcMethod, cmRetio);
    EXPECT_EQ(p.ChangeRate, 5);
    EXPECT_EQ(p.DiscountRate, Currency::FromString(u"2.5"_s));
    EXPECT_EQ(p.NextClass, 4);
    EXPECT_EQ(Modules().Points().GetPointPreset(2).PointCalcMethod, cmNone) << "only class 3 was stored";
    EXPECT_EQ(Modules().Points().PointUnit, puInternal);
    EXPECT_EQ(QSettings(LocalSettingsFile(), QSettings::IniFormat).value(u"SYSTEM/PointUnit"_s).toString(), u"1"_s);
}

// A ticket's method enables its fields ("金額入力" none, "一定時間" the count and the minutes);
// a rate above 100 percent is refused and nothing stored; closing gives the ticket its sales
// class, tax-exempt for a tax-free ticket, and then tells the others.
TEST_F(PresetScreensTest, TicketMethodFieldsRateRangeAndItsSalesClass)
{
    TTicketPresetForm form(Modules().Tickets(), Sockets());
    QStringList warnings;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        ClickRow(w, 0, u"02"_s);
        QTest::keyClick(Grid(w), Qt::Key_Return);
        EXPECT_TRUE(Focused(w, u"NameEdit"_s));
        Retype(w, u"NameEdit"_s, u"雑誌クーポン"_s);
        Choose(w, u"MethodList"_s, u"金額入力"_s);
        for (const char* field : {"LimitQuantityEdit", "AmountEdit", "IncludeTimeEdit", "RateEdit", "FractionUnitList"})
            EXPECT_FALSE(Enabled(w, field)) << field;
        EXPECT_TRUE(Enabled(w, "TaxFreeFlagCheck"));
        Choose(w, u"MethodList"_s, u"一定時間"_s);
        EXPECT_TRUE(Enabled(w, "LimitQuantityEdit"));
        EXPECT_TRUE(Enabled(w, "IncludeTimeEdit"));
        EXPECT_FALSE(Enabled(w, "AmountEdit"));
        EXPECT_FALSE(Enabled(w, "RateEdit"));
        Choose(w, u"MethodList"_s, u"総額割合"_s);
        EXPECT_TRUE(Enabled(w, "RateEdit"));
        EXPECT_TRUE(Enabled(w, "FractionOmitList"));
        EXPECT_FALSE(Enabled(w, "IncludeTimeEdit"));
        TypeNumber(w, u"RateEdit"_s, u"150"_s);
        warnings = Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Focused(w, u"RateEdit"_s));
        TypeNumber(w, u"RateEdit"_s, u"10"_s);
        Choose(w, u"FractionUnitList"_s, u"十円単位"_s);
        QTest::mouseClick(Child<QCheckBox>(w, u"TaxFreeFlagCheck"_s), Qt::LeftButton);
        Click(w, "ExecButton");
        QTest::keyClick(w, Qt::Key_Escape);
    }});
    EXPECT_EQ(warnings, QStringList{TicketRateRangeText});
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scTicketPreset});
    const TDiscountPreset& t = Modules().Tickets().GetTicketPreset(2);
    EXPECT_EQ(t.Method, dcmTotalRate);
    EXPECT_EQ(t.Rate, 10);
    EXPECT_EQ(t.FractionUnit, 1);
    EXPECT_EQ(Column(u"SELECT \"Name\" || ' ' || \"Tax1Flag\" FROM \"UriageClass\" WHERE \"Code\" = 102"_s),
              QStringList{u"雑誌クーポン 0"_s});
}

// The tax: a rate above 100 is refused; a failed store is shown, keeps the screen and leaves
// this terminal taxing as before; a store closes the screen and tells the others; "閉じる"
// stores nothing.
TEST_F(PresetScreensTest, TaxIsStoredOnceValidAndAnnouncedAfterTheCommit)
{
    TTaxPresetForm form(Db(), Modules().Tax(), Sockets());
    QStringList refused, failed;
    const int before = Modules().Tax().TaxPreset.Tax1Rate;
    const int result = DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        EXPECT_EQ(Child<TEditNumX>(w, u"Tax1RateEdit"_s)->num(), before);
        TypeNumber(w, u"Tax1RateEdit"_s, u"120"_s);
        refused = Answer([&] { Click(w, "ExecButton"); });
        TypeNumber(w, u"Tax1RateEdit"_s, u"12"_s);
        Choose(w, u"FractionUnitList"_s, u"十円単位"_s);
        Choose(w, u"FractionOmitList"_s, u"切り上げ"_s);
        {
            const auto other = Hold(u"UPDATE OR INSERT INTO \"SharePresetData\" (\"DataID\", \"DataName\", \"StringData\") "
                                    "VALUES (%1, 'spTaxFractionOmit', '0') MATCHING (\"DataID\")"_s.arg(int(spTaxFractionOmit)));
            failed = Answer([&] { Click(w, "ExecButton"); });
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Modules().Tax().TaxPreset.Tax1Rate, before) << "taxing by what is stored";
        EXPECT_TRUE(ReceivedNotices().empty());
        Click(w, "ExecButton");
    }});
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(refused, QStringList{TaxRateRangeText});
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].startsWith(u"税金設定の登録で問題が発生しました。"_s)) << failed[0].toStdString();
    EXPECT_EQ(ReceivedNotices(), std::vector<quint8>{scTaxPreset});
    TSystemPresetDataModule fresh(Db(), TempFolder() + u"/Other.ini"_s);
    EXPECT_EQ(fresh.GetSharePresetInt(spTax1Rate, 0), 12);
    EXPECT_EQ(fresh.GetSharePresetInt(spTaxFractionUnit, 0), 1);
    EXPECT_EQ(fresh.GetSharePresetInt(spTaxFractionOmit, 0), 1);

    TTaxPresetForm again(Db(), Modules().Tax(), Sockets());
    EXPECT_EQ(DriveModal([&] { return again.Execute(); }, {[&](QWidget* w) {
                  TypeNumber(w, u"Tax1RateEdit"_s, u"5"_s);
                  Click(w, "CloseButton");
              }}),
              mrCancel);
    EXPECT_EQ(fresh.GetSharePresetInt(spTax1Rate, 0), 12);
    EXPECT_TRUE(ReceivedNotices().empty());
}

// Item 3 gets a name and an amount; no other row changes, and a row without a name is refused.
TEST_F(PresetScreensTest, AdvanceChargeItemIsStoredAloneAndNeedsAName)
{
    TAdvanceChargePresetForm form(Db());
    QStringList warnings;
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        EnterRow(w, 2);
        EXPECT_TRUE(Focused(w, u"NameEdit"_s));
        TypeNumber(w, u"KingakuEdit"_s, u"5000"_s);
        warnings = Answer([&] { Click(w, "ExecButton"); });
        Retype(w, u"NameEdit"_s, u"カラオケ延長"_s);
        Click(w, "ExecButton");
        EXPECT_EQ(Grid(w)->model()->index(2, 1).data().toString(), u"5,000"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    }});
    EXPECT_EQ(warnings, QStringList{u"名称を入力してください"_s});
    EXPECT_EQ(Column(u"SELECT \"Code\" || ' ' || \"Name\" || ' ' || CAST(\"Kingaku\" AS INTEGER) FROM \"AdvanceCharge\" "
                     "WHERE \"Name\" IS NOT NULL OR \"Kingaku\" <> 0"_s),
              QStringList{u"3 カラオケ延長 5000"_s});
}

// An item's kind, its place in the cast export and its amount are stored as chosen.
TEST_F(PresetScreensTest, MiscellaneousItemKindAndExportFlag)
{
    TShojiPresetForm form(Db());
    DriveModal([&] { return form.Execute(); }, {[&](QWidget* w) {
        ClickRow(w, 0, u"ドレス"_s);
        QTest::keyClick(Grid(w), Qt::Key_Return);
        Choose(w, u"KindList"_s, u"ヘアメイク"_s);
        QTest::mouseClick(Child<QCheckBox>(w, u"DisplayCastCSVCheck"_s), Qt::LeftButton);
        TypeNumber(w, u"PriceEdit"_s, u"3000"_s);
        Click(w, "ExecButton");
        QTest::keyClick(w, Qt::Key_Escape);
    }});
    EXPECT_EQ(Column(u"SELECT \"Kind\" || ' ' || \"DisplayCastCSV\" || ' ' || CAST(\"Price\" AS INTEGER) FROM \"ShojiName\" "
                     "WHERE \"Code\" = 4"_s),
              QStringList{u"1 1 3000"_s});
}

// ---------------------------------------------------------------- the way in and the others

// Each of these settings-menu buttons opens its screen once the masters have registered them.
TEST_F(PresetScreensTest, TheSettingsMenuOpensEachPresetScreen)
{
    TMainScreenServices screens;
    RegisterMasterScreens(screens, Modules());
    const std::pair<TSettingScreen, QString> buttons[] = {
        {ssChargePreset, u"料金設定"_s},         {ssKinkenPreset, u"金券設定"_s},
        {ssPointPreset, u"ポイント処理設定"_s},  {ssTicketPreset, u"割引券設定"_s},
        {ssTaxPreset, u"税金設定"_s},            {ssShojiPreset, u"諸事金額設定"_s},
        {ssAdvanceChargePreset, u"前受追加料金設定"_s}};
    TSettingMenuForm menu(screens, tmNormal, nullptr);
    QStringList opened;
    DriveModal([&] { return menu.Execute(); }, {[&](QWidget* w) {
        for (const auto& [button, caption] : buttons) {
            ASSERT_TRUE(menu.SpeedButton(button)->isEnabled()) << caption.toStdString();
            DriveModal([&] { QTest::mouseClick(menu.SpeedButton(button), Qt::LeftButton); return 0; },
                       {[&](QWidget* screen) {
                           opened << screen->windowTitle();
                           QTest::keyClick(screen, Qt::Key_Escape);
                       }});
        }
        QTest::keyClick(w, Qt::Key_Escape);
    }});
    QStringList captions;
    for (const auto& b : buttons) captions << b.second;
    EXPECT_EQ(opened, captions);
}

// What one terminal's screens announce, another terminal reloads: the tickets, the vouchers and
// the point rules it settles with are the ones just stored.
TEST_F(PresetScreensTest, AnotherTerminalReloadsWhatIsAnnounced)
{
    const QString folder = TempFolder() + u"/other"_s;
    QDir().mkpath(folder);
    auto other = OtherTerminalModules(Db(), folder);
    ConnectTerminalNotices(*SecondTerminalSockets(), *other);
    const struct {
        TSubCommand Notice;
        QString Update;
        std::function<bool()> Reloaded;
    } cases[] = {
        {scTicketPreset, u"UPDATE \"TicketPreset\" SET \"Name\" = 'ハッピーアワー' WHERE \"Code\" = 5"_s,
         [&] { return other->Tickets().GetTicketName(5) == u"ハッピーアワー"_s; }},
        {scKinkenPreset, u"UPDATE \"KinkenPreset\" SET \"Method\" = 1, \"Price\" = 1000 WHERE \"Code\" = 5"_s,
         [&] { return other->Kinken().GetKinkenPreset(5).Price == Currency(1000); }},
        {scPointPreset, u"UPDATE \"PointPreset\" SET \"RaitenPoint\" = 7 WHERE \"MemberClass\" = 5"_s,
         [&] { return other->Points().GetRaitenPoint(5) == 7; }},
    };
    for (const auto& c : cases) {
        c.Reloaded();   // in use on the other terminal (presets are read when first used)
        Exec(c.Update);
        EXPECT_FALSE(c.Reloaded()) << int(c.Notice) << ": read only when told";
        Sockets()->SendFileEdit(c.Notice);
        EXPECT_TRUE(WaitUntil(c.Reloaded)) << int(c.Notice);
    }
}

} // namespace
