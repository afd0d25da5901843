// The code-list masters as the staff use them (guide offices, cast ranks, cash-out and advance
// kinds): the pattern's 追加, 登録, 削除 and 取消 on a real database, the free code, the
// duplicate code, the refused input, the retired advance kind, and the error policy.

#include "app/controls/EditNumX.h"
#include "masters/CompanionRankEntryForm.h"
#include "masters/GuidePresetForm.h"
#include "masters/SuitouOutKindPresetForm.h"
#include "masters/TatekaeKindPresetForm.h"
#include "masters/MasterScreenFixture.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

class CodeMastersTest : public TMasterScreenTest {
protected:
    template <class Form>
    int Run(Form& form, TModalStep step)
    {
        return DriveModal([&] { return form.Execute(); }, {std::move(step)});
    }
    QStringList Guides() { return Column(u"SELECT \"GuideNo\" || ' ' || \"GuideName\" FROM \"GuideMaster\" ORDER BY 1"_s); }
    static TEditNumX* Code(QWidget* form, const QString& field) { return Child<TEditNumX>(form, field + u"Edit"_s); }
};

TEST_F(CodeMastersTest, AGuideOfficeIsAddedWithTheFreeCodeAndStoredByRegistration)
{
    TGuidePresetForm form(Db());
    Run(form, [&](QWidget* w) {
        EXPECT_EQ(Grid(w)->model()->index(0, 0).data().toString(), u"000"_s);
        EXPECT_FALSE(Child<QPushButton>(w, u"DeleteButton"_s)->isEnabled()) << "office 0 stays";
        Click(w, "InsertButton");
        EXPECT_EQ(Code(w, u"GuideNo"_s)->num(), 1) << "the code after 0";
        EXPECT_FALSE(Code(w, u"GuideNo"_s)->isReadOnly()) << "a new row's code may be typed over";
        EXPECT_FALSE(Child<QPushButton>(w, u"InsertButton"_s)->isVisible());
        EXPECT_TRUE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible());
        Retype(w, u"GuideNameEdit"_s, u"駅前案内所"_s);
        Click(w, "ExecButton");
        EXPECT_TRUE(Child<QPushButton>(w, u"InsertButton"_s)->isVisible()) << "browsing again";
        EXPECT_TRUE(Code(w, u"GuideNo"_s)->isReadOnly()) << "a stored code never changes";
        EXPECT_EQ(Grid(w)->model()->rowCount(), 2);
        Click(w, "CloseButton");
    });
    EXPECT_EQ(Guides(), (QStringList{u"0 指定なし"_s, u"1 駅前案内所"_s}));
}

// The same by the keys alone: Tab from the list to 追加, Enter there, Enter from the code to the
// name, and Enter from the name (the last field) to 登録, where Enter stores the row; then Enter
// on the list edits the row in its name, and Enter twice stores the change. Enter in a field used
// to do nothing, and Tab from the last field went by 閉じる to the list, dropping the edit.
TEST_F(CodeMastersTest, AGuideOfficeIsEnteredByTheKeysAlone)
{
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    };
    TGuidePresetForm form(Db());
    Run(form, [&](QWidget* w) {
        for (int i = 0; i < 3; ++i) key(Qt::Key_Tab);
        EXPECT_TRUE(Focused(w, u"InsertButton"_s));
        key(Qt::Key_Return);
        EXPECT_TRUE(Focused(w, u"GuideNoEdit"_s));
        key(Qt::Key_Return);
        EXPECT_TRUE(Focused(w, u"GuideNameEdit"_s));
        QTest::keyClicks(QApplication::focusWidget(), u"Ekimae"_s);
        key(Qt::Key_Return);
        EXPECT_TRUE(Focused(w, u"ExecButton"_s));
        key(Qt::Key_Return);
        EXPECT_TRUE(Focused(w, u"DBGrid1"_s)) << "stored, back to the list";
        key(Qt::Key_Return);
        EXPECT_TRUE(Focused(w, u"GuideNameEdit"_s));
        key(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), u"Station"_s);
        key(Qt::Key_Return);
        key(Qt::Key_Return);
        EXPECT_TRUE(Focused(w, u"DBGrid1"_s));
        Click(w, "CloseButton");
    });
    EXPECT_EQ(Guides(), (QStringList{u"0 指定なし"_s, u"1 Station"_s}));
}

