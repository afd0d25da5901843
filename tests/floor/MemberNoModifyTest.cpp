// The member of a running visit: the search by name or reading taken literally, the
// registration of names that keeps an existing member's registration date, the change of the
// table's member, and the search mode that changes no table.

#include "TableChangeFixture.h"

#include "app/controls/EditNumX.h"
#include "floor/MemberNoModify.h"
#include "floor/MemberNoModifyForm.h"

#include <QLineEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
class MemberNoModifyTest : public TTableChangeFixture {
protected:
    void SetUp() override
    {
        TTableChangeFixture::SetUp();
        // Member 12 "山田" comes from the check-in fixture.
        Data().Member({.Number = 13, .Name = u"O'Brien"_s}).Member({.Number = 14, .Name = u"100%満足"_s});
        Data().Execute(u"UPDATE \"Member\" SET \"Kana\" = 'ヤマダ', \"CompanyName\" = '佐藤', "
                       "\"Touroku\" = '2020-01-02' WHERE \"MemberNo\" = 12"_s);
        Data().Execute(u"UPDATE \"Member\" SET \"Kana\" = 'オブライエン' WHERE \"MemberNo\" = 13"_s);
        Data().Execute(u"UPDATE \"Member\" SET \"Kana\" = 'マンゾク' WHERE \"MemberNo\" = 14"_s);
    }
    QStringList Found(const QString& name, const QString& kana)
    {
        TMemberSearch search(Modules().Members());
        QStringList numbers;
        if (!TMemberNoModify(Modules()).Search(search, name, kana)) return {u"none"_s};
        for (const TMemberHit& hit : search.Hits()) numbers << QString::number(hit.MemberNo);
        return numbers;
    }
    int TableMember(int rptr)
    {
        return int(Data().ScalarInt(u"SELECT \"MemberNo\" FROM \"RoomInfo\" WHERE \"Rptr\" = :P1"_s, {rptr}));
    }
    QString Touroku(int mno)
    {
        TTransactionScope scope(Db());
        TQuery q(scope.Transaction(), u"SELECT \"Touroku\" FROM \"Member\" WHERE \"MemberNo\" = :M"_s);
        q.Param(u"M"_s).SetInteger(mno);
        const QString date = q.OpenFirst() ? q.Field(0).AsDate().toString(Qt::ISODate) : QString();
        scope.Commit();
        return date;
    }
};
} // namespace

// The name comes first, then the reading; a quote, a percent sign and an underscore are
// matched as themselves and never break the statement.
TEST_F(MemberNoModifyTest, SearchTakesTheTextLiterally)
{
    struct Case {
        QString Name, Kana;
        QStringList Numbers;
    };
    for (const Case& c : {Case{u"山"_s, u"オブ"_s, {u"12"_s}}, Case{{}, u"オブ"_s, {u"13"_s}},
                          Case{u"'"_s, {}, {u"13"_s}}, Case{u"%"_s, {}, {u"14"_s}}, Case{u"_"_s, {}, {}},
                          Case{u"0%満"_s, {}, {u"14"_s}}, Case{{}, {}, {u"none"_s}}}) {
        SCOPED_TRACE((c.Name + u'/' + c.Kana).toStdString());
        EXPECT_EQ(Found(c.Name, c.Kana), c.Numbers);
    }
}

// Registering names updates a member and keeps its registration date; a new number is
// inserted registered on today's business date.
TEST_F(MemberNoModifyTest, RegisterKeepsAnExistingRegistrationDate)
{
    TMemberNoModify modify(Modules());
    modify.Register(12, u"山田太郎"_s, u"ヤマダタロウ"_s, u"鈴木"_s);
    EXPECT_EQ(Touroku(12), u"2020-01-02"_s);
    TMemberNames names = modify.Lookup(12);
    EXPECT_EQ(names.Name, u"山田太郎"_s);
    EXPECT_EQ(names.Tanto, u"鈴木"_s);
    modify.Register(20, u"新人"_s, u"シンジン"_s, QString());
    EXPECT_EQ(Touroku(20), u"2026-08-05"_s);
    EXPECT_TRUE(modify.Lookup(20).Known);
    EXPECT_FALSE(modify.Lookup(21).Known);
    EXPECT_TRUE(modify.Lookup(0).Known);
    EXPECT_EQ(TMemberNoModify::RegisterQuestion(u"00000020"_s), u"会員番号00000020の氏名、フリガナ、担当を変更しますか？"_s);
}

