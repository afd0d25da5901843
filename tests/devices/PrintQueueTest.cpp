// The print queues through the loopback printer: rows complete and go, a failed printout
// keeps its row until printed or given up, rows survive a restart, each terminal prints only
// its own rows, in queuing order, and nothing is printed twice.
#include "devices/DeviceFixture.h"
#include "devices/PrintQueue.h"
#include "devices/ReceiptModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int ClientNo = 3;

class PrintQueueTest : public TDeviceFixture {
protected:
    void SetUp() override
    {
        TDeviceFixture::SetUp();
        SetDevice(u"PRINTER"_s, u"Port"_s, Printer.PortText());
    }
    void TearDown() override
    {
        FReceipt.reset();
        FKitchen.reset();
        TDeviceFixture::TearDown();
    }
    TReceiptModule& CreateReceipt(TPrintTerminal terminal = {ClientNo, true})
    {
        FReceipt.reset();
        if (!FHost) CreateHost();
        FReceipt = std::make_unique<TReceiptModule>(Db(), Host(), terminal);
        return *FReceipt;
    }
    int Rows(const QString& table = u"ReceiptQueue"_s)
    {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT COUNT(*) FROM \"%1\""_s.arg(table));
        q.Execute();
        return int(q.Field(0).AsInteger());
    }
    int JournalRows() { return Rows(u"ReceiptJournal"_s); }
    void Queue(int clientNo, const QDateTime& at, const QString& text)
    {
        Exec(u"INSERT INTO \"ReceiptQueue\" (\"ClientNo\", \"PrintDateTime\", \"SerialNo\", \"PrintData\") "
             u"VALUES (:C, :T, 0, :D)"_s,
             {{u"C"_s, clientNo}, {u"T"_s, at}, {u"D"_s, text}});
    }
    bool Idle(int rows = 0) { return Rows() == rows && !FReceipt->Queue().ThreadRunning(); }

    TTestPrinter Printer;
    std::unique_ptr<TReceiptModule> FReceipt;
    std::unique_ptr<TKitchenModule> FKitchen;
};

TEST_F(PrintQueueTest, QueuedTextPrintsAndItsRowGoesWhileTheJournalKeepsIt)
{
    TReceiptModule& receipt = CreateReceipt();
    receipt.PrintReceipt(u"\x1b|4C精算レシート\x1b|1C\n合計\n\x1b|100P"_s, true);
    receipt.PrintReceipt(PosEsc::DrawerKick, true);   // the bare kick is never journaled
    EXPECT_EQ(Rows(), 2);
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(Printer.Lines(), (QStringList{u"<4C>精算レシート<1C>"_s, u"合計"_s, u"<CUT>"_s, u"<KICK>"_s}));
    EXPECT_EQ(JournalRows(), 1);
    EXPECT_TRUE(Prompts->Prompts.empty());
}

// A queued text goes to the printer as soon as the program is back in its event loop, without
// waiting for the next poll of the queue.
TEST_F(PrintQueueTest, AQueuedTextIsSentWithoutWaitingForThePoll)
{
    TReceiptModule& receipt = CreateReceipt();
    receipt.PrintReceipt(u"明細書\n"_s, false);
    EXPECT_FALSE(receipt.Queue().ThreadRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(receipt.Queue().ThreadRunning()) << "sent at once";
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(Printer.Lines(), QStringList{u"明細書"_s});
}

// A text is read back whole whatever its length: a short one, one just within the 4,000 bytes
// read in the row, and a longer one, read as a blob.
TEST_F(PrintQueueTest, ShortAndLongTextsPrintWhole)
{
    TReceiptModule& receipt = CreateReceipt();
    const QStringList lines = {u"来店"_s, QString(1999, u'精'), QString(2100, u'算')};
    for (const QString& line : lines) receipt.PrintReceipt(line + u"\n"_s, false);
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(Printer.Lines(), lines);
}

TEST_F(PrintQueueTest, SameMillisecondRowsPrintInQueuingOrderAndTimeComesFirst)
{
    TPinnedClock pin(QDateTime(QDate(2026, 12, 12), QTime(22, 0)));
    TReceiptModule& receipt = CreateReceipt();
    receipt.Queue().Stop();
    for (const QString& text : {u"1\n"_s, u"2\n"_s, u"3\n"_s}) receipt.PrintReceipt(text, false);
    // queued later (higher key) but stamped earlier: printed first
    Queue(ClientNo, TClock::Now().addSecs(-60), u"0\n"_s);
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(Printer.Lines(), (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s}));
}

