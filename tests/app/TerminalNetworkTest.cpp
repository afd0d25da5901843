// Two client terminals on one database served by a private Firebird server, with the
// messaging server between them: all on the loopback, real sockets, the real server program.

#include "app/OperationLog.h"
#include "app/SocketDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "platform/JapaneseText.h"
#include "support/ClientTerminal.h"
#include "support/FirebirdServer.h"
#include "support/RecordedPrompts.h"
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// How long a notice or a reconnection may take on a loaded machine; the waits end as soon as
// the condition holds.
constexpr int NetworkWaitMs = 60000;

class TerminalNetworkTest : public TSchemaFixture {
protected:
    static void SetUpTestSuite() { Firebird = std::make_unique<TFirebirdServer>(); }
    static void TearDownTestSuite() { Firebird.reset(); }

    void SetUp() override
    {
        TSchemaFixture::SetUp();
        // The program's own log of every notice sent, received and worked: shown when a case fails.
        Log = std::make_unique<TOperationLog>(TempFolder());
        SetOperationLog(Log.get());
        ASSERT_TRUE(Firebird->Running() || Firebird->Start()) << Firebird->Error().toStdString();
        TTestDataBuilder(Db())
            .Room({.Rptr = 0, .Number = 1, .Name = u"A1"_s, .Capacity = 4, .ChargeRank = 2})
            .Room({.Rptr = 1, .Number = 2, .Name = u"A2"_s, .Capacity = 4, .ChargeRank = 2});
        // From here on only the server opens the file.
        Db().Detach();
        StartMessaging();
        {
            QSettings ini(TempFolder() + u"/Orvan4Local.ini"_s, QSettings::IniFormat);
            ini.setValue(u"SYSTEM/SystemType"_s, int(stClient));
            ini.setValue(u"SYSTEM/ServerAddress"_s, u"127.0.0.1"_s);
        }
        const QString name = Firebird->ConnectionString(DatabasePath());
        Watching = std::make_unique<TClientTerminal>(name, TempFolder(), u"127.0.0.2"_s, MessagingPort, true);
        Working = std::make_unique<TClientTerminal>(name, TempFolder(), u"127.0.0.3"_s, MessagingPort, false);
        ASSERT_TRUE(prompts->Prompts.empty()) << prompts->Prompts.front().Text.toStdString();
        ASSERT_TRUE(WaitUntil([&] { return Watching->Sockets->ClientConnected() && Working->Sockets->ClientConnected(); }, NetworkWaitMs));
    }
    void TearDown() override
    {
        Working.reset();
        Watching.reset();
        Messaging.reset();
        SetOperationLog(nullptr);
        if (HasFailure())
            for (const QString& name : QDir(TempFolder()).entryList({u"MSG_*.LOG"_s})) {
                QFile file(TempFolder() + u'/' + name);
                if (file.open(QIODevice::ReadOnly)) std::cerr << FromShiftJis(file.readAll()).toStdString();
            }
        Log.reset();
        TSchemaFixture::TearDown();
    }
    // The day's log so far.
    QString ReadLog() const
    {
        QString text;
        for (const QString& name : QDir(TempFolder()).entryList({u"MSG_*.LOG"_s})) {
            QFile file(TempFolder() + u'/' + name);
            if (file.open(QIODevice::ReadOnly)) text += FromShiftJis(file.readAll());
        }
        return text;
    }
    void StartMessaging()
    {
        TSocketOptions o;
        o.Port = MessagingPort;
        Messaging = std::make_unique<TSocketDataModule>(stServer, QString(), o);
        MessagingPort = Messaging->ServerPort();
    }

    static std::unique_ptr<TFirebirdServer> Firebird;
    std::unique_ptr<TOperationLog> Log;
    TPromptsInstalled prompts;
    quint16 MessagingPort = 0;
    std::unique_ptr<TSocketDataModule> Messaging;
    std::unique_ptr<TClientTerminal> Watching, Working;
    const QDateTime Now = QDateTime(QDate(2024, 8, 5), QTime(21, 0));
};

std::unique_ptr<TFirebirdServer> TerminalNetworkTest::Firebird;

TEST_F(TerminalNetworkTest, CheckInOnOneTerminalReachesTheOthersFloor)
{
    QList<int> redrawn;
    QObject::connect(&Watching->Rooms->Events(), &TFloorEvents::RoomChanged, [&](int r) { redrawn << r; });
    Working->CheckIn(0, Now);
    ASSERT_EQ(Working->Rooms->GetRoomCondition(0), rcStaying);
    EXPECT_TRUE(WaitUntil([&] { return Watching->Rooms->GetRoomCondition(0) == rcStaying; }, NetworkWaitMs));
    EXPECT_TRUE(redrawn.contains(0));
    EXPECT_EQ(Watching->Rooms->GetRoomCondition(1), rcVacant);
}

