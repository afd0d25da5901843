/*
 * Runs the export as a window of its own, with FExport holding the figures between button clicks.
 * The constructor loads the casts and shows a first grid, a calculation refills FExport and the
 * grid, and the CSV button writes from FExport. Dates changed since the last calculation therefore
 * do not alter the file's figures.
 */
#include "reports/cast/CompanionSalaryCSVExportForm.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "platform/CsvWriter.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/cast/CompanionExportAFiles.h"
#include "reports/cast/CompanionExportText.h"

#include <QCheckBox>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace CastExport;

TCompanionSalaryCSVExportForm::TCompanionSalaryCSVExportForm(TDatabase& db, TGeppouDataModule& geppou,
                                                             TSystemPresetDataModule& settings, TReportSinks sinks,
                                                             QWidget* parent)
    : TGeppouBaseForm(u"CompanionSalaryCSVExportForm"_s, parent),
      TExportHead(this, CloseButton(), settings, u"CSV出力"_s, u"合計勤務時間が０のキャストも表示する"_s),
      Sinks(std::move(sinks)), FSettings(settings), FExport(db, geppou)
{
    setWindowTitle(u"キャスト成績CSV出力"_s);
    resize(1366, 768);
    StringGrid1 = new TReportGrid(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(8, 92, 1350, 636);
    // The name stays in view while the figures scroll.
    StringGrid1->SetFixedColumns(1);
    FigureNote(this);

    FExport.LoadCasts();
    // False because nothing has been calculated yet; the calls that follow a calculation pass
    // true.
    StringGrid1->SetTable(ExportA::Grid(FExport, false));

    connect(CalcButton, &QPushButton::clicked, this, &TCompanionSalaryCSVExportForm::CalcButtonClick);
    connect(CSVButton, &QPushButton::clicked, this, &TCompanionSalaryCSVExportForm::CSVButtonClick);
}

TCompanionSalaryCSVExportForm::~TCompanionSalaryCSVExportForm()
{
    // A destructor is noexcept by default, so an exception leaving it would end the program.
    try {
        StoreWorkTime();
    } catch (const std::exception& e) {
        // The screen is gone; the setting stays as it was stored, and the log says why.
        OperationLog().WriteLogFile(u"キャスト成績CSV出力 設定の保存に失敗しました "_s + QString::fromStdString(e.what()));
    }
}

void TCompanionSalaryCSVExportForm::CalcButtonClick()
{
    // Returning here leaves FExport, the grid and the CSV button as the previous calculation set
    // them.
    if (!DateFrom().isValid() || !DateTo().isValid()) {
        WarningMessage(u"日付に誤りがあります"_s);
        return;
    }
    TButtonOff off(CalcButton);
    TWaitCursor wait;
    FExport.Calc(DateFrom(), DateTo(),
                 {.ShareTableCharge = FSettings.GetSharePresetBoolean(spShareTableCharge, false),
                  .FractionOmitDaily = CheckBox1->isChecked(),
                  .ZeroTime = CheckBox2->isChecked()});
    const TReportTable grid = ExportA::Grid(FExport, true, CheckBox2->isChecked());
    StringGrid1->SetTable(grid);
    // Follows the rows of the grid just shown, so an empty result turns the button off again.
    CSVButton->setEnabled(!grid.Rows.empty());
}

void TCompanionSalaryCSVExportForm::CSVButtonClick()
{
    TButtonOff off(CSVButton);
    SaveReportCsv(this, Sinks, WholeStoreCsvName(), [this](TCsvWriter& csv) {
        // Created inside the callback, so it lasts only while the rows are built and written.
        TWaitCursor wait;
        WriteCsv(csv, ExportA::Grid(FExport, true));
        return true;
    });
}
