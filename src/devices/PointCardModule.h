#pragma once
// The point-card reader/writer of this terminal: waits for a member's card, reads its
// magnetic data (member number, two point balances, the last visit), writes new data and
// prints the face of the member's class, ejects the card and waits until it is taken; also
// the card templates of every class (CardTemplates.h) and the values the next face is
// printed with.
//
// Every card operation is asynchronous: the call returns at once and the operation runs its
// device commands from the event loop, one operation after another in the order they were
// asked for, so a second click, a timer or another screen never interleaves its commands
// with a running operation; it runs after it. Done is called from the event loop when the
// operation has ended (never within the call), with an empty text on success or the error
// text the screens show; it is skipped when Context has been destroyed meanwhile.
//
//     cards.PointCardWaitInsert(this, [this] { CardReadEnd(); });   // arm; told on insertion
//     void TCheckOutForm::CardReadEnd() {
//         cards.PointCardRead(this, [this](const TCardRead& card) {
//             if (!card.Error.isEmpty()) { cards.CardEject(); Prompt().Warning(card.Error); … }
//             … card.MemberNumber …
//         });
//     }
//     cards.CardPrintData().ThisPoint = p1;                          // after the commit
//     cards.WriteMemberCard(mno, cwmUpdate, this, [](const QString& error) { … });
//
// The module works only with "PointUnit" 2 and a "CardPortName" (not empty, not "なし") on a
// counter terminal, and only once the device has opened and initialised; otherwise
// PointCardEnabled() is false and every operation ends at once without touching anything
// (a read gives member number -1). A device that cannot be opened leaves one log line.

#include "devices/CardTemplates.h"
#ifndef Q_MOC_RUN   // moc does not read the coroutine header
#include "devices/CardTask.h"
#include "platform/db/ReadOnFirstUse.h"
#endif

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class TCardReaderWriter;
struct TCardCommandType;
class TMemberDataModule;
class TPointDataModule;

enum TCardWriteMode { cwmUpdate, cwmIssue, cwmReIssue, cwmErase };
enum TCardStatus { csNothing, csInside, csEjected };
enum TCommandStatus { csFinished, csNonInit, csUnExecute, csWaitInsert, csReserve };

// What a card read gave: the member number (-1 when the card holds no valid number, 0 for
// an erased card), the settlement and visit points, the last access, and the error text
// when the read failed (the values decoded before the failure are kept).
struct TCardRead {
    int MemberNumber = -1;
    int Point1 = 0;
    int Point2 = 0;
    QDateTime AccessDt;
    QString Error;
};

using TCardDone = std::function<void(const QString& Error)>;
using TCardReadDone = std::function<void(const TCardRead& Read)>;
using TCardStatusDone = std::function<void(TCardStatus Status, const QString& Error)>;

// How the module measures time: a monotonic millisecond count for the commands' time limits
// (the system's steady clock when empty), and how often it asks the device.
struct TCardTiming {
    std::function<qint64()> Ticks;
    int CommandPoll = 10;
    int InsertPoll = 250;
};

class TPointCardModule : public QObject {
    Q_OBJECT
public:
    // Loads the card templates through Points (and keeps them on every later load); with
    // "PointUnit" 2, a port name and CounterTerminal, opens Device from the event loop.
    TPointCardModule(TMemberDataModule& Members, TPointDataModule& Points, std::unique_ptr<TCardReaderWriter> Device,
                     bool CounterTerminal, TCardTiming Timing = {}, QObject* parent = nullptr);
    // Closes the device; operations not yet ended are dropped.
    ~TPointCardModule() override;
    TPointCardModule(const TPointCardModule&) = delete;
    TPointCardModule& operator=(const TPointCardModule&) = delete;

    // The device is open and initialised.
    bool PointCardEnabled() const { return FCardEnable; }
    TCardStatus CardStatus() const { return FCardStatus; }
    TCommandStatus CommandStatus() const { return FCommandStatus; }
    // The magnetic data of the last read (69 characters).
    QString CardData() const { return FCardData; }
    // An operation runs or waits to run.
    bool Busy() const { return !FJobs.empty(); }

    // Waits for a card (unless one is inside); ReadEnd is called, from the event loop, on
    // Receiver once one has been put in, and the wait is over. Arming again replaces the
    // receiver. A failure is shown ("WaitCardInsert" and the error text).
    void PointCardWaitInsert(QObject* Receiver, std::function<void()> ReadEnd);
    // Forgets the receiver and stops watching for the card (the wait stays armed).
    void ResetInsertConfirm();
    // Reads the card that was put in.
    void PointCardRead(QObject* Context, TCardReadDone Done);
    // Writes the member's data and face to the card inside: magnetic data by WriteMode, the
    // template of the member's class filled from CardPrintData() (which it first fills from
    // the member; member number 0 or less writes empty magnetic data and prints the values as
    // they stand). An unregistered member, like any failure, ejects the card.
    void CardDataWrite(int MemberNumber, TCardWriteMode WriteMode, QObject* Context, TCardDone Done);
    // CardDataWrite, then WaitEject also when the write failed; Done gets the first error.
    void WriteMemberCard(int MemberNumber, TCardWriteMode WriteMode, QObject* Context, TCardDone Done);
    // Ejects a card that is inside and waits until it is taken.
    void CardEject(QObject* Context = nullptr, TCardDone Done = {});
    // Waits until no card is inside.
    void WaitEject(QObject* Context = nullptr, TCardDone Done = {});
    // Forgets the receiver at once; then cancels a pending wait, or ejects a card left inside.
    void PointCardReset(QObject* Context = nullptr, TCardDone Done = {});
    // Asks the device whether a card is inside.
    void GetCardStatus(QObject* Context, TCardStatusDone Done);
    // Cleans the head with a cleaning card put in meanwhile (up to 30 seconds).
    void CleaningCardUnit(QObject* Context, TCardDone Done);
    // Closes the device and opens it again.
    void PointCardInit(QObject* Context = nullptr, TCardDone Done = {});
    // The five message lines of a class's card (always empty).
    void GetPointMessage(int MClass, std::array<QString, 5>& Mess) const;

