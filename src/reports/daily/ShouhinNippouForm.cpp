#include "reports/daily/ShouhinNippouForm.h"

#include "app/SystemPreset.h"
#include "reports/daily/DailyListHeading.h"
#include "reports/daily/ShouhinNippou.h"
#include "reports/daily/ShouhinNippouBRForm.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TShouhinNippouForm::TShouhinNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TReceiptReportForm(u"ShouhinNippouForm"_s, u"商品売上日報"_s, db, std::move(outputs), parent)
{
    AddButton(u"印刷"_s, "PrintButton");
    Finish(ButtonTop + 56);
    Output = [](TShouhinNippouBRForm& report) { report.Output(TShouhinNippouBRForm::Preview); };
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        Run([this] {
            const QDate day = Date();
            TShouhinNippouBRForm report(
                RankShouhinSales(ReadShouhinSales(Db(), TReportPeriod::Day(day, SystemPreset.UpdateTime))),
                NippouStoreLine(Outputs().StoreCode, Outputs().StoreName), NippouDayHeading(day));
            Output(report);
        });
    });
}
