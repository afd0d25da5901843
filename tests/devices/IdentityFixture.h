#pragma once
// The identity check's parts on the set of data modules: the template reads of its menu module, the
// fingerprint module and the palm-vein form on simulated readers the test scripts, the
// prompts recorded and no window left behind. People with their enrolment go in through Enrol().

#include "app/SystemPreset.h"
#include "devices/FingerPrintModule.h"
#include "devices/KintaiAuthenticationForm.h"
#include "devices/VeinPatternForm.h"
#include "model/MenuItemDataModule.h"
#include "platform/devices/FingerPrintSimulator.h"
#include "platform/devices/VeinSimulator.h"
#include "support/FormTestSupport.h"
#include "support/RecordedPrompts.h"
#include "support/TestDataBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <memory>

class TIdentityFixture : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        Menu = &Modules().Menu();
        auto finger = std::make_unique<TFingerPrintSimulator>();
        Finger = finger.get();
        Finger->SetReplyWait(ReplyWait);
        Fingers = std::make_unique<TFingerPrintModule>(std::move(finger));
        auto vein = std::make_unique<TVeinSimulator>();
        Vein = vein.get();
        Vein->SetReplyWait(ReplyWait);
        Veins = std::make_unique<TVeinPatternForm>(*Menu, std::move(vein));
    }
    void TearDown() override
    {
        Veins.reset();
        Fingers.reset();
        LocalPreset = TLocalPreset{};
        SystemPreset = TSystemPreset{};
        TFormTest::TearDown();
    }

    // How long the readers may take: ample where they report, short where a test keeps them
    // silent (the wait then runs out in full).
    static constexpr int ReplyWait = 5000, SilentReplyWait = 50;
    // A script that never ends the sampling: the reader goes silent.
    static bool Silent(const std::vector<TFingerPrintStep>& script)
    {
        return std::none_of(script.begin(), script.end(), [](const TFingerPrintStep& s) {
            return s.Event == SRexEvent::Complete || s.Event == SRexEvent::TimeOut;
        });
    }

    // A cast or staff member with a password and a stored template (empty: NULL).
    void Enrol(TKintaiPerson person, int code, const QString& password, const QByteArray& stored = {})
    {
        const QString table = person == TKintaiPerson::Staff ? QStringLiteral("Staff") : QStringLiteral("Companion");
        TTestDataBuilder(Db()).Row(table, {{QStringLiteral("Code"), code},
                                           {QStringLiteral("Name"), QStringLiteral("人%1").arg(code)},
                                           {QStringLiteral("PasswordStr"), password.isNull() ? QVariant() : QVariant(password)},
                                           {QStringLiteral("FingerPrintData"), stored.isNull() ? QVariant() : QVariant(stored)}});
    }
    // The template the simulated reader takes of the finger (or palm) named text.
    static QByteArray FingerTemplate(const QByteArray& text)
    {
        TSREX_INFO info;
        std::copy(text.begin(), text.end(), info.Minutiae.begin());
        info.lengthMinutiae = int(text.size());
        return info.ToBytes();
    }

    // The staff see the palm-vein capture ask for the palm; the simulated palm (set to come
    // after CaptureDelay) is taken a moment later.
    static constexpr int CaptureDelay = 100;
    static void PalmAsked(QWidget* dialog)
    {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("静脈認証"));
        EXPECT_EQ(Child<QLabel>(dialog, QStringLiteral("Label1"))->text(), QStringLiteral("手のひらを読み取り装置にかざしてください"));
    }

    // The check as a caller runs it, the modal windows it opens answered by steps.
    int RunCheck(TKintaiPerson person, int code, std::deque<TModalStep> steps = {})
    {
        TKintaiAuthenticationForm check(Db(), *Fingers, *Veins, nullptr);
        return DriveModal([&] { return person == TKintaiPerson::Staff ? check.StaffExecute(code) : check.Execute(code); },
                          std::move(steps));
    }
    // The check where the only window is the fingerprint dialog, which ends by itself.
    int RunReaderCheck(TKintaiPerson person, int code)
    {
        TKintaiAuthenticationForm check(Db(), *Fingers, *Veins, nullptr);
        return person == TKintaiPerson::Staff ? check.StaffExecute(code) : check.Execute(code);
    }
    QStringList PromptTexts() const
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts) texts << p.Text;
        return texts;
    }

    TPromptsInstalled Prompts;
    TMenuItemDataModule* Menu = nullptr;   // the set's
    TFingerPrintSimulator* Finger = nullptr;
    TVeinSimulator* Vein = nullptr;
    std::unique_ptr<TFingerPrintModule> Fingers;
    std::unique_ptr<TVeinPatternForm> Veins;
};

// Types text into the check's password field and presses Enter, as staff do.
inline void EnterPassword(QWidget* prompt, const QString& text)
{
    auto* edit = Child<QLineEdit>(prompt, QStringLiteral("Edit1"));
    edit->selectAll();
    // Full-width characters have no key of their own: they come as text, as from an input method.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) QTest::keyClicks(edit, QString(c));
        else QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::keyClick(edit, Qt::Key_Return);
}

inline TModalStep Password(const QString& text)
{
    return [text](QWidget* prompt) { EnterPassword(prompt, text); };
}
