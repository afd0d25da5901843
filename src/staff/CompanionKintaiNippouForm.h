#pragma once
// "キャスト出退勤日報": the cast attendance of one business day. "表示" lists it, "印刷" queues
// it through the sinks' receipt printer (journaled; disabled where this terminal's receipts do
// not print). DoPrint prints a day without showing the form (the cast board's "リスト印刷").

#include "app/forms/NippouBaseForm.h"
#include "reports/ReportOutput.h"
#include "staff/CompanionKintaiNippou.h"

#include <functional>
#include <optional>

class QLabel;
class TDatabase;
class TReportGrid;

class TCompanionKintaiNippouForm : public TNippouBaseForm {
    Q_OBJECT
public:
    TCompanionKintaiNippouForm(TDatabase& db, TReportSinks sinks, QWidget* parent = nullptr);
    int Execute() { return exec(); }

    // Prints business date day on the receipt printer.
    void DoPrint(const QDate& day);

    TReportSinks Sinks;

    QPushButton* DisplayButton;
    QPushButton* PrintButton;
    TReportGrid* StringGrid1;
    QLabel* TotalLabel;

private:
    // Runs action with the buttons off and the hourglass; a database error is shown.
    void Run(const std::function<void()>& action);
    void DisplayButtonClick();
    void PrintButtonClick();
    TKintaiNippou Read(const QDate& day);

    TDatabase& FDb;
    std::vector<std::pair<int, QString>> FSundries;
    std::optional<TKintaiNippou> FShown;
};
