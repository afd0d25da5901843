#pragma once
// The member classes 0 to 99 ("会員区分設定"): name, admission and membership fee and how long
// each lasts. The fields are plain ones: they show the row chosen in the list, and "登 録"
// stores them under the code typed, which updates that class (or adds it when it has no row).

#include "masters/MasterForm.h"

class TMemberClassPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TMemberClassPresetForm(TDatabase& db, QWidget* parent = nullptr);

protected:
    bool Register() override;
    void RowChanged() override;

private:
    struct TValues {
        int Code = 0;
        QString Name;
        Currency AdmissionFee, MembershipFee;
        int AdmissionLimit = 0, MembershipLimit = 0, AdmissionLimitUnit = 0, MembershipLimitUnit = 0;
    };
    TValues Typed() const;
    void Show(const TValues& v);

    TEditNumX* CodeEdit;
    QLineEdit* NameEdit;
    TEditCurrency* AdmissionFeeEdit;
    TEditCurrency* MembershipFeeEdit;
    TEditNumX* AdmissionLimitEdit;
    TEditNumX* MembershipLimitEdit;
    QComboBox* AdmissionLimitUnitList;
    QComboBox* MembershipLimitUnitList;
    bool FWriting = false;
};