    // The templates of every class, read through TPointDataModule::LoadCardImagePreset when
    // first asked for.
    TCardTemplates& Templates()
    {
        FTemplatesRead.Ensure();
        return FTemplates;
    }
    void TableDataToCardLines(int RankNo, const QString& Data1, const QString& Data2);
    // The values the next face is printed with; the settlement sets ThisPoint and UsedPoint.
    TCardPrintData& CardPrintData() { return FPrintData; }

    // The 69 magnetic characters: "%.8d%.6d%.6d" of number and points (each kept within its
    // digits) and the time "yyyymmddhhnn", or nothing for a member number of 0 or less;
    // filled with "0".
    static QString MagneticText(int MemberNumber, int SeisanPoint, int RaitenPoint, const QDateTime& At);
    // Decodes magnetic data as a read does.
    static TCardRead DecodeCardData(const QString& Data);
    // The device lines of a face text (see CardReaderWriter.h).
    static QByteArray DeviceLines(const QString& FaceText, int Orientation);

private:
    struct TJob;
    struct TCommandAwaiter;
    struct TDelayAwaiter;
    // Flags of a command: a non-zero result is handed back instead of raised; a failure is
    // handed back instead of raised.
    enum { cfAcceptResult = 1, cfNoThrow = 2 };

    // Queues an operation; Done (or nothing) follows from the event loop.
    void Enqueue(std::function<TCardTask()> Make, QObject* Context, std::function<void(const QString&)> Done);
    void ScheduleRun();
    void RunNext();
    void Resume(std::coroutine_handle<> Handle);
    void EndJob();

    // Device commands and pauses, awaited by the operations.
    TCommandAwaiter Command(const TCardCommandType& Type, std::vector<int> Values = {}, QByteArray Data = {},
                            int Flags = 0);
    TDelayAwaiter Delay(int Milliseconds);
    bool StartCommand(TCommandAwaiter& Awaiter, std::coroutine_handle<> Handle);
    bool PollCommand();
    void CommandTick();
    void InsertTick();
    qint64 Ticks() const;
    void ForgetReceiver();

    // The operations.
    TCardTask Open();
    TCardTask Initialise();
    TCardTask WaitInsert(QPointer<QObject> Receiver, std::function<void()> ReadEnd);
    TCardTask InsertEnded(int ResultCode);
    TCardTask InsertFailed(int Code);
    TCardTask Read(std::shared_ptr<TCardRead> Result);
    TCardTask Write(int MemberNumber, TCardWriteMode WriteMode);
    TCardTask WriteCard(QString Magnetic, QByteArray Lines, int Orientation);
    TCardTask WriteAndWait(int MemberNumber, TCardWriteMode WriteMode);
    TCardTask Eject();
    TCardTask WaitForRemoval();
    TCardTask UntilTaken();
    TCardTask Reset();
    TCardTask CancelWait();
    TCardTask ReadStatus();
    TCardTask Cleaning();
    TCardTask CleanHead();
    TCardTask Reopen();
    TCardTask Led(int Mode);
    // Runs Body with the lamp in Mode and puts the lamp out afterwards, also after a failure.
    TCardTask WithLamp(int Mode, TCardTask Body);

    TMemberDataModule& FMembers;
    TPointDataModule& FPoints;
    std::unique_ptr<TCardReaderWriter> FDevice;
    TCardTiming FTiming;
    bool FActive = false;   // "PointUnit" 2, a port and a counter terminal
    QString FPortName;

    bool FCardEnable = false;
    QString FCardData;
    int FDeviceHandle = -1;
    TCardStatus FCardStatus = csNothing;
    TCommandStatus FCommandStatus = csFinished;
    int FWaitCardFunction = 0;
    int FWaitCardResult = 0;

    // The window told when a card has been put in.
    QPointer<QObject> FReceiver;
    std::function<void()> FReadEnd;
    // A notice posted before the receiver was forgotten is dropped.
    std::shared_ptr<quint64> FWaitGeneration = std::make_shared<quint64>(0);
    QTimer FReceiveCheckTimer;

    std::deque<std::unique_ptr<TJob>> FJobs;
    bool FRunning = false;
    bool FScheduled = false;
    // The command the running operation waits for.
    TCommandAwaiter* FWaiting = nullptr;
    std::coroutine_handle<> FWaitingHandle;
    QTimer FCommandTimer;

    TCardTemplates FTemplates;
    TReadOnFirstUse FTemplatesRead;
    TCardPrintData FPrintData;
};
