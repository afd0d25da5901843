/*
 * Drives TDIODataModule against a simulated lamp box on a pseudo-terminal and checks the bytes it
 * sends and how it takes the replies. A test sets up a box, opens the module on the same port,
 * queues lamp requests and then waits on two signs of progress: the frames the box has recorded
 * and the module's RequestCount. The box must exist before the module, because the KV10 greeting
 * is already exchanged while the module is being constructed. Where TPromptsInstalled is set up,
 * error boxes are recorded and can be counted.
 */
#include "model/DIODataModule.h"
#include "model/FloorEvents.h"
#include "support/PseudoTerminal.h"
#include "support/RecordedPrompts.h"
#include "support/WaitUntil.h"

#include <QSocketNotifier>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The port shared by the box and the preset from Local; BoxPort + 1 serves as a port with nothing
// behind it.
constexpr int BoxPort = 4;

// Takes int so that values such as 0xF3 need no cast at the call, and builds byte by byte so that
// a 0x00 inside a frame is kept.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values) bytes.append(char(v));
    return bytes;
}

// The lamp box on the device side of a pseudo-terminal: it cuts what arrives into frames of
// the variant, records them and answers each with Answer (a correct reply unless replaced;
// an empty answer is silence).
class TLampBox {
public:
    explicit TLampBox(TDIO_Version version) : FVersion(version), FPty(BoxPort), FNotifier(FPty.Master(), QSocketNotifier::Read)
    {
        QObject::connect(&FNotifier, &QSocketNotifier::activated, [this] { Take(); });
        Answer = [this](const QByteArray& frame) { return GoodReply(frame); };
    }

    // For dv20 and dv30 the reply repeats port and pattern and adds their sum mod 128: the frame
    // 05 0C 11 FF is answered with 05 0C 11 FF. The quint8 casts keep a byte of 0x80 or more from
    // counting as negative in the sum. For dvKV10 only the greeting CR gets CC; lamp commands and
    // the closing CQ get OK.
    QByteArray GoodReply(const QByteArray& frame) const
    {
        switch (FVersion) {
        case dv12: return Bytes({0x06});
        case dv20:
        case dv30: return Bytes({quint8(frame[0]), quint8(frame[1]), (quint8(frame[0]) + quint8(frame[1])) % 128, 0xFF});
        default: return frame == QByteArrayLiteral("CR\r") ? QByteArrayLiteral("CC\r\n") : QByteArrayLiteral("OK\r\n");
        }
    }

    std::function<QByteArray(const QByteArray&)> Answer;
    std::vector<QByteArray> Frames;

private:
    // One read may bring part of a frame or several at once, so bytes collect in FPending and the
    // loop cuts off whole frames until too few are left.
    void Take()
    {
        FPending += FPty.ReadAvailable();
        for (;;) {
            qsizetype length = FVersion == dv12 ? 6 : 4;
            // KV10 commands vary in length and end with a carriage return: in "ST 1101\r" it
            // stands at index 7, giving length 8. With none there yet, indexOf gives -1 and the
            // length 0, which means wait for more.
            if (FVersion == dvKV10) length = FPending.indexOf('\r') + 1;
            if (length <= 0 || FPending.size() < length) return;
            const QByteArray frame = FPending.left(length);
            FPending.remove(0, length);
            // Recorded before Answer runs, so a frame counts in Frames even when the box stays
            // silent.
            Frames.push_back(frame);
            const QByteArray reply = Answer(frame);
            if (!reply.isEmpty()) FPty.Write(reply);
        }
    }

    TDIO_Version FVersion;
    // Must stay declared before FNotifier, which is built from its descriptor and has to be
    // destroyed while that descriptor is still open.
    TPseudoTerminal FPty;
    QSocketNotifier FNotifier;
    QByteArray FPending;
};

TLocalPreset Local(TDIO_Version version, TSystemType systemType = stServer, int portNo = BoxPort)
{
    TLocalPreset local;
    local.DIO_Version = version;
    local.DIO_PortNo = portNo;
    local.SystemType = systemType;
    return local;
}

