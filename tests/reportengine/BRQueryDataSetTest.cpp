// A report over a real query: column types read as report field types, the rows walked with
// a group over them, masked BIGINT totals and a text blob printed.
#include "ReportProbe.h"
#include "support/TempDatabase.h"

#include "reportengine/BRDBText.h"
#include "reportengine/BRGroup.h"
#include "reportengine/BRQueryDataSet.h"
#include "reportengine/PageText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Follows rows from the table to the printed page: the query supplies them, the data set maps
// their columns to report fields, and the bands print them in order.
TEST(BRQueryDataSetTest, ReportListsQueryRowsWithGroupsAndTypes)
{
    TTempDatabase temp;
    {
        TTransaction tr(temp.Db());
        tr.ExecuteImmediate(u"CREATE TABLE \"Sales\" (\"Kind\" VARCHAR(10), \"No\" INTEGER, \"Amount\" BIGINT, "
                            "\"Day\" DATE, \"Memo\" BLOB SUB_TYPE TEXT, \"Rate\" NUMERIC(9, 2))"_s);
        // The table is committed on its own first, so that the second transaction can insert into
        // it.
        tr.Commit();
        TTransaction fill(temp.Db());
        TQuery insert(fill, u"INSERT INTO \"Sales\" VALUES (:Kind, :No, :Amount, :Day, :Memo, 1.5)"_s);
        // 5000000000 does not fit in 32 bits, so an amount cut to a plain integer anywhere on the
        // way would show in the printed text.
        for (const auto& [kind, no, amount] : {std::tuple{u"酒"_s, 1, qint64(5000000000)}, {u"酒"_s, 2, qint64(3)},
                                               {u"料理"_s, 3, qint64(1200)}}) {
            insert.Param(u"Kind"_s).SetString(kind);
            insert.Param(u"No"_s).SetInteger(no);
            insert.Param(u"Amount"_s).SetInteger(amount);
            // The row number doubles as the day of the month, so it must stay within 1 to 31.
            insert.Param(u"Day"_s).SetDate(QDate(2026, 3, no));
            insert.Param(u"Memo"_s).SetString(u"備考%1"_s.arg(no));
            insert.Execute();
        }
        fill.Commit();
    }
    TTransaction tr(temp.Db());
    // The order matters for the group: it keeps the two rows of the first kind next to each other,
    // so they share one header.
    TQuery query(tr, u"SELECT * FROM \"Sales\" ORDER BY \"No\""_s);
    TBRQueryDataSet data(u"Sales"_s, query);
    data.Open();
    EXPECT_EQ(data.RecordCount(), 3);
    // The name memo is in lower case although the column is Memo, so finding a field must ignore
    // case.
    const std::vector<std::pair<const char16_t*, TBRFieldType>> types{
        {u"Kind", TBRFieldType::ftWideString}, {u"No", TBRFieldType::ftInteger}, {u"Amount", TBRFieldType::ftLargeint},
        {u"Day", TBRFieldType::ftDate}, {u"memo", TBRFieldType::ftMemo}, {u"Rate", TBRFieldType::ftBCD}};
    for (const auto& [name, type] : types)
        EXPECT_EQ(data.FieldType(data.FindField(QString::fromUtf16(name))), type) << QString::fromUtf16(name).toStdString();

    TProbeReport report;
    // The report walks this data set row by row. The printables below are given the same one, so
    // they read the row the report currently stands on.
    report.SetDataSet(&data);
    TBRGroup& group = report.CreateBandOf<TBRGroup>();
    // The group starts anew when the value of this field differs from the previous row's.
    group.Expression = u"Kind"_s;
    TBRDBText& kind = group.AddPrintable<TBRDBText>();
    kind.SetDataSet(&data);
    kind.SetDataField(u"Kind"_s);
    TBRBand& detail = report.CreateBand(TBRBandType::rbDetail);
    TBRDBText& amount = detail.AddPrintable<TBRDBText>();
    amount.SetDataSet(&data);
    amount.SetDataField(u"Amount"_s);
    // Groups thousands and keeps at least one digit: 1200 prints as 1,200 and 3 stays 3.
    amount.Mask = u"#,##0"_s;
    TBRDBText& memo = detail.AddPrintable<TBRDBText>();
    memo.SetDataSet(&data);
    memo.SetDataField(u"Memo"_s);
    report.Prepare();
    // The texts come in printing order: a header, then amount and memo for each row. Three rows
    // with two kinds give two headers and six detail texts, eight in all.
    EXPECT_EQ(PageTexts(*report.BRPrinter()->GetPage(1)),
              (QStringList{u"酒"_s, u"5,000,000,000"_s, u"備考1"_s, u"3"_s, u"備考2"_s, u"料理"_s, u"1,200"_s, u"備考3"_s}));
}