TEST_F(TerminalNetworkTest, TerminalsWorkOnWithoutMessagingAndReconnectWhenItComesBack)
{
    Messaging.reset();
    ASSERT_TRUE(WaitUntil([&] { return !Watching->Sockets->ClientConnected() && !Working->Sockets->ClientConnected(); }, NetworkWaitMs));
    // The database is still there: the change is stored, its notice cannot go yet.
    Working->CheckIn(0, Now);
    EXPECT_EQ(Working->Rooms->GetRoomCondition(0), rcStaying);

    StartMessaging();
    ASSERT_TRUE(WaitUntil([&] { return Watching->Sockets->ClientConnected() && Working->Sockets->ClientConnected(); }, NetworkWaitMs));
    // The change made while the messaging was away shows once it is back.
    EXPECT_TRUE(WaitUntil([&] { return Watching->Rooms->GetRoomCondition(0) == rcStaying; }, NetworkWaitMs));
    Working->CheckIn(1, Now);
    EXPECT_TRUE(WaitUntil([&] { return Watching->Rooms->GetRoomCondition(1) == rcStaying; }, NetworkWaitMs));
}

TEST_F(TerminalNetworkTest, ServerGoneIsSaidInTheSystemsWordsAndTheTerminalAttachesAgainWhenItIsBack)
{
    Firebird->Stop();
    // Every action fails at its start, once, with the system's text; nothing is half-done.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Working->CheckIn(0, Now);
            ADD_FAILURE() << "a check-in without a server";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(IsConnectionLost(e.ErrorCode())) << e.ErrorCode();
            EXPECT_EQ(e.Message(), ConnectionLostText);
        }
    }
    EXPECT_TRUE(prompts->Prompts.empty());
    EXPECT_EQ(Working->Rooms->GetRoomCondition(0), rcVacant);

    ASSERT_TRUE(Firebird->Start()) << Firebird->Error().toStdString();
    Working->CheckIn(0, Now);
    EXPECT_EQ(Working->Rooms->GetRoomCondition(0), rcStaying);
    // The other terminal's connection died too: its reload of the notice attaches again.
    EXPECT_TRUE(WaitUntil([&] { return Watching->Rooms->GetRoomCondition(0) == rcStaying; }, NetworkWaitMs));
    EXPECT_TRUE(prompts->Prompts.empty());
}

// A notice whose reload fails while the database server is away is logged once; the first notice
// that goes through again reads the whole floor, so a table whose notice was lost shows too.
TEST_F(TerminalNetworkTest, NoticesFailingWhileTheServerIsAwayAreLoggedOnceAndTheFloorIsReadAgainAfter)
{
    Firebird->Stop();
    for (int notice = 0; notice < 3; ++notice) Working->Sockets->SendRoomEdit(0);
    ASSERT_TRUE(WaitUntil([&] { return ReadLog().count(u"AnalyzeSocketPacket.mcRoomEdit "_s) == 1; }, NetworkWaitMs))
        << ReadLog().toStdString();
    ASSERT_TRUE(Firebird->Start()) << Firebird->Error().toStdString();
    // Table 1 taken with its notice lost (another connection, no messaging).
    {
        TDatabase other;
        other.Attach(Firebird->ConnectionString(DatabasePath()));
        TTestDataBuilder(other).Visit({.Rptr = 1, .CheckInTime = Now});
    }
    Working->CheckIn(0, Now);
    EXPECT_TRUE(WaitUntil([&] { return Watching->Rooms->GetRoomCondition(0) == rcStaying; }, NetworkWaitMs));
    EXPECT_EQ(Watching->Rooms->GetRoomCondition(1), rcStaying);
    EXPECT_EQ(ReadLog().count(u"AnalyzeSocketPacket.mcRoomEdit "_s), 1);
    EXPECT_TRUE(prompts->Prompts.empty());
}

struct TClientNoCase {
    const char* Name;
    QString SelfIP;
    QString Warning;   // a part of the warning, empty for none
};

class TerminalClientNoTest : public TerminalNetworkTest, public ::testing::WithParamInterface<TClientNoCase> {};

TEST_P(TerminalClientNoTest, NumberZeroOrOneAnotherTerminalHasIsWarned)
{
    const TSystemType previous = LocalPreset.SystemType;
    LocalPreset.SystemType = stClient;
    Working->Settings->SetSelfIPSource([] { return GetParam().SelfIP; });
    Working->Settings->CheckClientNo();
    LocalPreset.SystemType = previous;
    if (GetParam().Warning.isEmpty()) {
        EXPECT_TRUE(prompts->Prompts.empty());
    } else {
        ASSERT_EQ(prompts->Prompts.size(), 1u);
        EXPECT_EQ(prompts->Prompts[0].Kind, TPromptKind::Warning);
        EXPECT_TRUE(prompts->Prompts[0].Text.contains(GetParam().Warning)) << prompts->Prompts[0].Text.toStdString();
    }
}

// The other terminal is attached from 127.0.0.1: client number 1.
INSTANTIATE_TEST_SUITE_P(
    Addresses, TerminalClientNoTest,
    ::testing::Values(
        TClientNoCase{"OwnAddressNotLearnt", u"0.0.0.0"_s, u"端末番号が0です"_s},
        TClientNoCase{"LastOctetZero", u"10.1.2.0"_s, u"端末番号が0です"_s},
        TClientNoCase{"SameLastOctetAsAnotherTerminal", u"10.0.0.1"_s, u"端末番号 1 は他の端末(127.0.0.1)と重複"_s},
        TClientNoCase{"NumberOfItsOwn", u"10.0.0.2"_s, QString()},
        // the other connections from its own address are this machine's own
        TClientNoCase{"SameMachine", u"127.0.0.1"_s, QString()}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
