#pragma once
// "男子・女子選択": asks whether the next step concerns a cast or a male staff member. The
// operations menu's wage advance, the attendance screens and the main screen show it.

#include "app/forms/BaseForm.h"

class TSelectStaffCastForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TSelectStaffCastForm(QWidget* parent = nullptr);
    // "キャスト": mrOk (1); "スタッフ": mrYes (6); Esc: mrCancel.
    int Execute() { return exec(); }

protected:
    // In the middle of the screen, scaled against the design screen of 1366 x 768.
    void FitToScreen() override;
};