// One request and the exact bytes expected for it. Name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct TFrameCase {
    const char* Name;
    TDIO_Version Version;
    int Port;
    TRoomCondition Condition;
    int CallFlag;
    QByteArray Frame;
};

class DIOFrameTest : public ::testing::TestWithParam<TFrameCase> {};

TEST_P(DIOFrameTest, FrameOfTheRequest)
{
    const TFrameCase& c = GetParam();
    const int pattern = TDIODataModule::GetLampPattern(c.Version, c.Condition, c.CallFlag);
    // Compared as hex text so that a failure shows readable bytes.
    EXPECT_EQ(TDIODataModule::MakeFrame(c.Version, c.Port, pattern).toHex(' '), c.Frame.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DIOFrameTest,
    ::testing::Values(
        // Pattern 0x0221 (staying + call); check byte (F3+05+21+02) mod 128 = 1B.
        TFrameCase{"Dv12StayingWithCall", dv12, 5, rcStaying, 1, Bytes({0xF3, 0x05, 0x21, 0x02, 0x1B, 0xFF})},
        // Pattern 0x0010; (F3+10) mod 128 = 03.
        TFrameCase{"Dv12Vacant", dv12, 0, rcVacant, 0, Bytes({0xF3, 0x00, 0x10, 0x00, 0x03, 0xFF})},
        // Maintenance shows as staying: 0x0220, check (F3+1F+20+02) mod 128 = 34.
        TFrameCase{"Dv12MaintenanceLikeStaying", dv12, 31, rcMaintenance, 0, Bytes({0xF3, 0x1F, 0x20, 0x02, 0x34, 0xFF})},
        // Pattern 0x0C; (05+0C) mod 128 = 11.
        TFrameCase{"Dv20Cleaning", dv20, 5, rcCleaning, 0, Bytes({0x05, 0x0C, 0x11, 0xFF})},
        // Vacant 0x01 + call 0x10; (5F+11) mod 128 = 70.
        TFrameCase{"Dv30HighestPortWithCall", dv30, 95, rcVacant, 1, Bytes({0x5F, 0x11, 0x70, 0xFF})},
        // After-check shows as cleaning: 0x0C; (3F+0C) mod 128 = 4B.
        TFrameCase{"Dv20AfterCheck", dv20, 63, rcAfterCheck, 0, Bytes({0x3F, 0x0C, 0x4B, 0xFF})},
        // Relay 1000 + 100 × (17 div 16) + 17 mod 16 = 1101, set while staying.
        TFrameCase{"Kv10StayingSets", dvKV10, 17, rcStaying, 0, QByteArrayLiteral("ST 1101\r")},
        // The call flag (0x10) does not touch bit 0x02: still set.
        TFrameCase{"Kv10CallChangesNothing", dvKV10, 17, rcStaying, 1, QByteArrayLiteral("ST 1101\r")},
        // Cleaning (0x0C) has no bit 0x02: reset.
        TFrameCase{"Kv10CleaningResets", dvKV10, 17, rcCleaning, 0, QByteArrayLiteral("RS 1101\r")},
        // 1000 + 300 + 15.
        TFrameCase{"Kv10LastRelay", dvKV10, 63, rcStandBy, 0, QByteArrayLiteral("ST 1315\r")}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DIODataModuleTest, LampBoxStaysOffWhereTheTerminalHasNone)
{
    TPromptsInstalled prompts;
    TLampBox box(dv12);
    // Each preset breaks one condition: no variant, a client, a pantry terminal, port number 0, or
    // a port that cannot be opened.
    const TLocalPreset offs[] = {Local(dvNone), Local(dv12, stClient), Local(dv12, stPantry), Local(dv12, stServer, 0),
                                 Local(dv12, stServer, BoxPort + 1)};   // a port with no device
    for (const TLocalPreset& local : offs) {
        TDIODataModule dio(local);
        EXPECT_FALSE(dio.PortEnableFlag());
        dio.OutSetting(1, rcStaying, 0, false);
        EXPECT_EQ(dio.RequestCount(), 0);
    }
    EXPECT_TRUE(box.Frames.empty());
    EXPECT_TRUE(prompts->Prompts.empty());   // a missing box is silent
}

TEST(DIODataModuleTest, PortNumbersOutsideTheVariantAreDropped)
{
    struct TRange {
        TDIO_Version Version;
        int Highest;
    };
    // The highest output each variant has (31, 63, 95, 63); one above is dropped, negatives always.
    for (const TRange& r : {TRange{dv12, 31}, TRange{dv20, 63}, TRange{dv30, 95}}) {
        TLampBox box(r.Version);
        TDIODataModule dio(Local(r.Version));
        // A module whose port is closed queues nothing either, so without this check the zero
        // count below would prove nothing about the range.
        ASSERT_TRUE(dio.PortEnableFlag());
        dio.OutSetting(r.Highest + 1, rcStaying, 0, false);
        dio.OutSetting(-1, rcStaying, 0, false);
        EXPECT_EQ(dio.RequestCount(), 0);
        dio.OutSetting(r.Highest, rcStaying, 0, false);
        EXPECT_EQ(dio.RequestCount(), 1);
    }
}

TEST(DIODataModuleTest, RingHoldsAtMost128Requests)
{
    TLampBox box(dv20);
    TDIODataModule dio(Local(dv20));
    // i % 64 stays within the 0 to 63 that dv20 accepts, so the two requests missing from the
    // count are lost to the ring's size and not to their port number.
    for (int i = 0; i < 130; ++i) dio.OutSetting(i % 64, rcVacant, 0, false);
    EXPECT_EQ(dio.RequestCount(), 128);
}

TEST(DIODataModuleTest, FloorRequestsGoOutInOrderEachAnswered)
{
    TPromptsInstalled prompts;
    TLampBox box(dv12);
    TFloorEvents events;
    TDIODataModule dio(Local(dv12), &events);
    emit events.LampRequested(0, rcVacant, 0, false);
    emit events.LampRequested(5, rcStaying, 1, true);   // the charge stop does not change the lamp
    // Both conditions are needed: the box records the second frame before the module has read its
    // reply, and only the count of 0 shows that the reply was accepted.
    ASSERT_TRUE(WaitUntil([&] { return box.Frames.size() == 2 && dio.RequestCount() == 0; }));
    EXPECT_EQ(box.Frames[0], Bytes({0xF3, 0x00, 0x10, 0x00, 0x03, 0xFF}));
    EXPECT_EQ(box.Frames[1], Bytes({0xF3, 0x05, 0x21, 0x02, 0x1B, 0xFF}));
    EXPECT_TRUE(prompts->Prompts.empty());
}

TEST(DIODataModuleTest, OneBadReplyIsRetriedQuietly)
{
    TPromptsInstalled prompts;
    TLampBox box(dv20);
    int replies = 0;
    box.Answer = [&](const QByteArray& frame) {
        // The first reply carries check byte 00 where 05 + 0C requires 11; from the second on the
        // replies are correct.
        return ++replies == 1 ? Bytes({0x05, 0x0C, 0x00, 0xFF}) : box.GoodReply(frame);
    };
    TDIODataModule dio(Local(dv20));
    dio.OutSetting(5, rcCleaning, 0, false);
    ASSERT_TRUE(WaitUntil([&] { return dio.RequestCount() == 0; }));
    EXPECT_EQ(box.Frames.size(), 2u);
    EXPECT_TRUE(prompts->Prompts.empty());
}

struct TFailureCase {
    const char* Name;
    TDIO_Version Version;
    std::function<QByteArray(const QByteArray&)> Answer;
    QString Error;
};

class DIOFailureTest : public ::testing::TestWithParam<TFailureCase> {};

// Four failed attempts give one error box; the request is dropped and the next one goes out.
TEST_P(DIOFailureTest, FourFailuresShowOneErrorAndTheRingMovesOn)
{
    const TFailureCase& c = GetParam();
    TPromptsInstalled prompts;
    TLampBox box(c.Version);
    TDIODataModule dio(Local(c.Version));
    // The greeting has to succeed first, so the failing Answer is installed only after the module
    // is open.
    ASSERT_TRUE(dio.PortEnableFlag());
    box.Frames.clear();   // the opening greeting of a KV10 box
    box.Answer = c.Answer;
    dio.OutSetting(1, rcStaying, 0, false);
    ASSERT_TRUE(WaitUntil([&] { return box.Frames.size() == 4; }));
    // Safe for the fourth attempt's outcome: Take has already called the failing Answer for that
    // frame in the pass that recorded it, so only later frames get good replies.
    box.Answer = [&](const QByteArray& frame) { return box.GoodReply(frame); };
    dio.OutSetting(2, rcVacant, 0, false);
    // Four attempts plus one frame for the second request make exactly 5; a fifth attempt at the
    // first request would push the total to 6.
    ASSERT_TRUE(WaitUntil([&] { return box.Frames.size() == 5 && dio.RequestCount() == 0; }));
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Kind, TPromptKind::Error);
    EXPECT_EQ(prompts->Prompts[0].Text, c.Error);
    EXPECT_EQ(box.Frames[0], box.Frames[3]);   // the same frame each time
}

// Silence and an incomplete reply end in the timeout text, a complete but wrong reply in the
// communication error. For KV10 the error also quotes the reply without its line end.
INSTANTIATE_TEST_SUITE_P(
    Failures, DIOFailureTest,
    ::testing::Values(
        TFailureCase{"BoxNeverAnswers", dv12, [](const QByteArray&) { return QByteArray(); },
                     QStringLiteral("ＤＩＯタイムアウト")},
        TFailureCase{"Dv12Refuses", dv12, [](const QByteArray&) { return Bytes({0x15}); },
                     QStringLiteral("ＤＩＯ通信エラー")},
        // The third byte must be (first + second) mod 128.
        TFailureCase{"Dv20CheckByteWrong", dv20, [](const QByteArray&) { return Bytes({0x01, 0x0A, 0x0C, 0xFF}); },
                     QStringLiteral("ＤＩＯ通信エラー")},
        // Three bytes of four: the wait for the fourth runs out.
        TFailureCase{"Dv30TruncatedReply", dv30, [](const QByteArray&) { return Bytes({0x01, 0x0A, 0x0B}); },
                     QStringLiteral("ＤＩＯタイムアウト")},
        TFailureCase{"Kv10Refuses", dvKV10, [](const QByteArray&) { return QByteArrayLiteral("NG\r\n"); },
                     QStringLiteral("ＤＩＯ通信エラー Code:NG")}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(DIODataModuleTest, Kv10BoxIsGreetedAndDismissed)
{
    TPromptsInstalled prompts;
    TLampBox box(dvKV10);
    {
        TDIODataModule dio(Local(dvKV10));
        ASSERT_TRUE(dio.PortEnableFlag());
        dio.OutSetting(17, rcStaying, 0, false);
        // Lets the lamp command be answered before the block ends and the module's destructor
        // sends CQ.
        ASSERT_TRUE(WaitUntil([&] { return dio.RequestCount() == 0; }));
    }
    // The box outlives the module, and the farewell reaches Frames only once the notifier has run,
    // hence a second wait.
    ASSERT_TRUE(WaitUntil([&] { return box.Frames.size() == 3; }));
    EXPECT_EQ(box.Frames[0], QByteArrayLiteral("CR\r"));
    EXPECT_EQ(box.Frames[1], QByteArrayLiteral("ST 1101\r"));
    EXPECT_EQ(box.Frames[2], QByteArrayLiteral("CQ\r"));
    EXPECT_TRUE(prompts->Prompts.empty());
}

TEST(DIODataModuleTest, Kv10BoxThatDoesNotConfirmLeavesTheLampsOffSilently)
{
    TPromptsInstalled prompts;
    TLampBox box(dvKV10);
    // Set before the module is built, so that the greeting itself is refused: NG comes where CC is
    // expected.
    box.Answer = [](const QByteArray&) { return QByteArrayLiteral("NG\r\n"); };
    TDIODataModule dio(Local(dvKV10));
    EXPECT_FALSE(dio.PortEnableFlag());
    EXPECT_TRUE(prompts->Prompts.empty());
}

} // namespace
