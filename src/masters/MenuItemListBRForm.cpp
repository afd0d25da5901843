#include "masters/MenuItemListBRForm.h"

#include "model/FieldTexts.h"
#include "model/MenuItemDataModule.h"
#include "platform/Clock.h"
#include "reportengine/BRDBText.h"
#include "reportengine/BRDataSet.h"
#include "reportengine/BRLabel.h"
#include "reportengine/BRShape.h"

using namespace Qt::StringLiterals;

// The list's rows as the report reads them, with the free mark and the tax text worked out.
class TMenuItemListBRForm::TRows : public TBRDataSet {
public:
    void Load(const TQueryRows& rows)
    {
        const QStringList taxes = TaxFlagTexts();
        FRows.clear();
        for (int r = 0; r < rows.Count(); ++r) {
            const double price = rows.Field(r, u"Price"_s).AsDouble();
            const bool free = rows.Field(r, u"ChargeFree"_s).AsInteger() != 0 && price == 0;
            FRows.push_back({rows.Field(r, u"Code"_s).AsInteger(), rows.Field(r, u"Name"_s).AsString(),
                             rows.Field(r, u"MenuClassName"_s).AsString(), rows.Field(r, u"UriageClassName"_s).AsString(),
                             price, free ? u"✓"_s : QString(),
                             taxes.value(int(rows.Field(r, u"Tax1Flag"_s).AsInteger())),
                             rows.Field(r, u"Barcode"_s).AsString()});
        }
        FCurrent = 0;
    }
    QString Name() const override { return u"MenuItemList"_s; }
    int FindField(const QString& name) const override
    {
        for (int i = 0; i < FieldCount(); ++i)
            if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    int FieldCount() const override { return int(Fields().size()); }
    QString FieldName(int field) const override { return Fields()[size_t(field)].first; }
    TBRFieldType FieldType(int field) const override { return Fields()[size_t(field)].second; }
    QVariant FieldValue(int field) const override { return Eof() ? QVariant() : FRows[size_t(FCurrent)][size_t(field)]; }
    int FieldSize(int) const override { return 0; }
    int RecordCount() const override { return int(FRows.size()); }
    bool Active() const override { return true; }
    void First() override { FCurrent = 0; }
    void Next() override { FCurrent = std::min(FCurrent + 1, RecordCount()); }
    void Prior() override { FCurrent = std::max(FCurrent - 1, 0); }
    void Last() override { FCurrent = std::max(RecordCount() - 1, 0); }
    bool Eof() const override { return FCurrent >= RecordCount(); }

private:
    static const std::vector<std::pair<QString, TBRFieldType>>& Fields()
    {
        static const std::vector<std::pair<QString, TBRFieldType>> fields = {
            {u"Code"_s, TBRFieldType::ftInteger},      {u"Name"_s, TBRFieldType::ftString},
            {u"MenuClassName"_s, TBRFieldType::ftString}, {u"UriageClassName"_s, TBRFieldType::ftString},
            {u"Price"_s, TBRFieldType::ftFloat},       {u"FreeMark"_s, TBRFieldType::ftString},
            {u"TaxText"_s, TBRFieldType::ftString},    {u"Barcode"_s, TBRFieldType::ftString}};
        return fields;
    }
    std::vector<std::vector<QVariant>> FRows;
    int FCurrent = 0;
};

namespace {

const QString FontFamily = u"Noto Sans CJK JP"_s;

template <class T>
T& Place(TBRCustomBand& band, double left, double top, double width, double height, int points, TAlignment align)
{
    T& control = band.AddPrintable<T>();
    control.Size().SetBoundsMM(left, top, width, height);
    control.AutoSize = false;
    control.SetTransparent(true);
    control.Font = QFont(FontFamily, points);
    control.SetAlignment(align);
    return control;
}

// The columns: caption, field, left and width in millimetres, alignment.
struct TColumn {
    const char* Caption;
    const char* Field;
    double Left, Width;
    TAlignment Align;
};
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

} // namespace

TMenuItemListBRForm::TMenuItemListBRForm(TMenuItemDataModule& menu) : FMenu(menu), FRows(std::make_unique<TRows>())
{
    BandReport1.ReportTitle = u"素材マスター一覧表"_s;
    BandReport1.Page().SetPaperSize(TBRPaperSize::A4);
    BandReport1.Font = QFont(FontFamily, 10);
    BandReport1.SetDataSet(FRows.get());

    TBRBand& header = BandReport1.CreateBand(TBRBandType::rbPageHeader);
    header.Size().SetNativeHeight(260);
    Place<TBRLabel>(header, 0, 0, 120, 9, 16, TAlignment::taLeftJustify).SetCaption(u"商品メニュー一覧表"_s);
    Place<TBRLabel>(header, 130, 2, 20, 5, 9, TAlignment::taRightJustify).SetCaption(u"印刷日時"_s);
    Place<TBRLabel>(header, 152, 2, 38, 5, 9, TAlignment::taLeftJustify)
        .SetCaption(TClock::Now().toString(u"yyyy/MM/dd hh:mm"_s));
    for (const TColumn& c : Columns)
        Place<TBRLabel>(header, c.Left, 19, c.Width, 5, 9, c.Align).SetCaption(QString::fromUtf8(c.Caption));
    TBRShape& rule = header.AddPrintable<TBRShape>();
    rule.Shape = TBRShapeType::brsHorLine;
    rule.Size().SetBoundsMM(0, 25, 190, 1);

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(60);
    for (const TColumn& c : Columns) {
        TBRDBText& text = Place<TBRDBText>(detail, c.Left, 0.5, c.Width, 5, 9, c.Align);
        text.SetDataSet(FRows.get());
        text.SetDataField(QLatin1String(c.Field));
        if (QLatin1String(c.Field) == u"Price"_s) text.Mask = u"#,##0"_s;
    }

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(80);
    Place<TBRSysData>(footer, 80, 2, 30, 5, 9, TAlignment::taCenter).SetData(TBRSysDataType::brsPageNumber);
}

TMenuItemListBRForm::~TMenuItemListBRForm() = default;

bool TMenuItemListBRForm::Open()
{
    FRows->Load(FMenu.MenuItemListQuery());
    return FRows->RecordCount() > 0;
}

void TMenuItemListBRForm::Print()
{
    if (FRows->RecordCount() > 0) BandReport1.Print();
}
