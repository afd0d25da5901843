// The card image settings screen, opened as the settings menu will open it: editing with the
// preview, saving, copying, the change notice to the other terminals, the test print and the
// cleaning; and grabs of the screen and the update dialog to PNG for a look.
#include "CardFixture.h"

#include "app/SocketDataModule.h"
#include "app/controls/EditNumX.h"
#include "devices/CardPreviewBox.h"
#include "devices/CardSettingForm.h"
#include "devices/CardUpdateForm.h"
#include "startup/DataModuleSteps.h"
#include "devices/DeviceScreens.h"
#include "app/MainScreenServices.h"
#include "platform/Clock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class CardSettingFormTest : public TCardFixture {
protected:
    void SetUp() override
    {
        TCardFixture::SetUp();
        // The first two of the hundred classes a new database has.
        Data.MemberClass({.Code = 0, .Name = u"一般"_s})
            .MemberClass({.Code = 1, .Name = u"ゴールド"_s, .AdmissionLimit = 12, .AdmissionLimitUnit = 2})
            .Member({.Number = 1234, .Name = u"山田　太郎"_s, .MemberClass = 0});
        StoreTemplate(0, u"$2%-14s様\n会員区分 $3%-14s\n有効ポイント$5%10d\n"_s, coVertical);
        CreateCards();
        TSocketOptions o;
        o.Port = 0;
        o.ReconnectInterval = 50;
        Server = std::make_unique<TSocketDataModule>(stServer, QString(), o);
        o.Port = Server->ServerPort();
        Client = std::make_unique<TSocketDataModule>(stClient, u"127.0.0.1"_s, o);
        QObject::connect(Client.get(), &TSocketDataModule::FileEditReceived, [this](quint8 s) { Notices << s; });
        ASSERT_TRUE(WaitUntil([this] { return Server->ConnectionCount() == 1 && Client->ClientConnected(); }));
    }
    void TearDown() override
    {
        Client.reset();
        Server.reset();
        TCardFixture::TearDown();
    }
    void StoreTemplate(int rank, const QString& text, int orientation)
    {
        Data.Row(u"CardImage"_s, {{u"RankNo"_s, rank}, {u"FormatName"_s, u"カードイメージ"_s + QString::number(rank)},
                                  {u"PrintFmt1"_s, text}, {u"Orientation"_s, orientation}},
                 {u"RankNo"_s});
    }
    std::pair<QString, int> Stored(int rank)
    {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"PrintFmt1\", \"Orientation\", \"FormatName\" FROM \"CardImage\" WHERE \"RankNo\" = :R"_s);
        q.Param(u"R"_s).SetInteger(rank);
        if (!q.OpenFirst()) return {u"(no row)"_s, -1};
        StoredName = q.Field(2).AsString();
        return {q.Field(0).AsString(), int(q.Field(1).AsInteger())};
    }
    // Runs the screen; Steps act on it (the first on the screen itself).
    void Run(std::deque<TModalStep> steps)
    {
        TCardSettingForm form(*Cards, *Points, *Members, *Server, Db());
        DriveModal([&] { return form.Execute(); }, std::move(steps));
    }
    static void Click(QWidget* w, const QString& name) { QTest::mouseClick(Child<QPushButton>(w, name), Qt::LeftButton); }
    // Clicks a button that opens a dialog once the step has returned, so that the next step
    // answers the dialog.
    static void Later(QWidget* w, const QString& name)
    {
        QTimer::singleShot(0, Child<QPushButton>(w, name), &QPushButton::click);
    }
    static QPlainTextEdit* Editor(QWidget* w, const QString& name) { return Child<QPlainTextEdit>(w, name); }
    // Japanese comes from the input method: its committed text.
    static void Commit(QWidget* w, const QString& text)
    {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(w, &e);
    }
    // Replaces the editor's text by Lines, typed line by line.
    static void Type(QPlainTextEdit* editor, const QStringList& lines)
    {
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(editor, Qt::Key_Return);
            Commit(editor, lines[i]);
        }
    }
    static void Grab(QWidget* w, const QString& name)
    {
        QDir().mkpath(u"gallery"_s);
        const QString file = QDir(u"gallery"_s).absoluteFilePath(name + u".png"_s);
        EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
    }

    std::unique_ptr<TSocketDataModule> Server, Client;
    QList<quint8> Notices;
    QString StoredName;
    TPinnedClock Clock{QDateTime(QDate(2026, 8, 5), QTime(21, 0))};
};

