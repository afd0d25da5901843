#pragma once
// A palm-vein reader in software, for tests and demonstrations. The palm on the reader is a
// template text (SetPalm): an enrolment returns it, a verification matches a stored template
// equal to it, an identification asks for templates until one equals it or it is answered an
// empty one. How each capture goes is set with SetCapture: the palm is taken after a delay,
// the person abandons it (Finished(false) with the given error code), or the reader never
// reports. Every report comes through the event loop.

#include "platform/devices/VeinReader.h"

#include <QStringList>
#include <functional>

enum class TVeinCapture { Palm, Abandon, Silent };

class TVeinSimulator : public TVeinReader {
    Q_OBJECT
public:
    void SetUnits(bool Connected) { FUnits = Connected; }
    // The next QueryUnits or Apply throws EVeinReaderError with Text.
    void FailWith(const QString& Text) { FFailure = Text; }
    void SetPalm(const QString& Palm) { FPalm = Palm; }
    void SetCapture(TVeinCapture How, int ErrorCode = VeinError::Abandoned, int DelayMs = 0);
    void SetReplyWait(int Milliseconds) { FReplyWait = Milliseconds; }
    // The calls so far ("Verify palm 2", "AnswerQuery palm 1" …).
    const QStringList& Calls() const { return FCalls; }
    // The settings of the last Apply.
    const TVeinSettings& Settings() const { return FSettings; }

    bool QueryUnits() override;
    void Apply(const TVeinSettings& Settings) override;
    bool Enroll(int CaptureCount) override;
    bool Verify(const QString& StoredTemplate) override;
    bool Identify() override;
    void AnswerQuery(const QString& StoredTemplate) override;
    void Cancel() override;

    QString NewStoredTemplate() const override { return FNewStoredTemplate; }
    bool VerifyResult() const override { return FVerifyResult; }
    int ErrorCode() const override { return FErrorCode; }
    QString ErrorMessage() const override { return FErrorMessage; }
    int ReplyWait() const override { return FReplyWait >= 0 ? FReplyWait : TVeinReader::ReplyWait(); }

private:
    void ThrowFailure();
    // Takes the palm as set, then runs taken (or reports the abandoned capture).
    void Capture(const std::function<void()>& taken);
    // Runs work on a later turn of the event loop, unless the capture was cancelled meanwhile.
    void Later(int delayMs, const std::function<void()>& work);

    bool FUnits = true;
    QString FFailure;
    QString FPalm;
    TVeinCapture FHow = TVeinCapture::Palm;
    int FHowCode = VeinError::Abandoned;
    int FDelayMs = 0;
    int FReplyWait = -1;
    QStringList FCalls;
    TVeinSettings FSettings;
    QString FNewStoredTemplate;
    bool FVerifyResult = false;
    int FErrorCode = 0;
    QString FErrorMessage;
    quint64 FCapture = 0;   // the running capture; a new number ends the one before
};
