/*
 * Runs palm captures on the vein reader and turns each outcome into the caller's answer: a yes or
 * no, a template, or a person's code. Enrolment, verification and identification take one path:
 * the device is queried, the settings are applied, and RunCapture shows the dialog until the
 * capture ends. FCapture points at that dialog meanwhile and doubles as the busy mark that refuses
 * a second request. Identification also talks with the reader during the capture: JMXCtrlQuery
 * hands out the template at TemplateIndex, JMXCtrlResult moves the index on or ends the capture,
 * and Identify reads the person from where the index stopped.
 */
#include "devices/VeinPatternForm.h"

#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "model/MenuItemDataModule.h"
#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

namespace {

// What the reader's device is set up with before each capture; the values are the device's.
constexpr int ConnectingDevice = 4, UnitSetting = 301, CaptureSetting = 10;
const QString CryptKeyIV = u"5038261947"_s;

// Our own texts: no reader in the devices file, and a reader that stopped reporting.
const QString NoReaderText = u"静脈認証装置が設定されていません"_s;
const QString NoReplyText = u"静脈認証装置から応答がありません"_s;

// Either code makes Identify answer -1 without a message, as when the staff close the dialog.
bool Abandoned(int errorCode)
{
    return errorCode == VeinError::Abandoned || errorCode == VeinError::AbandonedAtIdentify;
}

// Disconnects the reader's reports from one capture, however it ends.
class TConnections {
public:
    // Runs on return and on an exception alike. Connections left over from one identification
    // would call the slots twice in the next, and each miss would then skip a template.
    ~TConnections()
    {
        for (const QMetaObject::Connection& c : FList) QObject::disconnect(c);
    }
    void operator<<(QMetaObject::Connection c) { FList.push_back(std::move(c)); }

private:
    std::vector<QMetaObject::Connection> FList;
};

} // namespace

TVeinPatternForm::TVeinPatternForm(TMenuItemDataModule& menu, std::unique_ptr<TVeinReader> reader)
    : FMenu(menu), FReader(std::move(reader))
{
    try {
        // Thrown so that a terminal without a reader takes the same path as a reader that fails.
        if (!FReader) throw EVeinReaderError(NoReaderText);
        FSettings.ConnectingDevice = ConnectingDevice;
        FReader->Apply(FSettings);
        // A query that finds no unit is no exception: the form stays disabled and nothing is
        // shown.
        if (FReader->QueryUnits()) {
            FSettings.UnitSetting = UnitSetting;
            FReader->Apply(FSettings);
            FEnabled = true;
        }
    } catch (const EVeinReaderError& e) {
        if (LocalPreset.AuthenticationType == atVeinPattern || LocalPreset.StaffAuthenticationType == atVeinPattern)
            Prompt().Warning(u"静脈認証装置認識失敗:"_s + e.Text);
        FEnabled = false;
    }
}

TVeinPatternForm::~TVeinPatternForm() = default;

bool TVeinPatternForm::DeviceCheck()
{
    // The pointer is tested first, and each capture passes here before Prepare, so the code after
    // it may use FReader without a test of its own.
    if (FReader && FReader->QueryUnits()) return true;
    Prompt().Warning(u"装置の認識に失敗\r"_s + (FReader ? FReader->ErrorMessage() : NoReaderText));
    return false;
}

// FSettings outlives a capture, so every field is set again here; otherwise the ShowUI of an
// enrolment would carry over into the next verification.
void TVeinPatternForm::Prepare(bool showUI)
{
    FSettings.UnitSetting = UnitSetting;
    FSettings.SecurityLevel = 0;
    FSettings.SilentBeep = true;
    FSettings.CryptKeyIV = CryptKeyIV;
    FSettings.CaptureSetting = CaptureSetting;
    FSettings.ConnectingDevice = ConnectingDevice;
    FSettings.ShowUI = showUI;
    FReader->Apply(FSettings);
}

TVeinCaptureForm::TOutcome TVeinPatternForm::RunCapture(bool endsOnSuccess, const std::function<bool()>& start)
{
    TVeinCaptureForm dialog(*FReader, endsOnSuccess);
    // Execute runs an event loop, so another request can arrive while this one is still on the
    // stack; it finds FCapture set and returns at once.
    FCapture = &dialog;
    // Declared after the dialog and so destroyed before it: FCapture is null again by the time the
    // dialog goes, also when Execute throws. A pointer left set would refuse every later capture.
    struct TDone {
        TVeinCaptureForm*& Capture;
        ~TDone() { Capture = nullptr; }
    } done{FCapture};
    return dialog.Execute(start);
}

