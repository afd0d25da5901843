#pragma once
// The provisional member ("新規登録"): name, birth date, sex and member class for a member
// number the caller chose. The dialog writes nothing; the caller registers the member when
// it returns mrOk ("登録"):
//
//     TNewMemberEntryForm entry(modules.Members(), this);
//     QString name; QDate birth; int sex = 0, memberClass = 0;
//     if (entry.ExecNewMemberEntry(mno, name, birth, sex, memberClass) == mrOk)
//         modules.Members().NewMemberRegist(mno, name, birth, sex, memberClass);
//
// Enter moves on from the year, month and day only with an acceptable value (the rules
// below); a value that is not is cleared.

#include "app/forms/BaseForm.h"

#include <QDate>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TEditNumX;
class TMemberDataModule;

class TNewMemberEntryForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TNewMemberEntryForm(const TMemberDataModule& members, QWidget* parent = nullptr);

    // Shows mno, then returns whatever was entered, also when the dialog was left otherwise:
    // the name; the birth date (null when year, month and day form no date, year 0 among
    // them); sex 0 "法人", 1 "男性", 2 "女性"; the chosen class's code (0 without classes).
    // Returns mrOk for "登録", which alone means "register".
    int ExecNewMemberEntry(int mno, QString& name, QDate& birth, int& sex, int& memberClass);

    // The entry rules of the birth date: year 0 (none) or from 1880; month 0 or 1 to 12; day 0
    // or within the month (31 when year and month form none).
    static bool BirthYearAccepted(int year);
    static bool BirthMonthAccepted(int month);
    static bool BirthDayAccepted(int year, int month, int day);

protected:
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Enter in a date field: moves on when accepted, else clears the field.
    bool DateFieldEnter(TEditNumX* field);
    void ShowHint(QWidget* field);

    QLineEdit* NameEdit;
    TEditNumX* YearEdit;
    TEditNumX* MonthEdit;
    TEditNumX* DayEdit;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QComboBox* ComboBox1;
    TEditNumX* MemberNoEdit;
    QPushButton* BitBtn1;
    QLabel* StatusBar;
};

// A member number that is not registered, registered on the spot by a counter screen: the
// question "その会員番号は未登録です。この場で登録しますか？", then this dialog; the member is
// registered only when it returns mrOk. True when the member was registered.
bool RegisterMemberOnTheSpot(TMemberDataModule& members, int mno, QWidget* parent);
