/*
 * Plays a card reader/writer in memory, mirrored to files when a folder is set. Execute only files
 * a command under a new function number, together with the fault queued for its kind, if there is
 * one; Query later carries it out through Finish and forgets it once it is done. Load runs before
 * commands, questions and the card getters, and Save after a finished command or a change of card,
 * so the files and the fields FSlot, FTrack and FFace stay in step.
 */
#include "platform/devices/CardSimulator.h"

#include "platform/JapaneseText.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Codes of this device beyond those the program names.
constexpr int NotOpen = 1, NoSuchFunction = 2, NoCard = 31;

const QString SlotFile = u"Slot.txt"_s;
const QString EjectedFile = u"Ejected.txt"_s;

constexpr char Esc = 0x1b, ShiftOut = 0x0e, ShiftIn = 0x0f, LineFeed = 0x0a;

bool NeedsCard(TCardCommandKind kind)
{
    switch (kind) {
    case TCardCommandKind::GetMagnetic:
    case TCardCommandKind::WriteMagnetic:
    case TCardCommandKind::PrintSequence: return true;
    default: return false;
    }
}

// The card file: the track, then the face.
QByteArray CardFileText(const QByteArray& track, const QStringList& face)
{
    // A track "123" with the face lines "A" and "" becomes "TRACK 123", "FACE", "A" and an empty
    // line, each ended by a line feed.
    QString text = u"TRACK "_s + QString::fromLatin1(track) + u"\nFACE\n"_s;
    for (const QString& line : face) text += line + u'\n';
    return text.toUtf8();
}

void ReadCardFile(const QString& path, QByteArray& track, QStringList& face)
{
    // Cleared before opening, so a file that cannot be read leaves a blank track and face instead
    // of the previous card's.
    track.clear();
    face.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // The line feed after the last line makes split return one extra empty string. Only that one
    // goes; an empty line that was printed stays.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    bool inFace = false;
    for (const QString& raw : lines) {
        // Header lines are trimmed to forgive hand editing. Face lines keep their spaces, and
        // after FACE a line starting with "TRACK" is face text too.
        const QString line = inFace ? raw : raw.trimmed();
        if (inFace) face << line;
        else if (line.startsWith(u"TRACK"_s)) track = line.mid(5).trimmed().toLatin1();
        else if (line == u"FACE"_s) inFace = true;
    }
}

} // namespace

TCardSimulator::TCardSimulator(const QString& Folder) : FFolder(Folder)
{
    Load();
}

QString TCardSimulator::KindName(TCardCommandKind Kind)
{
    // Indexed by the enum's value, so the order here must follow the declaration of
    // TCardCommandKind, and a new kind needs its name at the same position.
    static const char* const names[] = {"Initial", "Buzzer", "Led", "ReadStatus", "CardOut", "CardCancel",
                                        "GetMagnetic", "SetMagnetic", "WriteMagnetic", "PrintBufferClear", "PrintData",
                                        "PrintSequence", "HeadCleaning", "GetMode", "SetMode", "GetPrintMode",
                                        "SetPrintMode", "WaitForCard"};
    return QString::fromLatin1(names[int(Kind)]);
}

int TCardSimulator::Open(const QString& PortName)
{
    if (FOpenFails) return 0;
    FPortName = PortName;
    FHandle = 1;
    return FHandle;
}

int TCardSimulator::Close()
{
    FHandle = 0;
    // Unfinished commands go with the connection: asking for their numbers afterwards gives
    // NoSuchFunction. Queued injections and a hold stay in force.
    FFunctions.clear();
    return 0;
}

bool TCardSimulator::GetSerialSettings(TCardSerialSettings& Settings)
{
    if (!IsOpen()) return false;
    Settings = FSerial;
    return true;
}

bool TCardSimulator::SetSerialSettings(const TCardSerialSettings& Settings)
{
    if (!IsOpen()) return false;
    FSerial = Settings;
    return true;
}

TCardSimulator::TInjection TCardSimulator::TakeInjection(TCardCommandKind Kind)
{
    auto it = FInjections.find(Kind);
    // A used-up queue stays in the map, hence the test for empty as well as for a missing entry.
    if (it == FInjections.end() || it->second.empty()) return {};
    const TInjection injection = it->second.front();
    it->second.pop_front();
    return injection;
}

