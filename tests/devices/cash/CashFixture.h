#pragma once
// The cash screens under test: the program's data modules with the devices (no printer, so
// receipts are queued and journaled; drawer openings leave their exchange-log rows), the
// prompts recorded, the clock pinned in a business day, and readers of what the cash
// screens leave behind.

#include "app/ReigaiDataModule.h"
#include "app/SystemPreset.h"
#include "devices/DeviceHost.h"
#include "devices/ReceiptModule.h"
#include "devices/SuitouDataModule.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"
#include "support/TestDataBuilder.h"

#include <QDir>
#include <QSettings>

class TCashFixture : public TFormTest {
protected:
    static QDate Day() { return QDate(2026, 3, 12); }   // business day from 06:00
    static QDateTime At(int hour, int minute, int second = 0)
    {
        return hour < 6 ? QDateTime(Day().addDays(1), QTime(hour, minute, second)) : QDateTime(Day(), QTime(hour, minute, second));
    }

    TDataModulesSettings ModulesSettings() const override
    {
        TDataModulesSettings settings = TFormTest::ModulesSettings();
        settings.Devices = true;
        return settings;
    }
    void SetUp() override
    {
        TFormTest::SetUp();
        // The staff of these tests may open every screen without a password.
        Exec(QStringLiteral("UPDATE \"Authority\" SET \"AuthorityLevel\" = 0"));
        TClock::Pin(At(21, 5));
    }
    void TearDown() override
    {
        TFormTest::TearDown();
        TClock::Release();
        SystemPreset = TSystemPreset{};
        MailPreset = TMailPreset{};
    }
    // The terminal starts again with a receipt printer of lineChars columns that prints nowhere.
    void UseLineChars(int lineChars)
    {
        QSettings ini(TempFolder() + QStringLiteral("/Devices.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("PRINTER/Port"), QStringLiteral("spool:") + TempFolder() + QStringLiteral("/Spool"));
        ini.setValue(QStringLiteral("PRINTER/LineChars"), lineChars);
        ini.sync();
        RecreateModules();
    }

    TTestDataBuilder Data() { return TTestDataBuilder(Db()); }
    TSuitouDataModule& Suitou() { return Modules().Suitou(); }
    std::vector<TSuitouRow> Book() { return Suitou().SuitouRows(Day()); }

    // The texts kept in the receipt journal, in order.
    QStringList Journal() { return Strings(QStringLiteral("SELECT \"PrintData\" FROM \"ReceiptJournal\" ORDER BY \"PrintIndex\"")); }
    // The audit records as "code text", in order.
    QStringList Audits()
    {
        return Strings(QStringLiteral("SELECT \"Code\" || ' ' || COALESCE(\"Memo\", '') FROM \"Reigai\" "
                                      "WHERE \"Code\" > 5 ORDER BY \"DateTime\", \"SerialNo\""));
    }
    // The reasons of the drawer openings, in order.
    std::vector<int> DrawerOpenings()
    {
        std::vector<int> statuses;
        for (const QString& s : Strings(QStringLiteral("SELECT \"Status\" FROM \"ExchangeLog\" ORDER BY \"ReceiptNo\"")))
            statuses.push_back(s.toInt());
        return statuses;
    }
    QStringList Strings(const QString& sql)
    {
        QStringList texts;
        TTransaction tr(Db());
        TQuery q(tr, sql);
        q.Open();
        while (q.Next()) texts << q.Field(0).AsString();
        tr.Commit();
        return texts;
    }

    // Key presses carrying the characters, as an input method commits them.
    static void TypeText(QWidget* field, const QString& text)
    {
        for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // A picture of the screen at its design size under gallery/ of the test's folder, for
    // looking at the layout.
    static void Grab(QWidget* screen, const QString& name)
    {
        const QSize shown = screen->size();
        screen->resize(1366, 768);
        QCoreApplication::processEvents();
        QDir().mkpath(QStringLiteral("gallery"));
        EXPECT_TRUE(screen->grab().save(QStringLiteral("gallery/") + name + QStringLiteral(".png"))) << name.toStdString();
        screen->resize(shown);
        QCoreApplication::processEvents();
    }

    TPromptsInstalled Prompts;
};
