/*
 * Lays out the stocktaking check list once in the constructor, and fills it with data in Open. The
 * bands take their values from FRows, an in-memory copy of the query's rows, by field name. Open
 * must therefore come before Preview, which does nothing while FRows is empty. A later Open
 * replaces the rows and the month caption and leaves the layout alone.
 */
#include "masters/StockCheckListBRForm.h"

#include "model/GeppouDataModule.h"
#include "platform/Clock.h"
#include "reportengine/BRDBText.h"
#include "reportengine/BRShape.h"
#include "reports/ReportPreview.h"

using namespace Qt::StringLiterals;

namespace {

// Equals the right edge of the last column, 160 + 30.
constexpr double StockCheckPageWidth = 190;

} // namespace

TStockCheckListBRForm::TStockCheckListBRForm()
    : FRows(u"StockCheckListQuery"_s, {{u"Code"_s, TBRFieldType::ftInteger}, {u"Name"_s, TBRFieldType::ftString},
                                        {u"UnitStock"_s, TBRFieldType::ftFloat}, {u"UnitName"_s, TBRFieldType::ftString},
                                        {u"LooseStock"_s, TBRFieldType::ftFloat}, {u"LooseName"_s, TBRFieldType::ftString}})
{
    SetUpStockReport(BandReport1, FRows, u"棚卸チェックリスト"_s, 10);
    UseReportPreview(BandReport1);

    TBRBand& title = BandReport1.CreateBand(TBRBandType::rbTitle);
    title.Size().SetNativeHeight(160);
    PlaceControl<TBRLabel>(title, 0, 0, 90, 9, 16).SetCaption(u"棚卸チェックリスト"_s);
    // Left without a caption here; Open writes the month into it.
    DataDate = &PlaceControl<TBRLabel>(title, 92, 3, 40, 6, 11);
    PlaceControl<TBRLabel>(title, 130, 3, 18, 5, 8, TAlignment::taRightJustify).SetCaption(u"印刷日時"_s);
    // Read once, when the report object is built; Open and Preview do not renew it.
    PlaceControl<TBRLabel>(title, 150, 3, 40, 5, 8).SetCaption(TClock::Now().toString(u"yyyy/MM/dd hh:mm"_s));

    TBRBand& header = BandReport1.CreateBand(TBRBandType::rbColumnHeader);
    header.Size().SetNativeHeight(125);
    // Top picks the caption's place: 0.5 for a group caption, 6.5 for the columns below it, 3.5
    // for a single caption centred over both lines. The groups span 70 to 130 and 130 to 190, each
    // split into two columns of 30.
    const struct {
        const char* Caption;
        double Left, Width, Top;
    } headings[] = {{"コード", 0, 14, 3.5},      {"素材名", 15, 55, 3.5},       {"計算上在庫数", 70, 60, 0.5},
                    {"当月在庫数", 130, 60, 0.5}, {"ケース数量", 70, 30, 6.5},   {"バラ数量", 100, 30, 6.5},
                    {"ケース数量", 130, 30, 6.5}, {"バラ数量", 160, 30, 6.5}};
    for (const auto& h : headings)
        PlaceControl<TBRLabel>(header, h.Left, h.Top, h.Width, 5, 9, TAlignment::taCenter).SetCaption(QString::fromUtf8(h.Caption));
    PlaceShape(header, TBRShapeType::brsRectangle, 0, 0, StockCheckPageWidth, 12);
    // Parts the group captions from the column captions, from 70 to 190; the code and name columns
    // stay undivided.
    PlaceShape(header, TBRShapeType::brsHorLine, 70, 6, 120, 1);

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(90);
    // Field must be a name declared for FRows in the initializer list. Each unit starts 1 after
    // its quantity: the stock runs from 70 to 88 and its unit from 89 to 100, where the loose
    // stock begins. Mask marks the quantities, which get thousands separators and at most two
    // decimals.
    const struct {
        const char* Field;
        double Left, Width;
        TAlignment Align;
        bool Mask;
    } fields[] = {{"Code", 0, 12, TAlignment::taRightJustify, false},   {"Name", 16, 54, TAlignment::taLeftJustify, false},
                  {"UnitStock", 70, 18, TAlignment::taRightJustify, true}, {"UnitName", 89, 11, TAlignment::taLeftJustify, false},
                  {"LooseStock", 100, 18, TAlignment::taRightJustify, true}, {"LooseName", 119, 11, TAlignment::taLeftJustify, false}};
    for (const auto& f : fields) {
        TBRDBText& text = PlaceControl<TBRDBText>(detail, f.Left, 2, f.Width, 5, 10, f.Align);
        text.SetDataSet(&FRows);
        text.SetDataField(QLatin1String(f.Field));
        if (f.Mask) text.Mask = u"#,##0.##"_s;
    }
    // The boxes the count is written into, each with its unit.
    for (const auto& [left, field] : {std::pair{130.0, "UnitName"}, std::pair{160.0, "LooseName"}}) {
        // For left = 130 the box runs from 131 to 149 and the unit from 150 to 160, so the second
        // box, starting at 161, stays clear of it.
        PlaceShape(detail, TBRShapeType::brsRectangle, left + 1, 0.8, 18, 7.4);
        TBRDBText& unit = PlaceControl<TBRDBText>(detail, left + 20, 2, 10, 5, 9);
        unit.SetDataSet(&FRows);
        unit.SetDataField(QLatin1String(field));
    }
    // Lies below the boxes, which end at 0.8 + 7.4 = 8.2.
    PlaceShape(detail, TBRShapeType::brsHorLine, 0, 8.8, StockCheckPageWidth, 1).Pen.setStyle(Qt::DotLine);

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(70);
    PlaceControl<TBRSysData>(footer, 80, 2, 30, 5, 9, TAlignment::taCenter).SetData(TBRSysDataType::brsPageNumber);
}

TStockCheckListBRForm::~TStockCheckListBRForm() = default;

// Year and month go only into the caption; the query takes neither. An exception from the query
// passes to the caller, with the new caption already set and the old rows still in FRows.
bool TStockCheckListBRForm::Open(TGeppouDataModule& geppou, int year, int month)
{
    DataDate->SetCaption(u"%1年 %2月分"_s.arg(year).arg(month));
    const TQueryRows materials = geppou.StockCheckListQuery();
    // The values go in by position, so their order must stay that of the fields declared in the
    // constructor: code, name, stock, unit, loose stock, loose unit.
    std::vector<std::vector<QVariant>> rows;
    for (int r = 0; r < materials.Count(); ++r)
        rows.push_back({materials.Field(r, u"Code"_s).AsInteger(), materials.Field(r, u"Name"_s).AsString(),
                        materials.Field(r, u"UnitStock"_s).AsDouble(), materials.Field(r, u"UnitName"_s).AsString(),
                        materials.Field(r, u"LooseStock"_s).AsDouble(), materials.Field(r, u"LooseName"_s).AsString()});
    FRows.SetRows(std::move(rows));
    return FRows.RecordCount() > 0;
}

// May be called without checking the result of Open, as an empty report is not previewed.
void TStockCheckListBRForm::Preview()
{
    if (FRows.RecordCount() > 0) BandReport1.Preview();
}
