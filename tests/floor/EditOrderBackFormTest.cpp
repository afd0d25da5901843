// The order-back correction of a settled receipt: the lines and back rows it lists, one
// stored row with its audit record per "登録", a dropped edit and a refused value.

#include "OrderBackFixture.h"

#include "floor/EditOrderBackForm.h"

#include <QTableView>

using namespace Qt::StringLiterals;

namespace {
class EditOrderBackFormTest : public TOrderBackFixture {
protected:
    static constexpr qint64 Receipt = 501;
    qint64 BottleKey = 0;

    void SetUp() override
    {
        TOrderBackFixture::SetUp();
        // The correction asks for a level the staff of these tests need no password for.
        Data()
            .Execute(u"UPDATE \"Authority\" SET \"AuthorityLevel\" = 0 WHERE \"FormName\" = 'EditOrderBackForm'"_s)
            .Uriage({.ReceiptNo = Receipt})
            .UriageOrder(Receipt, {.MenuCode = Shared, .Quantity = 2, .Price = 20000});
        BottleKey = Data().ScalarInt(u"SELECT MAX(\"KeyNo\") FROM \"UriageOrder\""_s);
        Data().UriageOrder(Receipt, {.MenuCode = 60, .Price = 3000, .Tanto = 7});
        for (int cast : {7, 8})
            Data().Row(u"UriageOrderBack"_s, {{u"KeyNo"_s, BottleKey}, {u"CompanionCode"_s, cast},
                                              {u"BackPoint"_s, 10.0}, {u"BackCharge"_s, 2000.0},
                                              {u"Sales"_s, 20000.0}, {u"FreePoint"_s, 3.0}});
    }

    int Edit(std::deque<TModalStep> steps)
    {
        return DriveModal([&] { return TEditOrderBackForm(Db(), Modules().Reigai()).Execute(Receipt); },
                          std::move(steps));
    }
    // The stored back rows of the bottle as "cast:points:amount:sales:free".
    QStringList Stored()
    {
        QStringList rows;
        TTransactionScope scope(Db());
        TQuery q(scope.Transaction(), u"SELECT \"CompanionCode\", \"BackPoint\", \"BackCharge\", \"Sales\", "
                                      "\"FreePoint\" FROM \"UriageOrderBack\" WHERE \"KeyNo\" = :K "
                                      "ORDER BY \"CompanionCode\""_s);
        q.Param(u"K"_s).SetInteger(BottleKey);
        q.Open();
        while (q.Next())
            rows << u"%1:%2:%3:%4:%5"_s.arg(q.Field(0).AsInteger())
                        .arg(q.Field(1).AsCurrency().ToString(), q.Field(2).AsCurrency().ToString(),
                             q.Field(3).AsCurrency().ToString(), q.Field(4).AsCurrency().ToString());
        scope.Commit();
        return rows;
    }
};

QTableView* GridView(QWidget* w, const QString& name) { return Child<QTableView>(w, name); }

// A value typed into a cell of the back rows, as its editor hands it over on Enter.
void TypeIntoView(QWidget* form, int row, int column, const QString& text)
{
    QTableView* grid = GridView(form, u"BackGrid"_s);
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    EXPECT_TRUE(grid->model()->setData(index, text));
}

bool Shown(QWidget* w, const QString& button) { return Child<QWidget>(w, button)->isVisible(); }
} // namespace

// "登録" stores the edited row alone, with audit 4003 naming the receipt, item and cast;
// the buttons show only while a row is edited.
TEST_F(EditOrderBackFormTest, RegistStoresTheRowWithItsAuditRecord)
{
    EXPECT_EQ(Edit({[](QWidget* w) {
                  QAbstractItemModel* lines = GridView(w, u"OrderGrid"_s)->model();
                  ASSERT_EQ(lines->rowCount(), 2);
                  EXPECT_EQ(lines->index(0, 1).data().toString(), u"シャンパン"_s);
                  EXPECT_EQ(lines->index(0, 3).data().toString(), u"40,000"_s);
                  QAbstractItemModel* backs = GridView(w, u"BackGrid"_s)->model();
                  ASSERT_EQ(backs->rowCount(), 2);
                  EXPECT_EQ(backs->index(1, 0).data().toString(), u"キャスト8"_s);
                  EXPECT_FALSE(Shown(w, u"RegistButton"_s));
                  TypeIntoView(w, 1, 1, u"12.5"_s);
                  TypeIntoView(w, 1, 2, u"2500"_s);
                  EXPECT_TRUE(Shown(w, u"RegistButton"_s));
                  EXPECT_TRUE(Shown(w, u"CancelButton"_s));
                  GrabIfAsked(w, u"EditOrderBackForm.png"_s);
                  Click(w, u"RegistButton"_s);
                  EXPECT_FALSE(Shown(w, u"RegistButton"_s));
                  // The other line has no back rows.
                  GridView(w, u"OrderGrid"_s)->setCurrentIndex(lines->index(1, 1));
                  EXPECT_EQ(GridView(w, u"BackGrid"_s)->model()->rowCount(), 0);
                  Click(w, u"CloseButton"_s);
              }}),
              mrCancel);
    EXPECT_EQ(Stored(), (QStringList{u"7:10:2000:20000:3"_s, u"8:12.5:2500:20000:3"_s}));
    EXPECT_EQ(Reigai(), QStringList{u"4003 #501 シャンパン キャスト8"_s});
}

// "取消" drops the edit; a value that is no number is refused; closing drops what was not
// stored. Nothing is written and no audit record made.
TEST_F(EditOrderBackFormTest, DroppedAndRefusedEditsWriteNothing)
{
    Edit({[this](QWidget* w) {
        TypeIntoView(w, 0, 1, u"99"_s);
        Click(w, u"CancelButton"_s);
        EXPECT_FALSE(Shown(w, u"RegistButton"_s));
        EXPECT_EQ(GridView(w, u"BackGrid"_s)->model()->index(0, 1).data().toString(), u"10"_s);
        TypeIntoView(w, 0, 4, u"x"_s);
        Click(w, u"RegistButton"_s);
        ASSERT_EQ(Prompts->Prompts.size(), 1u);
        EXPECT_EQ(Prompts->Prompts[0].Text, u"正しい数値ではありません"_s);
        EXPECT_TRUE(Shown(w, u"RegistButton"_s));
        Click(w, u"CloseButton"_s);
    }});
    EXPECT_EQ(Stored(), (QStringList{u"7:10:2000:20000:3"_s, u"8:10:2000:20000:3"_s}));
    EXPECT_TRUE(Reigai().isEmpty());
}
