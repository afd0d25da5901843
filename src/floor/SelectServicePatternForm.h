#pragma once
// The service-charge rate of a table's bill ("サービス料金選択"): five buttons "設定１(10%)" …
// for the five shared rates; a touch picks pattern 0 to 4.
//
//     TSelectServicePatternForm picker(this);
//     if (picker.Execute(pattern) == mrOk) modules.Rooms().SetServiceRatePattern(rptr, pattern);

#include "app/forms/BaseForm.h"

#include <array>

class QToolButton;

class TSelectServicePatternForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int PatternCount = 5;

    explicit TSelectServicePatternForm(QWidget* parent = nullptr);

    // On mrOk servicePattern is the touched pattern (0 to 4); otherwise it stays.
    int Execute(int& servicePattern);

    QToolButton* Button(int pattern) const { return FButtons.at(size_t(pattern)); }

protected:
    void FitToScreen() override;

private:
    std::array<QToolButton*, PatternCount> FButtons{};
    int FPattern = 0;
};