// The cash-out kinds ask for level 3 as the guide offices and the advance kinds do: with a
// level-3 password set, each screen asks for it as it opens.
TEST_F(CodeMastersTest, TheCashOutKindsAskForLevelThreeAsTheGuideAndAdvanceKindsDo)
{
    SetPassword(3, u"high"_s);
    const std::vector<std::pair<const char*, std::function<void()>>> screens = {
        {"案内所設定", [&] { TGuidePresetForm form(Db()); }},
        {"立替金項目設定", [&] { TTatekaeKindPresetForm form(Db()); }},
        {"出金項目設定", [&] { TSuitouOutKindPresetForm form(Db()); }},
    };
    for (const auto& [caption, open] : screens) {
        SCOPED_TRACE(caption);
        DriveModal([&] { open(); }, {AnswerPassword(u"high"_s)});
    }
}

// The proposal starts at the current row; a code typed over it that is taken gives the
// duplicate warning, keeps what was typed and writes nothing; another code then stores.
TEST_F(CodeMastersTest, ATakenCodeGivesTheDuplicateWarningAndKeepsTheNewRow)
{
    for (int no : {1, 2, 3, 4, 5, 8})
        Data().Row(u"GuideMaster"_s, {{u"GuideNo"_s, no}, {u"GuideName"_s, u"案内所%1"_s.arg(no)}});
    TGuidePresetForm form(Db());
    QStringList messages;
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, u"008"_s);
        Click(w, "InsertButton");
        EXPECT_EQ(Code(w, u"GuideNo"_s)->num(), 9);
        Click(w, "CancelButton");
        ClickRow(w, 0, u"001"_s);
        Click(w, "InsertButton");
        EXPECT_EQ(Code(w, u"GuideNo"_s)->num(), 6);
        TypeNumber(w, u"GuideNoEdit"_s, u"5"_s);
        Retype(w, u"GuideNameEdit"_s, u"西口"_s);
        messages = Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible()) << "still entering the new row";
        EXPECT_EQ(Child<QLineEdit>(w, u"GuideNameEdit"_s)->text(), u"西口"_s);
        EXPECT_TRUE(Focused(w, u"GuideNoEdit"_s));
        TypeNumber(w, u"GuideNoEdit"_s, u"7"_s);
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    });
    EXPECT_EQ(messages, QStringList{u"案内所No.が重複しています"_s});
    EXPECT_EQ(Column(u"SELECT \"GuideName\" FROM \"GuideMaster\" WHERE \"GuideNo\" IN (5, 7) ORDER BY 1"_s),
              (QStringList{u"案内所5"_s, u"西口"_s}));
}

TEST_F(CodeMastersTest, DeletingAsksFirstAndKeepsTheFixedRow)
{
    Data().Row(u"CompanionRank"_s, {{u"RankNo"_s, 1}, {u"Name"_s, u"ヘルプ"_s}});
    TCompanionRankEntryForm form(Db());
    QStringList questions;
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, u"01"_s);
        questions << Answer([&] { Click(w, "DeleteButton"); }, {u"いいえ"_s});
        EXPECT_EQ(Grid(w)->model()->rowCount(), 2);
        questions << Answer([&] { Click(w, "DeleteButton"); }, {u"はい"_s});
        EXPECT_EQ(Grid(w)->model()->rowCount(), 1);
        EXPECT_EQ(Grid(w)->currentIndex().row(), 0);
        EXPECT_FALSE(Child<QPushButton>(w, u"DeleteButton"_s)->isEnabled()) << "レギュラー stays";
        Click(w, "CloseButton");
    });
    EXPECT_EQ(questions, (QStringList{u"この区分を削除しますか？"_s, u"この区分を削除しますか？"_s}));
    EXPECT_EQ(Column(u"SELECT \"Name\" FROM \"CompanionRank\""_s), QStringList{u"レギュラー"_s});
}

