/*
 * Runs the card reader through coroutines, one operation at a time. Public calls queue a job;
 * RunNext starts the front one, Command and Delay suspend it until a timer resumes it, and EndJob
 * reports the outcome and schedules the next. The insertion wait differs: its job ends once the
 * device waits, InsertTick polls for the card, and the result returns as a new job that calls the
 * window. FCardStatus, FCommandStatus and FWaitCardResult carry what one job learned to the next.
 * Until Open sets FCardEnable, the other operations end at once without an error.
 */
#include "devices/PointCardModule.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "model/MemberDataModule.h"
#include "model/PointDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "platform/devices/CardReaderWriter.h"

#include <QElapsedTimer>
#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

// A device command: its name in the messages, its time limit (0: none) and whether a refused
// call releases its function.
struct TCardCommandType {
    TCardCommandKind Kind;
    const char16_t* Name;
    // Milliseconds, measured by PollCommand from the accepted call.
    int Limit;
    // Concerns a refused call alone; PollCommand releases the function of a failed or timed-out
    // command whatever is set here.
    bool Close;
};

namespace {

// An awaiter keeps a reference to its command type, so these constants have to outlive every
// running command.
const TCardCommandType cmdInitial{TCardCommandKind::Initial, u"初期化", 5000, false};
const TCardCommandType cmdBuzzer{TCardCommandKind::Buzzer, u"ブザー制御", 4000, false};
const TCardCommandType cmdLed{TCardCommandKind::Led, u"ＬＥＤ制御", 3000, true};
const TCardCommandType cmdStatus{TCardCommandKind::ReadStatus, u"ステータス取得", 3000, true};
const TCardCommandType cmdCardOut{TCardCommandKind::CardOut, u"カード排出", 5000, true};
const TCardCommandType cmdCancel{TCardCommandKind::CardCancel, u"カードキャンセル", 3000, true};
const TCardCommandType cmdGetMagnetic{TCardCommandKind::GetMagnetic, u"磁気データ取得", 5000, false};
const TCardCommandType cmdSetMagnetic{TCardCommandKind::SetMagnetic, u"磁気データ設定", 4000, true};
const TCardCommandType cmdWriteMagnetic{TCardCommandKind::WriteMagnetic, u"磁気データ書き込み", 8000, true};
const TCardCommandType cmdPrintClear{TCardCommandKind::PrintBufferClear, u"印刷バッファ消去", 4000, false};
const TCardCommandType cmdPrintData{TCardCommandKind::PrintData, u"印刷バッファ設定", 5000, false};
const TCardCommandType cmdPrintSequence{TCardCommandKind::PrintSequence, u"印刷データ書き込み", 20000, true};
const TCardCommandType cmdCleaning{TCardCommandKind::HeadCleaning, u"クリーニング", 30000, false};
const TCardCommandType cmdGetMode{TCardCommandKind::GetMode, u"動作モード取得", 5000, false};
const TCardCommandType cmdGetPrintMode{TCardCommandKind::GetPrintMode, u"印刷パラメータ取得", 5000, false};
const TCardCommandType cmdSetPrintMode{TCardCommandKind::SetPrintMode, u"印刷パラメータ設定", 5000, false};

// A card operation that failed, with the text the screens show.
class ECardError : public std::runtime_error {
public:
    explicit ECardError(const QString& text) : std::runtime_error(text.toStdString()), Text(text) {}
    QString Text;
};

QString Num(qint64 n) { return QString::number(n); }

QString ErrorText(const std::exception_ptr& error)
{
    // ECardError must be caught ahead of std::exception, its base, or its text would take the
    // detour through what().
    try {
        std::rethrow_exception(error);
    } catch (const ECardError& e) {
        return e.Text;
    } catch (const EMemberError& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"不明なエラー"_s;
    }
}

constexpr char EscByte = 0x1b, ShiftOut = 0x0e, ShiftIn = 0x0f, LineFeed = 0x0a;

// The time written on a first issue.
const QString IssueStamp = u"199912312359"_s;
// The largest number that fits the eight digits MagneticText gives the member.
constexpr int MaxCardMember = 99999999;
const QString BadCardData = u"カードの磁気データに異常があります。"_s;

// The print parameters the card faces need (the five leading and two trailing values).
const std::vector<int> PrintModeHead{0, 0, 0, 0, 2};
// The head covers indexes 0 to 4 and the tail 6 and 7; index 5 lies between them and keeps the
// device's value.
const std::vector<int> PrintModeTail{0, 459};

// The device's size command for a size mark of the template filler.
QByteArray SizeCommand(QChar mark)
{
    // Each size starts from normal, so sizes replace one another instead of adding up: mark Y
    // sends ESC e00 and then ESC e12.
    const QByteArray normal = QByteArray(1, EscByte) + "e00";
    switch (mark.unicode()) {
    case u'Y': return normal + EscByte + "e12";
    case u'T': return normal + EscByte + "e21";
    case u'X': return normal + EscByte + "e22";
    default: return normal;
    }
}

bool IsSizeMark(QChar c) { return c == u'Y' || c == u'T' || c == u'X' || c == u'N'; }
// The Unicode range of half-width katakana and its punctuation, which DeviceLines sends in a
// shifted mode.
bool IsHalfWidthKana(QChar c) { return c.unicode() >= 0xff61 && c.unicode() <= 0xff9f; }

// The text of a non-zero result of the print buffer.
QString PrintDataError(int code)
{
    switch (code) {
    case CardCode::PrintOutOfRange: return u"印刷データが印刷可能範囲を超えています"_s;
    case CardCode::PrintBadCharacter: return u"印刷データに不正な文字があります"_s;
    case CardCode::HeadOverheat: return u"サーマルヘッドが過熱状態です"_s;
    case CardCode::EraseHeadFault: return u"消去ヘッドに異常があります"_s;
    default: return u"印刷データ設定エラー:"_s + Num(code);
    }
}

qint64 SteadyTicks()
{
    // The clock starts at the first call, so its values mean something only as differences.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

// One device command being awaited. It lives in the frame of the suspended coroutine, and FWaiting
// points to it while the device works, so it must not be touched after that frame is destroyed.
struct TPointCardModule::TCommandAwaiter {
    struct TOutcome {
        TCardReply Reply;
        QString Error;
        TCardFunction Function = 0;
    };

    TPointCardModule& Module;
    const TCardCommandType& Type;
    TCardCommand Command;
    int Flags;
    qint64 Started = 0;
    TOutcome Outcome;

    bool await_ready() const noexcept { return false; }
    // False means that the command has already ended and the coroutine goes on without suspending.
    bool await_suspend(std::coroutine_handle<> handle) { return Module.StartCommand(*this, handle); }
    TOutcome await_resume()
    {
        // With cfNoThrow the error stays in the outcome, which Initialise needs for its retries.
        if (!Outcome.Error.isEmpty() && !(Flags & cfNoThrow)) throw ECardError(Outcome.Error);
        return std::move(Outcome);
    }
};

struct TPointCardModule::TDelayAwaiter {
    TPointCardModule& Module;
    int Milliseconds;

    bool await_ready() const noexcept { return Milliseconds <= 0; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The module is the timer's context, so once it is destroyed the handle, whose frame went
        // with the jobs, is not resumed.
        QTimer::singleShot(Milliseconds, &Module, [module = &Module, handle] { module->Resume(handle); });
    }
    void await_resume() const noexcept {}
};

struct TPointCardModule::TJob {
    // Called at the job's turn, so a waiting job holds no coroutine yet.
    std::function<TCardTask()> Make;
    std::function<void(const QString&)> Done;
    TCardTask Task;
};

TPointCardModule::TPointCardModule(TMemberDataModule& Members, TPointDataModule& Points,
                                   std::unique_ptr<TCardReaderWriter> Device, bool CounterTerminal, TCardTiming Timing,
                                   QObject* parent)
    : QObject(parent)
    , FMembers(Members)
    , FPoints(Points)
    , FDevice(std::move(Device))
    , FTiming(std::move(Timing))
    , FTemplatesRead([this] { FPoints.LoadCardImagePreset(); })
{
    FCommandTimer.setSingleShot(false);
    connect(&FCommandTimer, &QTimer::timeout, this, &TPointCardModule::CommandTick);
    connect(&FReceiveCheckTimer, &QTimer::timeout, this, &TPointCardModule::InsertTick);
    // Stores a rank's texts and orientation together, since Write later needs both to lay out the
    // face.
    FPoints.SetCardImageHandler([this](int rankNo, const QString& printFmt1, const QString& printFmt2, int orientation) {
        TableDataToCardLines(rankNo, printFmt1, printFmt2);
        FTemplates.SetOrientation(rankNo, orientation);
    });
    FPortName = FPoints.CardPortName;
    // The reader is used on a counter terminal that keeps points on cards and has a port set; "なし"
    // stands for no port.
    FActive = FPoints.PointUnit == puCard && CounterTerminal && !FPortName.isEmpty() && FPortName != u"なし"_s;
    // Opening is itself a job, so the constructor returns before the device answers, and
    // operations queued meanwhile run after it.
    if (FActive) Enqueue([this] { return Open(); }, nullptr, {});
}

TPointCardModule::~TPointCardModule()
{
    // The handler captures this and would dangle in FPoints after the module is gone.
    FPoints.SetCardImageHandler({});
    FCommandTimer.stop();
    FReceiveCheckTimer.stop();
    // Cleared before the jobs, because the awaiter it points to sits in a coroutine frame that
    // FJobs.clear() destroys.
    FWaiting = nullptr;
    FJobs.clear();
    if (FActive && FCardEnable && FDeviceHandle != -1) {
        const int code = FDevice->Close();
        if (code != 0) Prompt().Error(u"カード装置クローズエラー:"_s + Num(code));
    }
}

// ---- The operations the screens call

void TPointCardModule::PointCardWaitInsert(QObject* Receiver, std::function<void()> ReadEnd)
{
    // The receiver is watched by a QPointer because its window may close before the job runs or
    // while the device waits. The job has no context, so an error is shown even then.
    Enqueue([this, receiver = QPointer<QObject>(Receiver), ReadEnd] { return WaitInsert(receiver, ReadEnd); }, nullptr,
            [](const QString& error) {
                if (!error.isEmpty()) Prompt().Error(u"WaitCardInsert\r"_s + error);
            });
}

void TPointCardModule::ResetInsertConfirm()
{
    // Takes effect at once and leaves the device waiting; a later WaitInsert can take that wait
    // over.
    ForgetReceiver();
}

void TPointCardModule::PointCardRead(QObject* Context, TCardReadDone Done)
{
    // Shared by the coroutine that fills it and the callback that reads it, as the two run at
    // different times.
    auto result = std::make_shared<TCardRead>();
    Enqueue([this, result] { return Read(result); }, Context, [result, Done](const QString& error) {
        result->Error = error;
        if (Done) Done(*result);
    });
}

void TPointCardModule::CardDataWrite(int MemberNumber, TCardWriteMode WriteMode, QObject* Context, TCardDone Done)
{
    Enqueue([this, MemberNumber, WriteMode] { return Write(MemberNumber, WriteMode); }, Context, std::move(Done));
}

void TPointCardModule::WriteMemberCard(int MemberNumber, TCardWriteMode WriteMode, QObject* Context, TCardDone Done)
{
    Enqueue([this, MemberNumber, WriteMode] { return WriteAndWait(MemberNumber, WriteMode); }, Context, std::move(Done));
}

void TPointCardModule::CardEject(QObject* Context, TCardDone Done)
{
    Enqueue([this] { return Eject(); }, Context, std::move(Done));
}

void TPointCardModule::WaitEject(QObject* Context, TCardDone Done)
{
    Enqueue([this] { return WaitForRemoval(); }, Context, std::move(Done));
}

void TPointCardModule::PointCardReset(QObject* Context, TCardDone Done)
{
    // Done now and not at the job's turn, so a card inserted while the reset is still queued is no
    // longer reported to the window.
    if (FCardEnable) ForgetReceiver();
    Enqueue([this] { return Reset(); }, Context, std::move(Done));
}

void TPointCardModule::GetCardStatus(QObject* Context, TCardStatusDone Done)
{
    // After a failed query Done gets the last known status along with the error, so the error has
    // to be checked first.
    Enqueue([this]() -> TCardTask { return ReadStatus(); }, Context, [this, Done](const QString& error) {
        if (Done) Done(FCardStatus, error);
    });
}

void TPointCardModule::CleaningCardUnit(QObject* Context, TCardDone Done)
{
    Enqueue([this] { return Cleaning(); }, Context, std::move(Done));
}

void TPointCardModule::PointCardInit(QObject* Context, TCardDone Done)
{
    // Without a callback Enqueue would write the failure to the log; here it is shown.
    if (!Done)
        Done = [](const QString& error) {
            if (!error.isEmpty()) Prompt().Error(error);
        };
    Enqueue([this] { return Reopen(); }, Context, std::move(Done));
}

void TPointCardModule::GetPointMessage(int /*MClass*/, std::array<QString, 5>& Mess) const
{
    Mess.fill(QString());
}

void TPointCardModule::TableDataToCardLines(int RankNo, const QString& Data1, const QString& Data2)
{
    FTemplates.TableDataToCardLines(RankNo, Data1, Data2);
}

// ---- Magnetic data and device lines

QString TPointCardModule::MagneticText(int MemberNumber, int SeisanPoint, int RaitenPoint, const QDateTime& At)
{
    // The track is 8 digits of member, 6 and 6 of points and 12 of time, filled with zeros to its
    // length. Member 1234 with 500 and 20 points on a first issue begins
    // 00001234000500000020199912312359. A number of 0 or less gives zeros throughout.
    QString text;
    if (MemberNumber > 0) {
        // A balance outside its six digits would push the fields after it out of place.
        auto digits = [](int value, int count, int top) {
            // Clamping keeps the width: -5 becomes 000000 and 1234567 becomes 999999.
            return QString::number(std::clamp(value, 0, top)).rightJustified(count, u'0');
        };
        text = digits(MemberNumber, 8, MaxCardMember) + digits(SeisanPoint, 6, 999999) + digits(RaitenPoint, 6, 999999)
            + At.toString(u"yyyyMMddhhmm"_s);
    }
    return text.leftJustified(CardTrackLength, u'0', true);
}

TCardRead TPointCardModule::DecodeCardData(const QString& Data)
{
    TCardRead read;
    bool ok = false;
    // A field counts when it is a number and has its full length, so a track that ends early fails
    // instead of giving a shorter value.
    auto field = [&Data, &ok](int from, int length) {
        const QString text = Data.mid(from, length);
        const int value = text.toInt(&ok);
        ok = ok && text.size() == length;
        return value;
    };
    const int number = field(0, 8);
    if (!ok) {
        read.Error = BadCardData;
        return read;
    }
    // Fields decoded before a failure stay in the result, so a bad point field still leaves the
    // member number beside the error.
    read.MemberNumber = number;
    read.Point1 = field(8, 6);
    if (!ok) {
        read.Point1 = 0;
        read.Error = BadCardData;
        return read;
    }
    read.Point2 = field(14, 6);
    if (!ok) {
        read.Point2 = 0;
        read.Error = BadCardData;
        return read;
    }
    bool all = true;
    // ok holds the last field's outcome alone; all remembers a failure among the five parts of the
    // time.
    auto part = [&](int from, int length) {
        const int value = field(from, length);
        all = all && ok;
        return value;
    };
    const QDate date(part(20, 4), part(24, 2), part(26, 2));
    const QTime time(part(28, 2), part(30, 2));
    // Digits alone are not enough: month 13, or the month 0 of a track full of zeros, is reported
    // as bad data too.
    if (!all || !date.isValid() || !time.isValid()) read.Error = BadCardData;
    else read.AccessDt = QDateTime(date, time);
    return read;
}

QByteArray TPointCardModule::DeviceLines(const QString& FaceText, int Orientation)
{
    // Dropping the carriage returns makes both kinds of line ending count as one break.
    const QStringList lines = QString(FaceText).remove(u'\r').split(u'\n');
    // Lines beyond what the orientation's layout holds are dropped.
    const int most = CardLayout(Orientation).Lines;
    QByteArray out;
    for (int i = 0; i < lines.size() && i < most; ++i) {
        const QString& line = lines[i];
        if (line.isEmpty()) {
            out += LineFeed;
            continue;
        }
        QChar size = u'N';
        bool inRun = false;
        bool kanaRun = false;
        for (qsizetype j = 0; j < line.size(); ++j) {
            const QChar c = line[j];
            if (c == CardSizeMark) {
                // A size mark: a command only where the size changes; the run ends here.
                if (j + 1 < line.size()) {
                    const QChar mark = line[++j];
                    // An unknown mark is skipped together with its mark sign, and a repeated size
                    // sends nothing.
                    if (IsSizeMark(mark) && mark != size) {
                        out += SizeCommand(mark);
                        size = mark;
                    }
                }
                // The next character starts a new run, so its shift code is sent again even when
                // the kind of character is unchanged.
                inRun = false;
                continue;
            }
            const bool kana = IsHalfWidthKana(c);
            // A shift code goes out where a run starts or where kana and other text meet, not
            // before each character.
            if (!inRun || kana != kanaRun) {
                out += kana ? ShiftOut : ShiftIn;
                inRun = true;
                kanaRun = kana;
            }
            QByteArray bytes = ToShiftJis(QString(c));
            // Shift-JIS half-width kana take the bytes 0xA1 to 0xDF; less 128 they become
            // seven-bit codes under the shift. ｱ goes from 0xB1 to 0x31.
            if (kana)
                for (char& b : bytes) b = char(uchar(b) - 128);
            out += bytes;
        }
        // Leaves the kana mode at the end of the line, so the next one does not start shifted.
        out += ShiftIn;
        out += LineFeed;
    }
    return out;
}

// ---- The queue of operations

void TPointCardModule::Enqueue(std::function<TCardTask()> Make, QObject* Context,
                               std::function<void(const QString&)> Done)
{
    auto job = std::make_unique<TJob>();
    job->Make = std::move(Make);
    if (Done) {
        // A null QPointer alone cannot tell "no context given" from "context destroyed".
        // hasContext does: the first still gets its callback, the second does not.
        job->Done = [context = QPointer<QObject>(Context), hasContext = Context != nullptr,
                     done = std::move(Done)](const QString& error) {
            if (!hasContext || context) done(error);
        };
    } else {
        // Nobody waits for the outcome: a failure still leaves a trace.
        job->Done = [](const QString& error) {
            if (!error.isEmpty()) OperationLog().WriteLogFile(u"TPointCardModule "_s + error);
        };
    }
    FJobs.push_back(std::move(job));
    ScheduleRun();
}

void TPointCardModule::ScheduleRun()
{
    // At most one RunNext is pending; while a job runs, EndJob schedules the next.
    if (FRunning || FScheduled || FJobs.empty()) return;
    FScheduled = true;
    // Queued, so the caller returns before the operation begins and its callback cannot run inside
    // the call that asked for it.
    QMetaObject::invokeMethod(this, &TPointCardModule::RunNext, Qt::QueuedConnection);
}

void TPointCardModule::RunNext()
{
    FScheduled = false;
    if (FRunning || FJobs.empty()) return;
    FRunning = true;
    TJob& job = *FJobs.front();
    // Stored in the job before it starts, so the coroutine frame has an owner while it is
    // suspended.
    job.Task = job.Make();
    job.Task.Start();
    // An operation may end without suspending, for example with the reader off; no timer would
    // then come to finish the job.
    if (job.Task.Done()) EndJob();
}

void TPointCardModule::Resume(std::coroutine_handle<> Handle)
{
    Handle.resume();
    // The handle can belong to a nested task, so the job ends only when its outermost task is
    // done.
    if (FRunning && FJobs.front()->Task.Done()) EndJob();
}

void TPointCardModule::EndJob()
{
    // The job leaves the queue and FRunning is cleared before Done runs, since Done may queue
    // further operations or open a dialog.
    std::unique_ptr<TJob> job = std::move(FJobs.front());
    FJobs.pop_front();
    FRunning = false;
    const std::exception_ptr failure = job->Task.Error();
    const QString error = failure ? ErrorText(failure) : QString();
    // Destroys the finished coroutine before the callback; the error text has been taken out of it
    // by then.
    job->Task = {};
    // Posted before Done, so the queue keeps moving while Done sits in a modal dialog's event
    // loop.
    ScheduleRun();
    try {
        job->Done(error);
    } catch (const std::exception& e) {
        // An exception from a screen's callback is logged here instead of passing into Qt's event
        // loop.
        OperationLog().WriteLogFile(UnhandledExceptionText(this, QString::fromUtf8(e.what())));
    }
}

// ---- Device commands

// The operations name a command with braced values before awaiting it: the compiler does
// not keep a braced list alive across the suspension of a co_await.
TPointCardModule::TCommandAwaiter TPointCardModule::Command(const TCardCommandType& Type, std::vector<int> Values,
                                                            QByteArray Data, int Flags)
{
    return TCommandAwaiter{*this, Type, TCardCommand{Type.Kind, std::move(Values), std::move(Data)}, Flags, 0, {}};
}

TPointCardModule::TDelayAwaiter TPointCardModule::Delay(int Milliseconds)
{
    return TDelayAwaiter{*this, Milliseconds};
}

bool TPointCardModule::StartCommand(TCommandAwaiter& Awaiter, std::coroutine_handle<> Handle)
{
    const QString name = QString::fromUtf16(Awaiter.Type.Name);
    const int code = FDevice->Execute(Awaiter.Command, Awaiter.Outcome.Function);
    if (code != 0) {
        // A refusal with code 5 reads "…コマンドエラー:5"; if the release then fails with 3 as well, it
        // reads "…コマンド関数開放エラー:3 Ret:5".
        const int close = Awaiter.Type.Close ? FDevice->Release(Awaiter.Outcome.Function) : 0;
        Awaiter.Outcome.Error = close == 0 ? name + u"コマンドエラー:"_s + Num(code)
                                           : name + u"コマンド関数開放エラー:"_s + Num(close) + u" Ret:"_s + Num(code);
        return false;
    }
    Awaiter.Started = Ticks();
    // Set before the first poll, because PollCommand works on FWaiting and clears it when the
    // command has ended.
    FWaiting = &Awaiter;
    if (PollCommand()) return false;   // ended already: go straight on
    FWaitingHandle = Handle;
    FCommandTimer.start(FTiming.CommandPoll);
    return true;
}

bool TPointCardModule::PollCommand()
{
    TCommandAwaiter& a = *FWaiting;
    const QString name = QString::fromUtf16(a.Type.Name);
    TCardReply reply;
    const int answer = FDevice->Query(a.Outcome.Function, reply);
    if (answer == CardCode::Running) {
        // A limit of 0 waits without end. With 3000 the command is still running at 2999 ms and
        // timed out at 3000.
        if (a.Type.Limit <= 0 || Ticks() - a.Started < a.Type.Limit) return false;
        FDevice->Release(a.Outcome.Function);
        a.Outcome.Error = name + u"タイムアウトエラー"_s;
    } else if (answer != CardCode::Finished) {
        // The device could not say how the command went: that is no success.
        FDevice->Release(a.Outcome.Function);
        a.Outcome.Error = name + u"コマンドエラー:"_s + Num(answer);
    } else {
        // A non-zero result releases the function. cfAcceptResult hands the code to the caller in
        // the reply without an error, but a failed release is an error even then.
        if (reply.ResultCode != 0) {
            const int close = FDevice->Release(a.Outcome.Function);
            if (close != 0) a.Outcome.Error = name + u"関数開放エラー:"_s + Num(close);
            else if (!(a.Flags & cfAcceptResult)) a.Outcome.Error = name + u"関数実行エラー:"_s + Num(reply.ResultCode);
        }
        a.Outcome.Reply = std::move(reply);
    }
    // Cleared before the coroutine goes on, as it may start its next command straight away and set
    // the pointer anew.
    FWaiting = nullptr;
    return true;
}

void TPointCardModule::CommandTick()
{
    if (!FWaiting) {
        FCommandTimer.stop();
        return;
    }
    if (!PollCommand()) return;
    FCommandTimer.stop();
    // Timer and handle are put away before resuming: the coroutine may start another command,
    // which stores its own handle and restarts the timer.
    const std::coroutine_handle<> handle = std::exchange(FWaitingHandle, {});
    Resume(handle);
}

qint64 TPointCardModule::Ticks() const
{
    // A supplied tick function replaces the steady clock, so the time limits can follow another
    // source.
    return FTiming.Ticks ? FTiming.Ticks() : SteadyTicks();
}

void TPointCardModule::ForgetReceiver()
{
    FReceiver = nullptr;
    FReadEnd = {};
    // Invalidates a read-end call that InsertEnded has queued but that has not run yet.
    ++*FWaitGeneration;
    FReceiveCheckTimer.stop();
}

// ---- The insertion wait

TCardTask TPointCardModule::WaitInsert(QPointer<QObject> Receiver, std::function<void()> ReadEnd)
{
    // With a card known to be inside the wait does not start, so a caller has to queue an eject
    // first.
    if (!FCardEnable || FCardStatus == csInside) co_return;
    // A device that is already waiting gets no second command; the new receiver just replaces the
    // old one.
    if (FCommandStatus != csWaitInsert) {
        FCardData = QString(CardTrackLength, u'0');
        co_await Led(1);
        TCardFunction function = 0;
        // Sent directly and not awaited through Command, which would hold the queue until a card
        // came. InsertTick polls the function while other jobs may run.
        const int code = FDevice->Execute({TCardCommandKind::WaitForCard, {}, {}}, function);
        if (code != 0) throw ECardError(u"カード挿入待ちコマンドエラー:"_s + Num(code));
        FWaitCardFunction = function;
        FCommandStatus = csWaitInsert;
    }
    FReceiver = Receiver;
    FReadEnd = std::move(ReadEnd);
    FReceiveCheckTimer.start(FTiming.InsertPoll);
}

void TPointCardModule::InsertTick()
{
    // Without a receiver the polling stops, but FCommandStatus still says the device waits, so a
    // later Reset can cancel it.
    if (!FReceiver || FCommandStatus != csWaitInsert) {
        FReceiveCheckTimer.stop();
        return;
    }
    TCardReply reply;
    const int answer = FDevice->Query(FWaitCardFunction, reply);
    if (answer == CardCode::Running) return;
    // The wait is over either way; it is reported once.
    FReceiveCheckTimer.stop();
    if (answer == CardCode::Finished) {
        // Kept for Read, which decides by this code whether there is magnetic data to fetch.
        FWaitCardResult = reply.ResultCode;
        // Set here and not in the job, so a reset queued ahead of it does not try to cancel a wait
        // that has ended.
        FCommandStatus = csFinished;
        Enqueue([this, result = reply.ResultCode] { return InsertEnded(result); }, nullptr, {});
    } else {
        Enqueue([this, answer] { return InsertFailed(answer); }, nullptr, [](const QString& error) {
            Prompt().Error(error);
        });
    }
}

TCardTask TPointCardModule::InsertEnded(int ResultCode)
{
    std::exception_ptr failure;
    try {
        co_await Led(0);
    } catch (...) {
        failure = std::current_exception();
    }
    // The window learns of the card even when the lamp failed; it reads the card next.
    if (FReceiver && FReadEnd)
        QMetaObject::invokeMethod(
            FReceiver,
            [current = FWaitGeneration, generation = *FWaitGeneration, readEnd = FReadEnd] {
                // The call is queued, so the window may have reset in between; the generation then
                // differs and the card is not reported. The counter is shared so that the check
                // does not touch the module.
                if (generation == *current) readEnd();
            },
            Qt::QueuedConnection);
    // One insertion is reported once; the window has to arm the reader again for the next card.
    FReceiver = nullptr;
    FReadEnd = {};
    if (ResultCode != 0) {
        // How the stripe read is the read's to report; here only the function goes.
        const int close = FDevice->Release(FWaitCardFunction);
        OperationLog().WriteLogFile(close != 0 ? u"カード挿入待ち関数開放エラー:"_s + Num(close) : u"カード挿入待ち関数実行エラー:"_s + Num(ResultCode));
    }
    if (failure) std::rethrow_exception(failure);
}

TCardTask TPointCardModule::InsertFailed(int Code)
{
    ForgetReceiver();
    try {
        // A failed cancel goes to the log, so the code that ended the wait is the one the user is
        // told.
        co_await CancelWait();
    } catch (const std::exception& e) {
        OperationLog().WriteLogFile(QString::fromUtf8(e.what()));
    }
    throw ECardError(u"カード挿入待ちコマンドエラー:"_s + Num(Code));
}

TCardTask TPointCardModule::CancelWait()
{
    co_await Command(cmdCancel);
    // Follows the cancel: if that throws, the status still says waiting and the next Reset tries
    // again.
    FCommandStatus = csFinished;
    const int close = FDevice->Release(FWaitCardFunction);
    if (close != 0) throw ECardError(u"カード挿入待ち関数開放エラー:"_s + Num(close));
    co_await Led(0);
}

// ---- Reading and writing

TCardTask TPointCardModule::Read(std::shared_ptr<TCardRead> Result)
{
    if (!FCardEnable) co_return;
    std::exception_ptr failure;
    try {
        // The result of the last insertion wait. Zero means that the stripe was read and its data
        // can be fetched; the other codes are turned into errors or into data that cannot be
        // decoded.
        const int code = FWaitCardResult;
        if (code == 0) {
            auto get = Command(cmdGetMagnetic, {CardTrack, CardTrackLength});
            const auto out = co_await get;
            FCardData = QString::fromLatin1(out.Reply.Data).left(CardTrackLength);
        } else if (code == CardCode::CardFault) {
            throw ECardError(u"カード異常"_s);
        } else if (code >= 40 && code <= 44) {
            throw ECardError(u"磁気データエラー:"_s + Num(code));
        } else if (code == CardCode::NoMagneticData) {
            // Empty data fails at the first field in DecodeCardData, so the screen hears of bad
            // card data.
            FCardData.clear();
        } else if (code >= 60 && code <= 67) {
            throw ECardError(u"カード装置障害:"_s + Num(code));
        } else {
            FCardData = QString(CardTrackLength, QChar(0));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Needed after a failure as well: Eject acts only when FCardStatus says a card is inside, and
    // this query is what records the inserted card.
    co_await ReadStatus();
    if (failure) std::rethrow_exception(failure);
    *Result = DecodeCardData(FCardData);
    // Result is filled before the throw, so the callback gets the decoded part together with the
    // error.
    if (!Result->Error.isEmpty()) throw ECardError(Result->Error);
}

TCardTask TPointCardModule::Write(int MemberNumber, TCardWriteMode WriteMode)
{
    // Without a card inside nothing is written and no error is raised, so the callback's empty
    // error is no proof of a written card.
    if (!FCardEnable || FCardStatus != csInside) co_return;
    std::exception_ptr failure;
    try {
        TMemberRecord member;
        const bool found = FMembers.GetMemberRecord(MemberNumber, member);
        // Number 0 passes this check and the next one and leads to a track of zeros.
        if (MemberNumber > 0 && !found) throw ECardError(u"会員番号が未登録です。"_s);
        if (MemberNumber > MaxCardMember) throw ECardError(u"会員番号が８桁を超えるためカードに書き込めません。"_s);
        // An update stamps the current time, an issue the fixed stamp, and a reissue the member's
        // last visit, or the fixed stamp when there was none.
        QDateTime stamp = TClock::Now();
        if (WriteMode == cwmIssue || (WriteMode == cwmReIssue && IsZeroDateTime(member.LastCome)))
            stamp = QDateTime::fromString(IssueStamp, u"yyyyMMddhhmm"_s);
        else if (WriteMode == cwmReIssue)
            stamp = member.LastCome;
        const QString magnetic = MagneticText(MemberNumber, member.SeisanPoint, member.RaitenPoint, stamp);
        // ThisPoint and UsedPoint are not set here; they stay as the caller left them in the print
        // data.
        if (MemberNumber > 0) {
            FPrintData.MemberNumber = MemberNumber;
            FPrintData.MemberName = member.Name;
            FPrintData.MemberClass = member.MemberClass;
            FPrintData.MemberClassName = FMembers.GetMemberClassName(member.MemberClass);
            FPrintData.Birth = member.Birth;
            FPrintData.ValidPoint = member.SeisanPoint;
            FPrintData.Kigen = member.Kigen;
            FPrintData.LastCome = member.LastCome;
            FPrintData.RaitenCount = member.Raiten;
            GetPointMessage(member.MemberClass, FPrintData.PointMessage);
        }
        const int orientation = Templates().Orientation(FPrintData.MemberClass);
        // An erase passes an empty text, which DeviceLines turns into a single line feed.
        const QString face = WriteMode == cwmErase ? QString() : Templates().FaceText(FPrintData);
        co_await WriteCard(magnetic, DeviceLines(face, orientation), orientation);
    } catch (...) {
        failure = std::current_exception();
    }
    // co_await is not allowed inside a catch block, so the failure is kept and the card ejected
    // out here.
    if (!failure) co_return;
    try {
        co_await Eject();
    } catch (const std::exception& e) {
        // The eject's own failure is logged, and the caller gets the error that stopped the write.
        OperationLog().WriteLogFile(QString::fromUtf8(e.what()));
    }
    std::rethrow_exception(failure);
}

TCardTask TPointCardModule::WriteCard(QString Magnetic, QByteArray Lines, int Orientation)
{
    // The stripe comes before the face: if setting or writing it fails, the exception leaves the
    // printed side untouched.
    auto set = Command(cmdSetMagnetic, {CardTrack, CardTrackLength}, Magnetic.toLatin1());
    co_await set;
    co_await Delay(200);
    auto write = Command(cmdWriteMagnetic, {3});
    co_await write;
    co_await Command(cmdPrintClear);
    // Must match the orientation the lines were built for; Write passes the same value to both.
    const std::vector<int> place = Orientation == coVertical ? std::vector<int>{0, 0, 0} : std::vector<int>{280, 0, 2};
    // The result is accepted so that PrintDataError can put the code into words instead of the
    // general command error.
    const auto buffer = co_await Command(cmdPrintData, place, Lines, cfAcceptResult);
    if (buffer.Reply.ResultCode != 0) throw ECardError(PrintDataError(buffer.Reply.ResultCode));
    auto sequence = Command(cmdPrintSequence, {1}, {}, cfAcceptResult);
    const auto print = co_await sequence;
    // Nothing is thrown here, so unless the eject fails the operation ends as a success for its
    // caller.
    if (print.Reply.ResultCode != 0) {
        // The stripe is written; the face is not. Said, and the card comes out.
        Prompt().Warning(u"印刷データ書き込みエラー:"_s + Num(print.Reply.ResultCode));
        co_await Eject();
    }
}

TCardTask TPointCardModule::WriteAndWait(int MemberNumber, TCardWriteMode WriteMode)
{
    std::exception_ptr failure;
    try {
        co_await Write(MemberNumber, WriteMode);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        // Runs after a failed write too. If Write has already seen the card taken, the first
        // status query ends the wait; of two failures the first is reported.
        co_await WaitForRemoval();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

// ---- Card out, status, reset, cleaning

TCardTask TPointCardModule::Eject()
{
    // Relies on the status last read, so a caller unsure of it reads it first, as Reset does.
    if (!FCardEnable || FCardStatus != csInside) co_return;
    auto out = Command(cmdCardOut, {1});
    co_await out;
    co_await WaitForRemoval();
}

TCardTask TPointCardModule::WaitForRemoval()
{
    if (!FCardEnable) co_return;
    co_await WithLamp(4, UntilTaken());
}

TCardTask TPointCardModule::UntilTaken()
{
    // There is no time limit: the loop ends when the card is gone or a query fails. Meanwhile it
    // holds the queue, so an arm queued after an eject starts with the slot empty.
    for (;;) {
        co_await ReadStatus();
        if (FCardStatus != csInside) co_return;
        co_await Delay(333);
    }
}

TCardTask TPointCardModule::WithLamp(int Mode, TCardTask Body)
{
    // If the lamp cannot be switched on, the exception ends the operation before Body is awaited.
    co_await Led(Mode);
    std::exception_ptr failure;
    try {
        co_await Body;
    } catch (...) {
        failure = std::current_exception();
    }
    // The lamp goes off after a failed Body as well, and Body's error takes precedence over the
    // lamp's.
    try {
        co_await Led(0);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

TCardTask TPointCardModule::ReadStatus()
{
    if (!FCardEnable) co_return;
    const auto out = co_await Command(cmdStatus);
    // The fourth value tells whether a card is inside; a reply with fewer values counts as none.
    FCardStatus = out.Reply.Values.size() > 3 && out.Reply.Values[3] != 0 ? csInside : csNothing;
}

TCardTask TPointCardModule::Reset()
{
    if (!FCardEnable) co_return;
    // A pending wait is cancelled and that is all; otherwise the status is refreshed so that Eject
    // can see a card left inside.
    if (FCommandStatus == csWaitInsert) {
        co_await CancelWait();
        co_return;
    }
    co_await ReadStatus();
    co_await Eject();
}

TCardTask TPointCardModule::Cleaning()
{
    if (!FCardEnable) co_return;
    co_await WithLamp(1, CleanHead());
}

TCardTask TPointCardModule::CleanHead()
{
    auto cleaning = Command(cmdCleaning, {0});
    co_await cleaning;
}

TCardTask TPointCardModule::Led(int Mode)
{
    auto led = Command(cmdLed, {0, Mode});
    co_await led;
}

// ---- Opening

TCardTask TPointCardModule::Open()
{
    // Without a device object the handle becomes 0, the same as a failed open: it is logged and
    // the reader stays off.
    FDeviceHandle = FDevice ? FDevice->Open(FPortName) : 0;
    if (FDeviceHandle == 0) {
        OperationLog().WriteLogFile(u"NATEC初期化エラー(DeviceHandle:0)\r"_s + FPortName + u" のカード装置を開けません"_s);
        co_return;
    }
    try {
        if (FPortName.startsWith(u"COM"_s)) {
            // The current settings are read first and then changed, so what is not set below stays
            // as the port had it.
            TCardSerialSettings serial;
            if (!FDevice->GetSerialSettings(serial)) throw ECardError(u"Get DCB Error"_s);
            serial.BaudRate = 9600;
            serial.ByteSize = cbs8;
            serial.Parity = cpbEven;
            serial.ParityCheck = true;
            serial.StopBits = csb1;
            if (!FDevice->SetSerialSettings(serial)) throw ECardError(u"Set DCB Error"_s);
        }
        co_await Initialise();
        auto buzzer = Command(cmdBuzzer, {10, 10, 2});
        co_await buzzer;
        // Works out to (10 + 10) * 2 * 10 = 400 ms, from the three values of the buzzer command.
        co_await Delay((10 + 10) * 2 * 10);   // the buzzer sounds meanwhile
        // The operating mode is read as the device expects at start; it is left as it is.
        co_await Command(cmdGetMode);
        // The print parameters the faces need, the print power (the sixth value) kept.
        const auto print = co_await Command(cmdGetPrintMode);
        std::vector<int> values = print.Reply.Values;
        // Makes sure that indexes 0 to 7 exist before the comparison and the copy; a short reply
        // is filled with zeros.
        values.resize(8);
        const bool headRight = std::equal(PrintModeHead.begin(), PrintModeHead.end(), values.begin());
        const bool tailRight = std::equal(PrintModeTail.begin(), PrintModeTail.end(), values.begin() + 6);
        // The parameters are sent only when one differs: 0, 0, 0, 0, 2, x, 0, 459 is left as it is
        // for whatever x.
        if (!headRight || !tailRight) {
            std::copy(PrintModeHead.begin(), PrintModeHead.end(), values.begin());
            std::copy(PrintModeTail.begin(), PrintModeTail.end(), values.begin() + 6);
            co_await Command(cmdSetPrintMode, values);
        }
        // Set last, so a failure on the way leaves the reader off.
        FCardEnable = true;
    } catch (...) {
        // The error ends here in the log, so the callback of PointCardInit gets no error text when
        // opening fails.
        OperationLog().WriteLogFile(u"NATEC初期化エラー(DeviceHandle:"_s + Num(FDeviceHandle) + u")\r"_s + ErrorText(std::current_exception()));
    }
}

TCardTask TPointCardModule::Initialise()
{
    // Up to three tries for a refused, unanswered or timed-out command. A command that finishes
    // with a non-zero result is not tried again.
    for (int attempt = 1;; ++attempt) {
        auto initial = Command(cmdInitial, {1}, {}, cfAcceptResult | cfNoThrow);
        const auto out = co_await initial;
        if (out.Error.isEmpty()) {
            if (out.Reply.ResultCode != 0) throw ECardError(u"初期化エラー"_s);
            co_return;
        }
        if (attempt == 3) throw ECardError(out.Error);
        OperationLog().WriteLogFile(u"カード初期化コマンドリトライ"_s);
        // The failed try's function is released before the next one asks for its own.
        const int close = FDevice->Release(out.Function);
        if (close != 0) throw ECardError(u"カード初期化関数開放エラー:"_s + Num(close));
    }
}

TCardTask TPointCardModule::Reopen()
{
    if (!FActive) co_return;
    ForgetReceiver();
    // Both -1 and 0 mean that no device is open, so there is nothing to close.
    if (FDevice && FDeviceHandle != -1 && FDeviceHandle != 0) {
        const int code = FDevice->Close();
        if (code != 0) Prompt().Error(u"カード装置クローズエラー:"_s + Num(code));
    }
    // Everything goes back to the starting values before Open, which sets the reader on again only
    // if it succeeds.
    FCardEnable = false;
    FCardStatus = csNothing;
    FCommandStatus = csFinished;
    FDeviceHandle = -1;
    co_await Open();
}
