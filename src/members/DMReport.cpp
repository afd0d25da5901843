/*
 * Turns member rows into addresses, addresses into report rows, and places the controls that print
 * them. DMAddresses reads the search result and asks the caller's function for each barcode; the
 * TDMReport constructor converts the addresses with Row and hands them to FRows. The derived
 * constructors then create a detail band and call PlaceSeal or PlaceCard, whose controls are bound
 * to FRows by field name. The names in FieldNames, the order of values in Row and the names used
 * in the layouts therefore have to agree.
 */
#include "members/DMReport.h"

#include "members/BRCustomerBarcode.h"
#include "model/QueryRows.h"
#include "reportengine/BRDBText.h"
#include "reports/ReportPreview.h"

using namespace Qt::StringLiterals;

namespace {

// The row's fields, in the order of Row below.
const char* const FieldNames[] = {"HomePost", "Box1", "Box2", "Box3", "Box4", "Box5", "Box6", "Box7",
                                  "HomeAddr1", "HomeAddr2", "HomeAddr3", "Name", "Barcode"};

TBRRowsDataSet::TFields DMFields()
{
    TBRRowsDataSet::TFields fields;
    for (const char* name : FieldNames) fields.emplace_back(QLatin1String(name), TBRFieldType::ftString);
    return fields;
}

// The first three boxes take the code's first three characters as stored, the last four the
// code's 4th to 7th characters once every "-" is gone.
std::vector<QVariant> Row(const TDMAddress& a)
{
    std::vector<QVariant> row{a.Post};
    // For "123-4567" the digits are "1234567": boxes 1 to 3 get 1, 2, 3 and boxes 4 to 7 get 4, 5,
    // 6, 7. A short code leaves the remaining boxes empty, since mid past the end gives an empty
    // string.
    const QString digits = QString(a.Post).remove(u'-');
    for (int i = 0; i < 3; ++i) row.emplace_back(a.Post.mid(i, 1));
    for (int i = 3; i < 7; ++i) row.emplace_back(digits.mid(i, 1));
    for (const QString& v : {a.Addr1, a.Addr2, a.Addr3, a.Name, a.Barcode}) row.emplace_back(v);
    return row;
}

TBRDBText& Field(TBRCustomBand& band, TBRRowsDataSet& rows, const QString& field, double left, double top,
                 double width, double height, int points, TAlignment align = TAlignment::taLeftJustify)
{
    TBRDBText& text = PlaceControl<TBRDBText>(band, left, top, width, height, points, align);
    // The control keeps the address of the data set, which is why callers pass the report's own
    // FRows and not a temporary.
    text.SetDataSet(&rows);
    text.SetDataField(field);
    return text;
}

void Barcode(TBRCustomBand& band, TBRRowsDataSet& rows, double left, double top)
{
    TBRCustomerBarcode& bars = band.AddPrintable<TBRCustomerBarcode>();
    bars.Size().SetBoundsMM(left, top, 80, 3.6);
    bars.DataSet = &rows;
    bars.DataField = u"Barcode"_s;
}

} // namespace

QStringList DMAddressColumns()
{
    return {u"HomePost"_s, u"HomeAddr1"_s, u"HomeAddr2"_s, u"HomeAddr3"_s, u"Name"_s};
}

std::vector<TDMAddress> DMAddresses(const TQueryRows& members, int last, const TBarcodeOf& barcodeOf)
{
    std::vector<TDMAddress> addresses;
    // With 30 members and last = 12 the loop starts at row 18; with 5 members the maximum keeps it
    // at row 0.
    const int first = last > 0 ? std::max(0, members.Count() - last) : 0;
    for (int r = first; r < members.Count(); ++r) {
        TDMAddress a;
        a.Post = members.Field(r, u"HomePost"_s).AsString();
        a.Addr1 = members.Field(r, u"HomeAddr1"_s).AsString();
        a.Addr2 = members.Field(r, u"HomeAddr2"_s).AsString();
        a.Addr3 = members.Field(r, u"HomeAddr3"_s).AsString();
        a.Name = members.Field(r, u"Name"_s).AsString();
        bool number = false;
        // "060-0001" becomes 600001, as a number keeps no leading zero. An empty or non-numeric
        // code leaves number false and passes 0.
        const int zip = QString(a.Post).remove(u'-').toInt(&number);
        a.Barcode = barcodeOf(number ? zip : 0, a.Addr1.trimmed() + a.Addr2.trimmed() + a.Addr3.trimmed());
        addresses.push_back(std::move(a));
    }
    return addresses;
}

TDMReport::TDMReport(const QString& title, const std::vector<TDMAddress>& addresses) : FRows(u"DMAddress"_s, DMFields())
{
    // This runs before the derived constructor's body, so the report is already set up when the
    // bands are added.
    SetUpStockReport(BandReport1, FRows, title, 10);
    UseReportPreview(BandReport1);
    std::vector<std::vector<QVariant>> rows;
    for (const TDMAddress& a : addresses) rows.push_back(Row(a));
    FRows.SetRows(std::move(rows));
}

TDMReport::~TDMReport() = default;

void TDMReport::Preview()
{
    if (FRows.RecordCount() > 0) BandReport1.Preview();
}

void TDMReport::PlaceSeal(TBRCustomBand& band)
{
    PlaceControl<TBRLabel>(band, 4, 3, 5, 5, 10).SetCaption(u"〒"_s);
    Field(band, FRows, u"HomePost"_s, 9, 3, 30, 5, 10);
    // The lines start at 10, 16 and 22 mm; the last ends at 27.5, above the name at 29.
    for (int line = 0; line < 3; ++line)
        Field(band, FRows, u"HomeAddr%1"_s.arg(line + 1), 4, 10 + 6 * line, 82, 5.5, 10);
    Field(band, FRows, u"Name"_s, 4, 29, 72, 7, 13, TAlignment::taRightJustify);
    PlaceControl<TBRLabel>(band, 77, 29, 8, 7, 13).SetCaption(u"様"_s);
    Barcode(band, FRows, 4, 38);
}

void TDMReport::PlaceCard(TBRCustomBand& band, double left, double top, bool framed)
{
    // The boxes of the printed postcard: three from 44.7 mm, four from 65.8 mm, 12 mm down.
    constexpr double BoxLeft[] = {44.7, 51.7, 58.7, 65.8, 72.6, 79.4, 86.2};
    for (int i = 0; i < 7; ++i) {
        // The digit sits half a millimetre inside the frame at top and bottom: 12.5 to 19.5 within
        // 12 to 20.
        Field(band, FRows, u"Box%1"_s.arg(i + 1), left + BoxLeft[i], top + 12.5, 5.7, 7, 14, TAlignment::taCenter);
        if (framed)
            PlaceShape(band, TBRShapeType::brsRectangle, left + BoxLeft[i], top + 12, 5.7, 8).Pen.setColor(Qt::red);
    }
    // The lines start 32, 39 and 46 mm down; the last ends at 52, clear of the barcode at 55.
    for (int line = 0; line < 3; ++line)
        Field(band, FRows, u"HomeAddr%1"_s.arg(line + 1), left + 12, top + 32 + 7 * line, 80, 6, 11);
    Barcode(band, FRows, left + 12, top + 55);
    Field(band, FRows, u"Name"_s, left + 12, top + 72, 66, 10, 20, TAlignment::taRightJustify);
    PlaceControl<TBRLabel>(band, left + 79, top + 72, 10, 10, 20).SetCaption(u"様"_s);
}
