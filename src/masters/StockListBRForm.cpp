/*
 * Prints the monthly stocktaking list in landscape, with amounts totalled at the end. One table,
 * StockColumns, drives the dataset's fields, the detail texts and the totals, while Open supplies
 * the values in the same order. Open has the data module calculate the month, copies the result
 * into FRows and tells whether there is anything to print; Preview then shows it. The layout is
 * built once in the constructor and does not change with the data.
 */
#include "masters/StockListBRForm.h"

#include "model/GeppouDataModule.h"
#include "platform/Clock.h"
#include "reportengine/BRDBText.h"
#include "reportengine/BRExpr.h"
#include "reportengine/BRShape.h"
#include "reports/ReportPreview.h"

using namespace Qt::StringLiterals;

namespace {

// The last column ends here: 260 + 12.
constexpr double Width = 272;
// StockColumns points at these two objects, and the totals are chosen by comparing with the
// address of AmountMask, so a column to be totalled must point at that very object.
const QString QuantityMask = u"#,##0.##"_s, AmountMask = u"#,##0"_s;

// A detail column: the field, left and width in millimetres, its mask.
struct TStockColumn {
    const char* Field;
    double Left, Width;
    // Null for the code and the texts; any other value makes the column a right-aligned float.
    const QString* Mask;
};
// The order fixes the field order of FRows, so a column added, removed or moved here needs the
// same change in the row built in Open. Headings has its own positions and must be adjusted by
// hand as well.
const TStockColumn StockColumns[] = {
    {"Code", 0, 9, nullptr},
    {"Name", 10, 34, nullptr},
    {"CarryUnitQuantity", 45, 12, &QuantityMask},
    {"CarryLooseQuantity", 57, 12, &QuantityMask},
    {"InUnitQuantity", 69, 12, &QuantityMask},
    {"InLooseQuantity", 81, 12, &QuantityMask},
    {"OutQuantity", 93, 12, &QuantityMask},
    {"LossQuantity", 105, 12, &QuantityMask},
    {"RealUnitQuantity", 117, 12, &QuantityMask},
    {"RealLooseQuantity", 129, 12, &QuantityMask},
    {"DiffUnitQuantity", 141, 12, &QuantityMask},
    {"DiffLooseQuantity", 153, 12, &QuantityMask},
    {"LossAmount", 166, 16, &AmountMask},
    {"InAmount", 182, 16, &AmountMask},
    {"SaleAmount", 198, 16, &AmountMask},
    {"DiffAmount", 214, 16, &AmountMask},
    {"StockAmount", 230, 16, &AmountMask},
    {"UnitName", 248, 12, nullptr},
    {"LooseName", 260, 12, nullptr},
};

// The column header: captions on the first line (spanning pairs) and the second.
struct THeading {
    const char* Caption;
    double Left, Width, Top;
};
// Top 0 is a caption over a pair, 5.5 the captions of its two columns, and 3 a single caption set
// between the two lines. The carry-over caption, for example, covers 45 to 69, over columns at 45
// and 57.
const THeading Headings[] = {
    {"コード", 0, 9, 3},         {"素材名", 10, 34, 3},      {"前月繰越", 45, 24, 0},     {"当月入庫数", 69, 24, 0},
    {"当月出庫数", 92, 14, 3},   {"ロス数量", 105, 12, 3},   {"当月末実在庫数", 117, 24, 0}, {"数量誤差", 141, 24, 0},
    {"ロス金額", 166, 16, 3},    {"仕入金額", 182, 16, 3},   {"出庫売金額", 198, 16, 3},  {"差益金額", 214, 16, 3},
    {"在庫金額", 230, 16, 3},    {"単位名", 248, 24, 0},
    {"数量", 45, 12, 5.5},       {"ﾊﾞﾗ数量", 57, 12, 5.5},   {"数量", 69, 12, 5.5},       {"ﾊﾞﾗ数量", 81, 12, 5.5},
    {"数量", 117, 12, 5.5},      {"ﾊﾞﾗ数量", 129, 12, 5.5},  {"数量", 141, 12, 5.5},      {"ﾊﾞﾗ数量", 153, 12, 5.5},
    {"ケース", 248, 12, 5.5},    {"バラ", 260, 12, 5.5},
};

TBRRowsDataSet::TFields StockFields()
{
    TBRRowsDataSet::TFields fields;
    for (const TStockColumn& c : StockColumns) {
        const QString name = QLatin1String(c.Field);
        // The mask decides first: InAmount has one and becomes a float. Of the columns without a
        // mask, Code becomes an integer, and the rest, such as UnitName, strings.
        fields.emplace_back(name, c.Mask ? TBRFieldType::ftFloat : name == u"Code"_s ? TBRFieldType::ftInteger : TBRFieldType::ftString);
    }
    return fields;
}

// Turns the Currency amounts and quantities into the double that the float fields are declared to
// hold.
QVariant ToFloatValue(Currency c) { return c.ToDouble(); }

} // namespace

