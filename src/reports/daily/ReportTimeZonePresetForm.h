#pragma once
// "帳票時間帯設定": the four report time zones of the business day, the one ReportTimeZone row
// with Tenpo 0 (an empty table, or a zone not stored, shows 00:00 ～ 00:00). Times are typed as "hh:nn"
// and stored with zero seconds. "登録" stores the row at once, in a unit of work of its own,
// and closes the screen; a time that is no time of day or a failing write is shown with
// ErrorMessage and the screen stays open with the times as typed. Closing without "登録"
// stores nothing.

#include "app/forms/BaseForm.h"
#include "model/ReportTimeZones.h"

#include <array>

class QLineEdit;
class TMasterTable;

class TReportTimeZonePresetForm : public TBaseForm {
    Q_OBJECT
public:
    // table: the report time-zone table (TUriageDataModule::ReportTimeZoneTable).
    explicit TReportTimeZonePresetForm(TMasterTable& table, QWidget* parent = nullptr);
    ~TReportTimeZonePresetForm() override;

    // mrOk once stored.
    int Execute();

    std::array<QLineEdit*, ReportTimeZoneCount> StartEdit{};
    std::array<QLineEdit*, ReportTimeZoneCount> EndEdit{};
    QPushButton* ExecButton;

protected:
    void FitToScreen() override;

private:
    bool Save();

    TMasterTable& FTable;
    int FRow = -1;
};
