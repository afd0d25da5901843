/*
 * Builds the export screen, runs the calculations of FExport and turns its figures into two
 * tables, FWhole and FIndividual, which feed both the grids and the CSV files. A whole-store
 * calculation comes first: it fixes the period that the day list of one cast runs over, and it
 * offers the second tab when it yields rows. Option clicks rebuild the tables without calculating,
 * and date changes lead back to the first tab. FExport keeps whether the cast's figures still
 * hold; showing the second tab calculates them again when they do not.
 */
#include "reports/cast/CompanionSalaryCSVExportFormB.h"

#include "app/CommonProcedures.h"
#include "app/NamedSettings.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/EditNumX.h"
#include "platform/CsvWriter.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/cast/CompanionExportFormParts.h"
#include "reports/cast/CompanionExportText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

using namespace CastExport;

namespace {

// The local options of this screen, by their items in the local settings file.
const QString WithSalesBItem = u"WithSalesB"_s, SumDiscountItem = u"SumDiscount"_s,
              DisplayShojiItem = u"DisplayShoji"_s, DisplayHourlyWageItem = u"DisplayHourlyWage"_s;

// Shows table with its columns sized by the grid's header font (the titles with the header's
// margins): the code two characters, the names six, the days, the working time and the hourly
// wage four, every figure as wide as "他合計B金額" or its own longer title, the mail address
// 38 "X".
void ShowSized(TReportGrid* grid, TReportTable table, bool wholeStore, bool hourlyWage)
{
    // The widths go into table, which is this function's own copy, so the caller's table is not
    // changed by them.
    const QFontMetrics fm = grid->RowsView()->horizontalHeader()->fontMetrics();
    constexpr int Margins = 8;
    const int w = fm.horizontalAdvance(u"横"_s);
    const int last = int(table.Columns.size()) - 1;
    for (int c = 0; c <= last; ++c) {
        int width = std::max(fm.horizontalAdvance(u"他合計B金額"_s), fm.horizontalAdvance(table.Columns[size_t(c)].Caption))
                    + Margins;
        // The tests go by position and so lean on the column order of WholeStoreGrid. With the
        // hourly wage shown, columns 3, 4 and 5 get four characters; without it column 5 is an
        // ordinary figure and keeps the width computed above. A column added near the front there
        // has to be followed here.
        if (wholeStore) {
            if (c == 0)
                width = 2 * w + Margins;
            else if (c <= 2)
                width = 6 * w + Margins;
            else if (c <= 4 || (c == 5 && hourlyWage))
                width = 4 * w + Margins;
            else if (c == last)
                width = 38 * fm.horizontalAdvance(u'X');
        } else if (c <= 1 || (c == 2 && hourlyWage)) {
            // In the day list only the first two columns are narrow, and the third as well while
            // the hourly wage is shown.
            width = 4 * w + Margins;
        }
        table.Columns[size_t(c)].Width = width;
    }
    grid->SetTable(table);
}

} // namespace