TStockListBRForm::TStockListBRForm() : FRows(u"StockListQuery"_s, StockFields())
{
    // FRows carries the name StockListQuery, which the total expressions below use to address it.
    SetUpStockReport(BandReport1, FRows, u"棚卸在庫一覧表"_s, 8);
    UseReportPreview(BandReport1);
    // The columns need 272 mm, more than the 210 mm width of an upright A4 sheet.
    BandReport1.Page().SetOrientation(TPrinterOrientation::poLandscape);

    TBRBand& title = BandReport1.CreateBand(TBRBandType::rbTitle);
    title.Size().SetNativeHeight(160);
    PlaceControl<TBRLabel>(title, 0, 0, 100, 9, 16).SetCaption(u"棚卸在庫一覧表"_s);
    // Stays empty until Open sets the month.
    DataDate = &PlaceControl<TBRLabel>(title, 105, 3, 50, 6, 11);
    PlaceControl<TBRLabel>(title, 200, 3, 20, 5, 8, TAlignment::taRightJustify).SetCaption(u"印刷日時"_s);
    PlaceControl<TBRLabel>(title, 222, 3, 50, 5, 8).SetCaption(TClock::Now().toString(u"yyyy/MM/dd hh:mm"_s));

    TBRBand& header = BandReport1.CreateBand(TBRBandType::rbColumnHeader);
    header.Size().SetNativeHeight(115);
    // The added 0.5 keeps the captions off the frame, so the three levels start at 0.5, 3.5 and 6.
    for (const THeading& h : Headings)
        PlaceControl<TBRLabel>(header, h.Left, h.Top + 0.5, h.Width, 4.5, 7, TAlignment::taCenter).SetCaption(QString::fromUtf8(h.Caption));
    PlaceShape(header, TBRShapeType::brsRectangle, 0, 0, Width, 11);
    // The three short rules run beneath the pair captions, from 45 to 93, 117 to 165 and 248 to
    // 272; single captions are not crossed.
    PlaceShape(header, TBRShapeType::brsHorLine, 45, 5.3, 48, 1);
    PlaceShape(header, TBRShapeType::brsHorLine, 117, 5.3, 48, 1);
    PlaceShape(header, TBRShapeType::brsHorLine, 248, 5.3, 24, 1);

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(55);
    for (const TStockColumn& c : StockColumns) {
        // Code has no mask but is still a number, so it is aligned right by name.
        const bool number = c.Mask != nullptr || QLatin1String(c.Field) == u"Code"_s;
        // The width is cut by 0.5 to leave a gap between neighbours: the column at 45 ends at 56.5
        // and the next starts at 57.
        TBRDBText& text = PlaceControl<TBRDBText>(detail, c.Left, 0.5, c.Width - 0.5, 4.5, 8,
                                                  number ? TAlignment::taRightJustify : TAlignment::taLeftJustify);
        text.SetDataSet(&FRows);
        text.SetDataField(QLatin1String(c.Field));
        if (c.Mask) text.Mask = *c.Mask;
    }
    PlaceShape(detail, TBRShapeType::brsHorLine, 0, 5.4, Width, 1).Pen.setStyle(Qt::DotLine);

    TBRBand& summary = BandReport1.CreateBand(TBRBandType::rbSummary);
    summary.Size().SetNativeHeight(80);
    PlaceShape(summary, TBRShapeType::brsTopAndBottom, 0, 0, Width, 7);
    PlaceControl<TBRLabel>(summary, 10, 1.5, 34, 5, 9).SetCaption(u"合計"_s);
    // Only amounts are totalled; quantities are counted in units that differ by material, so their
    // sum would mean nothing. The test picks LossAmount, InAmount, SaleAmount, DiffAmount and
    // StockAmount, and puts each total under its own column.
    for (const TStockColumn& c : StockColumns)
        if (c.Mask == &AmountMask) {
            TBRExpr& total = PlaceControl<TBRExpr>(summary, c.Left, 1.5, c.Width - 0.5, 5, 8, TAlignment::taRightJustify);
            // For InAmount this gives SUM(StockListQuery.InAmount), so the prefix must stay equal
            // to the name given to FRows.
            total.SetExpression(u"SUM(StockListQuery.%1)"_s.arg(QLatin1String(c.Field)));
            total.SetMask(AmountMask);
        }

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(70);
    PlaceControl<TBRSysData>(footer, 121, 2, 30, 5, 9, TAlignment::taCenter).SetData(TBRSysDataType::brsPageNumber);
}

TStockListBRForm::~TStockListBRForm() = default;

// Returns false when the month has no rows. An exception from the calculation passes to the caller
// before the caption or the rows are touched.
bool TStockListBRForm::Open(TGeppouDataModule& geppou, int year, int month)
{
    // Must come before StockListQuery is read below, as it calculates the list for the month.
    geppou.CalcStockTakeList(year, month);
    DataDate->SetCaption(u"%1年 %2月分"_s.arg(year).arg(month));
    std::vector<std::vector<QVariant>> rows;
    // Nineteen values, matched by position to StockColumns; two quantities swapped here would
    // print under each other's heading without any error.
    for (const TStockListRow& r : geppou.StockListQuery())
        rows.push_back({r.Code, r.Name, ToFloatValue(r.CarryUnitQuantity), ToFloatValue(r.CarryLooseQuantity), ToFloatValue(r.InUnitQuantity),
                        ToFloatValue(r.InLooseQuantity), ToFloatValue(r.OutQuantity), ToFloatValue(r.LossQuantity),
                        ToFloatValue(r.RealUnitQuantity), ToFloatValue(r.RealLooseQuantity), ToFloatValue(r.DiffUnitQuantity),
                        ToFloatValue(r.DiffLooseQuantity), ToFloatValue(r.LossAmount), ToFloatValue(r.InAmount), ToFloatValue(r.SaleAmount),
                        ToFloatValue(r.DiffAmount), ToFloatValue(r.StockAmount), r.UnitName, r.LooseName});
    FRows.SetRows(std::move(rows));
    return FRows.RecordCount() > 0;
}

// Does nothing before a successful Open or when the month was empty, so no blank list is shown.
void TStockListBRForm::Preview()
{
    if (FRows.RecordCount() > 0) BandReport1.Preview();
}
