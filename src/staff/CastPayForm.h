#pragma once
// The base of the pay reports with a print of their own (the receipt printer, the modal preview
// of TCompanionSalaryBRFormC; the others are declared for TReportForm, see PayReport.h): the
// date range of the monthly reports, the person selector (PayPeople; a report of everyone has
// none), "集計" (also run by a change of person), "CSV出力" (enabled after a tally; the file's
// path asked through the sinks), the check box of the shared setting (OmitDailyBox, written back
// when changed; a report without the box reads the setting) and the report grid with its
// totals; a double click on a row goes to the report. The reports fill the grid and the file.

#include "app/forms/GeppouBaseForm.h"
#include "payroll/Attendance.h"
#include "platform/Currency.h"
#include "reports/ReportForm.h"
#include "reports/ReportOutput.h"

#include <QColor>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class TDatabase;
class TReceiptModule;
class TReportGrid;
class TSystemPresetDataModule;

// The colours of the pay columns: the pay light green, the manual amounts silver.
inline const QColor PayColour{192, 220, 192};
inline const QColor ManualAmountColour{192, 192, 192};

// Where a pay report's receipt printout goes.
struct TSalaryReceiptOutput {
    TReceiptModule* Receipts = nullptr;   // none: "印刷" prints nothing
    QString PaperCut;                     // appended to the text
    QString StoreName;
    // A printout reaches a printer: there is a receipt queue and this terminal queues.
    bool Prints() const;
};

class TCastPayForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    // Which parts a report has.
    struct TParts {
        TAttendanceGroup People = TAttendanceGroup::Casts;
        bool Selector = true;
        bool OmitDailyBox = true;
    };
    TCastPayForm(const QString& name, const QString& caption, TDatabase& db, TSystemPresetDataModule& settings,
                 TReportSinks sinks, QWidget* parent, TParts parts);
    ~TCastPayForm() override;
    int Execute() { return exec(); }

    TReportSinks Sinks;

protected:
    using TPerson = TReportPerson;
    // The selected person; nullptr when there is none (an empty one without a selector).
    const TPerson* SelectedPerson() const;
    bool OmitDaily() const;
    // Runs the report's tally of the selected person over the range (dates checked first) and
    // enables the CSV button.
    void Calc();
    // A button of the top row at x.
    QPushButton* AddButton(const QString& text, const char* objectName, int x);

    virtual void Tally(const TPerson& person, const QDate& from, const QDate& to) = 0;
    // The file's proposed name and its text.
    virtual QString CsvName(const TPerson& person) const = 0;
    virtual void WriteCsv(class TCsvWriter& csv) const = 0;
    virtual void DayDoubleClicked(int) {}

    TDatabase& FDb;
    QComboBox* CompanionComboBox;
    QPushButton* CalcButton;
    QPushButton* CSVButton;
    QCheckBox* CheckBox1;
    TReportGrid* Grid;

private:
    void SaveCsv();

    TReportSpec::TSettingBox FSetting;
    bool FOmitDaily = false;
    std::vector<TPerson> FPeople;
    bool FSelector;
};
