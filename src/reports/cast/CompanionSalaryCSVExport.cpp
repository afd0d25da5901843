/*
 * Fills a report definition with callbacks that share one calculation object. SetUp creates the
 * option box and loads the casts, so it has to run before Calc, which reads that box and leaves
 * its figures in the shared object. Csv builds its rows from those figures and ignores the table
 * it is handed.
 */
#include "reports/cast/CompanionSalaryCSVExport.h"

#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "platform/CsvWriter.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/cast/CompanionExportA.h"
#include "reports/cast/CompanionExportAFiles.h"
#include "reports/cast/CompanionExportScreen.h"
#include "reports/cast/CompanionExportText.h"

#include <QCheckBox>
#include <memory>

using namespace Qt::StringLiterals;

TReportDefinition CompanionSalaryCSVExportReport(TDatabase& db, TGeppouDataModule& geppou, TSystemPresetDataModule& settings)
{
    // The figures of the last calculation, which the file writes, and the option for casts
    // without working time.
    struct TScreen {
        ExportA::TCompanionExportA Export;
        QCheckBox* ZeroTime = nullptr;
    };
    // Held by shared pointer because the callbacks in the returned definition outlive this call;
    // the last copy to go frees the figures.
    auto screen = std::make_shared<TScreen>(ExportA::TCompanionExportA(db, geppou));
    TReportDefinition definition = CastExport::ExportReport(u"CompanionSalaryCSVExportForm"_s, u"CSV出力"_s, 92, settings);
    definition.Calc = [screen, &settings](const TReportDates& dates) -> std::optional<TReportTable> {
        const bool zeroTime = screen->ZeroTime->isChecked();
        screen->Export.Calc(dates.From, dates.To,
                            {.ShareTableCharge = settings.GetSharePresetBoolean(spShareTableCharge, false),
                             .FractionOmitDaily = dates.Ticked,
                             .ZeroTime = zeroTime});
        return ExportA::Grid(screen->Export, true, zeroTime);
    };
    definition.SetUp = [screen](TReportForm& form) {
        screen->ZeroTime = CastExport::SetUpExportScreen(form, u"合計勤務時間が０のキャストも表示する"_s);
        // The name stays in view while the figures scroll.
        form.DBGrid1->SetFixedColumns(1);
        screen->Export.LoadCasts();
        form.DBGrid1->SetTable(ExportA::Grid(screen->Export, false));
    };
    definition.CsvFileName = [](const TReportDates&) { return CastExport::WholeStoreCsvName(); };
    // The zero-time argument keeps its default here, so a tick that widens the grid does not reach
    // the file.
    definition.Csv = [screen](TCsvWriter& csv, const TReportTable&) { WriteCsv(csv, ExportA::Grid(screen->Export, true)); };
    return definition;
}
