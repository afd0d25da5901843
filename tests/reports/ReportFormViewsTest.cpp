// The view choices a report definition declares: a row of radio buttons whose change shows what was
// listed in another view through the definition's Retabulate, the calculator not run again; with
// nothing listed a choice lists. The view chosen goes with the dates to the calculator, the
// file's name and a listing for another person; the file holds the table shown.

#include "reports/ReportForm.h"

#include "app/controls/EditNumX.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "support/ScreenFixture.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ReportFormViewsTest : public TScreenTest {
protected:
    // The calculator's runs and the re-tabulations, each as "person/view".
    QStringList FCalculated, FRetabulated;
    QTemporaryDir FFolder;
    QString FProposed;

    // One row: the person's code, and the view as the table's one caption ("計算0" from the
    // calculator, "表示2" from a re-tabulation).
    static TReportTable Table(const QString& source, const TReportDates& dates)
    {
        TReportTable table;
        table.Columns = {{u"Code"_s, source + QString::number(dates.View), rkCount}};
        table.Rows = {{dates.Person.Code}};
        return table;
    }
    TReportDefinition Definition()
    {
        return {.Name = u"ViewsForm"_s,
                .Caption = u"成績"_s,
                .Period = rpRange,
                .Frame = {.Size = {1000, 640},
                          .Run = {300, 8, 110, 40},
                          .Csv = {420, 8, 110, 40},
                          .Close = {882, 8, 110, 40},
                          .GridTop = 96,
                          .Person = {700, 8, 170, 32},
                          .Views = {540, 8, 76, 28}},
                .Calc = [this](const TReportDates& dates) -> std::optional<TReportTable> {
                    FCalculated << QString::number(dates.Person.Code) + u'/' + QString::number(dates.View);
                    return Table(u"計算"_s, dates);
                },
                .CsvFileName = [](const TReportDates& dates) { return u"view%1.csv"_s.arg(dates.View); },
                .People = [] { return std::vector<TReportPerson>{{1, u"あい"_s}, {2, u"ゆき"_s}}; },
                .PeopleName = u"CompanionComboBox"_s,
                .Views = {u"ポイント"_s, u"金額"_s, u"Other1"_s},
                .Retabulate = [this](const TReportDates& listed) {
                    FRetabulated << QString::number(listed.Person.Code) + u'/' + QString::number(listed.View);
                    return Table(u"表示"_s, listed);
                }};
    }
    TReportSinks Sinks()
    {
        TReportSinks sinks;
        sinks.AskCsvPath = [this](QWidget*, const QString& proposed) {
            FProposed = proposed;
            return FFolder.filePath(proposed);
        };
        return sinks;
    }
    static QString Caption(const TReportForm& form) { return form.DBGrid1->Table().Columns.at(0).Caption; }
    QString FileText(const QString& name) const
    {
        QFile file(FFolder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return FromShiftJis(file.readAll());
    }
};

} // namespace

TEST_F(ReportFormViewsTest, AnotherViewShowsTheListingAgainWithoutCalculating)
{
    TReportForm form(Definition(), Sinks());
    ASSERT_EQ(form.ViewButtons.size(), 3u);
    const QStringList names{u"RadioButton1"_s, u"RadioButton2"_s, u"RadioButton3"_s};
    const QList<QRect> places{{540, 8, 76, 28}, {620, 8, 76, 28}, {540, 40, 76, 28}};
    for (size_t i = 0; i < form.ViewButtons.size(); ++i) {
        EXPECT_EQ(form.ViewButtons[i]->objectName(), names[qsizetype(i)]);
        EXPECT_EQ(form.ViewButtons[i]->geometry(), places[qsizetype(i)]) << "two to a row";
    }
    EXPECT_TRUE(form.ViewButtons[0]->isChecked());
    form.show();
    EXPECT_TRUE(FCalculated.isEmpty()) << "nothing listed on opening";

    // Chosen before anything is listed, a view lists in it.
    form.ViewButtons[1]->click();
    EXPECT_EQ(FCalculated, QStringList{u"1/1"_s});
    EXPECT_TRUE(FRetabulated.isEmpty());
    EXPECT_EQ(Caption(form), u"計算1"_s);

    // Listed, another view re-tabulates what was listed and calculates nothing.
    form.ViewButtons[2]->click();
    EXPECT_EQ(FCalculated.size(), 1);
    EXPECT_EQ(FRetabulated, QStringList{u"1/2"_s});
    EXPECT_EQ(Caption(form), u"表示2"_s);
    ASSERT_TRUE(form.CSVButton->isEnabled());
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(FProposed, u"view2.csv"_s) << "the file named for the view shown";
    EXPECT_EQ(FileText(FProposed), u"\"表示2\"\r\n1\r\n"_s) << "the table shown";

    // Another person lists in the view chosen.
    form.PersonBox->setCurrentIndex(1);
    EXPECT_EQ(FCalculated, (QStringList{u"1/1"_s, u"2/2"_s}));
    EXPECT_EQ(Caption(form), u"計算2"_s);
    form.ViewButtons[0]->click();
    EXPECT_EQ(FRetabulated, (QStringList{u"1/2"_s, u"2/0"_s}));
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(FileText(u"view0.csv"_s), u"\"表示0\"\r\n2\r\n"_s);
}

