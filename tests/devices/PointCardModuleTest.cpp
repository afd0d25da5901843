// The point-card module on the simulated reader/writer: its magnetic data and device lines,
// opening, reading by the wait's result, writing, ejecting, the reset, failures of the device
// and the operations the floor's card steps make.
#include "CardFixture.h"

#include "platform/Clock.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QString BadData = u"カードの磁気データに異常があります。"_s;

// ---- Magnetic data

TEST(CardMagneticTest, WritesNumberPointsAndTimeFilledWithZeros)
{
    const QString text = TPointCardModule::MagneticText(1234, 120, 10, QDateTime(QDate(2026, 8, 5), QTime(21, 30)));
    EXPECT_EQ(text, u"00001234"_s + u"000120"_s + u"000010"_s + u"202608052130"_s + QString(37, u'0'));
    // No member: nothing but the filling.
    EXPECT_EQ(TPointCardModule::MagneticText(0, 5, 5, QDateTime()), QString(69, u'0'));
    EXPECT_EQ(TPointCardModule::MagneticText(-1, 5, 5, QDateTime()), QString(69, u'0'));
    // A balance outside its six digits would shift the date and lose the last character.
    const QString clamped = TPointCardModule::MagneticText(7, -35, 1234567, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    EXPECT_EQ(clamped.size(), 69);
    EXPECT_EQ(clamped.left(32), u"00000007000000999999202601020304"_s);
}

struct TDecodeCase {
    const char* Name;
    QString Data;
    int Member, Point1, Point2;
    bool Error;
};
void PrintTo(const TDecodeCase& c, std::ostream* os) { *os << c.Name; }


class CardDecodeTest : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(CardDecodeTest, DecodesAsTheReadDoes)
{
    const TDecodeCase& c = GetParam();
    const TCardRead read = TPointCardModule::DecodeCardData(c.Data);
    EXPECT_EQ(read.MemberNumber, c.Member);
    EXPECT_EQ(read.Point1, c.Point1);
    EXPECT_EQ(read.Point2, c.Point2);
    EXPECT_EQ(read.Error, c.Error ? BadData : QString());
    if (!c.Error) {
        EXPECT_EQ(read.AccessDt, QDateTime(QDate(2026, 8, 5), QTime(21, 30)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CardDecodeTest,
    ::testing::Values(
        TDecodeCase{"Member", u"00001234000120000010202608052130"_s + QString(37, u'0'), 1234, 120, 10, false},
        // An erased card: number and points are 0, then the date "000000000000" is no date.
        TDecodeCase{"Erased", QString(69, u'0'), 0, 0, 0, true},
        // No magnetic data (result 45): not even a number.
        TDecodeCase{"Empty", QString(), -1, 0, 0, true},
        // A card of another system: no number.
        TDecodeCase{"Foreign", u"ABCDEFGH"_s + QString(61, u'0'), -1, 0, 0, true},
        // The number is kept, the points that do not read are not.
        TDecodeCase{"BadPoints", u"00000042x00000000010202608052130"_s, 42, 0, 0, true},
        // A month 13 is no date.
        TDecodeCase{"BadMonth", u"00000042000001000002202613052130"_s, 42, 1, 2, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Device lines

struct TLinesCase {
    const char* Name;
    QString Face;
    int Orientation;
    QByteArray Expected;
};
void PrintTo(const TLinesCase& c, std::ostream* os) { *os << c.Name; }


class CardDeviceLinesTest : public ::testing::TestWithParam<TLinesCase> {};

TEST_P(CardDeviceLinesTest, TurnsTheFaceIntoDeviceLines)
{
    const TLinesCase& c = GetParam();
    EXPECT_EQ(TPointCardModule::DeviceLines(c.Face, c.Orientation).toHex(' '), c.Expected.toHex(' '));
}

const QString Esc = QString(QChar(0x1b));

INSTANTIATE_TEST_SUITE_P(
    Cases, CardDeviceLinesTest,
    ::testing::Values(
        // Other text after SI; every line ends with SI LF.
        TLinesCase{"Text", u"AB"_s, coVertical, QByteArray("\x0f" "AB" "\x0f\n")},
        // Half-width katakana after SO, each byte minus 128 (ｱ is 0xB1).
        TLinesCase{"Kana", u"ｱｲ"_s, coVertical, QByteArray("\x0e\x31\x32\x0f\n")},
        TLinesCase{"Mixed", u"Aｱ1"_s, coVertical, QByteArray("\x0f" "A" "\x0e\x31\x0f" "1" "\x0f\n")},
        // A kanji whose second byte lies in the kana range (阿 is 0x88 0xA2) stays one SI run.
        TLinesCase{"KanjiTrailByte", u"阿"_s, coVertical, QByteArray("\x0f\x88\xa2\x0f\n")},
        // An empty line is a line feed alone.
        TLinesCase{"EmptyLine", u"A\r\n\r\nB"_s, coVertical, QByteArray("\x0f" "A" "\x0f\n\n\x0f" "B" "\x0f\n")},
        // A size mark is a command only where the size changes; the line starts normal.
        TLinesCase{"NormalAtStart", Esc + u"NAB"_s, coVertical, QByteArray("\x0f" "AB" "\x0f\n")},
        TLinesCase{"DoubleHeight", Esc + u"TAB"_s, coVertical, QByteArray("\x1b" "e00" "\x1b" "e21" "\x0f" "AB" "\x0f\n")},
        TLinesCase{"SameTwice", Esc + u"YA"_s + Esc + u"YB"_s, coVertical,
                   QByteArray("\x1b" "e00" "\x1b" "e12" "\x0f" "A" "\x0f" "B" "\x0f\n")},
        TLinesCase{"BackToNormal", Esc + u"XA"_s + Esc + u"NB"_s, coVertical,
                   QByteArray("\x1b" "e00" "\x1b" "e22" "\x0f" "A" "\x1b" "e00" "\x0f" "B" "\x0f\n")},
        // At most 11 lines on a horizontal card, 17 on a vertical one.
        TLinesCase{"Horizontal11", QStringList(12, u"L"_s).join(u"\r\n"_s), coHorizontal,
                   QByteArray("\x0f" "L" "\x0f\n").repeated(11)},
        TLinesCase{"Vertical17", QStringList(18, u"L"_s).join(u"\r\n"_s), coVertical,
                   QByteArray("\x0f" "L" "\x0f\n").repeated(17)},
        // An erased face: one empty line.
        TLinesCase{"Erased", QString(), coVertical, QByteArray("\n")}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The module on the simulated device

class PointCardModuleTest : public TCardFixture {
protected:
    void SetUp() override
    {
        TCardFixture::SetUp();
        MembersOfClassOne(u"$2%-14s様\n$3%-14s\nPT$5%6d\n"_s);
    }
    // The three template lines filled for member 1234 with Points valid points.
    static QStringList FaceOf(int points)
    {
        return {u"山田　太郎"_s.leftJustified(14) + u"様"_s, u"一般"_s.leftJustified(14),
                u"PT"_s + QString::number(points).rightJustified(6)};
    }
    TPinnedClock Clock{QDateTime(QDate(2026, 8, 5), QTime(21, 30))};
};

TEST_F(PointCardModuleTest, OpensACOMPortAt9600EvenParityAndSetsThePrintParameters)
{
    TPointCardModule& cards = CreateCards();
    ASSERT_TRUE(cards.PointCardEnabled());
    EXPECT_EQ(Sim->PortName(), u"COM3"_s);
    EXPECT_EQ(Sim->SerialSettings(), (TCardSerialSettings{9600, cbs8, cpbEven, true, csb1}));
    // Five values 0, 0, 0, 0, 2 and the later two 0 and 459; the print power as the device had it.
    EXPECT_EQ(Sim->PrintMode(), (std::vector<int>{0, 0, 0, 0, 2, 7, 0, 459}));
    EXPECT_EQ(Sim->Log().mid(0, 5),
              (QStringList{u"Initial"_s, u"Buzzer"_s, u"GetMode"_s, u"GetPrintMode"_s, u"SetPrintMode"_s}));
}

TEST_F(PointCardModuleTest, APortNotNamedCOMKeepsItsSerialSettings)
{
    SetLocal(2, u"USB0"_s);
    CreateCards();
    ASSERT_TRUE(Cards->PointCardEnabled());
    EXPECT_EQ(Sim->SerialSettings(), (TCardSerialSettings{19200, cbs8, cpbNone, false, csb1}));
}

TEST_F(PointCardModuleTest, InitialisationIsTriedThreeTimes)
{
    // The device answers the first try late: the second succeeds.
    CreateCards(true, true);   // opened later, after the levers are set
    Sim->SetOpenFails(false);
    Sim->InjectReturnCode(TCardCommandKind::Initial, 9);
    Cards->PointCardInit();
    WaitIdle();
    EXPECT_TRUE(Cards->PointCardEnabled());
    // Three refusals: the module stays off.
    for (int i = 0; i < 3; ++i) Sim->InjectReturnCode(TCardCommandKind::Initial, 9);
    Cards->PointCardInit();
    WaitIdle();
    EXPECT_FALSE(Cards->PointCardEnabled());
}

TEST_F(PointCardModuleTest, WithoutTheCardUnitEveryOperationIsSilent)
{
    for (auto [unit, port, counter] : {std::tuple{1, u"COM3"_s, true}, std::tuple{2, u"なし"_s, true},
                                       std::tuple{2, QString(), true}, std::tuple{2, u"COM3"_s, false}}) {
        SetLocal(unit, port);
        CreateCards(counter);
        EXPECT_FALSE(Cards->PointCardEnabled());
        EXPECT_FALSE(Sim->IsOpen());
        Sim->InsertCard(MemberTrack(1234));
        TCardRead read{0, 0, 0, {}, u"x"_s};
        Cards->PointCardRead(nullptr, [&](const TCardRead& r) { read = r; });
        EXPECT_EQ(WriteError(1234, cwmUpdate), QString());
        EXPECT_EQ(read.MemberNumber, -1);
        EXPECT_EQ(read.Error, QString());
        EXPECT_TRUE(Sim->Log().isEmpty());
        EXPECT_EQ(Sim->Track(), MemberTrack(1234));
    }
    // A device that does not open: off as well, without a message.
    SetLocal(2, u"COM3"_s);
    CreateCards(true, true);
    EXPECT_FALSE(Cards->PointCardEnabled());
    EXPECT_TRUE(Prompts->Prompts.empty());
}

TEST_F(PointCardModuleTest, ReadsAMembersCardAndKnowsItIsInside)
{
    CreateCards();
    const TCardRead read = InsertAndRead(MemberTrack(1234, 120, 10));
    EXPECT_EQ(read.Error, QString());
    EXPECT_EQ(read.MemberNumber, 1234);
    EXPECT_EQ(read.Point1, 120);
    EXPECT_EQ(read.Point2, 10);
    EXPECT_EQ(read.AccessDt, QDateTime(QDate(2026, 8, 1), QTime(22, 15)));
    EXPECT_EQ(Cards->CardStatus(), csInside);
    EXPECT_EQ(Cards->CommandStatus(), csFinished);
    // The lamp shone while the reader waited, and is off again.
    EXPECT_EQ(Sim->Led(), (std::pair{0, 0}));
}

struct TWaitResultCase {
    const char* Name;
    int Code;
    int Member;
    const char16_t* Error;
};
void PrintTo(const TWaitResultCase& c, std::ostream* os) { *os << c.Name; }


class CardReadResultTest : public PointCardModuleTest, public ::testing::WithParamInterface<TWaitResultCase> {};

TEST_P(CardReadResultTest, ReadsByTheResultOfTheWait)
{
    const TWaitResultCase& c = GetParam();
    CreateCards();
    if (c.Code >= 0) Sim->InjectResult(TCardCommandKind::WaitForCard, c.Code);
    const TCardRead read = InsertAndRead(c.Code == 45 ? QByteArray() : MemberTrack(1234));
    EXPECT_EQ(read.MemberNumber, c.Member);
    EXPECT_EQ(read.Error, QString::fromUtf16(c.Error));
    // The status is read in every case.
    EXPECT_EQ(Sim->Log().last(), u"ReadStatus"_s);
    EXPECT_EQ(Cards->CardStatus(), csInside);
    // The wait's own code is the read's to report: no box of its own.
    EXPECT_TRUE(Prompts->Prompts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CardReadResultTest,
    ::testing::Values(TWaitResultCase{"Fault35", 35, -1, u"カード異常"},
                      TWaitResultCase{"Magnetic40", 40, -1, u"磁気データエラー:40"},
                      TWaitResultCase{"Magnetic44", 44, -1, u"磁気データエラー:44"},
                      // A blank card: no data, so no number.
                      TWaitResultCase{"Blank45", 45, -1, u"カードの磁気データに異常があります。"},
                      TWaitResultCase{"Unit60", 60, -1, u"カード装置障害:60"},
                      TWaitResultCase{"Unit67", 67, -1, u"カード装置障害:67"},
                      // A code the module does not know: 69 characters of code 0.
                      TWaitResultCase{"Unknown", 70, -1, u"カードの磁気データに異常があります。"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PointCardModuleTest, AnErasedCardReadsMemberZeroAndTheError)
{
    CreateCards();
    const TCardRead read = InsertAndRead(ErasedTrack());
    EXPECT_EQ(read.MemberNumber, 0);
    EXPECT_EQ(read.Error, BadData);
}

TEST_F(PointCardModuleTest, WaitingWhileACardIsInsideDoesNothing)
{
    CreateCards();
    InsertAndRead(MemberTrack(1234));
    const qsizetype commands = Sim->Log().size();
    QObject receiver;
    int notices = 0;
    Cards->PointCardWaitInsert(&receiver, [&] { ++notices; });
    ExpectNoInsertWait();
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(Sim->Log().size(), commands);
}

TEST_F(PointCardModuleTest, UpdateWritesTheMembersPointsNowAndTheClassFace)
{
    CreateCards();
    InsertAndRead(MemberTrack(1234));
    Cards->CardPrintData().ThisPoint = 15;
    EXPECT_EQ(WriteError(1234, cwmUpdate), QString());
    EXPECT_EQ(Sim->Track(), MemberTrack(1234, 120, 10, TClock::Now()));
    EXPECT_EQ(Sim->Face(), FaceOf(120) + QStringList(14, QString()));
    // The card came out and was taken: nothing inside, the lamp off.
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    EXPECT_EQ(Cards->CardStatus(), csNothing);
    EXPECT_EQ(Sim->Led(), (std::pair{0, 0}));
}

TEST_F(PointCardModuleTest, IssueAndReIssueStampTheirTimes)
{
    CreateCards();
    InsertAndRead(QByteArray());
    EXPECT_EQ(WriteError(5678, cwmIssue), QString());
    EXPECT_EQ(Sim->Track(), MemberTrack(5678, 0, 0, QDateTime(QDate(1999, 12, 31), QTime(23, 59))));
    Data.Execute(u"UPDATE \"Member\" SET \"LastCome\" = :P1 WHERE \"MemberNo\" = 5678"_s,
                 {QDateTime(QDate(2026, 7, 30), QTime(23, 5))});
    const QByteArray issued = Sim->Track();
    InsertAndRead(issued);
    EXPECT_EQ(WriteError(5678, cwmReIssue), QString());
    EXPECT_EQ(Sim->Track(), MemberTrack(5678, 0, 0, QDateTime(QDate(2026, 7, 30), QTime(23, 5))));
}

TEST_F(PointCardModuleTest, AnUnregisteredMemberEjectsTheCardAndWritesNothing)
{
    CreateCards();
    InsertAndRead(MemberTrack(1234));
    EXPECT_EQ(WriteError(999, cwmUpdate), u"会員番号が未登録です。"_s);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    EXPECT_EQ(Sim->Track(), MemberTrack(1234));
    EXPECT_FALSE(Sim->Log().contains(u"SetMagnetic"_s));
    // A number the stripe's eight digits cannot hold would be read back as another member.
    Data.Member({.Number = 123000001, .Name = u"多店舗"_s, .MemberClass = 1});
    InsertAndRead(MemberTrack(1234));
    EXPECT_EQ(WriteError(123000001, cwmIssue), u"会員番号が８桁を超えるためカードに書き込めません。"_s);
    EXPECT_EQ(Sim->Track(), MemberTrack(1234));
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
}

TEST_F(PointCardModuleTest, AFailedStripeWriteEjectsTheCardAndPrintsNothing)
{
    CreateCards();
    InsertAndRead(MemberTrack(1234));
    Sim->InjectResult(TCardCommandKind::WriteMagnetic, 41);
    EXPECT_EQ(WriteError(1234, cwmUpdate), u"磁気データ書き込み関数実行エラー:41"_s);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    EXPECT_FALSE(Sim->Log().contains(u"PrintSequence"_s));
    EXPECT_TRUE(Sim->Face().isEmpty());
}

TEST_F(PointCardModuleTest, PrintFailuresAreNamedOrWarned)
{
    CreateCards();
    InsertAndRead(MemberTrack(1234));
    Sim->InjectResult(TCardCommandKind::PrintData, 51);
    EXPECT_EQ(WriteError(1234, cwmUpdate), u"印刷データが印刷可能範囲を超えています"_s);
    InsertAndRead(MemberTrack(1234));
    Sim->InjectResult(TCardCommandKind::PrintData, 58);
    EXPECT_EQ(WriteError(1234, cwmUpdate), u"印刷データ設定エラー:58"_s);
    // The face that did not print is warned about; the stripe is written, the card comes out.
    InsertAndRead(MemberTrack(1234));
    Sim->InjectResult(TCardCommandKind::PrintSequence, 3);
    EXPECT_EQ(WriteError(1234, cwmUpdate), QString());
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"印刷データ書き込みエラー:3"_s);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
}

TEST_F(PointCardModuleTest, RefusedAndLateCommandsNameTheCommand)
{
    CreateCards();
    InsertAndRead(MemberTrack(1234));
    auto eject = [&] {
        QString error = u"(none)"_s;
        Cards->CardEject(nullptr, [&](const QString& e) { error = e; });
        WaitIdle();
        return error;
    };
    Sim->InjectReturnCode(TCardCommandKind::CardOut, 5);
    EXPECT_EQ(eject(), u"カード排出コマンドエラー:5"_s);
    Sim->InjectReturnCode(TCardCommandKind::CardOut, 5);
    Sim->InjectReleaseFailure(7);
    EXPECT_EQ(eject(), u"カード排出コマンド関数開放エラー:7 Ret:5"_s);
    // The device never answers: the five seconds pass on the module's clock.
    Sim->InjectTimeout(TCardCommandKind::CardOut);
    QString error = u"(none)"_s;
    const int asked = Sim->Queries();
    Cards->CardEject(nullptr, [&](const QString& e) { error = e; });
    // Polled again and again on a clock that has not moved: still running, no outcome.
    ASSERT_TRUE(WaitUntil([&] { return Sim->Queries() >= asked + 3; }));
    EXPECT_EQ(error, u"(none)"_s);
    Ticks += 5000;
    WaitIdle();
    EXPECT_EQ(error, u"カード排出タイムアウトエラー"_s);
    // The device cannot say how the command went: no success either.
    Sim->InjectQueryFailure(TCardCommandKind::CardOut, 12);
    EXPECT_EQ(eject(), u"カード排出コマンドエラー:12"_s);
    EXPECT_EQ(eject(), QString());
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    EXPECT_EQ(Sim->Running(), 0);
}

TEST_F(PointCardModuleTest, AFailedInsertionPollIsReportedOnceAndTheWaitReset)
{
    CreateCards();
    Sim->InjectQueryFailure(TCardCommandKind::WaitForCard, 12);
    QObject receiver;
    int notices = 0;
    Cards->PointCardWaitInsert(&receiver, [&] { ++notices; });
    ASSERT_TRUE(WaitUntil([&] { return !Prompts->Prompts.empty(); }));
    // One report, and nothing waits any more: no later poll can report again.
    ExpectNoInsertWait();
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"カード挿入待ちコマンドエラー:12"_s);
    EXPECT_EQ(Cards->CommandStatus(), csFinished);
    EXPECT_TRUE(Sim->Log().contains(u"CardCancel"_s));
    EXPECT_EQ(Sim->Running(), 0);
    Sim->InsertCard(MemberTrack(1234));
    ExpectNoInsertWait();
    EXPECT_EQ(notices, 0);
    // The reader can be armed again.
    Cards->PointCardWaitInsert(&receiver, [&] { ++notices; });
    EXPECT_TRUE(WaitUntil([&] { return notices == 1; }));
}

TEST_F(PointCardModuleTest, ResetCancelsTheWaitOrEjectsTheCard)
{
    CreateCards();
    QObject receiver;
    int notices = 0;
    Cards->PointCardWaitInsert(&receiver, [&] { ++notices; });
    WaitIdle();
    ASSERT_EQ(Cards->CommandStatus(), csWaitInsert);
    Cards->PointCardReset();
    WaitIdle();
    EXPECT_EQ(Cards->CommandStatus(), csFinished);
    EXPECT_EQ(Sim->Running(), 0);
    Sim->InsertCard(MemberTrack(1234));
    ExpectNoInsertWait();
    EXPECT_EQ(notices, 0);
    // A card left inside comes out.
    InsertAndRead(MemberTrack(1234));
    Cards->PointCardReset();
    WaitIdle();
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    EXPECT_EQ(Cards->CardStatus(), csNothing);
}

TEST_F(PointCardModuleTest, OperationsAskedForDuringACommandRunAfterIt)
{
    CreateCards();
    InsertAndRead(MemberTrack(1234));
    Sim->HoldCommands(true);
    QStringList order;
    Cards->WriteMemberCard(1234, cwmUpdate, nullptr, [&](const QString& e) { order << u"write "_s + e; });
    // While the write waits for the device, a timer and a second click ask for more.
    bool asked = false;
    QTimer::singleShot(10, [&] {
        Cards->PointCardReset(nullptr, [&](const QString& e) { order << u"reset "_s + e; });
        Cards->CardEject(nullptr, [&](const QString& e) { order << u"eject "_s + e; });
        asked = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return asked; }));
    EXPECT_TRUE(order.isEmpty());
    Sim->HoldCommands(false);
    WaitIdle();
    EXPECT_EQ(order, (QStringList{u"write "_s, u"reset "_s, u"eject "_s}));
    EXPECT_EQ(Sim->MostRunning(), 1);
    EXPECT_EQ(Sim->Track(), MemberTrack(1234, 120, 10, TClock::Now()));
}

TEST_F(PointCardModuleTest, CleaningRunsWithTheCleaningCard)
{
    CreateCards();
    QString error = u"(none)"_s;
    Cards->CleaningCardUnit(nullptr, [&](const QString& e) { error = e; });
    EXPECT_TRUE(WaitUntil([&] { return Sim->Led() == std::pair{0, 1}; }));
    Sim->InsertCard();
    WaitIdle();
    EXPECT_EQ(error, QString());
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
    EXPECT_EQ(Sim->Led(), (std::pair{0, 0}));
}

TEST_F(PointCardModuleTest, CardImageNoticeReloadsTheTemplates)
{
    CreateCards();
    EXPECT_EQ(Cards->Templates().Line(1, 1), u"$2%-14s様"_s);
    Data.Row(u"CardImage"_s, {{u"RankNo"_s, 1}, {u"PrintFmt1"_s, u"新しい面\n"_s}, {u"Orientation"_s, 1}},
             {u"RankNo"_s});
    Points->LoadCardImagePreset();
    EXPECT_EQ(Cards->Templates().Line(1, 1), u"新しい面"_s);
    EXPECT_EQ(Cards->Templates().Orientation(1), coHorizontal);
}

// ---- The floor's card steps, as the screens will make them

TEST_F(PointCardModuleTest, CheckInBySwipeThenSettlementRewritesTheCard)
{
    CreateCards();
    // Check-in: the member's card is read, its number taken, the card ejected.
    const TCardRead atCheckIn = InsertAndRead(MemberTrack(1234, 120, 10));
    ASSERT_EQ(atCheckIn.MemberNumber, 1234);
    Cards->CardEject();
    WaitIdle();
    Sim->TakeCard();

    // Settlement, shown: nothing inside, so the reader waits for the member's card.
    TCardStatus status = csInside;
    Cards->GetCardStatus(nullptr, [&](TCardStatus s, const QString&) { status = s; });
    WaitIdle();
    ASSERT_EQ(status, csNothing);
    const TCardRead atSettlement = InsertAndRead(MemberTrack(1234, 120, 10));
    ASSERT_EQ(atSettlement.MemberNumber, 1234);   // the bill's member: the card is ready

    // The commit adds the visit's points; after it the card is written and taken.
    const QDateTime checkOut = TClock::Now();
    Members->AddRaitenPoint(1234, 1, 35, 5, 1, 90, 2, checkOut, Currency(12000), Currency());
    Cards->CardPrintData().ThisPoint = 35;
    Cards->CardPrintData().UsedPoint = 0;
    EXPECT_EQ(WriteError(1234, cwmUpdate), QString());
    EXPECT_EQ(Sim->Track(), MemberTrack(1234, 155, 15, checkOut));
    EXPECT_EQ(Sim->Face().mid(0, 3), FaceOf(155));
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
}

TEST_F(PointCardModuleTest, SettlementCancelRewritesTheCardWithTheTakenBackPoints)
{
    CreateCards();
    InsertAndRead(MemberTrack(1234, 155, 15));
    Members->AddRaitenPoint(1234, 1, -35, -5, -1, -90, -2, TClock::Now(), Currency(-12000), Currency());
    Cards->CardPrintData().ThisPoint = 0;
    Cards->CardPrintData().UsedPoint = 0;
    EXPECT_EQ(WriteError(1234, cwmUpdate), QString());
    EXPECT_EQ(Sim->Track().mid(0, 20), QByteArray("00001234000085000005"));
}

} // namespace
