#pragma once
// The picker of a month ("１月" … "１２月") or of a number of guests ("１人" … "１２人",
// or a larger count typed into the field below the grid and confirmed with Enter).

#include "app/forms/BaseForm.h"

#include <array>

class QLabel;
class QToolButton;
class TEditNumX;

class TSelectMonthForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TSelectMonthForm(QWidget* parent = nullptr);

    // Shows the grid modally; on mrOk leaves the picked month (1 to 12) in mon, otherwise
    // leaves mon as it was. Returns the modal result.
    int SelectMonth(int& mon);
    // The same as a guest-count picker; Nsuu is the starting value and the result.
    int SelectNsuu(int& Nsuu);

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int Run(int& value);

    std::array<QToolButton*, 12> FButtons{};
    QLabel* Label1;
    TEditNumX* NsuuEdit;
    QLabel* Label2;
    QPushButton* BitBtn1;
    int FMonth = 0;
};
