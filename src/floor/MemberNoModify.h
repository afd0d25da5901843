#pragma once
// The member of a running visit without a window: what a typed number names, the search by
// name or reading, the registration of a member's names and the change of the table's member
// (each one unit of work).
//
//     TMemberNoModify modify(modules);
//     const TMemberNames names = modify.Lookup(mno);   // names.Known: may be confirmed
//     if (modify.Search(search, name, kana)) ... search.Hits() ...
//     modify.Change(rptr, mno);

#include "floor/MemberSearch.h"

#include <QString>

class TDataModules;

struct TMemberNames {
    bool Known = false;   // the member exists (0, "会員以外", counts as existing)
    QString Name;
    QString Kana;
    QString Tanto;        // the person in charge
};

class TMemberNoModify {
public:
    explicit TMemberNoModify(TDataModules& modules) : FModules(modules) {}

    TMemberNames Lookup(qint64 mno) const;
    // Lists the members whose name contains name, or without a name those whose reading
    // contains kana; false, with the hits left as they were, when both are empty.
    bool Search(TMemberSearch& search, const QString& name, const QString& kana) const;
    // "会員番号00000012の氏名、フリガナ、担当を変更しますか？"
    static QString RegisterQuestion(const QString& numberText);
    // Stores the names of mno, inserting the member when new.
    void Register(qint64 mno, const QString& name, const QString& kana, const QString& tanto);
    // The table's member becomes mno (audit 2005; the rank may follow the table's presets).
    void Change(int rptr, qint64 mno);

private:
    TDataModules& FModules;
};
