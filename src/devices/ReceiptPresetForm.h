#pragma once
// The receipt printer settings screen ("レシートプリンタ設定"): the four receipt stamp lines
// and the newer-logo option of the device host, with a logo test print. Closing the screen
// stores what it shows; a failed store is told and the screen stays open with the edits.

#include "app/forms/BaseForm.h"

#include <array>

class QCheckBox;
class QLineEdit;
class TDeviceHost;

class TReceiptPresetForm : public TBaseForm {
    Q_OBJECT
public:
    TReceiptPresetForm(TDeviceHost& host, QWidget* parent = nullptr);

    // Shows the host's values modally; ends with mrCancel once they are stored (or when the
    // access check refused the screen, which stores nothing).
    int Execute();

    void done(int result) override;

private:
    TDeviceHost& FHost;
    std::array<QLineEdit*, 4> Stamp{};
    QCheckBox* NewLogoCheckBox;
    QPushButton* LogoTestButton;
};
