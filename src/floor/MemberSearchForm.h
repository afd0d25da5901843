#pragma once
// The member search ("会員検索"): by telephone number (F1) or by kana reading (F2), exactly
// or by prefix; several hits are stepped through with "前の会員" and "次の会員". "決定"
// hands back the member shown.
//
//     TMemberSearchForm search(modules.Members(), this);
//     int mno = 0;
//     search.ExecuteMemberSearch(mno);    // -1: cancelled, 0: nobody shown, else the member

#include "app/forms/BaseForm.h"
#include "floor/MemberSearch.h"

class QCheckBox;
class QLineEdit;
class TEditNumX;

class TMemberSearchForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TMemberSearchForm(const TMemberDataModule& members, QWidget* parent = nullptr);

    // mno: on "決定" the member number shown (0 when none is shown), otherwise -1. Returns
    // the modal result.
    int ExecuteMemberSearch(int& mno);

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SearchBy(QLineEdit* edit);
    void ShowHit();
    void Step(bool next);

    TMemberSearch FSearch;
    QLineEdit* TelNoEdit;
    QLineEdit* KanaEdit;
    QCheckBox* CheckBox1;
    TEditNumX* MemberNumber;
    QLineEdit* MemberName;
    QPushButton* TelSearchButton;
    QPushButton* KanaSearchButton;
    QPushButton* PrevButton;
    QPushButton* NextButton;
    QPushButton* EntryButton;
    QPushButton* CancelButton;
};
