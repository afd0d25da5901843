/*
 * Lays out a member list and shows its preview, driven by one static column table. The table names
 * the columns a walk selects, the data set's fields, the captions and the detail controls, and its
 * index ties them together. The constructor builds the bands and gives the data set a function
 * that starts a walk. A walk runs the search's statement again and turns its rows into finished
 * text, which the detail controls print, shrinking what is too wide.
 */
#include "members/MemberListBRForm.h"

#include "members/MemberExtract.h"
#include "platform/Clock.h"
#include "reportengine/BRDBText.h"
#include "reports/ReportPreview.h"

#include <QFontMetricsF>

using namespace Qt::StringLiterals;

namespace {

// The right edge in millimetres: the last column of both lines ends here (143 + 42 and 160 + 25).
constexpr double Width = 185;
const QString Title = u"会員抽出結果リスト"_s;

// A detail field: the column, left and top (line 0 or 1) in millimetres, its width, alignment.
struct TColumn {
    // Goes into the statement as a column of "Member", and Walk picks the date format by it, so a
    // renamed column has to change in both places.
    const char* Field;
    const char* Caption;
    double Left, Width;
    int Line;
    TAlignment Align;
};
constexpr TAlignment L = TAlignment::taLeftJustify, C = TAlignment::taCenter, R = TAlignment::taRightJustify;
// The first line gives the addresses the most room: fifteen full-width characters each.
const TColumn Columns[] = {
    {"MemberNo", "会員番号", 0, 14, 0, L},        {"Name", "氏名", 15, 28, 0, L},
    {"HomePost", "郵便番号", 44, 13, 0, L},       {"HomeAddr1", "住所１", 58, 41.5, 0, L},
    {"HomeAddr2", "住所２", 100.5, 41.5, 0, L},   {"HomeAddr3", "住所３", 143, 42, 0, L},
    {"Sex", "性別", 0, 12, 1, L},                 {"Kana", "フリガナ", 13, 40, 1, L},
    {"HomeTel1", "電話番号", 54, 25, 1, L},       {"Birth", "生年月日", 80, 17, 1, C},
    {"Touroku", "登録年月日", 98, 17, 1, C},      {"Raiten", "来店回数", 115, 12, 1, R},
    {"SeisanPoint", "精算Ｐ", 127, 16, 1, R},     {"RaitenPoint", "来店Ｐ", 143, 16, 1, R},
    {"LastCome", "最終来店日", 160, 25, 1, C},
};

// All fields are strings, because Walk has already formatted the values. F0 is the member number
// and F14 the last visit; the detail controls build the same names from the same index.
TBRRowsDataSet::TFields Fields()
{
    // Short field names: a control's design caption is its field's name, and must fit it.
    TBRRowsDataSet::TFields fields;
    for (size_t c = 0; c < std::size(Columns); ++c) fields.emplace_back(u"F%1"_s.arg(c), TBRFieldType::ftString);
    return fields;
}

QString Text(const TField& f, const QString& format = {})
{
    // NULL prints as an empty text, so a member without a birth date leaves the place blank.
    if (f.IsNull()) return {};
    if (format.isEmpty()) return f.AsString();
    // The format's length decides how the field is read: "yyyy/MM/dd" has 10 characters and reads
    // a date, "yyyy/MM/dd hh:mm" has 16 and reads the time as well.
    return format.size() > 10 ? f.AsDateTime().toString(format) : f.AsDate().toString(format);
}

// A text longer than its column prints smaller, so that it prints whole (an address of 32
// characters in a column of fifteen at the list's size).
void FitToColumn(TBRDBText& text, double width, int points)
{
    // The size is set at every call, also back to the full one, because the same control prints
    // the next member and would otherwise keep a reduced size.
    text.OnPrint = [&text, width, points](QObject*, QString& value) {
        QFont font(ReportFontFamily);
        font.setPixelSize(100);
        // Measured at 100 pixels, the advance over 100 is the width in ems, and one em at 8 points
        // is 8 / 72 * 25.4 = 2.82 mm. An address of 32 characters one em wide needs 90.3 mm; in a
        // column of 41.5 mm it prints at 8 * 39.4 / 90.3, about 3.5 points.
        const double needs = QFontMetricsF(font).horizontalAdvance(value) / 100.0 * (points / 72.0 * 25.4);
        // A little room kept: the page measures at its own resolution.
        text.Font.setPointSizeF(needs > width * 0.95 ? points * width * 0.95 / needs : points);
    };
}

QStringList ColumnNames()
{
    QStringList names;
    for (const TColumn& c : Columns) names << QLatin1String(c.Field);
    return names;
}

// A walk over the members found, one report row at a time.
TBRStreamDataSet::TNextRow Walk(const TFoundMembers& members)
{
    // Shared, because TMemberRows owns its query through a unique_ptr and cannot be copied with
    // the function returned. The walk lives as long as the last copy of that function.
    auto rows = std::make_shared<TMemberRows>(members, ColumnNames());
    return [rows](std::vector<QVariant>& row) {
        if (!rows->Next()) return false;
        for (size_t c = 0; c < std::size(Columns); ++c) {
            // Reading by place is right only because ColumnNames lists the columns in the table's
            // order.
            const TField& f = rows->Field(int(c));
            const QString field = QLatin1String(Columns[c].Field);
            if (field == u"Birth"_s || field == u"Touroku"_s)
                row.emplace_back(Text(f, u"yyyy/MM/dd"_s));
            else if (field == u"LastCome"_s)
                row.emplace_back(Text(f, u"yyyy/MM/dd hh:mm"_s));
            else
                row.emplace_back(Text(f));
        }
        return true;
    };
}

} // namespace

