#pragma once
// Picks a vendor for a material's vendor list ("仕入先選択"): the vendors' names in a list,
// the chosen one's code beside it. "登録" adds the link and ends with mrOk; a vendor already
// on the list is refused with a message and the dialog stays open. "取消" or Esc: nothing.

#include "app/forms/BaseForm.h"

class QComboBox;
class TDatabase;
class TEditNumX;

class TVendorLinkPresetForm : public TBaseForm {
    Q_OBJECT
public:
    TVendorLinkPresetForm(TDatabase& db, int materialCode, QWidget* parent = nullptr);

    // mrOk when a vendor was added; a failure to read the vendors is shown (mrCancel).
    int Execute();

protected:
    void FitToScreen() override;

private:
    void Regist();

    TDatabase& FDb;
    int FMaterialCode;
    TEditNumX* CodeEdit;
    QComboBox* NameList;
};
