#pragma once
// "キャスト成績CSV出力" in the older layout (export A, monthly button 25 on a terminal without the
// option for the newer one): every cast with working time over the period, one row each, with
// the order-back figures of every menu item that carries back values by the kinds its export
// row flags, and "キャスト成績出力.csv" of the period last calculated. The work-time option is
// the setting of every terminal, read when the screen opens and stored when it closes.

#include "app/forms/GeppouBaseForm.h"
#include "reports/cast/CompanionExportA.h"
#include "reports/ReportOutput.h"
#include "reports/cast/CompanionExportFormParts.h"

class QCheckBox;
class QPushButton;
class TReportGrid;
class TSystemPresetDataModule;

class TCompanionSalaryCSVExportForm : public TGeppouBaseForm, public CastExport::TExportHead {
    Q_OBJECT
public:
    TCompanionSalaryCSVExportForm(TDatabase& db, TGeppouDataModule& geppou, TSystemPresetDataModule& settings,
                                  TReportSinks sinks, QWidget* parent);
    ~TCompanionSalaryCSVExportForm() override;
    int Execute() { return exec(); }

    TReportGrid* StringGrid1;
    TReportSinks Sinks;

    const ExportA::TCompanionExportA& Figures() const { return FExport; }

private:
    void CalcButtonClick();
    void CSVButtonClick();

    TSystemPresetDataModule& FSettings;
    ExportA::TCompanionExportA FExport;
};
