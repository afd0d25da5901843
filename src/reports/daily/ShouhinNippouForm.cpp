#include "reports/daily/ShouhinNippouForm.h"

#include "app/SystemPreset.h"
#include "reports/daily/ShouhinNippou.h"

using namespace Qt::StringLiterals;

TShouhinNippouForm::TShouhinNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TRowsNippouForm(u"ShouhinNippouForm"_s, u"商品売上日報"_s, db, std::move(outputs), parent)
{
}

TReportTable TShouhinNippouForm::Table(const QDate& day)
{
    return ShouhinNippouTable(RankShouhinSales(ReadShouhinSales(Db(), TReportPeriod::Day(day, SystemPreset.UpdateTime))));
}