TEST_F(CardSettingFormTest, ShowsTheClassWithoutFormatsAndSavesWhatIsTyped)
{
    Run({[&](QWidget* screen) {
        auto* classes = Child<QListWidget>(screen, u"ClassList"_s);
        ASSERT_EQ(classes->count(), 100);
        EXPECT_EQ(classes->item(0)->text(), u" 0:一般"_s);
        EXPECT_EQ(classes->item(99)->text(), u"99:会員区分９９"_s);
        EXPECT_EQ(classes->currentRow(), 0);
        EXPECT_EQ(Child<QLineEdit>(screen, u"DImageEdit3"_s)->text(), u"一般"_s);
        // The formats of $2 to $5 are shown in the width fields, not in the editor.
        EXPECT_TRUE(Editor(screen, u"FormatMemo"_s)->toPlainText().startsWith(u"$2様\n会員区分 $3\n有効ポイント$5\n"_s));
        Type(Editor(screen, u"FormatMemo"_s), {u"$2様"_s, u"ポイント$5"_s});
        Click(screen, u"RegistButton"_s);
        Click(screen, u"CloseButton"_s);
    }});
    EXPECT_EQ(Stored(0), (std::pair{u"$2%-14s様\nポイント$5%10d\n"_s + QString(15, u'\n'), int(coVertical)}));
    // Nothing was left unsaved: no question; every terminal was told.
    EXPECT_TRUE(Prompts->Prompts.empty());
    EXPECT_TRUE(WaitUntil([&] { return Notices.contains(quint8(scCardImage)); }));
}

TEST_F(CardSettingFormTest, TheHorizontalEditorClearsSlotsTwelveToSeventeen)
{
    QString seventeen;
    for (int i = 1; i <= 17; ++i) seventeen += u"行"_s + QString::number(i) + u'\n';
    StoreTemplate(0, seventeen, coVertical);
    Prompts->Answers = {idYes};
    Run({[&](QWidget* screen) {
        auto* pages = Child<QTabWidget>(screen, u"PageControl1"_s);
        pages->setCurrentIndex(1);   // "横方向"
        QTest::keyClicks(Editor(screen, u"FormatMemo2"_s), u"!"_s);
        EXPECT_EQ(Cards->Templates().Orientation(0), coHorizontal);
        EXPECT_EQ(Cards->Templates().Line(0, 11), u"行11"_s);
        for (int n = 12; n <= 17; ++n) EXPECT_EQ(Cards->Templates().Line(0, n), QString()) << n;
        Click(screen, u"CloseButton"_s);
    }});
    // Closing with changes asked, and "はい" saved them.
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"変更を保存しますか？"_s);
    const auto [text, orientation] = Stored(0);
    EXPECT_EQ(orientation, int(coHorizontal));
    EXPECT_EQ(text.split(u'\n').mid(11, 6), QStringList(6, QString()));
}

TEST_F(CardSettingFormTest, WhatIsNotSavedIsDropped)
{
    Prompts->Answers = {idNo};
    Run({[&](QWidget* screen) {
        Type(Editor(screen, u"FormatMemo"_s), {u"書きかけ"_s});
        EXPECT_EQ(Cards->Templates().Line(0, 1), u"書きかけ"_s);
        Click(screen, u"CloseButton"_s);
    }});
    EXPECT_EQ(Cards->Templates().Line(0, 1), u"$2%-14s様"_s);
    EXPECT_EQ(Stored(0).first.section(u'\n', 0, 0), u"$2%-14s様"_s);
    EXPECT_TRUE(WaitUntil([&] { return Notices.contains(quint8(scCardImage)); }));
}

