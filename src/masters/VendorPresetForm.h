#pragma once
// The vendors ("仕入先情報設定"): codes 1 to 999999 with phone, fax, the bank account the
// purchases are paid into and the closing day (2 to 28, or 99 for the month's end; another
// day keeps the focus on "締め日" and stores nothing). Deleting a vendor that has purchase
// slips says how many go with it and asks once more.

#include "masters/MasterForm.h"

class TVendorPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TVendorPresetForm(TDatabase& db, QWidget* parent = nullptr);

protected:
    bool CheckRow() override;
    bool ConfirmDelete() override;
    void NewRow() override;

private:
    TEditNumX* UpdateDateEdit;
};
