// The fingerprint dialog over the simulated reader: the reader's progress on its label in
// whatever order it comes, the comparison, the reader's failures with their codes, and its
// end when the reader times out, goes silent or the staff close it. The reader is always
// closed again, and a sampling that did not finish is stopped.
#include "devices/FingerPrintCheckForm.h"
#include "devices/IdentityFixture.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QTimer>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct TDialogCase {
    const char* Name;
    std::vector<TFingerPrintStep> Script;
    QString FailingCall;          // fails with FailingCode
    quint32 FailingCode = 0;
    int Result;
    QStringList Labels;           // Label1 after each event
    QString Warning;              // the one prompt, if any
    QStringList Calls;
};

const TDialogCase DialogCases[] = {
    {"Match",
     {{SRexEvent::PlaceFinger}, {SRexEvent::Sampling}, {SRexEvent::Sampling2}, {SRexEvent::SamplingEnd}, {SRexEvent::Complete}},
     {}, 0, mrYes,
     {u"指を置いてください"_s, u"指紋を取得中です"_s, u"指紋を取得中です"_s, u"指紋取得終了"_s},
     {},
     {u"OpenDevice"_s, u"StartSampling 1 5"_s, u"GetFingerInfo"_s, u"CompFingerInfo 0"_s, u"CloseDevice"_s}},
    // Events in any order each set their text; a failure shows its code and sampling goes on
    // until the reader's time-out ends it.
    {"EventsInAnyOrder",
     {{SRexEvent::SamplingEnd}, {SRexEvent::Failure, 0x2A}, {SRexEvent::PlaceFinger}, {SRexEvent::Sampling2},
      {SRexEvent::Sampling}, {SRexEvent::TimeOut}},
     {}, 0, mrCancel,
     {u"指紋取得終了"_s, u"失敗:$2A"_s, u"指を置いてください"_s, u"指紋を取得中です"_s, u"指紋を取得中です"_s, u"時間切れです"_s},
     {},
     {u"OpenDevice"_s, u"StartSampling 1 5"_s, u"CloseDevice"_s}},
    {"TemplateNotTaken", {{SRexEvent::Complete}}, u"GetFingerInfo"_s, 0x1F, mrCancel, {}, u"指紋照合に失敗しました\rエラーコード：$1F"_s,
     {u"OpenDevice"_s, u"StartSampling 1 5"_s, u"GetFingerInfo"_s, u"CloseDevice"_s}},
    {"SamplingNotStarted", {{SRexEvent::Complete}}, u"StartSampling"_s, 0x0A, mrCancel, {},
     u"指紋照合開始に失敗しました\rエラーコード：$0A"_s, {u"OpenDevice"_s, u"StartSampling 1 5"_s, u"CloseDevice"_s}},
    {"ReaderNotOpened", {{SRexEvent::Complete}}, u"OpenDevice"_s, 0x105, mrCancel, {},
     u"指紋認証装置を使用できません\rエラーコード：$105"_s, {u"OpenDevice"_s}},
    // The reader stops reporting: the dialog ends as at a time-out and stops the sampling.
    {"ReaderSilent", {{SRexEvent::PlaceFinger}}, {}, 0, mrCancel, {u"指を置いてください"_s}, {},
     {u"OpenDevice"_s, u"StartSampling 1 5"_s, u"StopSampling"_s, u"CloseDevice"_s}},
};

class FingerPrintDialogTest : public TIdentityFixture, public ::testing::WithParamInterface<TDialogCase> {};

