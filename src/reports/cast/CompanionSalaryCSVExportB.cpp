#include "reports/cast/CompanionSalaryCSVExportB.h"

#include "app/NamedSettings.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/cast/CompanionExportB.h"
#include "reports/cast/CompanionExportBFiles.h"
#include "reports/cast/CompanionExportScreen.h"
#include "reports/cast/CompanionExportText.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum TExportBView { bvWholeStore, bvIndividual };

// The screen's figures and its options of this terminal, by their items in the local settings
// file.
class TExportBScreen {
public:
    TExportBScreen(TDatabase& db, TGeppouDataModule& geppou, TSystemPresetDataModule& settings)
        : Export(db, geppou), FSettings(settings)
    {
    }

    void SetUp(TReportForm& form);
    ExportB::TExportOptions Options() const;
    ExportB::TColumnOptions Columns() const
    {
        return {WithSalesB->isChecked(), SumDiscount->isChecked(), DisplayShoji->isChecked(), HourlyWage->isChecked()};
    }
    // The whole store over from to to, as the grid lists it and the file writes it.
    TReportTable WholeStore(const QDate& from, const QDate& to);
    // The cast's days over the period of the last whole-store calculation, calculated unless they
    // are those listed last (or again).
    TReportTable Individual(const TReportPerson& cast, bool again);
    TReportTable Sized(TReportTable table, TExportBView view) const;

    ExportB::TCompanionExportB Export;
    TReportTable Whole;   // the whole store of the last calculation
    QCheckBox *WithSalesB = nullptr, *SumDiscount = nullptr, *DisplayShoji = nullptr, *HourlyWage = nullptr;

private:
    TSystemPresetDataModule& FSettings;
    TReportGrid* FGrid = nullptr;
    QCheckBox* FOmitDaily = nullptr;
    QCheckBox* FZeroDays = nullptr;
};

void TExportBScreen::SetUp(TReportForm& form)
{
    FGrid = form.DBGrid1;
    FOmitDaily = form.SettingBox;
    FZeroDays = CastExport::SetUpExportScreen(form, u"合計出勤日数が０のキャストも表示する"_s);
    using CastExport::OptionBox;
    WithSalesB = OptionBox(&form, u"Ｂ指名の売上を集計する"_s, "WithSalesBCheckBox", 600, 60);
    SumDiscount = OptionBox(&form, u"割引金額を集計する"_s, "SumDiscountCheckBox", 955, 4, 270);
    DisplayShoji = OptionBox(&form, u"控除(諸事)を一覧で表示する"_s, "CheckBox3", 955, 32, 270);
    HourlyWage = OptionBox(&form, u"キャストの時給表示する"_s, "CheckBox4", 955, 60, 270);
    const auto local = CreateLocalRegManager(FSettings.LocalSettingsFileName());
    const std::pair<QCheckBox*, QString> items[] = {{WithSalesB, u"WithSalesB"_s},
                                                    {SumDiscount, u"SumDiscount"_s},
                                                    {DisplayShoji, u"DisplayShoji"_s},
                                                    {HourlyWage, u"DisplayHourlyWage"_s}};
    for (const auto& [box, item] : items) {
        box->setChecked(local->GetRegFiler(item).AsBoolean());
        QObject::connect(box, &QCheckBox::clicked, &form, [this, &form, item](bool ticked) {
            try {
                CreateLocalRegManager(FSettings.LocalSettingsFileName())->GetRegFiler(item).SetAsBoolean(ticked);
            } catch (const std::exception& e) {
                // The option stays as it was stored, and the log says why.
                OperationLog().WriteLogFile(u"キャスト成績CSV出力 設定の保存に失敗しました "_s
                                            + QString::fromStdString(e.what()));
            }
            // The figures wait for the next calculation; the columns follow at once.
            Export.ForgetIndividual();
            Whole = Sized(ExportB::WholeStoreGrid(Export, Columns(), false), bvWholeStore);
            form.Unlist(Whole);
        });
    }
    Whole = Sized(ExportB::WholeStoreGrid(Export, Columns(), false), bvWholeStore);
    form.DBGrid1->SetTable(Whole);
}

ExportB::TExportOptions TExportBScreen::Options() const
{
    return {.ShareTableCharge = FSettings.GetSharePresetBoolean(spShareTableCharge, false),
            .WithSalesB = WithSalesB->isChecked(),
            .SumDiscount = SumDiscount->isChecked(),
            .DisplayShoji = DisplayShoji->isChecked(),
            .FractionOmitDaily = FOmitDaily->isChecked(),
            .ZeroDays = FZeroDays->isChecked()};
}

