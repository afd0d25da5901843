#pragma once
// The progress window of a printed or exported run: percent done and a Cancel button.
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class TBRPrinter;

class TBRProgressForm : public QDialog {
public:
    // Cancel cancels the printer and then calls OnCancel (the report marks its run cancelled).
    TBRProgressForm(TBRPrinter& Printer, const QString& Caption, std::function<void()> OnCancel = {});

    QLabel* Info;
    QProgressBar* Gauge;

protected:
    bool event(QEvent* Event) override;

private:
    TBRPrinter& FBRPrinter;
    std::function<void()> FOnCancel;
};
