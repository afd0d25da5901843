#include "reports/daily/ShouhinNippouForm.h"

#include "reports/RowsReport.h"
#include "reports/daily/DailyListHeading.h"
#include "reports/daily/ShouhinNippou.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TShouhinNippouForm::TShouhinNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent)
    : TReceiptReportForm(u"ShouhinNippouForm"_s, u"商品売上日報"_s, db, std::move(outputs), parent)
{
    AddButton(u"印刷"_s, "PrintButton");
    Finish(ButtonTop + 56);
    Output = [](TRowsReport& report) { report.Output(TRowsReport::Preview); };
    connect(PrintButton, &QPushButton::clicked, this, [this] {
        Run([this] {
            const QDate day = Date();
            TRowsReport report(u"商品売上日報"_s,
                               {NippouStoreLine(Outputs().StoreCode, Outputs().StoreName), NippouDayHeading(day)},
                               ShouhinNippouTable(RankShouhinSales(ReadShouhinSales(Db(), Period()))));
            Output(report);
        });
    });
}
