// The receipt printer settings screen over the device host: it shows the host's stamps and
// logo option, stores them when it closes (the four stamps in one unit), and prints the logo
// test on the receipt printer.
#include "devices/DeviceFixture.h"
#include "devices/ReceiptPresetForm.h"
#include "platform/db/Database.h"
#include "support/ModalDriver.h"
#include "support/ScreenFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives the settings form modally against the fixture's device host and checks the result in the
// form, the host, the shared settings and the local settings file. Each test prepares settings and
// devices first and then calls CreateHost, because the form works on whichever host is current
// when Run builds it. Run hands one step to the modal driver; that step edits the fields and must
// end by closing the form so that Execute can return. Checks after Run therefore see what closing
// has stored.
class ReceiptPresetFormTest : public TDeviceFixture {
protected:
    int Run(TModalStep step)
    {
        TReceiptPresetForm form(Host());
        return DriveModal([&] { return form.Execute(); }, {std::move(step)});
    }
    static QLineEdit* Stamp(QWidget* form, int n) { return Child<QLineEdit>(form, u"Stamp%1"_s.arg(n)); }
    // Selecting the old text first makes the first character replace it. An empty text sends no
    // keys and would leave the old stamp in place, so a stamp is emptied with clear() instead.
    static void Retype(QWidget* form, int n, const QString& text)
    {
        Stamp(form, n)->setFocus();
        Stamp(form, n)->selectAll();
        // key presses carrying the characters, as an input method commits them
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, Stamp(form, n), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    static void Close(QWidget* form) { QTest::mouseClick(Child<QPushButton>(form, u"CloseButton"_s), Qt::LeftButton); }
    QString StoredLogoOption() const
    {
        // Reads the file through its own QSettings object, so the check covers what was written
        // and not just the option held in LocalPreset.
        return QSettings(LocalSettingsFile(), QSettings::IniFormat).value(u"SYSTEM/loNewReceiptLogo"_s).toString();
    }

    TScreenGuard Screen;
};

TEST_F(ReceiptPresetFormTest, ShowsTheHostsValuesAndStoresThemWhenClosed)
{
    Modules().Settings().SetSharePreset(spReceiptStamp2, u"またのご来店を"_s);
    LocalPreset.OptionFlag[loNewReceiptLogo] = true;
    TDeviceHost& host = CreateHost();
    Run([](QWidget* form) {
        EXPECT_EQ(Stamp(form, 1)->text(), QString());
        EXPECT_EQ(Stamp(form, 2)->text(), u"またのご来店を"_s);
        EXPECT_TRUE(Child<QCheckBox>(form, u"NewLogoCheckBox"_s)->isChecked());
        Retype(form, 1, u"Club Moon"_s);
        Stamp(form, 2)->clear();
        Retype(form, 4, u"TEL 03-1234-5678"_s);
        Child<QCheckBox>(form, u"NewLogoCheckBox"_s)->setChecked(false);
        Close(form);
    });
    // Stamps 1 and 4 are filled, 2 and 3 empty: the empty ones leave no blank line, each filled
    // one ends in a line feed, and one more line feed closes the block.
    EXPECT_EQ(host.GetStamp(), u"Club Moon\nTEL 03-1234-5678\n\n"_s) << "receipts print the saved stamps at once";
    EXPECT_EQ(Modules().Settings().GetSharePreset(spReceiptStamp2), QString());
    EXPECT_FALSE(LocalPreset.OptionFlag[loNewReceiptLogo]);
    EXPECT_EQ(StoredLogoOption(), u"0"_s);
    EXPECT_EQ(CreateHost().GetStamp(), u"Club Moon\nTEL 03-1234-5678\n\n"_s) << "as the next start loads them";
    EXPECT_TRUE(Prompts->Prompts.empty());
}

// A store used to take one unit per stamp: a failure part-way left the first stamps changed.
TEST_F(ReceiptPresetFormTest, AFailedStoreChangesNothingAndKeepsTheEdits)
{
    Modules().Settings().SetSharePreset(spReceiptStamp1, u"旧１"_s);
    Modules().Settings().SetSharePreset(spReceiptStamp3, u"旧３"_s);
    CreateHost();
    // Another terminal holds the row of the third stamp.
    TDatabase other;
    other.Attach(DatabasePath());
    auto blocker = std::make_unique<TTransaction>(other);
    // The uncommitted update keeps the row locked. It is the third stamp, so a store that went
    // stamp by stamp would already have changed the first when it failed.
    blocker->ExecuteImmediate(u"UPDATE \"SharePresetData\" SET \"StringData\" = 'x' WHERE \"DataID\" = %1"_s.arg(spReceiptStamp3));
    Run([&](QWidget* form) {
        Retype(form, 1, u"新１"_s);
        Retype(form, 3, u"新３"_s);
        Close(form);
        EXPECT_TRUE(form->isVisible()) << "the edits stay on the screen";
        ASSERT_EQ(Prompts->Prompts.size(), 1u);
        EXPECT_TRUE(Prompts->Prompts[0].Text.startsWith(u"システム共通データの登録に失敗\r"_s));
        EXPECT_EQ(Modules().Settings().GetSharePreset(spReceiptStamp1), u"旧１"_s);
        EXPECT_EQ(Host().GetStamp(), u"旧１\n旧３\n\n"_s);

        // Rolling back frees the row and drops the 'x'. The second close then stores the edits
        // still on the screen, without retyping.
        blocker->Rollback();
        Close(form);
    });
    EXPECT_EQ(Host().GetStamp(), u"新１\n新３\n\n"_s);
    EXPECT_EQ(Modules().Settings().GetSharePreset(spReceiptStamp3), u"新３"_s);
}

TEST_F(ReceiptPresetFormTest, LogoTestPrintsOnTheReceiptPrinterOnlyWhenThereAreDevices)
{
    TTestPrinter printer;
    SetDevice(u"PRINTER"_s, u"Port"_s, printer.PortText());
    CreateHost();
    Run([](QWidget* form) {
        auto* button = Child<QPushButton>(form, u"LogoTestButton"_s);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(button->isEnabled());
        Close(form);
    });
    // The logo may reach the printer only after the form has closed, so the test waits for it.
    EXPECT_TRUE(WaitUntil([&] { return printer.Lines().contains(u"<LOGO 1>"_s); }));

    SetDevice(u"PRINTER"_s, u"Port"_s, u"parallel:1"_s);   // no device system: a warning at start
    CreateHost();
    Run([](QWidget* form) {
        EXPECT_FALSE(Child<QPushButton>(form, u"LogoTestButton"_s)->isEnabled());
        Close(form);
    });
}

} // namespace
