/*
 * Parses the era lines once into FEras and answers lookups by scanning that vector. The entries
 * keep the order of the lines and are not sorted, so the date lookup relies on the caller listing
 * the oldest era first.
 */
#include "app/controls/GengoList.h"

TGengoList::TGengoList(const QStringList& lines)
{
    for (const QString& line : lines) {
        // A missing marker gives -1, so these comparisons reject both absent and misordered
        // markers.
        const qsizetype open = line.indexOf(QLatin1Char('[')), close = line.indexOf(QLatin1Char(']'));
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (open < 0 || close < open || eq < close || !line.contains(QLatin1Char('/'))) continue;
        const QDate start = QDate::fromString(line.mid(eq + 1).trimmed(), QStringLiteral("yyyy/MM/dd"));
        if (!start.isValid()) continue;
        // The letter is stored in upper case, so a lookup need only convert its argument. A line
        // without one gets a null letter.
        const QString letter = line.left(open).trimmed();
        FEras.push_back({letter.isEmpty() ? QChar() : letter.at(0).toUpper(), line.mid(open + 1, close - open - 1), start});
    }
}

QStringList TGengoList::DateEditExDefaults()
{
    return {QStringLiteral("M[明治]=1868/01/01"), QStringLiteral("T[大正]=1912/07/30"),
            QStringLiteral("S[昭和]=1926/12/25"), QStringLiteral("H[平成]=1989/01/08"),
            QStringLiteral("R[令和]=2019/05/01")};
}

QStringList TGengoList::DateEditJPDefaults()
{
    // Only the first start differs from the other defaults: 1868/05/01 is before the first era
    // here, but in 明治 1 there.
    return {QStringLiteral("M[明治]=1868/09/08"), QStringLiteral("T[大正]=1912/07/30"),
            QStringLiteral("S[昭和]=1926/12/25"), QStringLiteral("H[平成]=1989/01/08"),
            QStringLiteral("R[令和]=2019/05/01")};
}

QDate TGengoList::FirstDate() const
{
    return FEras.empty() ? QDate() : FEras.front().Start;
}

int TGengoList::IndexOf(const QDate& date) const
{
    int found = -1;
    for (int i = 0; i < int(FEras.size()); ++i)
        if (FEras[i].Start <= date) found = i;
    return found;
}

int TGengoList::IndexOfLetter(QChar letter) const
{
    for (int i = 0; i < int(FEras.size()); ++i)
        if (FEras[i].Letter == letter.toUpper()) return i;
    return -1;
}

int TGengoList::IndexOfName(const QString& name) const
{
    for (int i = 0; i < int(FEras.size()); ++i)
        if (FEras[i].Name == name) return i;
    return -1;
}

int TGengoList::EraYear(int index, const QDate& date) const
{
    // Era years change on 1 January: 1989/01/07 in 昭和 gives 1989 - 1926 + 1 = 64. The index must
    // be valid, because at() throws on the -1 of a failed lookup.
    return date.year() - FEras.at(index).Start.year() + 1;
}

bool TGengoList::EraStartsIn(int year, int month) const
{
    for (const TGengo& era : FEras)
        if (era.Start.year() == year && (month <= 0 || era.Start.month() == month)) return true;
    return false;
}