bool TVeinPatternForm::CheckVeinPattern(const QString& VeinPattern)
{
    if (FCapture) return false;   // a capture is running: this one is refused
    try {
        if (!DeviceCheck()) return false;
        Prepare(false);
        switch (RunCapture(true, [&] { return FReader->Verify(VeinPattern); })) {
        case TVeinCaptureForm::TOutcome::Finished:
            // Finished says only that the comparison took place; whether the palm matched is a
            // separate answer.
            return FReader->VerifyResult();
        case TVeinCaptureForm::TOutcome::Silent:
            Prompt().Warning(u"認証失敗\r"_s + NoReplyText);
            return false;
        case TVeinCaptureForm::TOutcome::Closed:
            return false;   // the staff gave it up themselves
        case TVeinCaptureForm::TOutcome::Refused:
        case TVeinCaptureForm::TOutcome::Failed:
            break;
        }
        if (FReader->ErrorCode() != VeinError::Abandoned) Prompt().Warning(u"認証失敗\r"_s + FReader->ErrorMessage());
        return false;
    } catch (const EVeinReaderError& e) {
        Prompt().Error(e.Text);
        return false;
    }
}

// VeinPattern is written only when the capture finished; on every false return the caller's string
// is unchanged.
bool TVeinPatternForm::GetVeinPattern(QString& VeinPattern, bool AtRegist)
{
    if (FCapture) return false;
    try {
        if (!DeviceCheck()) return false;
        Prepare(AtRegist);
        switch (RunCapture(true, [&] { return FReader->Enroll(AtRegist ? 3 : 1); })) {
        case TVeinCaptureForm::TOutcome::Finished:
            VeinPattern = FReader->NewStoredTemplate();
            return true;
        case TVeinCaptureForm::TOutcome::Silent:
            Prompt().Warning(u"静脈の読み取りに失敗\r"_s + NoReplyText);
            return false;
        case TVeinCaptureForm::TOutcome::Closed:
            return false;
        case TVeinCaptureForm::TOutcome::Refused:
        case TVeinCaptureForm::TOutcome::Failed:
            break;
        }
        Prompt().Warning(u"静脈の読み取りに失敗\r"_s + FReader->ErrorMessage());
        return false;
    } catch (const EVeinReaderError& e) {
        Prompt().Warning(u"認証装置の制御に失敗\r"_s + e.Text);
        return false;
    }
}

int TVeinPatternForm::GetCompanionCode()
{
    return Identify([this] { return FMenu.GetCompanionVeinPattern(); });
}

int TVeinPatternForm::GetStaffCode()
{
    return Identify([this] { return FMenu.GetStaffVeinPattern(); });
}

int TVeinPatternForm::Identify(const std::function<TTemplates()>& readTemplates)
{
    if (FCapture) return 0;
    try {
        if (!DeviceCheck()) return 0;
        // Read afresh for each identification, so that a new enrolment counts at once.
        TemplateBuffer = readTemplates();
        // The index and the end flag are reset before the reports are connected, so the first
        // query starts at the first template.
        TemplateIndex = 0;
        Prepare(false);
        IdentifyEndFlag = false;
        TConnections reports;
        reports << connect(FReader.get(), &TVeinReader::Query, this, &TVeinPatternForm::JMXCtrlQuery);
        reports << connect(FReader.get(), &TVeinReader::Result, this, &TVeinPatternForm::JMXCtrlResult);
        // The reader's Finished(true) only says it has asked its last: the results decide.
        switch (RunCapture(false, [this] { return FReader->Identify(); })) {
        case TVeinCaptureForm::TOutcome::Finished:
            FReader->Cancel();   // nothing further is asked of the reader
            // Only a miss moves the index, so it rests on the match. With three templates and a
            // match on the second, it goes from 0 to 1 and the code of entry 1 is returned; three
            // misses bring it to 3, the size, and give 0.
            return TemplateIndex < TemplateBuffer.size() ? TemplateBuffer[TemplateIndex].second : 0;
        case TVeinCaptureForm::TOutcome::Silent:
            Prompt().Warning(u"認証失敗\r"_s + NoReplyText);
            return 0;
        case TVeinCaptureForm::TOutcome::Closed:
            return -1;   // abandoned by the staff
        case TVeinCaptureForm::TOutcome::Refused:
        case TVeinCaptureForm::TOutcome::Failed:
            break;
        }
        if (Abandoned(FReader->ErrorCode())) return -1;
        Prompt().Warning(u"認証失敗\r"_s + FReader->ErrorMessage());
        return 0;
    } catch (const EVeinReaderError& e) {
        Prompt().Error(e.Text);
        return 0;
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.FailureText(u"静脈認証"_s));
        return 0;
    }
}

void TVeinPatternForm::JMXCtrlQuery()
{
    if (IdentifyEndFlag) return;
    // With no templates stored the index is already at the end: the reader gets an empty string,
    // and Identify returns 0 whatever the result.
    FReader->AnswerQuery(TemplateIndex < TemplateBuffer.size() ? TemplateBuffer[TemplateIndex].first : QString());
}

void TVeinPatternForm::JMXCtrlResult(bool oneVerifyResult)
{
    if (IdentifyEndFlag) return;
    // The order of the test matters: a match short-circuits before the increment and leaves the
    // index on the matching entry.
    if (!oneVerifyResult && ++TemplateIndex < TemplateBuffer.size()) return;   // the next template is asked for
    // Set before Finish, so that reports still arriving cannot move TemplateIndex before Identify
    // has read it.
    IdentifyEndFlag = true;
    if (FCapture) FCapture->Finish();
}
