#pragma once
// A one-day list of the daily menu (TDailyList): "集計" reads the business day in the date
// fields into the grid, the CSV button writes the file the save dialog names, "印刷" shows the
// A4 list. A date that does not exist beeps and keeps the focus, the list staying as it was;
// failures are shown in the standard error box.

#include "app/forms/NippouBaseForm.h"
#include "reports/daily/DailyList.h"

#include <functional>
#include <memory>

class TReportGrid;
class TRowsReport;

class TDailyListForm : public TNippouBaseForm {
    Q_OBJECT
public:
    // name: the form's name ("HibetsuDenpyouForm"); storeLine: the store heading of the A4 list.
    TDailyListForm(const QString& name, std::unique_ptr<TDailyList> list, TDatabase& db, QString storeLine,
                   QWidget* parent = nullptr);
    ~TDailyListForm() override;

    int Execute() { return exec(); }

    // The CSV file's path: by default the save dialog with proposed as the name; empty when
    // cancelled.
    std::function<QString(const QString& proposed)> ChooseCsvFile;
    // What "印刷" does with the report: by default its preview.
    std::function<void(TRowsReport& report)> Output;

    QPushButton* CalcButton;
    QPushButton* CSVButton;
    QPushButton* PrintButton;
    TReportGrid* DBGrid1;

protected:
    void FitToScreen() override;
    // What "印刷" puts on paper (by default the grid's table), and whether on A4 landscape.
    virtual TReportTable PrintTable() const;
    virtual bool Landscape() const { return false; }

private:
    // Runs an action with the buttons disabled; false when the date fields make no date.
    void Run(const std::function<void()>& action);
    void UpdateButtons();

    std::unique_ptr<TDailyList> FList;
    TDatabase& FDb;
    QString FStoreLine;
    QDate FDay;
};
