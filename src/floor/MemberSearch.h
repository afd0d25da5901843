#pragma once
// The hits of a member search by telephone number or by kana reading (exactly or as a
// prefix) and the stepping through them. The search dialog shows the current hit.
//
//     TMemberSearch search(modules.Members());
//     if (search.Search(TMemberDataModule::msKanaPrefix, u"ヤ"_s)) ... search.Current() ...
//     search.Next();

#include "model/MemberDataModule.h"

#include <QString>
#include <vector>

struct TMemberHit {
    int MemberNo = 0;
    QString Name;
    QString HomeTel1;
    QString Kana;
    QString CompanyName;   // the person in charge
};

class TMemberSearch {
public:
    explicit TMemberSearch(const TMemberDataModule& members) : FMembers(members) {}

    // Replaces the hits; true when at least one member was found (the first is current).
    bool Search(TMemberDataModule::TMemberSearchKind kind, const QString& text);
    int Count() const { return int(FHits.size()); }
    // The current hit; number 0 and "該当者なし" without hits.
    TMemberHit Current() const;
    const std::vector<TMemberHit>& Hits() const { return FHits; }
    int Position() const { return FPosition; }
    bool CanPrev() const { return FPosition > 0; }
    bool CanNext() const { return FPosition + 1 < Count(); }
    // Steps to the next (previous) hit; at the last (first) the current hit stays.
    void Next();
    void Prev();

private:
    const TMemberDataModule& FMembers;
    std::vector<TMemberHit> FHits;
    int FPosition = 0;
};
