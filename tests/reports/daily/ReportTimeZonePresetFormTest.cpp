// The report time zones opened through their registry entry as the menu opens them: typed,
// stored at once by "登録", kept for a second terminal; closing without it stores nothing; a
// failing write is shown and the screen stays open with the times as typed.

#include "reports/daily/DailyReportScreens.h"
#include "reports/ReportScreens.h"
#include "reports/daily/ReportTimeZonePresetForm.h"

#include "app/MainScreenServices.h"
#include "model/ReportTimeZones.h"
#include "platform/db/TransactionScope.h"
#include "support/FormTestSupport.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

class ReportTimeZonePresetFormTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        RegisterDailyReportScreens(Screens, Reports, Modules());
    }
    // Opens the screen through its registry entry and runs steps on it.
    void Open(std::deque<TModalStep> steps)
    {
        const TReportScreenOpen* open = Reports.Find(rsReportTimeZonePreset);
        ASSERT_NE(open, nullptr);
        DriveModal([&] { (*open)(nullptr); }, std::move(steps));
    }
    static void Type(QWidget* form, const QString& name, const QString& time)
    {
        auto* edit = Child<QLineEdit>(form, name);
        edit->selectAll();
        edit->setText(time);
    }
    static QStringList Shown(QWidget* form)
    {
        QStringList texts;
        for (int n = 1; n <= 4; ++n)
            texts << Child<QLineEdit>(form, u"StartEdit%1"_s.arg(n))->text() + u"～"_s
                         + Child<QLineEdit>(form, u"EndEdit%1"_s.arg(n))->text();
        return texts;
    }
    int Rows()
    {
        TTransaction tr(Db());
        TQuery q(tr, u"SELECT COUNT(*) FROM \"ReportTimeZone\""_s);
        const int n = q.OpenFirst() ? int(q.Field(0).AsInteger()) : -1;
        q.Close();
        tr.Commit();
        return n;
    }
    // Clicks "登録" once the step has returned: a box it shows is then the next step's (the
    // driver's poll does not run again inside a step).
    static void Register(QWidget* form)
    {
        QPushButton* button = Child<QPushButton>(form, u"ExecButton"_s);
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    TMainScreenServices Screens;
    TReportScreens Reports;
};

} // namespace

TEST_F(ReportTimeZonePresetFormTest, StoredAtOnceAndSeenByAnotherTerminal)
{
    // An empty table shows four unused zones, and closing without "登録" keeps it empty.
    Open({[&](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), u"帳票時間帯設定"_s);
        EXPECT_EQ(Shown(form), QStringList(4, u"00:00～00:00"_s));
        // With ORVAN_GRAB_DIR set, the screen is saved there for a look.
        if (const QString dir = qEnvironmentVariable("ORVAN_GRAB_DIR"); !dir.isEmpty()) {
            EXPECT_TRUE(form->grab().save(dir + u"/ReportTimeZonePreset.png"_s));
        }
        Type(form, u"StartEdit1"_s, u"18:00"_s);
        form->close();
    }});
    EXPECT_EQ(Rows(), 0);

    Open({[&](QWidget* form) {
        Type(form, u"StartEdit1"_s, u"18:00"_s);
        Type(form, u"EndEdit1"_s, u"21:00"_s);
        Type(form, u"StartEdit2"_s, u"21:00"_s);
        Type(form, u"EndEdit2"_s, u"03:00"_s);
        Type(form, u"EndEdit4"_s, u"23:30"_s);
        Register(form);
    }});
    Open({[&](QWidget* form) {
        EXPECT_EQ(Shown(form), (QStringList{u"18:00～21:00"_s, u"21:00～03:00"_s, u"00:00～00:00"_s, u"00:00～23:30"_s}));
        form->close();
    }});

    TDatabase other;
    other.Attach(DatabasePath());
    const TReportTimeZones zones = TReportTimeZones::Load(other);
    EXPECT_EQ(zones.Zones[0].Start, QTime(18, 0));
    EXPECT_EQ(zones.Zones[1].End, QTime(3, 0));
    EXPECT_EQ(zones.Zones[3].End, QTime(23, 30, 0)) << "typed 23:30 is stored as 23:30:00";
    EXPECT_EQ(Rows(), 1);
}

TEST_F(ReportTimeZonePresetFormTest, AFailingWriteIsShownAndTheScreenStaysOpen)
{
    // A row with only its first zone: the others show 00:00.
    Exec(u"INSERT INTO \"ReportTimeZone\" (\"Tenpo\", \"Start0\", \"End0\") VALUES (0, '18:00:00', '21:00:00')"_s);
    // Another terminal holds the row in a unit of work of its own.
    TDatabase other;
    other.Attach(DatabasePath());
    auto holding = std::make_unique<TTransaction>(other);
    TQuery lock(*holding, u"UPDATE \"ReportTimeZone\" SET \"End0\" = '22:00:00' WHERE \"Tenpo\" = 0"_s);
    lock.Execute();

    QStringList errors;
    Open({[&](QWidget* form) {
              Type(form, u"EndEdit1"_s, u"23:00"_s);
              Register(form);
          },
          [&](QWidget* box) {
              errors << qobject_cast<QMessageBox*>(box)->text();
              qobject_cast<QMessageBox*>(box)->done(0);
          },
          [&](QWidget* form) {
              EXPECT_TRUE(form->isVisible()) << "the screen stays open";
              EXPECT_EQ(Child<QLineEdit>(form, u"EndEdit1"_s)->text(), u"23:00"_s) << "with the time as typed";
              holding->Rollback();
              Register(form);
          }});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(u"帳票時間帯設定"_s)) << errors[0].toStdString();
    EXPECT_EQ(TReportTimeZones::Load(Db()).Zones[0].End, QTime(23, 0));

    // A time that is no time of day writes nothing.
    errors.clear();
    Open({[&](QWidget* form) {
              Type(form, u"StartEdit3"_s, u"25:00"_s);
              Register(form);
          },
          [&](QWidget* box) {
              errors << qobject_cast<QMessageBox*>(box)->text();
              qobject_cast<QMessageBox*>(box)->done(0);
          },
          [&](QWidget* form) { form->close(); }});
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(TReportTimeZones::Load(Db()).Zones[2].Start, QTime(0, 0));
}
