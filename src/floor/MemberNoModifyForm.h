#pragma once
// "顧客変更・登録": the member of a running visit, found by number, by name or reading
// ("検索"), or given a new number ("新規番号") and registered with its names ("情報登録").
// In search mode ("顧客検索・登録", SearchMember) it only hands the chosen number back. The
// rules and the writes live in TMemberNoModify.
//
//     TMemberNoModifyForm form(modules, this);
//     if (form.ExecMemberNoModify(rptr, info.MemberNumber) == 1) ...      // changed
//     qint64 mno = 0;
//     if (TMemberNoModifyForm::SearchMember(modules, this, mno) == 1) ... // chosen

#include "floor/MemberNoModify.h"
#include "floor/TableChangeDialog.h"

class TEditNumX;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

class TMemberNoModifyForm : public TTableChangeDialog {
    Q_OBJECT
public:
    TMemberNoModifyForm(TDataModules& modules, QWidget* parent = nullptr);

    // 1 when the table's member was changed; 2 on "キャンセル".
    int ExecMemberNoModify(int Rptr, qint64 MemberNo);
    // Search mode: 1 with the chosen number in MemberNo; no table changes.
    static int SearchMember(TDataModules& modules, QWidget* owner, qint64& MemberNo);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int Run(qint64 memberNo);
    void NumberChanged();
    void ShowMember();
    void Confirm();
    void SearchButtonClick();
    void ShowHit(int row);
    void NewNumberButtonClick();
    void RegistButtonClick();

    TMemberNoModify FModify;
    TMemberSearch FSearch;
    TDataModules& FModules;
    int Rptr = 0;
    qint64 MemberNo = 0;
    bool Permission = false;
    bool IsSearch = false;
    bool FFilling = false;   // the fields are being filled from a hit

    QLabel* TitleLabel;
    TEditNumX* NumberEdit;
    QLineEdit* NameEdit;
    QLineEdit* KanaEdit;
    QLineEdit* TantoEdit;
    QTableWidget* MemberGrid;
    QPushButton* ExecButton;
    QPushButton* SearchButton;
    QPushButton* NewNumberButton;
    QPushButton* RegistButton;
    QTimer* LookupTimer;
};
