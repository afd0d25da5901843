#pragma once
// "会員登録": one member at a time by the number typed, over TMemberEntry: the particulars,
// the reading caught from the input method, the address from the postal code and back, the
// protected figures unlocked by the password (Ctrl + click), the 20 categories, the memo, the
// companions and the visit history, and the point card. A save, a delete and each history or
// companion change is one unit of work; nothing stays open while the screen waits.
//
//     TMemberEntryForm form(entry, services, this);
//     form.exec();                    // from the member menu: numbers typed one after another
//     form.Execute(0, 15);            // one member (the search result): closes after it

#include "app/forms/BaseForm.h"
#include "members/MemberEntry.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class TAuthorityDataModule;
class TCompoString;
class TDatabase;
class TDBDateEditJP;
class TEditNumX;

// What the register opens of other screens (each may be missing: its button then stays off).
struct TMemberEntryServices {
    // The member search: the number picked, -1 when cancelled.
    std::function<int(QWidget* owner, int& memberNumber)> MemberSearch;
    // A settled receipt picked; mrOk when one was.
    std::function<int(QWidget* owner, qint64& receiptNo)> SelectReceipt;
    // The point card of a member (a negative number erases a card); missing without a card unit.
    std::function<void(QWidget* owner, int memberNumber)> IssueCard;
    // The postal lookup (9.102): 1 with the result.
    std::function<int(QWidget* owner, const QString& zip, QString& address)> GetAddress;
    std::function<int(QWidget* owner, const QString& address, QString& zip)> GetZipCode;
};

class TMemberEntryForm : public TBaseForm {
    Q_OBJECT
public:
    TMemberEntryForm(TMemberEntry& entry, TAuthorityDataModule& authority, TMemberEntryServices services,
                     QWidget* parent = nullptr);
    ~TMemberEntryForm() override;

    // One member, opened at once; the screen closes after a save, a cancel or a delete.
    int Execute(qint64 storeNo, qint64 memberNo);

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildTop();
    void BuildParticulars();
    void BuildTabs();
    void BuildButtons();

    void OpenMember();
    void BackToNumber();
    void ShowRow();
    bool CollectRow();
    bool Save();
    void SaveClicked();
    void CancelClicked();
    void DeleteClicked();
    void NewNumberClicked();
    void SearchClicked();
    void IssueClicked();
    void AddressSearch();
    void ZipSearch();
    void Unlock(TEditNumX* field, QLabel* caption, const QString& name);
    void Relock(TEditNumX* field, QLabel* caption);
    void ShowFriends();
    void ShowCareer();
    void AddFriend();
    void DeleteFriend();
    void ShowFriend();
    void AddAccompany();
    void DeleteAccompany();
    void TakeFigures(const TMemberVisitFigures& figures);
    void UpdateAge();
    void UpdateLookupButtons();
    bool Editing() const { return FEditing; }
    // Runs a user action; a failure is shown in the system's words and the screen stays.
    void Run(const QString& operation, const std::function<void()>& action);

    TMemberEntry& FEntry;
    TAuthorityDataModule& FAuthority;
    TMemberEntryServices FServices;
    TMemberEntryRow FRow;
    bool FEditing = false;
    bool FEditOnly = false;
    std::vector<int> FMemberNoList;
    std::vector<int> FFriendNumbers;
    std::vector<qint64> FCareerReceipts;

    TEditNumX* FNumber;
    QLabel* StatusLabel;
    QPushButton* SearchButton;
    QPushButton* NewNumberButton;
    QLineEdit* NameEdit;
    QLineEdit* KanaEdit;
    TCompoString* CompoString1;
    QLineEdit* BirthEdit;
    TDBDateEditJP* BirthJP;
    QLabel* AgeLabel;
    QComboBox* SexCombo;
    QComboBox* ClassCombo;
    QLineEdit* Tel1Edit;
    QLineEdit* Tel2Edit;
    QLineEdit* TourokuEdit;
    QCheckBox* AdmissionCheck;
    QCheckBox* MembershipCheck;
    QLineEdit* TantoEdit;
    QLabel* PointCaption;
    TEditNumX* PointEdit;
    TEditNumX* RaitenPointEdit;
    QLabel* RaitenCaption;
    TEditNumX* RaitenEdit;
    QLineEdit* LastComeEdit;
    QLineEdit* UrikakeEdit;
    QCheckBox* SendMailCheck;
    QCheckBox* SendDMCheck;
    QLineEdit* MailEdit;
    QComboBox* DomainCombo;
    QTabWidget* Tabs;
    QLineEdit* PostEdit;
    QPushButton* AddressSearchButton;
    QPushButton* ZipSearchButton;
    QLineEdit* Addr1Edit;
    QLineEdit* Addr2Edit;
    QLineEdit* Addr3Edit;
    TEditNumX* AreaCodeEdit;
    TEditNumX* AddrCodeEdit;
    QPlainTextEdit* MemoEdit;
    QTableWidget* FriendGrid;
    QPushButton* FriendAddButton;
    QPushButton* FriendDeleteButton;
    QPushButton* FriendShowButton;
    std::vector<QComboBox*> CategoryCombos;
    QTextEdit* Memo2Edit;
    QTableWidget* CareerGrid;
    QPushButton* CareerAddButton;
    QPushButton* CareerDeleteButton;
    QPushButton* DeleteButton;
    QPushButton* IssueButton;
    QPushButton* SaveButton;
    QPushButton* CancelButton;
};
