#pragma once
// The small dialogs that change a running visit (check-in time, move, member) scale alike:
// by the screen height over 768 when the height is the tighter fit, otherwise by the screen
// width over 1366, centred.

#include "app/forms/BaseForm.h"

class TTableChangeDialog : public TBaseForm {
    Q_OBJECT
public:
    using TBaseForm::TBaseForm;

protected:
    void FitToScreen() override;
};
