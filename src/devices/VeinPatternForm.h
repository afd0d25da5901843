#pragma once
// The palm-vein reader of this terminal: enrolment, verification against one stored template,
// and identification of a cast or a staff member among every stored template (the person's
// "FingerPrintData"). Each capture runs as the dialog "静脈認証" (TVeinCaptureForm), moved on
// by the reader's reports; the staff may close it, which abandons the capture. A capture
// asked for while one runs is refused, and a reader that stops reporting ends the capture as
// a failure after its reply wait. Failures are told here (through the prompt service) and
// come back as false or 0; nothing is thrown to the caller.

#include "devices/VeinCaptureForm.h"
#include "platform/devices/VeinReader.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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
    // Runs one capture that start() begins on the reader as the capture dialog; how it ended.
    TVeinCaptureForm::TOutcome RunCapture(bool endsOnSuccess, const std::function<bool()>& start);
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
    TVeinCaptureForm* FCapture = nullptr;   // the dialog of the running capture
    // The identification running: the templates with their codes, the one asked about,
    // and whether it has ended.
    TTemplates TemplateBuffer;
    size_t TemplateIndex = 0;
    bool IdentifyEndFlag = false;
};
