/*
 * Lays out and prints the menu items as a table on A4. The constructor builds the bands once from
 * Columns, which places both the captions and the data texts under them, and binds them to FRows
 * while it is still empty. Open fills FRows from the data module's query and has to come before
 * Print, which sends nothing to the printer without rows.
 */
#include "masters/MenuItemListBRForm.h"

#include "model/FieldTexts.h"
#include "model/MenuItemDataModule.h"
#include "platform/Clock.h"
#include "reportengine/BRDBText.h"
#include "reportengine/BRDataSet.h"
#include "reportengine/BRLabel.h"
#include "reportengine/BRShape.h"
#include "reportengine/PrinterDevice.h"

using namespace Qt::StringLiterals;

namespace {

// The columns: caption, field, left and width in millimetres, alignment.
struct TColumn {
    const char* Caption;
    // Has to be one of the names in Fields(), since the detail band binds its texts by it.
    const char* Field;
    double Left, Width;
    TAlignment Align;
};
// Each column starts 2 mm after the end of the one before, and the last ends at 164 + 26 = 190 mm,
// the length of the header's rule. A wider column means moving all those to its right.
const TColumn Columns[] = {
    {"コード", "Code", 0, 12, TAlignment::taCenter},
    {"商品名", "Name", 14, 46, TAlignment::taLeftJustify},
    {"商品区分", "MenuClassName", 62, 24, TAlignment::taLeftJustify},
    {"売上区分", "UriageClassName", 88, 24, TAlignment::taLeftJustify},
    {"売価", "Price", 114, 18, TAlignment::taRightJustify},
    {"無料商品", "FreeMark", 134, 14, TAlignment::taCenter},
    {"消費税", "TaxText", 150, 12, TAlignment::taCenter},
    {"バーコード", "Barcode", 164, 26, TAlignment::taLeftJustify},
};

// Rows are filled by position, so this order has to match the one in which Open lists the values.
TBRRowsDataSet::TFields Fields()
{
    return {{u"Code"_s, TBRFieldType::ftInteger},         {u"Name"_s, TBRFieldType::ftString},
            {u"MenuClassName"_s, TBRFieldType::ftString}, {u"UriageClassName"_s, TBRFieldType::ftString},
            {u"Price"_s, TBRFieldType::ftFloat},          {u"FreeMark"_s, TBRFieldType::ftString},
            {u"TaxText"_s, TBRFieldType::ftString},       {u"Barcode"_s, TBRFieldType::ftString}};
}

} // namespace

TMenuItemListBRForm::TMenuItemListBRForm(TMenuItemDataModule& menu) : FMenu(menu), FRows(u"MenuItemList"_s, Fields())
{
    BandReport1.ReportTitle = u"素材マスター一覧表"_s;
    BandReport1.Page().SetPaperSize(TBRPaperSize::A4);
    BandReport1.Font = QFont(ReportFontFamily, 10);
    BandReport1.SetDataSet(&FRows);

    TBRBand& header = BandReport1.CreateBand(TBRBandType::rbPageHeader);
    header.Size().SetNativeHeight(260);
    PlaceControl<TBRLabel>(header, 0, 0, 120, 9, 16, TAlignment::taLeftJustify).SetCaption(u"商品メニュー一覧表"_s);
    PlaceControl<TBRLabel>(header, 130, 2, 20, 5, 9, TAlignment::taRightJustify).SetCaption(u"印刷日時"_s);
    PlaceControl<TBRLabel>(header, 152, 2, 38, 5, 9, TAlignment::taLeftJustify)
        .SetCaption(TClock::Now().toString(u"yyyy/MM/dd hh:mm"_s));
    for (const TColumn& c : Columns)
        PlaceControl<TBRLabel>(header, c.Left, 19, c.Width, 5, 9, c.Align).SetCaption(QString::fromUtf8(c.Caption));
    TBRShape& rule = header.AddPrintable<TBRShape>();
    rule.Shape = TBRShapeType::brsHorLine;
    // Drawn just below the captions, which end at 19 + 5 = 24 mm.
    rule.Size().SetBoundsMM(0, 25, 190, 1);

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(60);
    for (const TColumn& c : Columns) {
        // Takes left edge, width and alignment from the same entry as the caption, so the two stay
        // in line.
        TBRDBText& text = PlaceControl<TBRDBText>(detail, c.Left, 0.5, c.Width, 5, 9, c.Align);
        text.SetDataSet(&FRows);
        text.SetDataField(QLatin1String(c.Field));
        // Groups the thousands, so 1200 prints as 1,200, and still prints a 0 for a price of zero.
        if (QLatin1String(c.Field) == u"Price"_s) text.Mask = u"#,##0"_s;
    }

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(80);
    // Centred under the table: 80 + 30 / 2 = 95 mm, half of 190.
    PlaceControl<TBRSysData>(footer, 80, 2, 30, 5, 9, TAlignment::taCenter).SetData(TBRSysDataType::brsPageNumber);
}

TMenuItemListBRForm::~TMenuItemListBRForm() = default;

// Loads the items afresh and returns false when there are none, so the caller can tell an empty
// list before printing.
bool TMenuItemListBRForm::Open()
{
    const TQueryRows rows = FMenu.MenuItemListQuery();
    const QStringList taxes = TaxFlagTexts();
    std::vector<std::vector<QVariant>> items;
    for (int r = 0; r < rows.Count(); ++r) {
        const double price = rows.Field(r, u"Price"_s).AsDouble();
        // The flag alone does not earn the mark: an item flagged free but priced at 500 prints its
        // price without it.
        const bool free = rows.Field(r, u"ChargeFree"_s).AsInteger() != 0 && price == 0;
        // The values stand in the order of Fields(). The tax text is fetched with value(), which
        // gives an empty string for a flag outside the list, where indexing would be out of range.
        items.push_back({rows.Field(r, u"Code"_s).AsInteger(), rows.Field(r, u"Name"_s).AsString(),
                         rows.Field(r, u"MenuClassName"_s).AsString(), rows.Field(r, u"UriageClassName"_s).AsString(), price,
                         free ? u"✓"_s : QString(), taxes.value(int(rows.Field(r, u"Tax1Flag"_s).AsInteger())),
                         rows.Field(r, u"Barcode"_s).AsString()});
    }
    // Replaces the rows of an earlier Open, so calls do not add up.
    FRows.SetRows(std::move(items));
    return FRows.RecordCount() > 0;
}

bool TMenuItemListBRForm::Print()
{
    // The engine prints nothing, and says nothing, without a printer.
    if (BandReport1.PrinterDevice()->Printers().isEmpty()) return false;
    // An empty list prints nothing but still returns true; false stands for a missing printer
    // only.
    if (FRows.RecordCount() > 0) BandReport1.Print();
    return true;
}