// A template longer than the card is never cut silently: "登録" and the save on closing say
// from which line to cut and store nothing, the screen stays open; once shortened it stores.
// Blank lines beyond the card lose nothing and pass.
TEST_F(CardSettingFormTest, ATemplateLongerThanTheCardIsRefusedWithTheLineToCut)
{
    const auto numbered = [](int from, int to) {
        QStringList lines;
        for (int i = from; i <= to; ++i) lines << u"行"_s + QString::number(i);
        return lines;
    };
    const QString before = Stored(0).first;
    Prompts->Answers = {idOK, idYes, idOK, idOK, idYes};
    Run({[&](QWidget* screen) {
        auto* memo = Editor(screen, u"FormatMemo"_s);
        Type(memo, numbered(1, 18));
        Click(screen, u"RegistButton"_s);
        EXPECT_EQ(Stored(0).first, before) << "nothing stored";
        // Closing offers the save, which is refused again: the screen stays.
        Click(screen, u"CloseButton"_s);
        EXPECT_TRUE(screen->isVisible());
        Type(memo, numbered(1, 17) << QString() << u"　"_s);
        Click(screen, u"RegistButton"_s);
        // The horizontal card holds 11.
        Child<QTabWidget>(screen, u"PageControl1"_s)->setCurrentIndex(1);
        Type(Editor(screen, u"FormatMemo2"_s), numbered(1, 12));
        Click(screen, u"RegistButton"_s);
        EXPECT_EQ(Stored(0).second, int(coVertical)) << "the horizontal template was not stored";
        Type(Editor(screen, u"FormatMemo2"_s), numbered(1, 11));
        Click(screen, u"CloseButton"_s);
    }});
    QStringList texts;
    for (const TRecordedPrompt& p : Prompts->Prompts) texts << p.Text;
    EXPECT_EQ(texts, (QStringList{u"カードに印字できるのは17行までです。\r18行目から後を消してから登録してください。"_s,
                                  u"変更を保存しますか？"_s,
                                  u"カードに印字できるのは17行までです。\r18行目から後を消してから登録してください。"_s,
                                  u"カードに印字できるのは11行までです。\r12行目から後を消してから登録してください。"_s,
                                  u"変更を保存しますか？"_s}));
    const auto [text, orientation] = Stored(0);
    EXPECT_EQ(orientation, int(coHorizontal));
    EXPECT_EQ(text, numbered(1, 11).join(u'\n') + QString(7, u'\n'));
}

TEST_F(CardSettingFormTest, CopiesAClassToAnotherAndSavesIt)
{
    Run({[&](QWidget* screen) { Later(screen, u"CopyButton"_s); },
         [&](QWidget* picker) {
             EXPECT_EQ(picker->windowTitle(), u"カードイメージのコピー先を選択"_s);
             EXPECT_EQ(Child<QLabel>(picker, u"FromLabel"_s)->text(), u"コピー元　 0:一般"_s);
             Child<QListWidget>(picker, u"RankList"_s)->setCurrentRow(1);
             Click(picker, u"CopyButton"_s);
         },
         [&](QWidget* screen) { Click(screen, u"CloseButton"_s); }});
    const auto copied = Stored(1);
    EXPECT_EQ(StoredName, u"カードイメージ1"_s);
    // The seventeen lines of the class as the screen holds them, and its orientation.
    EXPECT_EQ(copied, (std::pair{Cards->Templates().PrintFmt1(0), int(coVertical)}));
}

TEST_F(CardSettingFormTest, ThePreviewShowsALineBeyondTheBudget)
{
    QString text = QString(u"L\n"_s).repeated(16) + u"$T大きい\n"_s;
    StoreTemplate(0, text, coVertical);
    Run({[&](QWidget* screen) {
        const std::vector<TPreviewLine> drawn = Child<TCardPreviewBox>(screen, u"PaintBox1"_s)->Layout();
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn.back().Text, u"行数オーバー"_s);
        Grab(screen, u"CardSettingForm-overflow"_s);
        Click(screen, u"CloseButton"_s);
    }});
}

TEST_F(CardSettingFormTest, TestPrintWritesTheTestValuesOnAnErasedCard)
{
    Sim->InsertCard(ErasedTrack());
    Run({[&](QWidget* screen) {
             Commit(Child<QLineEdit>(screen, u"DImageEdit2"_s), u"見本"_s);
             Later(screen, u"TestPrintButton"_s);
         },
         // The card is in already: the dialog sees it at once, writes it and closes.
         [&](QWidget* update) { EXPECT_EQ(update->windowTitle(), u"カード書込処理中"_s); },
         [&](QWidget* screen) { Click(screen, u"CloseButton"_s); }});
    EXPECT_EQ(Sim->Track(), ErasedTrack());
    EXPECT_EQ(Sim->Face().value(0), u"見本"_s.leftJustified(14) + u"様"_s);
    EXPECT_EQ(Sim->Face().value(1), u"会員区分 一般"_s + QString(12, u' '));
}

