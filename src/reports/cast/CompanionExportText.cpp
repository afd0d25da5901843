/*
 * Turns figures into display text through AnsiFormat patterns and supplies the fixed file name and
 * period line, keeping no state.
 */
#include "reports/cast/CompanionExportText.h"

#include "platform/DateText.h"
#include "platform/JapaneseText.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace CastExport {

QString Yen(const Currency& value) { return AnsiFormat(u"%.0n"_s, {value.ToDouble()}); }

QString Points(double value) { return AnsiFormat(u"%.2n"_s, {value}); }

QString WorkTimeText(int minutes)
{
    // The sign is set apart because -30 / 60 is 0 and would lose it: -30 gives "-" and then 0:30.
    const int whole = std::abs(minutes);
    return (minutes < 0 ? u"-"_s : QString()) + AnsiFormat(u"%d:%.2d"_s, {whole / 60, whole % 60});
}

QString WholeStoreCsvName() { return u"キャスト成績出力.csv"_s; }

TReportValues PeriodLine(const QDate& from, const QDate& to)
{
    return {u"期間"_s, DateText(u"yyyy/m/d"_s, from), DateText(u"yyyy/m/d"_s, to), QVariant()};
}

} // namespace CastExport
