#pragma once
// The palm-vein reader of this terminal, never shown: enrolment, verification against one
// stored template, and identification of a cast or a staff member among every stored
// template (the person's "FingerPrintData"). Each capture waits for the reader on the event
// loop with the user's input held back until it ends, so that no click starts a second one;
// a capture asked for while one runs is refused, and a reader that stops reporting ends the
// capture as a failure after its reply wait. Failures are told here (through the prompt
// service) and come back as false or 0; nothing is thrown to the caller.

#include "platform/devices/VeinReader.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QEventLoop;
class TMenuItemDataModule;

class TVeinPatternForm : public QObject {
    Q_OBJECT
public:
    // reader: nullptr for a terminal without one. Asks the reader for its device: without
    // one the form stays disabled; a reader that cannot be asked (or none at all) is told as
    // "静脈認証装置認識失敗:" + why on a terminal that checks casts or staff by palm vein.
    TVeinPatternForm(TMenuItemDataModule& menu, std::unique_ptr<TVeinReader> reader);
    ~TVeinPatternForm() override;

    // The reader was found at start; callers offer palm-vein operations only then.
    bool Enabled() const { return FEnabled; }

    // Captures a palm and verifies it against VeinPattern.
    bool CheckVeinPattern(const QString& VeinPattern);
    // Captures a palm and gives its new stored template; AtRegist: the enrolment of a
    // register (three captures with the reader's own guidance).
    bool GetVeinPattern(QString& VeinPattern, bool AtRegist);
    // Identifies a cast (a staff member) among every stored template: the person's code, 0
    // when nobody matched or the reader failed, -1 when the person abandoned the capture.
    int GetCompanionCode();
    int GetStaffCode();

private:
    // The reader knows its device; otherwise "装置の認識に失敗" is told.
    bool DeviceCheck();
    // The settings of every capture (enrolment adds ShowUI).
    void Prepare(bool showUI);
    // Runs one capture that start() begins on the reader, until the reader's reports call
    // End() or its reply wait runs out. Returns whether start() was accepted; silent is set
    // when the reader never ended it. Never while another capture runs (FCapture).
    bool RunCapture(const std::function<bool()>& start, bool& silent);
    void End();
    // An enrolment or verification: RunCapture until the reader's Finished; true when it
    // finished with success.
    bool RunToFinish(const std::function<bool()>& start, bool& silent);
    // Stored templates with the person's code, in the order they are offered to the reader.
    using TTemplates = std::vector<std::pair<QString, int>>;
    // Identifies among the templates readTemplates gives, read once the device answered.
    int Identify(const std::function<TTemplates()>& readTemplates);
    void JMXCtrlQuery();
    void JMXCtrlResult(bool oneVerifyResult);

    TMenuItemDataModule& FMenu;
    std::unique_ptr<TVeinReader> FReader;
    TVeinSettings FSettings;
    bool FEnabled = false;
    QEventLoop* FCapture = nullptr;   // the wait of the running capture
    bool FEnded = false;
    // The identification running: the templates with their codes, the one asked about,
    // and whether it has ended.
    TTemplates TemplateBuffer;
    size_t TemplateIndex = 0;
    bool IdentifyEndFlag = false;
};
