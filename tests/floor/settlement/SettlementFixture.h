#pragma once
// The settlement on the check-in floor (rank 2 at 5000 a person for 90 minutes, the nomination
// item 60 "本指名" at 3000, casts 7 and 8, member 12 "山田"): beer 100 at 800 and a plate 200 at
// 1200 on the bill, the vouchers 1 (5000, no change) and 2 (10000, with change), the advance
// kind 1 "タバコ", the guide 3 "駅前案内所"; tax 10 % on top, no service charge. The devices
// are on, spooling into the test's folder, with a receipt printer of PrinterColumns() columns
// on loopback; the operation log and the prompts are recorded.

#include "floor/CheckInFixture.h"
#include "floor/settlement/CheckOut.h"

#include "app/PracticeMode.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "model/PointDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "support/TestPrinter.h"

#include <QSettings>

class TSettlementFixture : public TCheckInFixture {
protected:
    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TCheckInFixture::ModulesSettings();
        settings.Devices = true;
        return settings;
    }
    void BeforeModules() override
    {
        TCheckInFixture::BeforeModules();
        QSettings ini(TempFolder() + QStringLiteral("/Devices.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("PRINTER/Port"), Printer.PortText());
        ini.setValue(QStringLiteral("PRINTER/LineChars"), PrinterColumns());
        ini.sync();
    }
    void SetUp() override
    {
        TCheckInFixture::SetUp();
        Data()
            .MenuItem({.Code = 100, .Name = QStringLiteral("ビール"), .Price = 800, .UriageCode = 10})
            .MenuItem({.Code = 200, .Name = QStringLiteral("フルーツ盛合せ"), .Price = 1200, .UriageCode = 20})
            .Kinken({.Code = 1, .Name = QStringLiteral("商品券"), .Price = 5000, .Tsurisen = 0, .Method = 1})
            .Kinken({.Code = 2, .Name = QStringLiteral("ギフト券"), .Price = 10000, .Tsurisen = 1, .Method = 1})
            .TatekaeKind(1, QStringLiteral("タバコ"))
            .Row(QStringLiteral("GuideMaster"), {{QStringLiteral("GuideNo"), 3}, {QStringLiteral("GuideName"), QStringLiteral("駅前案内所")}});
        // The seat charge, drinks, food and nominations bear the tax on top.
        Data().Execute(QStringLiteral("DELETE FROM \"UriageClass\" WHERE \"Code\" IN (0, 10, 20, 53)"));
        Data()
            .UriageClass(0, QStringLiteral("テーブル料"), tfExclusive)
            .UriageClass(10, QStringLiteral("ドリンク料"), tfExclusive)
            .UriageClass(20, QStringLiteral("フード料"), tfExclusive)
            .UriageClass(53, QStringLiteral("指名料"), tfExclusive);
        Tax().LoadClassFlags();
        ReloadMasters();
        SetPracticeMode(false);
    }
    void TearDown() override
    {
        SetPracticeMode(false);
        TCheckInFixture::TearDown();
    }
    virtual int PrinterColumns() const { return 42; }
    TPointDataModule& Points() { return Modules().Points(); }

    // Table 1 checked in now through the check-in with persons guests of rank 2, the first one
    // nominating cast (0: none), member the visit's member.
    void CheckInTable(int persons = 2, int member = 0, int cast = 7)
    {
        TCheckIn checkIn(Modules());
        TCheckInEntry e = Entry(persons, cast);
        e.MemberNumber = member;
        ASSERT_EQ(checkIn.Commit(e), ciDone);
    }
    // The open bill's payment lines as "code:quantity:price".
    QStringList Payments(int rptr)
    {
        QStringList lines;
        for (const auto& [code, line] : Uriage().LoadBill(rptr).Seisan)
            lines << QStringLiteral("%1:%2:%3").arg(code).arg(line.Quantity).arg(line.Price.ToString());
        return lines;
    }
    // A recorded sale's lines ("UriageCharge" or "UriageSeisan") as "code:quantity:price".
    QStringList Recorded(const QString& table, const QString& codeColumn, qint64 receipt)
    {
        QStringList lines;
        TTransaction tr(Db());
        TQuery q(tr, QStringLiteral("SELECT \"%2\", \"Quantity\", \"Price\" FROM \"%1\" WHERE \"ReceiptNo\" = :R ORDER BY 1")
                         .arg(table, codeColumn));
        q.Param(QStringLiteral("R")).SetInteger(receipt);
        q.Open();
        while (q.Next())
            lines << QStringLiteral("%1:%2:%3").arg(q.Field(0).AsInteger()).arg(q.Field(1).AsInteger()).arg(
                q.Field(2).AsCurrency().ToString());
        tr.Commit();
        return lines;
    }
    qint64 Count(const QString& table) { return Data().ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)); }
    // Whatever a commit writes, counted: sales, their lines, cash-book rows, point logs, careers.
    qint64 CommitTraces()
    {
        qint64 n = 0;
        for (const char* table : {"Uriage", "UriageCharge", "UriageSeisan", "UriageOrder", "UriageTax", "Suitou",
                                  "PointLog", "MemberCareer"})
            n += Count(QLatin1String(table));
        return n;
    }
    // Everything printed so far, once it has arrived.
    QStringList Printed(int cuts)
    {
        EXPECT_TRUE(WaitUntil([&] { return Printer.Cuts() >= cuts; })) << Printer.Lines().join(u'\n').toStdString();
        return Printer.Lines();
    }

    TTestPrinter Printer;
};
