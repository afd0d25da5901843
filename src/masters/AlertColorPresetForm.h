#pragma once
// "経過時間通知背景色": the colours in which the floor shows a table as its check-out time
// approaches, the colour right after check-in and three more from a number of minutes before
// the check-out time. A click on a colour opens the colour dialog; "登録" stores the colours
// and times (the times must fall from the first to the third) and closes the screen.

#include "app/forms/BaseForm.h"

#include <QColor>
#include <array>

class QPushButton;
class TEditNumX;
class TSystemPresetDataModule;

class TAlertColorPresetForm : public TBaseForm {
    Q_OBJECT
public:
    TAlertColorPresetForm(TSystemPresetDataModule& settings, QWidget* parent = nullptr);

    // mrOk once stored.
    int Execute() { return exec(); }

protected:
    void FitToScreen() override;

private:
    void ShowColor(int n);
    void ChooseColor(int n);
    bool Save();

    TSystemPresetDataModule& FSettings;
    std::array<QColor, 4> FColors;
    std::array<QPushButton*, 4> ColorPanel{};
    std::array<TEditNumX*, 4> AlertTimeEdit{};   // 1 to 3
};
