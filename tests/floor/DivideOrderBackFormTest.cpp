// The order-back split dialog as order entry calls it: when it asks, what confirming and
// cancelling write, the questions on closing, a refused share, and the order choice of a
// return.

#include "OrderBackFixture.h"

#include "app/SystemPreset.h"
#include "floor/DivideOrderBackForm.h"
#include "model/MenuItemDataModule.h"

#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
class DivideOrderBackFormTest : public TOrderBackFixture {
protected:
    int Split(int quantity, qint64 serialNo, std::deque<TModalStep> steps = {})
    {
        return DriveModal(
            [&] {
                TDivideOrderBackForm form(Db(), ClientNo());
                return form.Execute(Menu().GetMenuItem(Shared), 20000, quantity, serialNo, 0);
            },
            std::move(steps));
    }
};

QTableWidget* Grid(QWidget* w) { return Child<QTableWidget>(w, u"StringGrid1"_s); }

// A value typed into a cell of the grid, as its editor hands it over on Enter.
void TypeIntoGrid(QWidget* form, int row, int column, const QString& text)
{
    QTableWidget* grid = Grid(form);
    grid->setCurrentCell(row, column);
    grid->item(row, column)->setData(Qt::EditRole, text);
}

TModalStep PressNamed(const char* button)
{
    return [button](QWidget* w) { Click(w, QString::fromLatin1(button)); };
}
} // namespace

// Nobody to split among: 3 and nothing written; one cast: no dialog, the whole values, 1.
TEST_F(DivideOrderBackFormTest, NoCastOrOneCastAsksNothing)
{
    EXPECT_EQ(Split(1, 11), 3);
    EXPECT_TRUE(PendingRows(11).empty());
    Guests({{60, 7}});
    EXPECT_EQ(Split(2, 12), 1);
    EXPECT_EQ(PendingRows(12), QStringList{u"7:20:4000:40000:6"_s});
}

// The shared option shows the dialog even for one cast.
TEST_F(DivideOrderBackFormTest, ForcedDialogForOneCast)
{
    Guests({{60, 7}});
    SystemPreset.OptionFlag[spForceDivideOrderBack - spDoubleReceipt] = true;
    EXPECT_EQ(Split(1, 11, {PressNamed("ExecButton")}), mrOk);
    EXPECT_EQ(PendingRows(11), QStringList{u"7:10:2000:20000:3"_s});
}

// Three casts: the dialog shows thirds that add up to the total, so confirming asks nothing;
// cancelling writes nothing.
TEST_F(DivideOrderBackFormTest, ThreeCastsConfirmOrCancel)
{
    Guests({{60, 7}, {60, 8}, {60, 9}});
    EXPECT_EQ(Split(1, 11,
                    {[](QWidget* w) {
                         EXPECT_EQ(w->windowTitle(), u"オーダーポイント分割"_s);
                         ASSERT_EQ(Grid(w)->rowCount(), 3);
                         EXPECT_EQ(Grid(w)->item(2, 0)->text(), u"キャスト9"_s);
                         GrabIfAsked(w, u"DivideOrderBackForm.png"_s);
                         Click(w, u"ExecButton"_s);
                     }}),
              mrOk);
    EXPECT_EQ(PendingRows(11), (QStringList{u"7:3.3333:666.6667:6666.6667:1"_s, u"8:3.3333:666.6667:6666.6667:1"_s,
                                            u"9:3.3334:666.6666:6666.6666:1"_s}));
    EXPECT_TRUE(Prompts->Prompts.empty());
    EXPECT_EQ(Split(1, 12, {PressNamed("CloseButton")}), mrCancel);
    EXPECT_TRUE(PendingRows(12).empty());
}

// Raising a share above the total asks; "no" keeps the dialog open on that column, "yes"
// writes the edited shares. A value that is no number is refused and not taken.
TEST_F(DivideOrderBackFormTest, EditedSharesAreCheckedOnClosing)
{
    Guests({{60, 7}, {60, 8}});
    Prompts->Answers = {idOK, idNo, idYes};
    EXPECT_EQ(Split(1, 11,
                    {[this](QWidget* w) {
                        TypeIntoGrid(w, 0, 1, u"abc"_s);
                        EXPECT_EQ(Grid(w)->item(0, 1)->text(), u"5.000000"_s);
                        TypeIntoGrid(w, 0, 1, u"6"_s);
                        Click(w, u"ExecButton"_s);
                        // "No": still open, on row 1 of the back points.
                        EXPECT_TRUE(w->isVisible());
                        EXPECT_EQ(Grid(w)->currentRow(), 0);
                        EXPECT_EQ(Grid(w)->currentColumn(), 1);
                        ASSERT_EQ(Prompts->Prompts.size(), 2u);
                        EXPECT_EQ(Prompts->Prompts[0].Text, u"正しい数値ではありません"_s);
                        EXPECT_EQ(Prompts->Prompts[1].Text, u"バックポイントの合計が元の値を超えますがよろしいですか？"_s);
                        Click(w, u"ExecButton"_s);
                    }}),
              mrOk);
    EXPECT_EQ(Prompts->Prompts.size(), 3u);
    EXPECT_EQ(PendingRows(11), (QStringList{u"7:6:1000:10000:1.5"_s, u"8:5:1000:10000:1.5"_s}));
}

// A return of a bottle: with two earlier split orders the staff choose one, and its casts
// take the negative shares; with one earlier order nothing is asked.
TEST_F(DivideOrderBackFormTest, ReturnChoosesTheEarlierOrder)
{
    Guests({{60, 7}});
    const QDateTime now = TClock::Now();
    SplitOrder(now.addSecs(-1200), {7});
    EXPECT_EQ(Split(-1, 11), 1);
    EXPECT_EQ(PendingRows(11), QStringList{u"7:-10:-2000:-20000:-3"_s});

    SplitOrder(now.addSecs(-600), {8, 9});
    EXPECT_EQ(Split(-1, 12,
                    {[now](QWidget* w) {
                         EXPECT_EQ(w->windowTitle(), u"削除対象オーダー選択"_s);
                         ASSERT_EQ(Grid(w)->rowCount(), 2);
                         EXPECT_EQ(Grid(w)->item(1, 1)->text(), u"キャスト8，キャスト9"_s);
                         EXPECT_EQ(Grid(w)->item(1, 0)->text(), now.addSecs(-600).toString(u"hh:mm:ss"_s));
                         GrabIfAsked(w, u"DivideOrderBackForm-choice.png"_s);
                         Grid(w)->selectRow(1);
                         Click(w, u"ExecButton"_s);
                     },
                     PressNamed("ExecButton")}),
              mrOk);
    EXPECT_EQ(PendingRows(12), (QStringList{u"8:-5:-1000:-10000:-1.5"_s, u"9:-5:-1000:-10000:-1.5"_s}));

    // A cancelled choice gives the return no cast.
    EXPECT_EQ(Split(-1, 13, {PressNamed("CloseButton")}), 3);
    EXPECT_TRUE(PendingRows(13).empty());
}