int TCardSimulator::Execute(const TCardCommand& Command, TCardFunction& Function)
{
    Load();
    Function = FNextFunction++;
    // Checked before TakeInjection, so a command sent to a closed device does not use up an
    // injection.
    if (!IsOpen()) return NotOpen;
    const TInjection injection = TakeInjection(Command.Kind);
    // A refused command is neither logged nor filed, though it has used up a function number.
    if (injection.What == inReturnCode) return injection.Code;
    FLog << KindName(Command.Kind);
    // The hold starts with this command and stops earlier unfinished ones too, since Query looks
    // at the single flag FHold. Resetting FHoldFrom keeps a later command of the kind from
    // starting the hold again.
    if (FHoldFrom == Command.Kind) {
        FHold = true;
        FHoldFrom.reset();
    }
    // The cancelled waits vanish without a reply, and a Query for one gives NoSuchFunction. The
    // cancel command itself is filed below and finishes like the others.
    if (Command.Kind == TCardCommandKind::CardCancel)
        std::erase_if(FFunctions, [](const auto& f) { return f.second.Command.Kind == TCardCommandKind::WaitForCard; });
    FFunctions[Function] = {Command, injection};
    int running = 0;
    // Adds 1 for each filed command that is not a wait: a wait, a Led and a Buzzer together count
    // as 2.
    for (const auto& [id, f] : FFunctions) running += f.Command.Kind != TCardCommandKind::WaitForCard;
    FMostRunning = std::max(FMostRunning, running);
    return 0;
}

int TCardSimulator::Query(TCardFunction Function, TCardReply& Reply)
{
    ++FQueries;
    Load();
    auto it = FFunctions.find(Function);
    if (it == FFunctions.end()) return NoSuchFunction;
    const TFunction function = it->second;
    // The entry stays filed, so each further question fails with the same code until the function
    // is released or the device closed.
    if (function.Injection.What == inQueryFailure) return function.Injection.Code;
    if (function.Injection.What == inTimeout || FHold) return CardCode::Running;
    Reply = {};
    if (!Finish(function, Reply)) return CardCode::Running;
    // A finished function can be asked about only once; its number is unknown from here on.
    FFunctions.erase(Function);
    Save();
    return CardCode::Finished;
}

bool TCardSimulator::Finish(const TFunction& Function, TCardReply& Reply)
{
    const TCardCommand& c = Function.Command;
    // A value the command did not bring reads as 0, so a GetMagnetic without values returns no
    // data.
    auto value = [&c](size_t i) { return i < c.Values.size() ? c.Values[i] : 0; };
    const bool waitsForCard = c.Kind == TCardCommandKind::WaitForCard || c.Kind == TCardCommandKind::HeadCleaning;
    // Stands before the injected result, so even an injected outcome of these two kinds appears
    // only once a card is inside.
    if (waitsForCard && FSlot != slInside) return false;
    // Leaves before the switch: the card, the buffers and the modes stay as they were.
    if (Function.Injection.What == inResult) {
        Reply.ResultCode = Function.Injection.Code;
        return true;
    }
    if (NeedsCard(c.Kind) && FSlot != slInside) {
        // The command still counts as finished; the missing card shows only in the reply's result
        // code.
        Reply.ResultCode = NoCard;
        return true;
    }
    switch (c.Kind) {
    case TCardCommandKind::WaitForCard: Reply.ResultCode = FTrack.isEmpty() ? CardCode::NoMagneticData : 0; break;
    case TCardCommandKind::HeadCleaning: FSlot = slEjected; break;
    case TCardCommandKind::Led: FLed = {value(0), value(1)}; break;
    // The fourth value is 1 only for a card inside; an ejected card reads as 0, like an empty
    // slot.
    case TCardCommandKind::ReadStatus: Reply.Values = {0, 0, 0, FSlot == slInside ? 1 : 0}; break;
    case TCardCommandKind::CardOut:
        if (FSlot == slInside) FSlot = slEjected;
        break;
    case TCardCommandKind::GetMagnetic: Reply.Data = FTrack.left(value(1)); break;
    // Fills the buffer only. The track changes with WriteMagnetic, which needs a card inside.
    case TCardCommandKind::SetMagnetic: FMagneticBuffer = c.Data.left(value(1)); break;
    case TCardCommandKind::WriteMagnetic: FTrack = FMagneticBuffer; break;
    case TCardCommandKind::PrintBufferClear: FPrintBuffer.clear(); break;
    case TCardCommandKind::PrintData: FPrintBuffer += c.Data; break;
    case TCardCommandKind::PrintSequence:
        // The buffer is not emptied by printing. Without a PrintBufferClear the next print repeats
        // these lines before its own.
        FPrinted = FPrintBuffer;
        FFace = RenderFace(FPrintBuffer);
        FSlot = slEjected;
        break;
    case TCardCommandKind::GetMode: Reply.Values = {FAntiMagnetic}; break;
    case TCardCommandKind::SetMode: FAntiMagnetic = value(0); break;
    case TCardCommandKind::GetPrintMode: Reply.Values = FPrintMode; break;
    case TCardCommandKind::SetPrintMode: FPrintMode = c.Values; break;
    case TCardCommandKind::Initial:
    case TCardCommandKind::Buzzer:
    case TCardCommandKind::CardCancel: break;
    }
    return true;
}