TEST_F(CardSettingFormTest, CleaningIsOneCommandHoweverOftenClicked)
{
    Run({[&](QWidget* screen) {
        auto* button = Child<QPushButton>(screen, u"CleaningButton"_s);
        auto* label = Child<QLabel>(screen, u"CleaningLabel"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(label->text(), u"クリーニングカードを入れてください。"_s);
        QTimer::singleShot(30, [&, screen, button, label] {
            Sim->InsertCard();
            ASSERT_TRUE(WaitUntil([&] { return button->isEnabled(); }));
            EXPECT_TRUE(label->isHidden());
            Click(screen, u"CloseButton"_s);
        });
    }});
    EXPECT_EQ(Sim->Log().count(u"HeadCleaning"_s), 1);
    EXPECT_EQ(Sim->Slot(), TCardSimulator::slEjected);
}

// PNG grabs for a look, at the design size: a vertical template, a horizontal one, the update
// dialog waiting for a card.
TEST_F(CardSettingFormTest, Gallery)
{
    StoreTemplate(0,
                  u"$X$3%-12s\n\n$2%-14s 様\n\n会員番号 $1%0.8d\n今回ポイント $4%6d\n有効ポイント $5%10d\n"
                  "有効期限   $6%10s\n\nご来店ありがとうございます\n"_s,
                  coVertical);
    StoreTemplate(1,
                  u"$Y ★$3%-12s\n$2%-16s 様  No.$1%0.8d\n\n今回ポイント $4%6d  有効ポイント $5%10d\n"
                  "有効期限 $6%10s\n\n$T次回のご来店をお待ちしております\n"_s,
                  coHorizontal);
    {
        TCardSettingForm screen(*Cards, *Points, *Members, *Server, Db());
        Child<TEditNumX>(&screen, u"DImageEdit1"_s)->Setnum(1234);
        Commit(Child<QLineEdit>(&screen, u"DImageEdit2"_s), u"山田　太郎"_s);
        Child<TEditNumX>(&screen, u"DImageEdit4"_s)->Setnum(35);
        Child<TEditNumX>(&screen, u"DImageEdit5"_s)->Setnum(1550);
        Grab(&screen, u"CardSettingForm-vertical"_s);
        Child<QListWidget>(&screen, u"ClassList"_s)->setCurrentRow(1);
        EXPECT_EQ(Child<QTabWidget>(&screen, u"PageControl1"_s)->currentIndex(), 1);
        Grab(&screen, u"CardSettingForm-horizontal"_s);
    }
    TCardUpdateForm update(*Cards);
    DriveModal([&] { return update.ExecuteCardUpdate(1234); }, {[&](QWidget* dialog) {
                   ASSERT_TRUE(WaitUntil([&] { return Cards->CommandStatus() == csWaitInsert; }));
                   Grab(dialog, u"CardUpdateForm-waiting"_s);
                   QTest::mouseClick(Child<QPushButton>(dialog, u"CloseButton"_s), Qt::LeftButton);
               }});
}

// The program's set of modules with the simulated reader/writer switched on in the devices
// file: the card module comes up with it, and the settings menu finds the screen registered.
class CardSettingRegistryTest : public TSchemaFixture {
protected:
    TScreenGuard Screen;
    TPromptsInstalled Prompts;
};

TEST_F(CardSettingRegistryTest, TheSetBringsTheCardModuleAndRegistersTheScreen)
{
    const QString folder = TempFolder() + u'/';
    {
        QSettings local(folder + u"Orvan4Local.ini"_s, QSettings::IniFormat);
        local.setValue(u"SYSTEM/PointUnit"_s, 2);
        local.setValue(u"SYSTEM/CardPortName"_s, u"COM1"_s);
        QSettings devices(folder + u"Devices.ini"_s, QSettings::IniFormat);
        devices.setValue(u"CARD/Port"_s, u"simulator"_s);
    }
    TDataModulesSettings settings;
    settings.LocalSettingsFileName = folder + u"Orvan4Local.ini"_s;
    settings.DataFolder = folder;
    settings.SelfIP = [] { return u"127.0.0.1"_s; };
    TDataModules modules(Db(), settings);
    CreateAllModules(modules);
    TPointCardModule& cards = modules.PointCards();
    EXPECT_TRUE(WaitUntil([&] { return cards.PointCardEnabled(); }));

    TMainScreenServices screens;
    RegisterDeviceScreens(screens, modules);
    ASSERT_TRUE(screens.SettingScreens[ssCardSetting]);
    DriveModal([&] { screens.SettingScreens[ssCardSetting](nullptr); }, {[](QWidget* screen) {
                   EXPECT_EQ(screen->windowTitle(), u"カードイメージ設定"_s);
                   QTest::mouseClick(Child<QPushButton>(screen, u"CloseButton"_s), Qt::LeftButton);
               }});
}

} // namespace
