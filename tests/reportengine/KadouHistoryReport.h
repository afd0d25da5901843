/*
 * Builds the whole report in its constructor: the query is bound to one table and opened, then the
 * page header, day group, detail line, group footer and page footer are laid out over it. Rows
 * flow from the query through the dataset into the fields, which find their columns by the aliases
 * given in the SELECT. Grouping relies on the query's order by time, which keeps the rows of a day
 * together; SerialNo settles equal times.
 */
#pragma once
// A demonstration report on the database: the history of one table from the floor model's
// operation records (Kadou), one line per change of state, grouped by day with the number of
// changes of each day, on A4 with ruled columns.
#include "SampleReports.h"

#include "platform/db/Database.h"
#include "reportengine/BRQueryDataSet.h"

class TKadouHistoryReport : public TSampleReport {
public:
    // Reads the records of table Rptr (its tile index) in the transaction given.
    TKadouHistoryReport(TTransaction& Transaction, int Rptr, const QString& TableName)
        : FQuery(Transaction, QStringLiteral(
              "SELECT CAST(\"DateTime\" AS DATE) AS \"Day\", \"DateTime\", \"ActionCode\", "
              "CASE \"ActionCode\" WHEN 0 THEN '空室' WHEN 1 THEN '使用中' WHEN 2 THEN '清掃中' "
              "WHEN 4 THEN 'メンテナンス' WHEN 5 THEN '会計済' WHEN 6 THEN '待機' ELSE '不明' END AS \"State\" "
              "FROM \"Kadou\" WHERE \"Rptr\" = :RPTR ORDER BY \"DateTime\", \"SerialNo\"")),
          FData(QStringLiteral("Kadou"), FQuery)
    {
        // The parameter must have its value before Open, which needs it to select the rows.
        FQuery.Param(QStringLiteral("RPTR")).SetInteger(Rptr);
        FData.Open();
        SetDataSet(&FData);
        ReportTitle = QStringLiteral("テーブル稼動履歴");

        TBRBand& header = CreateBand(TBRBandType::rbPageHeader);
        header.Size().SetNativeHeight(230);
        Label(header, ReportTitle, 0, 0, 90, 16);
        Label(header, TableName, 120, 2, 70, 12, TAlignment::taRightJustify);
        Shape(header, TBRShapeType::brsRectangle, 0, 14, 190, 8).Brush = QBrush(QColor(225, 232, 245));
        Label(header, QStringLiteral("時刻"), 12, 15.5, 30);
        Label(header, QStringLiteral("状態"), 60, 15.5, 60);
        Label(header, QStringLiteral("コード"), 150, 15.5, 30, 10, TAlignment::taRightJustify);

        TBRGroup& day = CreateBandOf<TBRGroup>();
        // The prefix is the name given to FData and Day is the alias of the cast date, so renaming
        // either means changing this text as well.
        day.Expression = QStringLiteral("Kadou.Day");
        day.Size().SetNativeHeight(80);
        Field(day, FData, QStringLiteral("Day"), 2, 1.5, 60).Font.setBold(true);
        Shape(day, TBRShapeType::brsHorLine, 0, 7, 190, 1);

        TBRBand& detail = CreateBand(TBRBandType::rbDetail);
        detail.Size().SetNativeHeight(65);
        Field(detail, FData, QStringLiteral("DateTime"), 12, 1, 40).Mask = QStringLiteral("hh:nn");
        Field(detail, FData, QStringLiteral("State"), 60, 1, 60);
        Field(detail, FData, QStringLiteral("ActionCode"), 150, 1, 30, TAlignment::taRightJustify);
        Shape(detail, TBRShapeType::brsRightAndLeft, 0, 0, 190, 6.5);
        Shape(detail, TBRShapeType::brsHorLine, 0, 6, 190, 1).Pen.setStyle(Qt::DotLine);

        TBRBand& footer = CreateBand(TBRBandType::rbDetail);
        footer.Size().SetNativeHeight(100);
        // The footer is created as an rbDetail band like the line above; this call is what ties it
        // to the day group.
        day.SetFooterBand(&footer);
        Label(footer, QStringLiteral("変更回数"), 100, 1.5, 40, 10, TAlignment::taRightJustify);
        TBRExpr& count = Total(footer, QStringLiteral("COUNT"), 150, 1.5, 30);
        // Starts the count again for each day: days with 3 and 2 changes print 3 and 2, not 3 and
        // 5.
        count.ResetAfterPrint = true;
        Shape(footer, TBRShapeType::brsTopAndBottom, 0, 0, 190, 8);

        TBRBand& pageFooter = CreateBand(TBRBandType::rbPageFooter);
        pageFooter.Size().SetNativeHeight(60);
        TBRSysData& page = Place<TBRSysData>(pageFooter, 80, 1, 30, 5);
        page.SetData(TBRSysDataType::brsPageNumber);
        page.SetText(QStringLiteral("ページ "));
    }

private:
    // Declared before FData, whose constructor receives it: members are built in this order and
    // destroyed in reverse.
    TQuery FQuery;
    TBRQueryDataSet FData;
};
