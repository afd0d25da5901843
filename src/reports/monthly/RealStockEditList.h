#pragma once
// "棚卸実在庫入力履歴": every change of a counted stock figure saved on the stock-take screen
// within a range (by the moment of the change): when, which stock-take month and material, and
// the case and loose counts before and after. A material deleted since keeps its rows, with
// empty names.
//
//     grid->SetTable(RealStockEditTable(ReadRealStockEdits(db, period)));

#include "model/ReportPeriod.h"
#include "reports/ReportTable.h"

#include <vector>

class TDatabase;
struct TReportDefinition;

struct TRealStockEdit {
    QDateTime Renew;
    QDate DataDate;
    int MaterialCode = 0;
    QString MatrialName;
    double OldUnitStock = 0, OldLooseStock = 0, NewUnitStock = 0, NewLooseStock = 0;
    QString UnitName, LooseName;
};

std::vector<TRealStockEdit> ReadRealStockEdits(TDatabase& db, const TReportPeriod& period);
// The twelve columns of the history grid.
TReportTable RealStockEditTable(const std::vector<TRealStockEdit>& rows);

// "棚卸実在庫入力履歴": "表示" (BitBtn1) lists the stock counts entered in the dates shown.
TReportDefinition RealStockEditListReport(TDatabase& db);
