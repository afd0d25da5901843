#pragma once
// The member search's conditions and their statement: each condition that is on is a fixed
// fragment with its values bound; the visits of a period are correlated subqueries over
// "MemberCareer" (nothing is created in the database); the result is the member rows with
// their class name, which the list, the CSV, the direct mail and the mail sender take.
//
//     TMemberConditions c;                        // members 1 .. 99999999 by number
//     c.SendMail = true;
//     c.Birthday = {true, 0, 12, 20, 1, 10};       // over the new year
//     TQueryRows members = TMemberExtract(db).Search(c);

#include "model/QueryRows.h"

#include <QDate>
#include <QString>
#include <array>

// Range modes: 0 from a to b, 1 a or more (on or after; text: begins with), 2 a or less (on or
// before; text: contains).
struct TNumericCondition {
    bool On = false;
    int Mode = 0;
    qint64 A = 1, B = 999999;
};
struct TDateCondition {
    bool On = false;
    int Mode = 0;
    QDate A, B;
};
struct TTextCondition {
    bool On = false;
    int Mode = 0;
    QString A, B;
};
struct TEqualCondition {
    bool On = false;
    int Value = 0;
};
struct TBirthdayCondition {
    bool On = false;
    int Mode = 0;
    int Month1 = 1, Day1 = 1, Month2 = 12, Day2 = 31;
};
// Visits in a period (their count, their amount or the average days between them) within a range.
struct TPeriodCondition {
    bool On = false;
    int DateMode = 0;
    QDate A, B;
    TNumericCondition Figure{true};
};

enum TMatchMode { mmAll, mmNoneOfAll, mmNoneButNumber };

struct TMemberConditions {
    TNumericCondition MemberNo{true, 0, 1, 99999999};
    TEqualCondition MemberClass;
    TDateCondition Touroku, Renew;
    TTextCondition Kana;
    TEqualCondition Sex;
    TDateCondition Birth;
    TBirthdayCondition Birthday;
    TTextCondition HomePost;     // a code range: "から" between, "以上", "以下"
    TTextCondition HomeTel1, HomeTel2;
    std::array<TEqualCondition, 20> Category;
    TNumericCondition RaitenPoint, SeisanPoint, Raiten;
    TDateCondition LastCome;
    TTextCondition MailAddress;
    bool SendMail = false, SendDM = false;
    TNumericCondition AveragePersons, AverageStay;
    TTextCondition Tanto;
    TPeriodCondition PeriodCount, PeriodAmount, PeriodGap;
    TMatchMode Match = mmAll;
    bool ByKana = false;         // "五十音順にならべる"
};

// The statement and its parameters.
struct TMemberSql {
    QString Text;
    TQueryParams Params;
};

class TMemberExtract {
public:
    explicit TMemberExtract(TDatabase& db) : FDb(db) {}

    static TMemberSql BuildMemberSql(const TMemberConditions& conditions, const QDate& today);
    // The members found: every column of "Member" and "ClassName", in the order chosen.
    TQueryRows Search(const TMemberConditions& conditions) const;

private:
    TDatabase& FDb;
};