TEST_F(PrintQueueTest, EachTerminalPrintsOnlyItsOwnRows)
{
    Queue(7, TClock::Now(), u"other terminal\n"_s);
    TReceiptModule& receipt = CreateReceipt();
    receipt.PrintReceipt(u"mine\n"_s, false);
    ASSERT_TRUE(WaitUntil([&] { return Idle(1); }));
    EXPECT_EQ(Printer.Lines(), QStringList{u"mine"_s});
    // the clear key empties every terminal's rows
    receipt.ClearReceiptQueue();
    EXPECT_EQ(Rows(), 0);
}

TEST_F(PrintQueueTest, RetryKeepsTheRowAndPrintsItOnceThePrinterIsBack)
{
    Printer.SetMode(TTestPrinter::PaperOut);
    TReceiptModule& receipt = CreateReceipt();
    Prompts->Answers = {idRetry};
    receipt.PrintReceipt(u"領収証\n"_s, false);
    ASSERT_TRUE(WaitUntil([&] { return !Prompts->Prompts.empty(); }));
    EXPECT_EQ(Prompts->Prompts[0].Text, u"レシートを印刷できません RC:114 ERC:203\r\nキャンセルを押すと印刷データは失われます"_s);
    EXPECT_EQ(Rows(), 1);
    Printer.SetMode(TTestPrinter::Ready);
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(Printer.Lines(), QStringList{u"領収証"_s});
}

TEST_F(PrintQueueTest, CancelGivesTheRowUpWithoutPrinting)
{
    Printer.SetMode(TTestPrinter::CoverOpen);
    TReceiptModule& receipt = CreateReceipt();
    Prompts->Answers = {idCancel};
    receipt.PrintReceipt(u"領収証\n"_s, true);
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    Printer.SetMode(TTestPrinter::Ready);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Printer.Lines().isEmpty());
    EXPECT_EQ(JournalRows(), 1);
}

TEST_F(PrintQueueTest, RowsLeftByAnEarlierRunPrintAfterARestartAndOnlyOnce)
{
    Queue(ClientNo, TClock::Now(), u"left over\n"_s);
    CreateReceipt();
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    // a second start has nothing left to print
    CreateHost();
    CreateReceipt();
    QTimer wait;
    wait.start(1500);
    WaitUntil([&] { return !wait.isActive(); }, 3000);
    EXPECT_EQ(Printer.Lines(), QStringList{u"left over"_s});
}

// The database goes out of reach between polls: the poll fails without an error escaping,
// the queue keeps polling, and the waiting receipt prints once the database is back, with
// nothing else queued.
TEST_F(PrintQueueTest, PollingGoesOnThroughALostConnectionAndPrintsOnceItIsBack)
{
    TReceiptModule& receipt = CreateReceipt();
    Db().Detach();
    EXPECT_NO_THROW(receipt.Queue().Tick());
    Db().Attach(DatabasePath());
    Queue(ClientNo, TClock::Now(), u"waiting\n"_s);
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(Printer.Lines(), QStringList{u"waiting"_s});
}

TEST_F(PrintQueueTest, LogoTextKeepsItsRowAndRetriesFromTheFailedPart)
{
    // "before" prints; the logo and "after" meet the end of the paper
    Printer.PaperOutAfterTexts(1);
    TReceiptModule& receipt = CreateReceipt();
    Prompts->Answers = {idRetry};
    receipt.PrintReceipt(u"before\n"_s + PosEsc::LogoMarker(1, 2) + u"after\n"_s, false);
    ASSERT_TRUE(WaitUntil([&] { return !Prompts->Prompts.empty(); }));
    EXPECT_EQ(Rows(), 1);   // kept though the part before the logo has printed
    Printer.SetMode(TTestPrinter::Ready);
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    const QStringList lines = Printer.Lines();
    EXPECT_EQ(lines.count(u"before"_s), 1) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.filter(u"after"_s).size(), 1) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.count(u"<LOGO 1>"_s), 2);   // the failed part again: logo and text
    EXPECT_EQ(Prompts->Prompts.size(), 1u);
}

TEST_F(PrintQueueTest, WithoutReceiptPrinterTheRowGoesAndTheJournalStays)
{
    LocalPreset.OptionFlag[loNoReceipt] = true;
    TReceiptModule& receipt = CreateReceipt();
    receipt.PrintReceipt(u"精算レシート\n"_s, true);
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(JournalRows(), 1);
    EXPECT_TRUE(Prompts->Prompts.empty());
}

TEST_F(PrintQueueTest, OrderTerminalQueuesNothing)
{
    TReceiptModule& receipt = CreateReceipt({ClientNo, false});
    receipt.PrintReceipt(u"x\n"_s, true);
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(JournalRows(), 0);
}

