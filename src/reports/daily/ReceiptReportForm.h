#pragma once
// The base of the daily report screens that print on this terminal's receipt printer: the
// business day in the date fields, a row of named buttons under them, an optional read-only
// memo of receipt lines, and Run, which every button's action goes through: while the action
// runs the buttons are disabled and the cursor is the hourglass; both come back on every path
// and a failure is shown in the standard error box.
//
//     PrintButton = AddButton(u"印刷"_s, "PrintButton");
//     connect(PrintButton, &QPushButton::clicked, this, [this] {
//         Run([this] { TReceiptReport r(Text()); ...; Queue(r); });
//     });

#include "app/forms/NippouBaseForm.h"
#include "devices/ReceiptText.h"
#include "model/ReportPeriod.h"
#include "reports/daily/SoukatuNippouForm.h"

#include <functional>
#include <vector>

class QPlainTextEdit;
class TReceiptReport;

class TReceiptReportForm : public TNippouBaseForm {
    Q_OBJECT
public:
    TReceiptReportForm(const QString& name, const QString& caption, TDatabase& db, TSoukatuOutputs outputs,
                       QWidget* parent = nullptr);

    int Execute() { return exec(); }

    // "印刷" when the screen has one.
    QPushButton* PrintButton = nullptr;

protected:
    static constexpr int DesignWidth = 560;
    static constexpr int ButtonTop = 64;

    TDatabase& Db() const { return FDb; }
    const TSoukatuOutputs& Outputs() const { return FOutputs; }
    // The printer's line width (42 without a printer).
    TReceiptText Text() const;
    // The business day in the date fields (check Date() first).
    TReportPeriod Period() const;

    // The next button of the row; the one named "PrintButton" becomes PrintButton.
    QPushButton* AddButton(const QString& caption, const char* name);
    // A memo of receipt lines from top to the form's bottom, its font fitting the line width.
    QPlainTextEdit* AddMemo(int top);
    // A memo hidden under the buttons, the form shrunk to end above it; ShowMemo grows the
    // form back and shows the memo with text.
    QPlainTextEdit* AddHiddenMemo(int top);
    void ShowMemo(QPlainTextEdit* memo, const QString& text);
    // Lays the close button at the row's right end and sizes the form to height.
    void Finish(int height);

    // Runs an action of the screen as described above; true when it ran through, false when
    // it failed or the date fields make no date (nothing runs then). After a print the focus
    // goes to the day field.
    bool Run(const std::function<void()>& action, bool focusDay = true);
    // Queues the report's text with the paper cut and the journal copy.
    void Queue(const TReceiptReport& report) const;
    void Queue(const QString& text) const;

    // Sets the buttons that depend on the screen's state after a run (all enabled before).
    virtual void UpdateButtons() {}

    void FitToScreen() override;

private:
    TDatabase& FDb;
    TSoukatuOutputs FOutputs;
    std::vector<QPushButton*> FButtons;
};
