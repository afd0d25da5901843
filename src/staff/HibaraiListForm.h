#pragma once
// "日払いリスト印刷": the advances of a range per cast or staff member. "表示" shows them as
// fixed-width text, "印刷" queues them through the sinks' receipt printer (journaled; disabled
// where this terminal's receipts do not print), "CSV" writes "日払いリスト(yyyymmdd-yyyymmdd).csv" (the path asked through the sinks).
// Printing and the CSV read the database again for the dates of the fields.

#include "app/forms/GeppouBaseForm.h"
#include "staff/HibaraiList.h"
#include "reports/ReportOutput.h"

#include <functional>
#include <optional>

class QPlainTextEdit;
class QRadioButton;
class TDatabase;

class THibaraiListForm : public TGeppouBaseForm {
    Q_OBJECT
public:
    THibaraiListForm(TDatabase& db, TReportSinks sinks, QWidget* parent = nullptr);
    int Execute() { return exec(); }

    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QPushButton* DisplayButton;
    QPushButton* PrintButton;
    QPushButton* CSVButton;
    QPlainTextEdit* Memo1;
    TReportSinks Sinks;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The list of the fields' dates, or nothing (with a message) when they make no range.
    std::optional<THibaraiList> Read();
    // Runs action with the four buttons off and the hourglass; an error is shown.
    void Run(const std::function<void()>& action);
    void DisplayButtonClick();
    void PrintButtonClick();
    void CSVButtonClick();

    TDatabase& FDb;
    int FMaxHeight = 0;
};
