#pragma once
// The progress window of a printed or exported run: percent done and a Cancel button.
#include <QDialog>

class QLabel;
class QProgressBar;
class TBRPrinter;
class TCustomBandReport;

class TBRProgressForm : public QDialog {
public:
    TBRProgressForm(TCustomBandReport& Report, TBRPrinter& Printer, const QString& Caption);

    QLabel* Info;
    QProgressBar* Gauge;

protected:
    bool event(QEvent* Event) override;

private:
    TCustomBandReport& FReport;
    TBRPrinter& FBRPrinter;
};
