// The settlement screen made while the floor is idle: what it shows, whom it asks and what it
// reads are those of the moment it opens, as on a form made then.

#include "SettlementFixture.h"

#include "app/SystemPreset.h"
#include "floor/settlement/CheckOutForm.h"
#include "floor/settlement/CheckOutFormStock.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "support/FormTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class CheckOutFormStockTest : public TSettlementFixture {
protected:
    void SetUp() override
    {
        TSettlementFixture::SetUp();
        FSavedPreset = SystemPreset;
        FSavedFlash = QApplication::cursorFlashTime();
        // The cash field's caret stays drawn: two pictures of one screen are alike.
        QApplication::setCursorFlashTime(0);
    }
    void TearDown() override
    {
        QApplication::setCursorFlashTime(FSavedFlash);
        SystemPreset = FSavedPreset;
        TSettlementFixture::TearDown();
    }
    // Lets the floor idle until the stock has its form.
    static void Idle(TCheckOutFormStock& stock)
    {
        for (int i = 0; i < 100 && !stock.Ready(); ++i) QTest::qWait(1);
        ASSERT_TRUE(stock.Ready());
    }
    // The screen as it opens for rptr, pictured, then cancelled.
    static QImage Opened(const std::function<int()>& open, QWidget* owner = nullptr)
    {
        QImage picture;
        const int result = DriveModal(open, {[&](QWidget* w) {
            if (owner) {
                EXPECT_EQ(w->parentWidget(), owner);
            }
            picture = w->grab().toImage();
            Child<QPushButton>(w, u"CancelButton"_s)->click();
        }});
        EXPECT_EQ(result, mrCancel);
        return picture;
    }
    void Protect(int level, const QString& password)
    {
        Data().Execute(u"INSERT INTO \"Authority\" (\"Code\", \"FormName\", \"CaptionName\", \"AuthorityLevel\") "
                       "VALUES ((SELECT COALESCE(MAX(\"Code\"), 0) + 1 FROM \"Authority\"), 'CheckOutForm', '精算', %1)"_s.arg(level));
        Data().Execute(u"UPDATE \"PasswordList\" SET \"PasswordStr\" = '%1' WHERE \"Level\" = %2"_s.arg(password).arg(level));
    }

    // Table 1's check-out time as stored.
    QDateTime CheckOutTime()
    {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT \"CheckOutTime\" FROM \"RoomInfo\" WHERE \"Rptr\" = 0"_s);
        q.Open();
        return q.Field(0).AsDateTime();
    }

private:
    TSystemPreset FSavedPreset;
    int FSavedFlash = 0;
};

// A floor table, the front sale (whose title spans the fields it hides) and a lounge table look
// the same, pixel for pixel, on a form made ahead and scaled to this screen as on a form made
// as it opens; the form made ahead is the owner's while it is shown.
TEST_F(CheckOutFormStockTest, AFormMadeAheadShowsWhatAFreshFormShows)
{
    const TPinnedClock pin(QDateTime(QDate::currentDate(), QTime::currentTime().addSecs(-QTime::currentTime().second())));
    CheckInTable(2, 12);
    Uriage().AddMeisaiOrder(0, 100, 2, 0, QString());
    Uriage().AddMeisaiOrder(FrontPointer, 200, 1, 0, QString());
    TCheckOutFormStock stock(Modules());
    QWidget owner;
    Opened([&] { return stock.ExecCheckOut(&owner, 0); }, &owner);   // the first, made as it opens
    for (const int rptr : {0, FrontPointer, 1003}) {
        SCOPED_TRACE(rptr);
        const QImage fresh = Opened([&] { return TCheckOutForm(Modules()).ExecCheckOut(rptr); });
        Idle(stock);
        const QImage ahead = Opened([&] { return stock.ExecCheckOut(&owner, rptr); }, &owner);
        ASSERT_FALSE(fresh.isNull());
        EXPECT_EQ(ahead, fresh);
    }
}

// The form was made for one operator; the operator at the counter when it opens is asked for
// the screen's password. Refused, it closes at once and the table keeps its check-out time;
// given, the screen opens.
TEST_F(CheckOutFormStockTest, TheOperatorIsAskedWhenItOpens)
{
    CheckInTable(2);
    TCheckOutFormStock stock(Modules());
    Opened([&] { return stock.ExecCheckOut(nullptr, 0); });
    Idle(stock);
    Protect(3, u"6137"_s);
    const QDateTime checkOut = CheckOutTime();
    EXPECT_EQ(DriveModal([&] { return stock.ExecCheckOut(nullptr, 0); }, {AnswerPassword(u"1111"_s)}), mrCancel);
    ASSERT_FALSE(Prompts->Prompts.empty());
    EXPECT_EQ(Prompts->Prompts.back().Text, u"パスワードが違います"_s) << "a wrong password is said";
    EXPECT_EQ(CheckOutTime(), checkOut);
    Idle(stock);
    bool shown = false;
    EXPECT_EQ(DriveModal([&] { return stock.ExecCheckOut(nullptr, 0); },
                         {AnswerPassword(u"6137"_s),
                          [&](QWidget* w) {
                              shown = w->objectName() == u"CheckOutForm"_s;
                              Child<QPushButton>(w, u"CancelButton"_s)->click();
                          }}),
              mrCancel);
    EXPECT_TRUE(shown);
}

// Guides switched on and a guide added after the form was made: the screen offers them.
TEST_F(CheckOutFormStockTest, TheGuidesAreReadWhenItOpens)
{
    CheckInTable(2);
    TCheckOutFormStock stock(Modules());
    Opened([&] { return stock.ExecCheckOut(nullptr, 0); });
    Idle(stock);
    SystemPreset.GuideEnabled = true;
    Data().Row(u"GuideMaster"_s, {{u"GuideNo"_s, 4}, {u"GuideName"_s, u"北口案内所"_s}});
    QStringList guides;
    DriveModal([&] { return stock.ExecCheckOut(nullptr, 0); }, {[&](QWidget* w) {
                   auto* combo = Child<QComboBox>(w, u"GuideCombo"_s);
                   EXPECT_TRUE(combo->isVisible());
                   for (int i = 0; i < combo->count(); ++i) guides << combo->itemText(i);
                   Child<QPushButton>(w, u"CancelButton"_s)->click();
               }});
    EXPECT_TRUE(guides.contains(u"北口案内所"_s)) << guides.join(u',').toStdString();
}

} // namespace
