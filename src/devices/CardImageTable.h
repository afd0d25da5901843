#pragma once
// The stored card templates (table CardImage, one row per member class) as the card image
// settings screen keeps them, and the member classes it offers.

#include <QString>
#include <vector>

class TDatabase;

struct TCardImageClass {
    int ClassCode = 0;
    QString Name;
    int AdmissionLimitUnit = 0;   // non-zero: the class's membership expires
};

class TCardImageTable {
public:
    explicit TCardImageTable(TDatabase& db) : FDb(db) {}

    // The member classes by code.
    std::vector<TCardImageClass> MemberClasses() const;
    // Writes the class's row (a missing one is made, named "カードイメージ" + the code) in one
    // unit of work. Database errors reach the caller.
    void Save(int RankNo, const QString& PrintFmt1, int Orientation);

private:
    TDatabase& FDb;
};