TMemberListBRForm::TMemberListBRForm(const TFoundMembers& members)
    : FRows(u"MemberQuery"_s, Fields(), members.Count(), [&members] { return Walk(members); })
{
    SetUpStockReport(BandReport1, FRows, Title, 8);
    UseReportPreview(BandReport1);

    TBRBand& header = BandReport1.CreateBand(TBRBandType::rbPageHeader);
    header.Size().SetNativeHeight(110);
    PlaceControl<TBRLabel>(header, 0, 0, 100, 8, 14).SetCaption(Title);
    PlaceControl<TBRLabel>(header, 120, 2, 18, 5, 8, TAlignment::taRightJustify).SetCaption(u"印刷日時"_s);
    // Taken once, while the report is built, so all pages carry the same time.
    PlaceControl<TBRLabel>(header, 140, 2, 45, 5, 8).SetCaption(TClock::Now().toString(u"yyyy/MM/dd hh:mm"_s));

    TBRBand& columnHeader = BandReport1.CreateBand(TBRBandType::rbColumnHeader);
    columnHeader.Size().SetNativeHeight(105);
    for (const TColumn& c : Columns)
        PlaceControl<TBRLabel>(columnHeader, c.Left, 0.5 + 5 * c.Line, c.Width, 4.5, 7, c.Align)
            .SetCaption(QString::fromUtf8(c.Caption));
    PlaceShape(columnHeader, TBRShapeType::brsTopAndBottom, 0, 0, Width, 10.5);

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(112);
    for (size_t i = 0; i < std::size(Columns); ++i) {
        const TColumn& c = Columns[i];
        TBRDBText& text = PlaceControl<TBRDBText>(detail, c.Left, 0.5 + 5 * c.Line, c.Width, 4.5, 8, c.Align);
        text.SetDataSet(&FRows);
        text.SetDataField(u"F%1"_s.arg(i));
        // Only left-aligned texts shrink; the dates and figures, centred or right-aligned, stay at
        // 8 points.
        if (c.Align == L) FitToColumn(text, c.Width, 8);
    }
    PlaceShape(detail, TBRShapeType::brsHorLine, 0, 10.6, Width, 1).Pen.setStyle(Qt::DotLine);

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(60);
    PlaceControl<TBRSysData>(footer, Width / 2 - 15, 1, 30, 5, 9, TAlignment::taCenter).SetData(TBRSysDataType::brsPageNumber);
}

TMemberListBRForm::~TMemberListBRForm() = default;

void TMemberListBRForm::Preview()
{
    if (FRows.RecordCount() > 0) BandReport1.Preview();
}