TReportTable TExportBScreen::WholeStore(const QDate& from, const QDate& to)
{
    Export.ForgetIndividual();
    Export.CalcWholeStore(from, to, Options());
    Whole = Sized(ExportB::WholeStoreGrid(Export, Columns(), true, FZeroDays->isChecked()), bvWholeStore);
    return Whole;
}

TReportTable TExportBScreen::Individual(const TReportPerson& cast, bool again)
{
    const int index = Export.CompanionList().Find(cast.Code);
    const bool listed = Export.IndividualCurrent() && Export.IndividualCast() == cast.Code;
    if (index >= 0 && Export.StartDate().isValid() && (again || !listed)) Export.CalcIndividual(index, Options());
    return Sized(ExportB::IndividualGrid(Export, Columns(), Export.IndividualCurrent()), bvIndividual);
}

// The columns sized by the grid's header font (the titles with the header's margins): the code
// two characters, the names six, the days, the working time and the hourly wage four, every
// figure as wide as "他合計B金額" or its own longer title, the mail address 38 "X".
TReportTable TExportBScreen::Sized(TReportTable table, TExportBView view) const
{
    const QFontMetrics fm = FGrid->RowsView()->horizontalHeader()->fontMetrics();
    constexpr int Margins = 8;
    const int w = fm.horizontalAdvance(u"横"_s);
    const int last = int(std::ranges::count_if(table.Columns, [](const TReportColumnInfo& c) { return c.Use != ruFile; })) - 1;
    const bool hourlyWage = HourlyWage->isChecked();
    int c = 0;
    for (TReportColumnInfo& column : table.Columns) {
        if (column.Use == ruFile) continue;
        int width = std::max(fm.horizontalAdvance(u"他合計B金額"_s), fm.horizontalAdvance(column.Caption)) + Margins;
        if (view == bvWholeStore) {
            if (c == 0)
                width = 2 * w + Margins;
            else if (c <= 2)
                width = 6 * w + Margins;
            else if (c <= 4 || (c == 5 && hourlyWage))
                width = 4 * w + Margins;
            else if (c == last)
                width = 38 * fm.horizontalAdvance(u'X');
        } else if (c <= 1 || (c == 2 && hourlyWage)) {
            width = 4 * w + Margins;
        }
        column.Width = width;
        ++c;
    }
    return table;
}

} // namespace

TReportDefinition CompanionSalaryCSVExportReportB(TDatabase& db, TGeppouDataModule& geppou, TSystemPresetDataModule& settings)
{
    auto screen = std::make_shared<TExportBScreen>(db, geppou, settings);
    TReportDefinition definition = CastExport::ExportReport(u"CompanionSalaryCSVExportFormB"_s, u"全体CSV出力"_s, 126, settings);
    // The tabs under the head, the cast picker of "個別" to their right.
    definition.Frame.Views = {8, 92, 200, 30};
    definition.Frame.ViewTabs = true;
    definition.Frame.Person = {216, 92, 240, 30};
    definition.Views = {u"全体"_s, u"個別"_s};
    definition.DetailViews = true;
    definition.Calc = [screen](const TReportDates& dates) -> std::optional<TReportTable> {
        if (dates.View == bvIndividual) return screen->Individual(dates.Person, true);
        return screen->WholeStore(dates.From, dates.To);
    };
    definition.Retabulate = [screen](const TReportDates& listed) {
        return listed.View == bvIndividual ? screen->Individual(listed.Person, false) : screen->Whole;
    };
    definition.SetUp = [screen](TReportForm& form) { screen->SetUp(form); };
    definition.ViewShown = [](TReportForm& form, int view) {
        // The code and the names stay in view while the figures scroll; a cast's days keep the date.
        form.DBGrid1->SetFixedColumns(view == bvWholeStore ? 3 : 1);
        form.CSVButton->setText(view == bvWholeStore ? u"全体CSV出力"_s : u"個別CSV出力"_s);
    };
    definition.CsvFileName = [](const TReportDates& dates) {
        return dates.View == bvIndividual ? ExportB::IndividualCsvName(dates.Person.Name) : CastExport::WholeStoreCsvName();
    };
    // The casts not deleted, by code, read on opening (with the sundry items of their own
    // columns, before the screen's columns are set up).
    definition.People = [screen] {
        screen->Export.LoadCasts();
        std::vector<TReportPerson> casts;
        for (int i = 0; i < screen->Export.CompanionList().Count(); ++i)
            casts.push_back({screen->Export.CompanionList().Get(i).Code, screen->Export.CompanionList().Get(i).Name});
        return casts;
    };
    definition.PeopleName = u"CompanionComboBox"_s;
    return definition;
}
