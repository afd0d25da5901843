#pragma once
// "キャスト成績CSV出力" in the newer layout (export B, monthly button 25 on a terminal with the
// option for it): the tab "全体" lists every cast over the period and writes
// "キャスト成績出力.csv"; the tab "個別", offered after a whole-store calculation with rows, lists
// the chosen cast day by day over that period and writes "個別キャスト成績出力(<name>).csv".
// Files carry the period last calculated; any change of the dates withdraws the tab "個別".
// The options are read when the screen opens and stored when it closes (the work-time option is
// the setting of every terminal, the others this terminal's).

#include "app/forms/GeppouBaseForm.h"
#include "reports/ReportOutput.h"
#include "reports/cast/CompanionExportB.h"
#include "reports/cast/CompanionExportBFiles.h"
#include "reports/cast/CompanionExportFormParts.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class TReportGrid;
class TSystemPresetDataModule;

class TCompanionSalaryCSVExportFormB : public TGeppouBaseForm, public CastExport::TExportHead {
    Q_OBJECT
public:
    TCompanionSalaryCSVExportFormB(TDatabase& db, TGeppouDataModule& geppou, TSystemPresetDataModule& settings,
                                   TReportSinks sinks, QWidget* parent);
    ~TCompanionSalaryCSVExportFormB() override;
    int Execute() { return exec(); }

    QPushButton* IndividualCSVButton;
    QTabWidget* PageControl1;
    TReportGrid* StringGrid1;
    TReportGrid* StringGrid2;
    QComboBox* CompanionComboBox;
    QCheckBox* WithSalesBCheckBox;
    QCheckBox* SumDiscountCheckBox;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    TReportSinks Sinks;

    const ExportB::TCompanionExportB& Figures() const { return FExport; }

private:
    ExportB::TExportOptions Options() const;
    ExportB::TColumnOptions ColumnOptions() const;
    void SetGridTitles();
    void CalcButtonClick();
    void CalcIndividual();
    void PageControl1Change(int index);
    void DateChange();
    void CSVButtonClick();
    void IndividualCSVButtonClick();
    void OptionClick();

    TSystemPresetDataModule& FSettings;
    ExportB::TCompanionExportB FExport;
    TReportTable FWhole, FIndividual;
};
