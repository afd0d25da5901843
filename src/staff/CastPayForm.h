#pragma once
// The base of the cast pay reports: the date range of the monthly reports, the cast selector
// (casts of the register by code), "集計" (also run by a change of cast), "CSV出力" (enabled
// after a tally; the file chosen through AskCsvPath), the check box "時給計算集計の端数時間を日毎に
// 切り捨てる" (the shared setting, written back when changed) and the day grid with its totals;
// a double click on a day row goes to the report. The reports fill the grid and the file.

#include "app/forms/GeppouBaseForm.h"
#include "platform/Currency.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class TDatabase;
class TReportGrid;
class TSystemPresetDataModule;

class TCastPayForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    TCastPayForm(const QString& name, const QString& caption, TDatabase& db, TSystemPresetDataModule& settings,
                 QWidget* parent);
    ~TCastPayForm() override;
    int Execute() { return exec(); }

    // The file the CSV goes to, proposed name given; empty: none. A file dialog by default.
    std::function<QString(QWidget* owner, const QString& proposed)> AskCsvPath;

protected:
    struct TCast {
        int Code = 0;
        QString Name;
        Currency Payment;
    };
    // The selected cast; nullptr when there is none.
    const TCast* SelectedCast() const;
    bool OmitDaily() const;
    // Runs the report's tally of the selected cast over the range (dates checked first) and
    // enables the CSV button.
    void Calc();

    virtual void Tally(const TCast& cast, const QDate& from, const QDate& to) = 0;
    // The file's proposed name and its text.
    virtual QString CsvName(const TCast& cast) const = 0;
    virtual void WriteCsv(class TCsvWriter& csv) const = 0;
    virtual void DayDoubleClicked(int row) = 0;

    TDatabase& FDb;
    QComboBox* CompanionComboBox;
    QPushButton* CalcButton;
    QPushButton* CSVButton;
    QCheckBox* CheckBox1;
    TReportGrid* Grid;

private:
    void SaveCsv();

    TSystemPresetDataModule& FSettings;
    bool FOmitDaily = false;
    std::vector<TCast> FCasts;
};
