#pragma once
// "業務終了": end the business day and power off, or pause the program. Up and Down choose
// between the two on either button.

#include <QDialog>

class QPushButton;
class QRadioButton;

class TEndQueryDialog : public QDialog {
    Q_OBJECT
public:
    // Results of Execute besides QDialog::Rejected (2 as the modal result Cancel).
    static constexpr int EndOfBusiness = 3, Pause = 1, Cancel = 2;

    // testStart preselects the pause.
    TEndQueryDialog(QWidget* parent, bool testStart);
    // EndOfBusiness, Pause or Cancel.
    int Execute();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QRadioButton* FEnd;
    QRadioButton* FPause;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    bool FScaled = false;
};
