#pragma once
// "延長パターン選択": the choice of the estimate's comparison, pattern A, pattern B or "比較
// なし", each a panel showing its two scenarios; "設定" edits the patterns.
//
//     int t1, r1, t2, r2;
//     if (TSelectExtendPatternForm(modules, this).Execute(t1, t2, r1, r2) == mrOk) ...

#include "app/forms/BaseForm.h"
#include "floor/ExtendPattern.h"

#include <array>

class QFrame;
class QLabel;
class TDataModules;

class TSelectExtendPatternForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TSelectExtendPatternForm(TDataModules& modules, QWidget* parent = nullptr);

    // On mrOk the chosen pattern's scenarios (all 0 for "比較なし"); otherwise untouched.
    int Execute(int& Time1, int& Time2, int& Rank1, int& Rank2);

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowPatterns();
    void Choose(int panel);

    TDataModules& FModules;
    std::array<QFrame*, 3> FPanels{};
    // Per pattern: time 1, rank 1, time 2, rank 2.
    std::array<std::array<QLabel*, 4>, 2> FLabels{};
    std::array<TExtendPattern, 2> FPatterns{};
    TExtendPattern FChosen;
};
