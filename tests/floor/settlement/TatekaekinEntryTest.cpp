// Money advanced for the guests: rows added and deleted at once, each in its own unit of work,
// stamped by the clock; missing item or amount refused.
#include "PaymentDialogFixture.h"

#include "floor/settlement/TatekaekinEntry.h"
#include "floor/settlement/TatekaekinEntryForm.h"
#include "platform/db/TransactionScope.h"

#include <QComboBox>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

class TatekaekinEntryTest : public TPaymentDialogFixture {
protected:
    void Kinds() { Data().TatekaeKind(1, u"タバコ"_s).TatekaeKind(2, u"タクシー"_s); }
};

TEST_F(TatekaekinEntryTest, RowsAreAddedAndDeletedAtOnce)
{
    Kinds();
    TTatekaekinEntry entry(Db(), 0);
    EXPECT_EQ(entry.Add(0, Currency(500)), u"品名を選択してください"_s);
    EXPECT_EQ(entry.Add(1, Currency()), u"金額を入力してください"_s);
    EXPECT_EQ(Uriage().TotalMeisaiTatekae(0), Currency());
    EXPECT_EQ(entry.Add(1, Currency(600)), QString());
    TClock::Advance(60 * 1000);
    EXPECT_EQ(entry.Add(2, Currency(2400)), QString());
    const std::vector<TTatekaeRow> rows = entry.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].KindName, u"タバコ"_s);
    EXPECT_EQ(rows[0].DateTime, TClock::Now().addSecs(-60));
    EXPECT_EQ(Uriage().TotalMeisaiTatekae(0), Currency(3000));
    entry.Delete(rows[0].KeyNo);
    EXPECT_EQ(Uriage().TotalMeisaiTatekae(0), Currency(2400));
}

// Staff add a taxi fare on the pad (the pad types into the amount whatever has the focus),
// then delete the tobacco after the question; the list follows each step.
TEST_F(TatekaekinEntryTest, StaffAddAndDeleteAdvancedMoney)
{
    Kinds();
    // Tobacco bought ten minutes ago.
    Data().Row(u"MeisaiTatekae"_s, {{u"KeyNo"_s, 0}, {u"Rptr"_s, 0}, {u"DateTime"_s, TClock::Now().addSecs(-600)},
                                    {u"KindCode"_s, 1}, {u"Amount"_s, 600}});
    TPromptsInstalled prompts;
    prompts->Answers = {idYes};
    TTatekaekinEntryForm form(Modules());
    DriveModal([&] { return form.Execute(0); },
               {[&](QWidget* w) {
                   auto* grid = Child<QTableWidget>(w, u"RowGrid"_s);
                   EXPECT_EQ(grid->rowCount(), 1);
                   auto* kinds = Child<QComboBox>(w, u"KindComboBox"_s);
                   kinds->setFocus();
                   kinds->setCurrentIndex(1);
                   Pad(w, {u"２"_s, u"４"_s, u"00"_s});
                   Click(w, u"AddButton"_s);
                   EXPECT_FALSE(TTransactionScope::InUnit(Db()));
                   ASSERT_EQ(grid->rowCount(), 2);
                   EXPECT_EQ(grid->item(1, 0)->text(), u"タクシー"_s);
                   GrabIfAsked(w, u"tatekaekin-entry.png"_s);
                   grid->setCurrentCell(0, 0);
                   Click(w, u"DeleteButton"_s);
                   EXPECT_EQ(grid->rowCount(), 1);
                   Click(w, u"CloseButton"_s);
               }});
    ASSERT_EQ(prompts->Prompts.size(), 1u);
    EXPECT_EQ(prompts->Prompts[0].Text, u"タバコを削除しますか？"_s);
    EXPECT_EQ(Uriage().TotalMeisaiTatekae(0), Currency(2400));
}

} // namespace