TEST_F(PrintQueueTest, KitchenTextGoesToItsPrinter)
{
    TTestPrinter kitchen2;
    SetDevice(u"KITCHEN2"_s, u"Port"_s, kitchen2.PortText());
    LocalPreset.OptionFlag[loKitchenPrinter] = true;
    LocalPreset.KitchenPrinterEnable[2] = true;
    CreateHost();
    FKitchen = std::make_unique<TKitchenModule>(Db(), Host(), TPrintTerminal{ClientNo, true});
    FKitchen->PrintReceipt(u"ビール\n"_s, 2);
    FKitchen->PrintReceipt(u"枝豆\n"_s, 4);   // no printer 4 here: given up without a question
    ASSERT_TRUE(WaitUntil([&] { return Rows(u"Kitchen1Queue"_s) == 0 && !FKitchen->Queue().ThreadRunning(); }));
    EXPECT_EQ(kitchen2.Lines(), QStringList{u"ビール"_s});
    EXPECT_TRUE(Printer.Lines().isEmpty());
    EXPECT_EQ(JournalRows(), 0);
}

// Money in the currency format carries the yen sign, which the database's character set lacks:
// the queue and the journal store the printer's byte for it (0x5C, a backslash in the code
// page), and a character the printer lacks as the "?" it prints, so the text is neither
// refused nor lost.
TEST_F(PrintQueueTest, TextsWithTheYenSignOrCharactersThePrinterLacksQueueAndAreJournaled)
{
    TReceiptModule& receipt = CreateReceipt();
    receipt.PrintReceipt(u"担当別ポイント一覧\n合計 "_s + AnsiFormat(u"%8.0m"_s, {Currency(12345)}) + u"\nゆい\U0001F600\n"_s,
                         true);
    EXPECT_EQ(JournalRows(), 1);
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
    EXPECT_TRUE(Prompts->Prompts.empty());
    EXPECT_EQ(Printer.Lines(), (QStringList{u"担当別ポイント一覧"_s, u"合計  \\12,345"_s, u"ゆい?"_s}));
}

// The journal comes back in memory: nothing is written to the working folder, where two
// terminals sharing a folder would overwrite each other's file.
TEST_F(PrintQueueTest, JournalKeepsTitledTextsWithoutPrinterSequences)
{
    TPinnedClock pin(QDateTime(QDate(2026, 12, 12), QTime(22, 0)));
    TReceiptModule& receipt = CreateReceipt({ClientNo, true});
    receipt.Queue().Stop();
    receipt.PrintReceipt(u"\x1b|4C明細書\x1b|1C\n2\n3\n明細\n\x1b|100P"_s, true);
    receipt.PrintReceipt(u"\x1b|2C精算レシート\x1b|1C\n\x1b=\x01\x1bp0dd合計"_s, true);
    receipt.PrintReceipt(u"注文\n"_s, true);   // no journal title
    const QString journal = receipt.PrintReceiptJournal(TClock::Now().addSecs(-1), TClock::Now(), false, false);
    const QString separator = QString(42, u'=') + u"\r\n"_s;
    EXPECT_EQ(journal, u"明細\r\n"_s + separator + u"\x1b|2C精算レシート\r\n合計\r\n"_s + separator);
    EXPECT_FALSE(QFile::exists(u"JournalTemp.txt"_s));
    TExecuteBlock purge;
    TReceiptModule::DeleteReceiptJournal(purge, TClock::Now().addSecs(1));
    TTransaction tr(Db());
    purge.Execute(tr);
    tr.Commit();
    EXPECT_EQ(JournalRows(), 0);
}

TEST_F(PrintQueueTest, ReissueLogRowsGetTheirSerialNumbers)
{
    TReceiptModule& receipt = CreateReceipt();
    const qint64 first = receipt.AddReceiptReisuueLog(15, TClock::Now(), Currency(12000), Currency(10000), 5);
    EXPECT_EQ(receipt.AddReceiptReisuueLog(16, TClock::Now(), Currency(5000), Currency(5000), 5), first + 1);
    TTransaction tr(Db());
    TQuery q(tr, u"SELECT \"Tanto\", \"ReceiptAmount\" FROM \"ReceiptReissueLog\" WHERE \"SerialNo\" = :S"_s);
    q.Param(u"S"_s).SetInteger(first);
    ASSERT_TRUE(q.OpenFirst());
    EXPECT_EQ(q.Field(0).AsInteger(), 0);   // the person is never recorded
    EXPECT_EQ(q.Field(1).AsDouble(), 10000.0);
}

} // namespace