// TExportHead is handed CloseButton() of the form, so TGeppouBaseForm has to stay the first base
// class: bases are constructed in the order the class lists them.
TCompanionSalaryCSVExportFormB::TCompanionSalaryCSVExportFormB(TDatabase& db, TGeppouDataModule& geppou,
                                                               TSystemPresetDataModule& settings, TReportSinks sinks,
                                                               QWidget* parent)
    : TGeppouBaseForm(u"CompanionSalaryCSVExportFormB"_s, parent),
      TExportHead(this, CloseButton(), settings, u"全体CSV出力"_s, u"合計出勤日数が０のキャストも表示する"_s),
      Sinks(std::move(sinks)), FSettings(settings), FExport(db, geppou)
{
    setWindowTitle(u"キャスト成績CSV出力"_s);
    resize(1366, 768);
    IndividualCSVButton = ToolButton(this, u"個別CSV出力"_s, "IndividualCSVButton", 458, 130);
    IndividualCSVButton->setEnabled(false);
    IndividualCSVButton->hide();
    WithSalesBCheckBox = OptionBox(this, u"Ｂ指名の売上を集計する"_s, "WithSalesBCheckBox", 600, 60);
    SumDiscountCheckBox = OptionBox(this, u"割引金額を集計する"_s, "SumDiscountCheckBox", 955, 4, 270);
    CheckBox3 = OptionBox(this, u"控除(諸事)を一覧で表示する"_s, "CheckBox3", 955, 32, 270);
    CheckBox4 = OptionBox(this, u"キャストの時給表示する"_s, "CheckBox4", 955, 60, 270);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setGeometry(8, 92, 1350, 636);
    StringGrid1 = new TReportGrid;
    StringGrid1->setObjectName(u"StringGrid1"_s);
    // The code and the names stay in view while the figures scroll; a cast's days keep the date.
    StringGrid1->SetFixedColumns(3);
    PageControl1->addTab(StringGrid1, u"全体"_s);
    auto* individual = new QWidget;
    auto* layout = new QVBoxLayout(individual);
    CompanionComboBox = new QComboBox;
    CompanionComboBox->setObjectName(u"CompanionComboBox"_s);
    CompanionComboBox->setFixedWidth(240);
    StringGrid2 = new TReportGrid;
    StringGrid2->setObjectName(u"StringGrid2"_s);
    StringGrid2->SetFixedColumns(1);
    layout->addWidget(CompanionComboBox);
    layout->addWidget(StringGrid2);
    PageControl1->addTab(individual, u"個別"_s);
    // Hidden until a whole-store calculation has rows, since the day list has no period before
    // that.
    PageControl1->setTabVisible(1, false);
    FigureNote(this);

    // The picker is filled from this list, so the casts are loaded first. Each entry carries the
    // cast's code as its data, which CalcIndividual uses to find her again.
    FExport.LoadCasts();
    for (int i = 0; i < FExport.CompanionList().Count(); ++i)
        CompanionComboBox->addItem(FExport.CompanionList().Get(i).Name, FExport.CompanionList().Get(i).Code);
    const auto local = CreateLocalRegManager(FSettings.LocalSettingsFileName());
    WithSalesBCheckBox->setChecked(local->GetRegFiler(WithSalesBItem).AsBoolean());
    SumDiscountCheckBox->setChecked(local->GetRegFiler(SumDiscountItem).AsBoolean());
    CheckBox3->setChecked(local->GetRegFiler(DisplayShojiItem).AsBoolean());
    CheckBox4->setChecked(local->GetRegFiler(DisplayHourlyWageItem).AsBoolean());
    SetGridTitles();

    // The handlers are connected after the controls are filled. Adding the first cast moves the
    // picker's index from -1 to 0, which would otherwise already send a signal.
    connect(CalcButton, &QPushButton::clicked, this, &TCompanionSalaryCSVExportFormB::CalcButtonClick);
    connect(CSVButton, &QPushButton::clicked, this, &TCompanionSalaryCSVExportFormB::CSVButtonClick);
    connect(IndividualCSVButton, &QPushButton::clicked, this, &TCompanionSalaryCSVExportFormB::IndividualCSVButtonClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TCompanionSalaryCSVExportFormB::PageControl1Change);
    connect(CompanionComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (PageControl1->currentIndex() == 1) CalcIndividual();
    });
    // The signal clicked comes from the user's click and not from setChecked, so setting a box in
    // code does not throw away calculated figures.
    for (QCheckBox* box : {WithSalesBCheckBox, SumDiscountCheckBox, CheckBox3, CheckBox4})
        connect(box, &QCheckBox::clicked, this, &TCompanionSalaryCSVExportFormB::OptionClick);
    for (const TReportDateFields* fields : {&FromFields(), &ToFields()})
        for (TEditNumX* edit : {fields->Year, fields->Month, fields->Day})
            connect(edit, &TEditNumX::Change, this, &TCompanionSalaryCSVExportFormB::DateChange);
}

// An exception that left a destructor would end the program, hence the catch around the whole
// body. StoreWorkTime comes first, so if it throws, none of the four local options is written.
TCompanionSalaryCSVExportFormB::~TCompanionSalaryCSVExportFormB()
{
    try {
        StoreWorkTime();
        const auto local = CreateLocalRegManager(FSettings.LocalSettingsFileName());
        local->GetRegFiler(WithSalesBItem).SetAsBoolean(WithSalesBCheckBox->isChecked());
        local->GetRegFiler(SumDiscountItem).SetAsBoolean(SumDiscountCheckBox->isChecked());
        local->GetRegFiler(DisplayShojiItem).SetAsBoolean(CheckBox3->isChecked());
        local->GetRegFiler(DisplayHourlyWageItem).SetAsBoolean(CheckBox4->isChecked());
    } catch (const std::exception& e) {
        // The screen is gone; the options stay as they were stored, and the log says why.
        OperationLog().WriteLogFile(u"キャスト成績CSV出力 設定の保存に失敗しました "_s + QString::fromStdString(e.what()));
    }
}

// What a calculation depends on, gathered from the boxes at the moment of the call. The hourly
// wage box is missing here because it only adds a column; see ColumnOptions.
ExportB::TExportOptions TCompanionSalaryCSVExportFormB::Options() const
{
    return {.ShareTableCharge = FSettings.GetSharePresetBoolean(spShareTableCharge, false),
            .WithSalesB = WithSalesBCheckBox->isChecked(),
            .SumDiscount = SumDiscountCheckBox->isChecked(),
            .DisplayShoji = CheckBox3->isChecked(),
            .FractionOmitDaily = CheckBox1->isChecked(),
            .ZeroDays = CheckBox2->isChecked()};
}

ExportB::TColumnOptions TCompanionSalaryCSVExportFormB::ColumnOptions() const
{
    // Filled by position, so the order must stay that of the fields of TColumnOptions.
    return {WithSalesBCheckBox->isChecked(), SumDiscountCheckBox->isChecked(), CheckBox3->isChecked(),
            CheckBox4->isChecked()};
}