// Bad input: an empty name, a code outside the range; a clear message each, nothing written.
TEST_F(CodeMastersTest, AnEmptyNameOrACodeOutOfRangeIsRefusedWithAMessage)
{
    TSuitouOutKindPresetForm form(Db());
    QStringList messages;
    Run(form, [&](QWidget* w) {
        Click(w, "InsertButton");
        EXPECT_EQ(Code(w, u"Code"_s)->num(), 2) << "0 and 1 are the system's";
        messages << Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Focused(w, u"NameEdit"_s));
        Retype(w, u"NameEdit"_s, u"おしぼり"_s);
        TypeNumber(w, u"CodeEdit"_s, u"98"_s);
        messages << Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(Focused(w, u"CodeEdit"_s));
        // The name field holds no more than the column.
        Retype(w, u"NameEdit"_s, QString(25, u'あ'));
        EXPECT_EQ(Child<QLineEdit>(w, u"NameEdit"_s)->text().size(), 20);
        Click(w, "CancelButton");
        Click(w, "CloseButton");
    });
    EXPECT_EQ(messages, (QStringList{u"項目名を入力してください"_s, u"このコードは使用できません"_s}));
    EXPECT_EQ(Column(u"SELECT \"Code\" FROM \"SuitouOutKind\" ORDER BY 1"_s),
              (QStringList{u"0"_s, u"1"_s, u"98"_s, u"99"_s}));
}

TEST_F(CodeMastersTest, TheSystemsCashOutKindsShowTheirNoteAndKeepTheirNames)
{
    TSuitouOutKindPresetForm form(Db());
    Run(form, [&](QWidget* w) {
        for (const QString& code : {u"00"_s, u"01"_s, u"98"_s, u"99"_s}) {
            ClickRow(w, 0, code);
            EXPECT_TRUE(Child<QLabel>(w, u"FixedNote"_s)->isVisible()) << code.toStdString();
            EXPECT_TRUE(Child<QLineEdit>(w, u"NameEdit"_s)->isReadOnly()) << code.toStdString();
            EXPECT_FALSE(Child<QPushButton>(w, u"DeleteButton"_s)->isEnabled()) << code.toStdString();
        }
        ClickRow(w, 0, u"99"_s);
        Click(w, "InsertButton");
        EXPECT_EQ(Code(w, u"Code"_s)->num(), 97) << "the highest free code below the fixed 98";
        EXPECT_FALSE(Child<QLineEdit>(w, u"NameEdit"_s)->isReadOnly());
        EXPECT_FALSE(Child<QLabel>(w, u"FixedNote"_s)->isVisible());
        Retype(w, u"NameEdit"_s, u"おしぼり"_s);
        Choose(w, u"CostKindList"_s, u"外注"_s);
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    });
    EXPECT_EQ(Column(u"SELECT \"Name\" || ' ' || \"CostKind\" FROM \"SuitouOutKind\" WHERE \"Code\" = 97"_s),
              QStringList{u"おしぼり 3"_s});
}

// Retiring moves a kind to -1, the next to -2; the open bills' advances follow the code, the
// list no longer shows them and a new kind takes the freed code.
TEST_F(CodeMastersTest, DeletingAnAdvanceKindRetiresItToTheNextNegativeCode)
{
    Data().Row(u"TatekaeKind"_s, {{u"Code"_s, 1}, {u"Name"_s, u"タクシー"_s}});
    Data().Row(u"TatekaeKind"_s, {{u"Code"_s, 2}, {u"Name"_s, u"花束"_s}});
    Data().Tatekae(3, 1, Currency(2000));
    TTatekaeKindPresetForm form(Db());
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, u"01"_s);
        Answer([&] { Click(w, "DeleteButton"); }, {u"はい"_s});
        EXPECT_EQ(Grid(w)->model()->rowCount(), 1);
        Answer([&] { Click(w, "DeleteButton"); }, {u"はい"_s});
        EXPECT_EQ(Grid(w)->model()->rowCount(), 0);
        EXPECT_FALSE(Child<QPushButton>(w, u"DeleteButton"_s)->isEnabled()) << "nothing left to retire";
        Click(w, "InsertButton");
        EXPECT_EQ(Code(w, u"Code"_s)->num(), 1);
        Retype(w, u"NameEdit"_s, u"駐車場"_s);
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    });
    EXPECT_EQ(Column(u"SELECT \"Code\" || ' ' || \"Name\" FROM \"TatekaeKind\" ORDER BY \"Code\""_s),
              (QStringList{u"-2 花束"_s, u"-1 タクシー"_s, u"1 駐車場"_s}));
    EXPECT_EQ(Column(u"SELECT \"KindCode\" FROM \"MeisaiTatekae\""_s), QStringList{u"-1"_s})
        << "the recorded advance keeps its kind's name";
}

