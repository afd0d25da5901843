#pragma once
// The base of the two point report screens ("ポイント成績表", "日別ポイント成績表"): the date
// range, "集計", "CSV出力" (enabled once something was calculated; the file asked of its
// TReportSinks, its name proposed by the report), four kind buttons that only change what the
// report grid shows (calculating first when nothing was), the note beside them and the grid.
// The report keeps its list; the grid is made from it again at each change of the kind.

#include "app/forms/GeppouBaseForm.h"
#include "reports/ReportOutput.h"

#include <QDate>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class TCsvWriter;
class TDatabase;
class TReportGrid;
class TSystemPresetDataModule;

class TPointReportForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    int Execute() { return exec(); }

    TReportSinks Sinks;

    QPushButton* CalcButton;
    QPushButton* CSVButton;
    std::array<QRadioButton*, 4> KindButtons;
    QLabel* Note;
    TReportGrid* Grid;

protected:
    TPointReportForm(const QString& name, const QString& caption, const std::array<QString, 4>& kindCaptions,
                     TDatabase& db, TSystemPresetDataModule& settings, TReportSinks sinks, QWidget* parent);

    // The kind button checked, 0 to 3; -1 when none is.
    int Kind() const;
    // Calculates the range (checked first), then shows; cursor and button restored on every path.
    void Calc();
    virtual void Calculate(const QDate& from, const QDate& to) = 0;
    virtual bool Calculated() const = 0;
    // Fills the grid from the report's list for the kind shown.
    virtual void ShowList() = 0;
    // A kind button clicked after a calculation.
    virtual void KindChanged() { ShowList(); }
    virtual QString CsvName() const = 0;
    virtual void WriteCsv(TCsvWriter& csv) const = 0;

    TDatabase& FDb;
    bool FShareTableCharge = false;
    bool FOmitDaily = false;

private:
    void KindClicked();
    void SaveCsv();
};