// Replaces FWhole and FIndividual themselves and not just what the grids show, because the CSV
// buttons write from these two tables.
void TCompanionSalaryCSVExportFormB::SetGridTitles()
{
    FWhole = ExportB::WholeStoreGrid(FExport, ColumnOptions(), false);
    FIndividual = ExportB::IndividualGrid(FExport, ColumnOptions(), false);
    ShowSized(StringGrid1, FWhole.Shown(), true, CheckBox4->isChecked());
    ShowSized(StringGrid2, FIndividual.Shown(), false, CheckBox4->isChecked());
}

void TCompanionSalaryCSVExportFormB::OptionClick()
{
    // The figures wait for the next calculation; the columns follow at once.
    SetGridTitles();
    // Both files stay locked until a calculation with the new options enables them again.
    // ForgetIndividual makes the next change to the tab "個別" calculate anew.
    CSVButton->setEnabled(false);
    IndividualCSVButton->setEnabled(false);
    FExport.ForgetIndividual();
}

void TCompanionSalaryCSVExportFormB::CalcButtonClick()
{
    if (!DateFrom().isValid() || !DateTo().isValid()) {
        WarningMessage(u"日付に誤りがあります"_s);
        return;
    }
    TButtonOff off(CalcButton);
    TWaitCursor wait;
    {
        // On the second tab the button recalculates the chosen cast over the period of the last
        // whole-store calculation. The date fields cannot differ from it unnoticed, as DateChange
        // leaves that tab on every edit.
        if (PageControl1->currentIndex() == 1) {
            CalcIndividual();
        } else {
            // The cast's figures belong to the previous period, so they are dropped before the new
            // calculation starts and do not count as current even if it fails.
            FExport.ForgetIndividual();
            FExport.CalcWholeStore(DateFrom(), DateTo(), Options());
            FWhole = ExportB::WholeStoreGrid(FExport, ColumnOptions(), true, CheckBox2->isChecked());
            ShowSized(StringGrid1, FWhole.Shown(), true, CheckBox4->isChecked());
            CSVButton->setEnabled(!FWhole.Rows.empty());
            PageControl1->setTabVisible(1, !FWhole.Rows.empty());
        }
    }
}

// Called by the calculation button, by the picker and by the change to the tab. It takes the
// period from FExport, not from the date fields, and does nothing while FExport has no valid start
// date or the picked code is not in the list.
void TCompanionSalaryCSVExportFormB::CalcIndividual()
{
    const int index = FExport.CompanionList().Find(CompanionComboBox->currentData().toInt());
    if (index < 0 || !FExport.StartDate().isValid()) return;
    TWaitCursor wait;
    FExport.CalcIndividual(index, Options());
    FIndividual = ExportB::IndividualGrid(FExport, ColumnOptions(), true);
    ShowSized(StringGrid2, FIndividual.Shown(), false, CheckBox4->isChecked());
    IndividualCSVButton->setEnabled(!FIndividual.Rows.empty());
}

void TCompanionSalaryCSVExportFormB::PageControl1Change(int index)
{
    CSVButton->setVisible(index == 0);
    IndividualCSVButton->setVisible(index == 1);
    // Going back and forth between the tabs costs no calculation as long as the figures are
    // current.
    if (index == 1 && !FExport.IndividualCurrent()) CalcIndividual();
}

void TCompanionSalaryCSVExportFormB::DateChange()
{
    // Leaving the second tab before hiding it runs PageControl1Change when that tab was open. When
    // the first tab was already open no signal comes, so the buttons are set directly below. The
    // whole-store table and its file stay available for the period last calculated.
    PageControl1->setCurrentIndex(0);
    PageControl1->setTabVisible(1, false);
    CSVButton->show();
    IndividualCSVButton->hide();
    FExport.ForgetIndividual();
}

void TCompanionSalaryCSVExportFormB::CSVButtonClick()
{
    CSVButton->setEnabled(false);
    SaveReportCsv(this, Sinks, WholeStoreCsvName(), [this](TCsvWriter& csv) {
        TWaitCursor wait;
        WriteCsv(csv, FWhole);
        return true;
    });
    // The button can only be clicked while enabled, so it is simply switched on again.
    CSVButton->setEnabled(true);
}

void TCompanionSalaryCSVExportFormB::IndividualCSVButtonClick()
{
    // Takes the cast last calculated rather than the one in the picker, so the name in the file
    // name belongs to the rows in FIndividual.
    const int index = FExport.CompanionList().Find(FExport.IndividualCast());
    if (index < 0) return;
    const ExportB::TCompanionData& cast = FExport.CompanionList().Get(index);
    CSVButton->setEnabled(false);
    IndividualCSVButton->setEnabled(false);
    SaveReportCsv(this, Sinks, ExportB::IndividualCsvName(cast.Name), [&](TCsvWriter& csv) {
        TWaitCursor wait;
        WriteCsv(csv, FIndividual);
        return true;
    });
    // An option click may have rebuilt FWhole since the whole-store calculation, so its rows
    // decide whether that file is offered, not the state before saving.
    CSVButton->setEnabled(!FWhole.Rows.empty());
    IndividualCSVButton->setEnabled(true);
}