TEST_F(CodeMastersTest, AdvanceKindsStopAt98AndCode99IsRefused)
{
    for (int code = 1; code <= 97; ++code)
        Data().Row(u"TatekaeKind"_s, {{u"Code"_s, code}, {u"Name"_s, u"項目%1"_s.arg(code)}});
    TTatekaeKindPresetForm form(Db());
    QStringList messages;
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, u"97"_s);
        Click(w, "InsertButton");
        EXPECT_EQ(Code(w, u"Code"_s)->num(), 98);
        TypeNumber(w, u"CodeEdit"_s, u"99"_s);
        Retype(w, u"NameEdit"_s, u"雑費"_s);
        messages << Answer([&] { Click(w, "ExecButton"); });
        TypeNumber(w, u"CodeEdit"_s, u"98"_s);
        Click(w, "ExecButton");
        // Every code of the range taken now.
        messages << Answer([&] { Click(w, "InsertButton"); });
        EXPECT_TRUE(Child<QPushButton>(w, u"InsertButton"_s)->isVisible()) << "no row added";
        Click(w, "CloseButton");
    });
    EXPECT_EQ(messages, (QStringList{u"このコードは使用できません"_s, u"これ以上項目を追加できません。"_s}));
    EXPECT_EQ(Data().ScalarInt(u"SELECT MAX(\"Code\") FROM \"TatekaeKind\""_s), 98);
}

TEST_F(CodeMastersTest, FocusingTheListDropsANewRowAndClosingDropsAnEdit)
{
    TGuidePresetForm form(Db());
    Run(form, [&](QWidget* w) {
        Click(w, "InsertButton");
        Retype(w, u"GuideNameEdit"_s, u"書きかけ"_s);
        Grid(w)->setFocus();
        EXPECT_EQ(Grid(w)->model()->rowCount(), 1) << "dropped without a question";
        EXPECT_TRUE(Child<QPushButton>(w, u"InsertButton"_s)->isVisible());
        // Typing into the name of a stored row starts its edit; closing drops it.
        Retype(w, u"GuideNameEdit"_s, u"閉じる前"_s);
        EXPECT_TRUE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible());
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(Guides(), QStringList{u"0 指定なし"_s});
}

// The error policy: a registration that fails (another terminal holds the row) shows the
// screen's message with the database's text, keeps the screen and the edit, and stores once
// the row is free.
TEST_F(CodeMastersTest, AFailedRegistrationIsShownAndKeepsTheEdit)
{
    Data().Row(u"CompanionRank"_s, {{u"RankNo"_s, 1}, {u"Name"_s, u"ヘルプ"_s}});
    auto holder = Hold(u"UPDATE \"CompanionRank\" SET \"Name\" = \"Name\" WHERE \"RankNo\" = 1"_s);
    TCompanionRankEntryForm form(Db());
    QStringList messages;
    Run(form, [&](QWidget* w) {
        ClickRow(w, 0, u"01"_s);
        Retype(w, u"NameEdit"_s, u"ヘルプ２"_s);
        messages = Answer([&] { Click(w, "ExecButton"); });
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Child<QLineEdit>(w, u"NameEdit"_s)->text(), u"ヘルプ２"_s);
        EXPECT_TRUE(Child<QPushButton>(w, u"ExecButton"_s)->isVisible()) << "still editing";
        holder->Rollback();
        Click(w, "ExecButton");
        Click(w, "CloseButton");
    });
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"キャスト区分登録で問題が発生しました。\n"_s)) << messages[0].toStdString();
    EXPECT_EQ(Column(u"SELECT \"Name\" FROM \"CompanionRank\" WHERE \"RankNo\" = 1"_s), QStringList{u"ヘルプ２"_s});
}

} // namespace
