// The program's Japanese: Qt's standard buttons and the report engine's preview window speak it
// once the start-up has installed the translations.
#include "reportengine/StandardPreview.h"
#include "startup/Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TranslationsTest : public ::testing::Test {
protected:
    // The other tests of this binary see Qt's own English again.
    void TearDown() override { qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)); }
};

const QRegularExpression LatinLetter(u"[A-Za-z]"_s);

// Without Qt's translations a file dialog, the overwrite question and every standard button
// would read English on screens captioned in Japanese.
TEST_F(TranslationsTest, StandardButtonsReadJapanese)
{
    ASSERT_TRUE(InstallJapaneseTranslations(*qApp)) << "qt6-translations-l10n is missing";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"キャンセル"_s);
}

// Every caption of the preview window, its tool buttons, tabs, status panels and title, in
// Japanese: an English word left there is one the table misses.
TEST_F(TranslationsTest, ThePreviewWindowHasNoEnglishCaption)
{
    InstallJapaneseTranslations(*qApp);
    auto* window = new TBRStandardPreview(nullptr, nullptr);   // frees itself on close
    window->UpdateInfo();
    QStringList english;
    for (const QToolButton* button : window->findChildren<QToolButton*>()) {
        if (button->text().contains(LatinLetter)) english << button->objectName() + u": "_s + button->text();
        if (button->toolTip().contains(LatinLetter)) english << button->objectName() + u" hint: "_s + button->toolTip();
    }
    const auto* tabs = window->findChild<QTabWidget*>(u"Tabs"_s);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).contains(LatinLetter)) english << tabs->tabText(i);
    for (int panel = 0; panel < 4; ++panel)
        if (window->PanelText(panel).contains(LatinLetter)) english << window->PanelText(panel);
    if (window->windowTitle().contains(LatinLetter)) english << window->windowTitle();
    EXPECT_TRUE(english.isEmpty()) << english.join(u" | "_s).toStdString();
    EXPECT_EQ(window->findChild<QToolButton*>(u"ExitButton"_s)->text(), u"閉じる"_s);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