// Views as tabs, the second detailing the first: offered once the first lists rows, withdrawn
// (the first view shown again, its listing re-tabulated) when a date changes and when the definition
// withdraws the listing; the person picker stands with the detail alone; the definition hears of
// every view shown, the first on opening.
TEST_F(ReportFormViewsTest, DetailTabsFollowTheFirstViewsListing)
{
    bool rows = false;
    QStringList shown;
    TReportDefinition definition = Definition();
    definition.Frame.ViewTabs = true;
    definition.Frame.Views = {540, 8, 150, 30};
    definition.Views = {u"全体"_s, u"個別"_s};
    definition.DetailViews = true;
    definition.ViewShown = [&shown](TReportForm&, int view) { shown << QString::number(view); };
    definition.Calc = [&rows, calc = definition.Calc](const TReportDates& dates) {
        std::optional<TReportTable> table = calc(dates);
        if (!rows) table->Rows.clear();
        return table;
    };
    TReportForm form(std::move(definition), Sinks());
    form.show();
    ASSERT_TRUE(form.ViewTabs);
    EXPECT_EQ(form.ViewTabs->objectName(), u"PageControl1"_s);
    EXPECT_EQ(form.ViewTabs->count(), 2);
    EXPECT_TRUE(form.ViewButtons.empty()) << "tabs instead of radio buttons";
    EXPECT_FALSE(form.ViewTabs->isTabVisible(1));
    EXPECT_FALSE(form.PersonBox->isVisible());
    EXPECT_EQ(shown, QStringList{u"0"_s});

    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    EXPECT_FALSE(form.ViewTabs->isTabVisible(1)) << "a listing without rows has nothing to detail";
    rows = true;
    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    EXPECT_TRUE(form.ViewTabs->isTabVisible(1));

    form.ViewTabs->setCurrentIndex(1);
    EXPECT_EQ(FRetabulated, QStringList{u"1/1"_s}) << "the detail made from what was calculated";
    EXPECT_TRUE(form.PersonBox->isVisible());
    EXPECT_EQ(shown.last(), u"1"_s);
    form.PersonBox->setCurrentIndex(1);
    EXPECT_EQ(FCalculated.last(), u"2/1"_s) << "another person lists the detail";
    QTest::mouseClick(form.CSVButton, Qt::LeftButton);
    EXPECT_EQ(FProposed, u"view1.csv"_s);

    form.FromFields().Day->Setnum(5);
    EXPECT_EQ(form.ViewTabs->currentIndex(), 0);
    EXPECT_FALSE(form.ViewTabs->isTabVisible(1));
    EXPECT_FALSE(form.PersonBox->isVisible());
    EXPECT_EQ(FRetabulated.last(), u"2/0"_s) << "the first view shows what was listed";
    EXPECT_EQ(shown.last(), u"0"_s);

    QTest::mouseClick(form.CalcButton, Qt::LeftButton);
    form.ViewTabs->setCurrentIndex(1);
    TReportTable columns;
    columns.Columns = {{u"Code"_s, u"列"_s, rkCount}};
    form.Unlist(columns);
    EXPECT_EQ(form.ViewTabs->currentIndex(), 0);
    EXPECT_FALSE(form.ViewTabs->isTabVisible(1));
    EXPECT_EQ(Caption(form), u"列"_s);
    EXPECT_TRUE(form.DBGrid1->Table().Rows.empty());
    EXPECT_FALSE(form.CSVButton->isEnabled()) << "nothing listed to write";
}
