/*
 * Shows the monthly work list in a dialog with its own buttons and grid. The calculation checks
 * year and month, fills two member lists and sets the grid from them; the CSV button later builds
 * the table again from those same lists. What is saved is therefore the month last calculated,
 * whatever the date fields say by then.
 */
#include "reports/cast/MonthlyCompanionWorkListForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "platform/CsvWriter.h"
#include "platform/db/Database.h"
#include "reports/ReportGrid.h"
#include "reports/cast/MonthlyCompanionWorkList.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TMonthlyCompanionWorkListForm::TMonthlyCompanionWorkListForm(TGeppouDataModule& geppou, TReportSinks sinks,
                                                             QWidget* parent)
    : TGeppouBaseForm(u"MonthlyCompanionWorkListForm"_s, parent), Sinks(std::move(sinks)), FGeppou(geppou)
{
    setWindowTitle(u"月間キャスト出勤リスト"_s);
    resize(1366, 768);
    // Only the year and the month are used.
    const int toRow = ToFields().Year->y();
    // This search runs before the note is created, so the note is not among the labels it can
    // hide.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->y() == toRow || label->text() == u"日から"_s) label->hide();
    for (QWidget* w : {static_cast<QWidget*>(FromFields().Day), static_cast<QWidget*>(ToFields().Year),
                       static_cast<QWidget*>(ToFields().Month), static_cast<QWidget*>(ToFields().Day)})
        w->hide();
    auto* note = new QLabel(u"ランクは前月の集計結果です。"_s, this);
    note->setObjectName(u"Label7"_s);
    note->setGeometry(8, 44, 320, 28);
    const auto button = [this](const QString& text, const char* name, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a Qt dialog are auto-default, so Enter in a date field could otherwise
        // press one of them.
        b->setAutoDefault(false);
        b->setGeometry(x, 8, 120, 64);
        return b;
    };
    CalcButton = button(u"集計"_s, "CalcButton", 340);
    CSVButton = button(u"CSV出力"_s, "CSVButton", 468);
    CSVButton->setEnabled(false);
    CloseButton()->setGeometry(1236, 8, 120, 64);
    StringGrid1 = new TReportGrid(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(8, 84, 1350, 676);
    connect(CalcButton, &QPushButton::clicked, this, &TMonthlyCompanionWorkListForm::CalcButtonClick);
    connect(CSVButton, &QPushButton::clicked, this, &TMonthlyCompanionWorkListForm::CSVButtonClick);
}

void TMonthlyCompanionWorkListForm::CalcButtonClick()
{
    const int year = FromFields().Year->num(), month = FromFields().Month->num();
    // Checked before QDate is built, as a month of 0 or 13 would give an invalid date. Returning
    // here leaves the earlier grid and lists as they were.
    if (year < 1997 || month < 1 || month > 12) {
        Prompt().Warning(u"日付に誤りがあります"_s);
        return;
    }
    CalcButton->setEnabled(false);
    // After a database error this button stays disabled, because only the successful path enables
    // it; the calculation button comes back in both cases.
    CSVButton->setEnabled(false);
    StringGrid1->SetTable({});
    try {
        TWaitCursor wait;
        // The results go into members, not locals, because CSVButtonClick needs them after this
        // method has ended.
        CalcMonthlyWorkList(FGeppou, QDate(year, month, 1), RankList, ShukkinList);
        StringGrid1->SetTable(MonthlyWorkListTable(ShukkinList, RankList));
        // A month in which nobody worked still shows its captions and totals, but offers no file.
        CSVButton->setEnabled(ShukkinList.MaxShukkinCount() > 0);
        StringGrid1->setFocus();
    } catch (const EDatabaseError& e) {
        Prompt().Error(e.Message());
    }
    CalcButton->setEnabled(true);
}

void TMonthlyCompanionWorkListForm::CSVButtonClick()
{
    // The file name below reads the first day, so an empty list has to stop here.
    if (ShukkinList.Count() == 0) return;
    CSVButton->setEnabled(false);
    CloseButton()->setEnabled(false);
    // The name is taken from the first calculated day: after calculating August, changing the
    // field to September still saves August's figures under August's name.
    SaveReportCsv(this, Sinks, MonthlyWorkListCsvName(ShukkinList.Get(0).DataDate), [this](TCsvWriter& csv) {
        WriteCsv(csv, MonthlyWorkListTable(ShukkinList, RankList));
        return true;
    });
    CSVButton->setEnabled(true);
    CloseButton()->setEnabled(true);
}
