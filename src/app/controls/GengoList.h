#pragma once
// The era list of the date controls: one line per era, oldest first, written as letter,
// "[", name, "]", "=", start date "yyyy/mm/dd" ("R[令和]=2019/05/01"). A form may replace
// the list; the era of a date is the last one whose start is not after it.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

struct TGengo {
    QChar Letter;
    QString Name;
    QDate Start;
};

class TGengoList {
public:
    // Lines that lack "[", "]", "=" or "/" or carry no valid date are skipped.
    explicit TGengoList(const QStringList& lines = DateEditExDefaults());

    // The defaults of the two controls; both end with 令和.
    static QStringList DateEditExDefaults();
    static QStringList DateEditJPDefaults();

    const std::vector<TGengo>& Eras() const { return FEras; }
    bool IsEmpty() const { return FEras.empty(); }
    QDate FirstDate() const;                      // start of the first era (null when empty)
    int IndexOf(const QDate& date) const;         // -1 before the first era
    int IndexOfLetter(QChar letter) const;        // case-insensitive; -1 when unknown
    int IndexOfName(const QString& name) const;   // -1 when unknown
    // The year of date within era index (year − start year + 1).
    int EraYear(int index, const QDate& date) const;
    // Whether an era starts in that year (and, when month > 0, that month).
    bool EraStartsIn(int year, int month = 0) const;

private:
    std::vector<TGengo> FEras;
};
