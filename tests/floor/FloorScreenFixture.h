#pragma once
// The floor's screens on a real model: the floor and bill modules of TBillFixture with the
// members and the access module (which the base forms need), the fonts pinned and no window
// left at the end; the screen registry emptied around each test.

#include "app/AuthorityDataModule.h"
#include "app/MainScreenServices.h"
#include "model/BillFixture.h"
#include "model/MemberDataModule.h"
#include "support/ModalDriver.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

// Types text into w key by key; kana and kanji come as the input method hands them over
// (text without a key code).
inline void TypeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) QTest::keyClick(w, c.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// With ORVAN_GRAB_DIR set, saves a look at w there as name.
inline void GrabIfAsked(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR");
    if (!dir.isEmpty()) { EXPECT_TRUE(w->grab().save(dir + u'/' + name)); }
}

// Clicks the child button named name of w.
inline void Click(QWidget* w, const QString& name)
{
    auto* b = Child<QAbstractButton>(w, name);
    if (b) b->click();
}

class TFloorScreenFixture : public TBillFixture {
protected:
    void SetUp() override
    {
        TBillFixture::SetUp();
        FAuthority = std::make_unique<TAuthorityDataModule>(Db());
        FMembers = std::make_unique<TMemberDataModule>(Db());
        MainScreenServices() = {};
    }
    void TearDown() override
    {
        MainScreenServices() = {};
        FMembers.reset();
        FAuthority.reset();
        TBillFixture::TearDown();
    }

    TMemberDataModule& Members() { return *FMembers; }

    // The casts code..code + n - 1 ("キャスト<code>", rank 1) on duty today, earning on menuCode.
    void CastsOnDuty(int code, int n, int menuCode)
    {
        Data().BackPoint(menuCode, 1, Currency(100));
        for (int c = code; c < code + n; ++c) {
            Data().Cast({.Code = c, .Name = QStringLiteral("キャスト%1").arg(c), .RankNo = 1});
            ClockIn(QStringLiteral("Kintai"), QStringLiteral("CompanionCode"), c);
        }
    }
    // An attendance row ("Kintai" or "StaffKintai") of today's business date, clocked in an
    // hour ago.
    void ClockIn(const QString& table, const QString& codeColumn, int code)
    {
        Data().Row(table, {{QStringLiteral("DataDate"), TodayBusinessDate()},
                           {codeColumn, code},
                           {QStringLiteral("StartTime"), TClock::Now().addSecs(-3600)}});
    }
    static QDate TodayBusinessDate() { return GetBusinessDate(TClock::Now()); }

private:
    TScreenGuard FScreen;
    std::unique_ptr<TAuthorityDataModule> FAuthority;
    std::unique_ptr<TMemberDataModule> FMembers;
};
