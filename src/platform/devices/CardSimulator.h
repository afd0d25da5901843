#pragma once
// A simulated point-card reader/writer: a slot that is empty, holds a card or holds an
// ejected card sticking out, the card's magnetic track and its printed face (the device
// lines rendered as text). Commands finish when they are first asked about, except the wait
// for a card and the head cleaning, which run until a card is inside.
//
// With a folder the card lives in files there, so that a person can put a card in while the
// program runs and read it afterwards:
//
//     Slot.txt      the card inside the reader      Ejected.txt   the card after ejection
//
//     TRACK 00001234000120000010202608052130000000000000000000000000000000000000
//     FACE
//     …the printed lines…
//
// An empty Slot.txt is a blank card (no magnetic data). Without a folder the card lives in
// memory only.
//
// For tests: commands can be held running, and the next command of a kind can be refused,
// finish with a given result code, never finish, or have its outcome question fail.

#include "platform/devices/CardReaderWriter.h"

#include <QStringList>
#include <deque>
#include <map>
#include <optional>

class TCardSimulator : public TCardReaderWriter {
public:
    enum TSlot { slEmpty, slInside, slEjected };

    explicit TCardSimulator(const QString& Folder = {});

    int Open(const QString& PortName) override;
    int Close() override;
    bool GetSerialSettings(TCardSerialSettings& Settings) override;
    bool SetSerialSettings(const TCardSerialSettings& Settings) override;
    int Execute(const TCardCommand& Command, TCardFunction& Function) override;
    int Query(TCardFunction Function, TCardReply& Reply) override;
    int Release(TCardFunction Function) override;

    // The card. A track shorter than the stripe is what a damaged or foreign card holds;
    // an empty one is a blank card.
    void InsertCard(const QByteArray& Track = {}, const QStringList& Face = {});
    void TakeCard();
    TSlot Slot();
    QByteArray Track();
    QStringList Face();

    QString PortName() const { return FPortName; }
    bool IsOpen() const { return FHandle != 0; }
    TCardSerialSettings SerialSettings() const { return FSerial; }
    // The lamp's colour and mode as last set (0, 0: off).
    std::pair<int, int> Led() const { return FLed; }
    std::vector<int> PrintMode() const { return FPrintMode; }
    // The device lines of the last print.
    QByteArray PrintedBytes() const { return FPrinted; }
    // The commands accepted, by kind ("CardOut" …), in the order given.
    QStringList Log() const { return FLog; }
    // The most commands that were running at once, the wait for a card not counted.
    int MostRunning() const { return FMostRunning; }
    // How often a command's outcome was asked about: each poll of the program asks once.
    int Queries() const { return FQueries; }
    // Commands running now, the wait for a card included.
    int Running() const { return int(FFunctions.size()); }

    // Test levers.
    void SetOpenFails(bool Fails) { FOpenFails = Fails; }
    void HoldCommands(bool Hold) { FHold = Hold; }
    // Holds every command from the next one of Kind on, until HoldCommands(false).
    void HoldFrom(TCardCommandKind Kind) { FHoldFrom = Kind; }
    void InjectReturnCode(TCardCommandKind Kind, int Code);
    void InjectResult(TCardCommandKind Kind, int Code);
    void InjectTimeout(TCardCommandKind Kind);
    void InjectQueryFailure(TCardCommandKind Kind, int Code);
    void InjectReleaseFailure(int Code);

    // The lines of a face printed from device lines.
    static QStringList RenderFace(const QByteArray& DeviceLines);
    static QString KindName(TCardCommandKind Kind);

private:
    enum TInjected { inNone, inReturnCode, inResult, inTimeout, inQueryFailure };
    struct TInjection {
        TInjected What = inNone;
        int Code = 0;
    };
    struct TFunction {
        TCardCommand Command;
        TInjection Injection;
    };

    TInjection TakeInjection(TCardCommandKind Kind);
    // Carries out a command that has come to its end; false while it still runs.
    bool Finish(const TFunction& Function, TCardReply& Reply);
    void Load();
    void Save();

    QString FFolder;
    int FHandle = 0;
    bool FOpenFails = false;
    bool FHold = false;
    std::optional<TCardCommandKind> FHoldFrom;
    QString FPortName;
    TCardSerialSettings FSerial{19200, cbs8, cpbNone, false, csb1};
    TSlot FSlot = slEmpty;
    QByteArray FTrack;
    QStringList FFace;
    QByteArray FMagneticBuffer;
    QByteArray FPrintBuffer;
    QByteArray FPrinted;
    std::pair<int, int> FLed{0, 0};
    int FAntiMagnetic = 1;
    std::vector<int> FPrintMode{1, 0, 0, 0, 0, 7, 0, 300};
    int FNextFunction = 1;
    std::map<TCardFunction, TFunction> FFunctions;
    std::map<TCardCommandKind, std::deque<TInjection>> FInjections;
    std::deque<int> FReleaseFailures;
    QStringList FLog;
    int FMostRunning = 0;
    int FQueries = 0;
};
