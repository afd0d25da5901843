/*
 * Feeds the by-table day report to the row-report base class, which gets the day's table and
 * heading through two overrides.
 */
#include "reports/daily/HeyabetuNippouForm.h"

#include "model/GeppouDataModule.h"
#include "platform/JapaneseText.h"
#include "reports/GeppouTables.h"

using namespace Qt::StringLiterals;

THeyabetuNippouForm::THeyabetuNippouForm(TGeppouDataModule& geppou, TDatabase& db, TSoukatuOutputs outputs,
                                         QWidget* parent)
    : TRowsNippouForm(u"HeyabetuNippouForm"_s, u"テーブル別売上日報"_s, db, std::move(outputs), parent), FGeppou(geppou)
{
}

TReportTable THeyabetuNippouForm::Table(const QDate& day)
{
    // Both ends are the same day; the call fills FGeppou, which the next line reads.
    FGeppou.CalcHeyabetuGeppou(day, day);
    return HeyabetuGeppouTable(FGeppou.HeyabetuGeppouTable());
}

QString THeyabetuNippouForm::DayHeading(const QDate& day) const
{
    return AnsiFormat(u"%d年%d月%d日分"_s, {day.year(), day.month(), day.day()});
}
