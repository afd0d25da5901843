#pragma once
// The member search's conditions and their statement: each condition that is on is a fixed
// fragment with its values bound; the visits of a period are correlated subqueries over
// "MemberCareer" (nothing is created in the database). A search keeps the found members' keys
// in its order, nothing more: each reader (the result panel, the list, the CSV, the direct mail,
// the mail sender) reads the members again with the columns it shows, the panel one member
// at a time and the list and the CSV one row at a time, so that memory does not grow with the
// members a club has (the memo, a text blob, is read only where it is shown).
//
//     TMemberConditions c;                        // members 1 .. 99999999 by number
//     c.SendMail = true;
//     c.Birthday = {true, 0, 12, 20, 1, 10};       // over the new year
//     const TFoundMembers found = TMemberExtract(db).Search(c);
//     for (TMemberRows rows(found, {u"MemberNo"_s, u"Name"_s}); rows.Next();)
//         ... rows.Field(u"Name"_s) ...

#include "model/QueryRows.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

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

struct TMemberKey {
    qint64 StoreNo = 0, MemberNo = 0;
};

// The members a search found, as their keys in the order chosen; their columns are read again
// by whoever shows them, as they are then.
class TFoundMembers {
public:
    TFoundMembers() = default;   // nobody found yet
    TFoundMembers(TDatabase& db, const TMemberConditions& conditions, const QDate& today);

    int Count() const { return int(FKeys.size()); }
    const TMemberKey& Key(int row) const { return FKeys.at(size_t(row)); }
    // The member of row with columns (one statement): one row, none when the member has gone.
    TQueryRows Member(int row, const QStringList& columns) const;
    // Every member the conditions find now, with columns, read whole (the readers that keep a
    // list of them anyway: the mail sender, the direct mail).
    TQueryRows Read(const QStringList& columns) const;
    // The search's statement with columns; its connection (none before a search).
    TMemberSql Statement(const QStringList& columns) const;
    // The statement of a walk (TMemberRows) with columns.
    TMemberSql WalkStatement(const QStringList& columns) const;
    TDatabase* Database() const { return FDb; }

private:
    TDatabase* FDb = nullptr;
    TMemberConditions FConditions;
    QDate FToday;   // the day the search ran: a period up to "today" stays the same period
    std::vector<TMemberKey> FKeys;
};

// The members of a search walked one row at a time in one statement on the connection's kept
// read transaction (no unit of work is held open while the rows are walked).
class TMemberRows {
public:
    TMemberRows(const TFoundMembers& search, const QStringList& columns);
    ~TMemberRows();
    bool Next();
    // The current row's columns, as asked for, by their place or name.
    int FieldCount() const { return int(FColumns.size()); }
    const TField& Field(int column) const;
    const TField& Field(const QString& column) const;

private:
    QStringList FColumns;
    std::vector<int> FLong;   // each column's long text's place in the statement, -1 for none
    std::unique_ptr<TQuery> FQuery;
};

class TMemberExtract {
public:
    explicit TMemberExtract(TDatabase& db) : FDb(db) {}

    // The statement selecting columns of "Member" (and "ClassName", the class's name) of the
    // members conditions find on today, in the order chosen (the number last, so that two
    // reads of one search give one order).
    static TMemberSql BuildMemberSql(const TMemberConditions& conditions, const QDate& today,
                                     const QStringList& columns);
    // The same for a walk: a text blob (the memo) that is short comes as a string in the row,
    // a long one as a blob in a column after the columns asked for (TMemberRows joins them).
    static TMemberSql BuildMemberWalkSql(const TMemberConditions& conditions, const QDate& today,
                                         const QStringList& columns);
    // The members found, by their keys.
    TFoundMembers Search(const TMemberConditions& conditions) const;

private:
    static TMemberSql Build(const TMemberConditions& conditions, const QDate& today, const QStringList& columns,
                            const QString& selectList);

    TDatabase& FDb;
};
