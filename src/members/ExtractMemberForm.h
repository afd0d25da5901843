#pragma once
// "会員検索": the member search. The operator switches conditions on (a toggle each, its values
// shown only while it is down, a range mode where it has one) on three pages, chooses how they
// match and the order, and "検索開始" reads the members through TMemberExtract in one statement.
// The result page shows one member at a time with a navigator, read as it is shown; a double
// click opens the member register for that member; "リスト印刷" previews the list, "CSV出力" (shown after the third
// password level) saves the CSV file, and the mail buttons follow the last search only.
//
//     TExtractMemberForm form(db, members, authority, services, this);
//     form.exec();

#include "app/forms/BaseForm.h"
#include "members/MemberExtract.h"
#include "model/QueryRows.h"

#include <functional>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TAuthorityDataModule;
class TConditionRow;
class TDatabase;
class TMemberEntry;

// What the search opens of other screens; a missing one leaves its button off.
struct TExtractMemberServices {
    std::function<void(QWidget* owner, qint64 storeNo, qint64 memberNo)> OpenMember;   // the register
    std::function<void(QWidget* owner, const TQueryRows& members)> DMPrint;           // "ＤＭ印刷"
    std::function<void(QWidget* owner, const TQueryRows& members)> SendMail;          // "eMail送信"
    std::function<void(QWidget* owner)> MailErrorCheck;                               // "eMail確認"
};

class TExtractMemberForm : public TBaseForm {
    Q_OBJECT
public:
    TExtractMemberForm(TDatabase& db, const TMemberEntry& entry, TAuthorityDataModule& authority,
                       TExtractMemberServices services, QWidget* parent = nullptr);
    ~TExtractMemberForm() override;

    // The conditions as the screen shows them.
    TMemberConditions Conditions() const;
    // The members of the last search, and the one the result page shows (-1 without).
    const TFoundMembers& Found() const { return FFound; }
    int Current() const { return FCurrent; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildConditions(const TMemberEntry& entry);
    void BuildResult();
    void SearchClicked();
    void ShowCurrent();
    void MoveTo(int row);
    void ListClicked();
    void CsvClicked();
    void UnlockClicked();
    void MailClicked();

    TDatabase& FDb;
    TAuthorityDataModule& FAuthority;
    TExtractMemberServices FServices;
    TFoundMembers FFound;
    int FCurrent = -1;
    bool FMailSearched = false;   // the last search asked for "e-mail送信可"

    QTabWidget* Pages;
    // The conditions, in the order the statement takes them.
    TConditionRow *MemberNo, *MemberClass, *Touroku, *Renew, *Kana, *Sex, *Birth, *Birthday, *HomePost, *HomeTel1,
        *HomeTel2, *RaitenPoint, *SeisanPoint, *Raiten, *LastCome, *MailAddress, *SendMail, *SendDM,
        *AveragePersons, *AverageStay, *Tanto, *PeriodCount, *PeriodAmount, *PeriodGap;
    std::vector<TConditionRow*> Categories;
    QButtonGroup* MatchGroup;
    QButtonGroup* OrderGroup;
    QPushButton* SearchButton;
    QLabel* SearchingLabel;

    QLabel* CountLabel;
    QLabel* PositionLabel;
    QWidget* Panel;
    std::vector<std::pair<QString, QLineEdit*>> PanelFields;   // column and its field
    QPushButton *ListButton, *CsvButton, *UnlockButton, *DMButton, *MailButton, *MailCheckButton;
};