namespace {
TModalStep TypeNumberAndEnter(qint64 number)
{
    return [number](QWidget* w) {
        auto* field = Child<TEditNumX>(w, u"NumberEdit"_s);
        field->Setnum(number);
        QTest::keyClick(field, Qt::Key_Return);
    };
}
} // namespace

// The dialog: an unknown number is not confirmed, a known one changes the table's member
// with the audit record 2005; the search lists by name and choosing a row fills the fields.
TEST_F(MemberNoModifyTest, ChangesTheTablesMember)
{
    Party();
    TPromptsInstalled prompts;
    TMemberNoModifyForm form(Modules());
    bool stillOpen = false;
    QString chosenName;
    const int result = DriveModal([&] { return form.ExecMemberNoModify(0, 0); },
                                  {[&](QWidget* w) {
                                      EXPECT_EQ(Child<QLineEdit>(w, u"NameEdit"_s)->text(), u"会員以外"_s);
                                      TypeNumberAndEnter(99)(w);
                                      stillOpen = w->isVisible();
                                      Child<QLineEdit>(w, u"NameEdit"_s)->setText(u"'"_s);
                                      Click(w, u"SearchButton"_s);
                                      auto* grid = Child<QTableWidget>(w, u"MemberGrid"_s);
                                      ASSERT_EQ(grid->rowCount(), 1);
                                      grid->setCurrentCell(0, 1);
                                      chosenName = Child<QLineEdit>(w, u"KanaEdit"_s)->text();
                                      GrabIfAsked(w, u"member-no-modify.png"_s);
                                      Click(w, u"ExecButton"_s);
                                  }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(chosenName, u"オブライエン"_s);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(TableMember(0), 13);
    EXPECT_TRUE(Reigai().last().startsWith(u"2005 "_s));
}

// Search mode: Enter on a known number hands it back and changes no table's member.
TEST_F(MemberNoModifyTest, SearchModeChangesNoTable)
{
    Party();
    Rooms().ChangeRoomMember(0, 12);
    TPromptsInstalled prompts;
    qint64 mno = 0;
    const int result = DriveModal([&] { return TMemberNoModifyForm::SearchMember(Modules(), nullptr, mno); },
                                  {[&](QWidget* w) {
                                      EXPECT_EQ(w->windowTitle(), u"顧客検索・登録"_s);
                                      EXPECT_EQ(Child<QPushButton>(w, u"ExecButton"_s)->text(), u"選択"_s);
                                      TypeNumberAndEnter(14)(w);
                                  }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(mno, 14);
    EXPECT_EQ(TableMember(0), 12);
}

// "情報登録" on a new number asks, inserts the member and lets the number be chosen.
TEST_F(MemberNoModifyTest, RegisterThroughTheDialog)
{
    TPromptsInstalled prompts;
    prompts->Answers = {idYes};
    qint64 mno = 0;
    const int result = DriveModal([&] { return TMemberNoModifyForm::SearchMember(Modules(), nullptr, mno); },
                                  {[&](QWidget* w) {
                                      Child<TEditNumX>(w, u"NumberEdit"_s)->Setnum(30);
                                      Child<QLineEdit>(w, u"NameEdit"_s)->setText(u"新人"_s);
                                      auto* tanto = Child<QLineEdit>(w, u"TantoEdit"_s);
                                      tanto->setText(u"鈴木"_s);
                                      QTest::keyClick(tanto, Qt::Key_Return);
                                      Click(w, u"ExecButton"_s);
                                  }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(mno, 30);
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"会員番号00000030の氏名、フリガナ、担当を変更しますか？"_s);
    EXPECT_EQ(TMemberNoModify(Modules()).Lookup(30).Tanto, u"鈴木"_s);
}