int TCardSimulator::Release(TCardFunction Function)
{
    // A failed release leaves the function filed, so it can be released again. Each queued code
    // serves one call, whichever function it names.
    if (!FReleaseFailures.empty()) {
        const int code = FReleaseFailures.front();
        FReleaseFailures.pop_front();
        return code;
    }
    FFunctions.erase(Function);
    return 0;
}

void TCardSimulator::InsertCard(const QByteArray& Track, const QStringList& Face)
{
    FSlot = slInside;
    FTrack = Track;
    FFace = Face;
    Save();
}

void TCardSimulator::TakeCard()
{
    FSlot = slEmpty;
    FTrack.clear();
    FFace.clear();
    Save();
}

TCardSimulator::TSlot TCardSimulator::Slot()
{
    Load();
    return FSlot;
}

QByteArray TCardSimulator::Track()
{
    Load();
    return FTrack;
}

QStringList TCardSimulator::Face()
{
    Load();
    return FFace;
}

// Injections queue up per kind: two for the same kind strike the next two commands of that kind
// given while the device is open, one each.
void TCardSimulator::InjectReturnCode(TCardCommandKind Kind, int Code) { FInjections[Kind].push_back({inReturnCode, Code}); }
void TCardSimulator::InjectResult(TCardCommandKind Kind, int Code) { FInjections[Kind].push_back({inResult, Code}); }
void TCardSimulator::InjectTimeout(TCardCommandKind Kind) { FInjections[Kind].push_back({inTimeout, 0}); }
void TCardSimulator::InjectQueryFailure(TCardCommandKind Kind, int Code)
{
    FInjections[Kind].push_back({inQueryFailure, Code});
}
void TCardSimulator::InjectReleaseFailure(int Code) { FReleaseFailures.push_back(Code); }

QStringList TCardSimulator::RenderFace(const QByteArray& DeviceLines)
{
    QStringList lines;
    QString line;
    QByteArray text;
    bool kana = false;
    // Decodes the pending bytes as one run, so a two-byte character is never split. It must run
    // before the mode or the line changes.
    auto flush = [&] {
        line += FromShiftJis(text);
        text.clear();
    };
    for (qsizetype i = 0; i < DeviceLines.size(); ++i) {
        const char b = DeviceLines[i];
        if (b == Esc && i + 1 < DeviceLines.size() && DeviceLines[i + 1] == 'e') {
            flush();
            // With the loop's own step this skips four bytes. A sequence cut short at the end of
            // the data simply ends the loop.
            i += 3;   // ESC "e" and the two digits of the size
        } else if (b == ShiftOut || b == ShiftIn) {
            flush();
            kana = b == ShiftOut;
        } else if (b == LineFeed) {
            flush();
            lines << line;
            line.clear();
            kana = false;
        } else {
            // Between ShiftOut and ShiftIn the seven-bit codes stand for half-width katakana, 128
            // higher in Shift-JIS: 0x31 becomes 0xB1.
            text += kana ? char(uchar(b) + 128) : b;
        }
    }
    flush();
    // Keeps a last line without a line feed. "A" and "B" parted by a line feed give two lines,
    // with or without another one at the end.
    if (!line.isEmpty()) lines << line;
    return lines;
}

void TCardSimulator::Load()
{
    if (FFolder.isEmpty()) return;
    const QDir dir(FFolder);
    // If both files exist, the card inside wins and Ejected.txt is ignored.
    if (QFile::exists(dir.filePath(SlotFile))) {
        FSlot = slInside;
        ReadCardFile(dir.filePath(SlotFile), FTrack, FFace);
    } else if (QFile::exists(dir.filePath(EjectedFile))) {
        FSlot = slEjected;
        ReadCardFile(dir.filePath(EjectedFile), FTrack, FFace);
    } else {
        FSlot = slEmpty;
        FTrack.clear();
        FFace.clear();
    }
}

void TCardSimulator::Save()
{
    if (FFolder.isEmpty()) return;
    const QDir dir(FFolder);
    dir.mkpath(u"."_s);
    const QString keep = FSlot == slInside ? SlotFile : FSlot == slEjected ? EjectedFile : QString();
    // The file of the former state has to go: a Slot.txt left after an ejection would make the
    // next Load report the card as still inside.
    for (const QString& name : {SlotFile, EjectedFile})
        if (name != keep) QFile::remove(dir.filePath(name));
    if (keep.isEmpty()) return;
    // QSaveFile replaces the file only on commit, so a reader never meets a half-written card.
    QSaveFile file(dir.filePath(keep));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(CardFileText(FTrack, FFace));
    file.commit();
}
