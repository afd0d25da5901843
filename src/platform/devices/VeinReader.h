#pragma once
// The palm-vein reader: what the program needs of the device, in the manner of its control.
// A capture (enrol, verify, identify) starts with a call that answers at once (false: refused,
// ErrorCode and ErrorMessage say why) and then runs on the device; it reports through the
// event loop, never from inside a call:
//
//   - enrol and verify end with Finished(true), NewStoredTemplate or VerifyResult holding the
//     outcome, or with Finished(false), ErrorCode and ErrorMessage telling why;
//   - identify, once it has the palm, asks for the stored templates one at a time (Query,
//     answered by AnswerQuery) and tells each comparison (Result), until it is answered an
//     empty template or cancelled; a capture that fails ends with Finished(false).
//
// ErrorCode 2001 or 2031: the person abandoned the capture. Cancel ends a capture without a
// report. The settings and QueryUnits throw EVeinReaderError when the device cannot be asked.
//
// Back ends: the simulated reader (VeinSimulator.h). This platform has no palm-vein control,
// so without the simulator a terminal has no palm-vein reader.

#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

// What a capture is set up with; the meaning of each value is the device's.
struct TVeinSettings {
    int ConnectingDevice = 0;
    int SecurityLevel = 0;
    bool SilentBeep = false;
    bool ShowUI = false;            // the device's own guidance (enrolment)
    QString CryptKeyIV;
    int UnitSetting = 0;            // the two numeric settings the device does not name
    int CaptureSetting = 0;
};

namespace VeinError {
constexpr int Abandoned = 2001, AbandonedAtIdentify = 2031;
}

class EVeinReaderError : public std::runtime_error {
public:
    explicit EVeinReaderError(const QString& text) : std::runtime_error(text.toStdString()), Text(text) {}
    QString Text;
};

class TVeinReader : public QObject {
    Q_OBJECT
public:
    // A reader is connected.
    virtual bool QueryUnits() = 0;
    virtual void Apply(const TVeinSettings& Settings) = 0;
    virtual bool Enroll(int CaptureCount) = 0;
    virtual bool Verify(const QString& StoredTemplate) = 0;
    virtual bool Identify() = 0;
    virtual void AnswerQuery(const QString& StoredTemplate) = 0;
    virtual void Cancel() = 0;

    virtual QString NewStoredTemplate() const = 0;
    virtual bool VerifyResult() const = 0;
    virtual int ErrorCode() const = 0;
    virtual QString ErrorMessage() const = 0;
    // How long the program waits for a capture's report before it takes the reader for
    // silent, in milliseconds.
    virtual int ReplyWait() const { return 30000; }

signals:
    void Query();
    void Result(bool OneVerifyResult);
    void Finished(bool Success);
};

// The palm-vein reader of this terminal, by the section [VEIN] of the devices file:
// "Reader=simulator", with "Palm=" the template text of the simulated palm and "Delay=" the
// milliseconds a capture takes (1500 when not given). nullptr when the section names none. Throws std::invalid_argument for an unknown reader.
std::unique_ptr<TVeinReader> MakeVeinReader(const QString& DevicesFile);
