#pragma once
// "延長処理": the settlement screen's "時間延長". Lengthens ("＋延長") or shortens ("－短縮")
// the table's planned stay by the minutes entered; the rules live in TStayTimeChange. The
// dialog closes itself after a change and after "いいえ" to the reservation question.
//
//     TExtendTimeForm(modules.Rooms(), modules.Reserve(), this).ExecExtend(rptr);

#include "app/forms/BaseForm.h"
#include "floor/StayTimeChange.h"

class TEditNumX;

class TExtendTimeForm : public TBaseForm {
    Q_OBJECT
public:
    TExtendTimeForm(TRoomInfoDataModule& rooms, TReserveDataModule& reserve, QWidget* parent = nullptr);

    // The modal result; it does not tell whether the stay changed.
    int ExecExtend(int Rptr);

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ApplyTimeChange();

    TStayTimeChange FChange;
    int Rptr = 0;
    TEditNumX* ExtendTimeEdit;
    QPushButton* ExtendButton;
    QPushButton* ReduceButton;
    QPushButton* BitBtn1;
};