TEST_P(FingerPrintDialogTest, FollowsTheReader)
{
    const TDialogCase& c = GetParam();
    Finger->SetScript(c.Script);
    if (Silent(c.Script)) Finger->SetReplyWait(SilentReplyWait);
    Finger->SetFinger("finger 1");
    if (!c.FailingCall.isEmpty()) Finger->FailWith(c.FailingCall, c.FailingCode);
    TFingerPrintCheckForm form(*Fingers, nullptr);
    QStringList labels;
    // The text each event leaves (the complete sample sets none: the dialog compares).
    QObject::connect(Fingers.get(), &TFingerPrintModule::Sampling, &form, [&](int event) {
        if (event != SRexEvent::Complete) labels << Child<QLabel>(&form, u"Label1"_s)->text();
    });
    EXPECT_EQ(form.Execute(TSREX_INFO::FromBytes(FingerTemplate("finger 1"))), c.Result);
    EXPECT_EQ(labels, c.Labels);
    EXPECT_EQ(PromptTexts(), c.Warning.isEmpty() ? QStringList() : QStringList{c.Warning});
    EXPECT_EQ(Finger->Calls(), c.Calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, FingerPrintDialogTest, ::testing::ValuesIn(DialogCases),
                         [](const auto& info) { return std::string(info.param.Name); });

class FingerPrintCheckFormTest : public TIdentityFixture {};

TEST_F(FingerPrintCheckFormTest, AMismatchIsNo)
{
    Finger->SetScript({{SRexEvent::Complete}});
    Finger->SetFinger("finger 2");
    TFingerPrintCheckForm form(*Fingers, nullptr);
    EXPECT_EQ(form.Execute(TSREX_INFO::FromBytes(FingerTemplate("finger 1"))), mrNo);
}

TEST_F(FingerPrintCheckFormTest, WithoutAReaderTheDialogSaysSo)
{
    TFingerPrintModule none(nullptr);
    EXPECT_FALSE(none.Enabled());
    EXPECT_EQ(none.StartSampling(1, 5), FingerPrintNoReader);
    TFingerPrintCheckForm form(none, nullptr);
    EXPECT_EQ(form.Execute(TSREX_INFO::FromBytes(FingerTemplate("finger 1"))), mrCancel);
    EXPECT_EQ(PromptTexts(), QStringList{u"指紋認証装置を使用できません\rエラーコード：$63"_s});
}

TEST_F(FingerPrintCheckFormTest, ClosedWhileWaitingForTheFinger)
{
    Finger->SetScript({{SRexEvent::PlaceFinger}});
    Finger->SetReplyWait(60000);
    TFingerPrintCheckForm form(*Fingers, nullptr);
    EXPECT_EQ(DriveModal([&] { return form.Execute(TSREX_INFO::FromBytes(FingerTemplate("finger 1"))); },
                         {[this](QWidget* dialog) {
                             EXPECT_EQ(dialog->windowTitle(), u"指紋認証"_s);
                             // the staff see the dialog once the reader samples
                             ASSERT_TRUE(WaitUntil([this] { return Finger->Calls().size() == 2; }));
                             QTest::mouseClick(qobject_cast<TFingerPrintCheckForm*>(dialog)->CloseButton(), Qt::LeftButton);
                         }}),
              mrCancel);
    EXPECT_EQ(Finger->Calls(), (QStringList{u"OpenDevice"_s, u"StartSampling 1 5"_s, u"StopSampling"_s, u"CloseDevice"_s}));
}

// A timer that asks for a second check while one waits for its finger is refused at once;
// the waiting check keeps the reader and ends as it would have.
TEST_F(FingerPrintCheckFormTest, ASecondCheckWhileOneWaitsIsRefused)
{
    Finger->SetScript({{SRexEvent::PlaceFinger}, {SRexEvent::Complete, 0, 30}});
    Finger->SetFinger("finger 1");
    const TSREX_INFO stored = TSREX_INFO::FromBytes(FingerTemplate("finger 1"));
    TFingerPrintCheckForm first(*Fingers, nullptr);
    TFingerPrintCheckForm second(*Fingers, nullptr);
    std::optional<int> secondResult;
    QTimer::singleShot(5, [&] { secondResult = second.Execute(stored); });
    EXPECT_EQ(first.Execute(stored), mrYes);
    ASSERT_TRUE(secondResult.has_value());
    EXPECT_EQ(*secondResult, mrCancel);
    EXPECT_EQ(Finger->Calls(), (QStringList{u"OpenDevice"_s, u"StartSampling 1 5"_s, u"GetFingerInfo"_s,
                                            u"CompFingerInfo 0"_s, u"CloseDevice"_s}));
    EXPECT_TRUE(Prompts->Prompts.empty());
}

} // namespace
