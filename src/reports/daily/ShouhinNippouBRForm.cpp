/*
 * Lays out and prints the two rankings side by side, grouped by menu class. The constructor splits
 * the rows into product lines and class totals, gives the report engine a small data set of class
 * and line index, and hangs handlers on the bands that fill the labels as each band is printed.
 * FClass and FNeedColumnHeader carry the state from the group header to the footer and to the
 * headings of a following page. The handlers hold this and the report points at FData, so the
 * object must stay where it was built.
 */
#include "reports/daily/ShouhinNippouBRForm.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRDBText.h"
#include "reportengine/BRGroup.h"
#include "reports/ReportPreview.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Must match the right edge of the last column: 118 + 55 + 12 = 185.
constexpr double ShouhinPageWidth = 185;
// The left ranking ends at 104 + 12 = 116, which leaves a gap of 2 before this one. The right-hand
// columns are given relative to it, so they move together when it changes.
constexpr double QuantityRankLeft = 118;   // where the ranking by quantity starts

// One column of the page; the headings, the product lines and the total line take their positions
// from the same table, so they stay aligned.
struct TShouhinColumn {
    double Left, Width;
    TAlignment Align;
    QString Caption;
};

// Millimetres. Rank and code keep a gap, the rank centred and the code from the left.
const std::array<TShouhinColumn, 13> ShouhinColumns{{
    {0, 8, TAlignment::taCenter, u"順位"_s},
    {9, 11, TAlignment::taLeftJustify, u"コード"_s},
    {20, 29, TAlignment::taLeftJustify, u"商品名"_s},
    {49, 16, TAlignment::taCenter, u"商品区分"_s},
    {65, 13, TAlignment::taRightJustify, u"単価"_s},
    {78, 10, TAlignment::taRightJustify, u"数量"_s},
    {88, 16, TAlignment::taRightJustify, u"売上金額"_s},
    {104, 12, TAlignment::taRightJustify, u"構成比"_s},
    {QuantityRankLeft, 8, TAlignment::taCenter, u"順位"_s},
    {QuantityRankLeft + 9, 11, TAlignment::taLeftJustify, u"コード"_s},
    {QuantityRankLeft + 20, 25, TAlignment::taLeftJustify, u"商品名"_s},
    {QuantityRankLeft + 45, 10, TAlignment::taRightJustify, u"数量"_s},
    {QuantityRankLeft + 55, 12, TAlignment::taRightJustify, u"構成比"_s},
}};
enum { cJunni1, cCode1, cName1, cClass, cPrice, cQuantity1, cKingaku, cRate, cJunni2, cCode2, cName2, cQuantity2, cRate2 };

constexpr int ShouhinFontPoints = 8;

// The two headings and the column captions, on the group header and on the column header alike.
void PlaceHeadings(TBRCustomBand& band)
{
    // Controls are created anew on the band passed in, because the group header and the column
    // header each need a set of their own.
    PlaceControl<TBRLabel>(band, 0, 1, 60, 5, 10).SetCaption(u"【売上高順位】"_s);
    PlaceControl<TBRLabel>(band, QuantityRankLeft, 1, 60, 5, 10).SetCaption(u"【販売数量順位】"_s);
    for (const TShouhinColumn& c : ShouhinColumns)
        PlaceControl<TBRLabel>(band, c.Left, 7, c.Width, 4.5, ShouhinFontPoints, TAlignment::taCenter).SetCaption(c.Caption);
    // The rules stop 2 short of the right-hand ranking, at 116, so the two tables stay visibly
    // apart.
    PlaceShape(band, TBRShapeType::brsTopAndBottom, 0, 6.5, QuantityRankLeft - 2, 5.5);
    PlaceShape(band, TBRShapeType::brsTopAndBottom, QuantityRankLeft, 6.5, ShouhinPageWidth - QuantityRankLeft, 5.5);
}

// Makes one empty label per column and returns them in column order; the bands' handlers set the
// texts later through Fill.
std::vector<TBRLabel*> PlaceLine(TBRCustomBand& band, double top)
{
    std::vector<TBRLabel*> labels;
    for (const TShouhinColumn& c : ShouhinColumns)
        labels.push_back(&PlaceControl<TBRLabel>(band, c.Left, top, c.Width, 4.5, ShouhinFontPoints, c.Align));
    return labels;
}

// Goes through Currency so that counts and amounts share one number format.
QString Count(qint64 v) { return AnsiFormat(u"%.0n"_s, {Currency(v)}); }
QString Money(const Currency& v) { return AnsiFormat(u"%.0n"_s, {v}); }
// One decimal: 33.333 reads "33.3%", and the total line's 100 reads "100.0%".
QString ShareText(double v) { return QString::number(v, 'f', 1) + u'%'; }
// Rank 0 means no rank and prints blank.
QString Rank(int v) { return v > 0 ? QString::number(v) : QString(); }

// Texts go to labels by position, so they must be given in the order of ShouhinColumns, with an
// empty text for a column left blank. The labels must number at least 13, as PlaceLine makes them.
void Fill(const std::vector<TBRLabel*>& labels, const std::array<QString, 13>& texts)
{
    for (size_t c = 0; c < texts.size(); ++c) labels[c]->SetCaption(texts[c]);
}

} // namespace

TShouhinNippouBRForm::TShouhinNippouBRForm(const std::vector<TShouhinRankRow>& rows, const QString& storeName,
                                           const QString& dataDate, const QString& title)
    : FData(u"ShouhinUriageReport"_s, {{u"Kubun"_s, TBRFieldType::ftInteger}, {u"Line"_s, TBRFieldType::ftInteger}})
{
    // The data set holds just the class, for the grouping, and an index into FLines, where the
    // handlers find the rest of the line.
    std::vector<std::vector<QVariant>> lines;
    for (const TShouhinRankRow& r : rows) {
        if (r.Total) {
            // Totals do not become detail rows; they are kept by class for the group footer.
            FTotals[r.MenuClass] = r;
            continue;
        }
        // The index is taken before the line is added, so it points at that line: with classes of
        // 3 and 2 products the indexes run 0 to 2 and 3 to 4.
        lines.push_back({r.MenuClass, int(FLines.size())});
        FLines.push_back(r);
    }
    FData.SetRows(std::move(lines));

    BandReport1.ReportTitle = title;
    BandReport1.Page().SetPaperSize(TBRPaperSize::A4);
    BandReport1.Font = QFont(ReportFontFamily, ShouhinFontPoints);
    BandReport1.SetDataSet(&FData);
    UseReportPreview(BandReport1);

    TBRBand& header = BandReport1.CreateBand(TBRBandType::rbPageHeader);
    header.Size().SetNativeHeight(250);
    PlaceControl<TBRLabel>(header, 0, 0, ShouhinPageWidth, 9, 16, TAlignment::taCenter).SetCaption(title);
    PlaceControl<TBRLabel>(header, 0, 12, 90, 5, 10).SetCaption(dataDate);
    PlaceControl<TBRLabel>(header, 90, 12, ShouhinPageWidth - 90, 5, 10, TAlignment::taRightJustify).SetCaption(storeName);
    // Left without a caption here; the time is filled in when a run starts.
    TBRLabel* printed = &PlaceControl<TBRLabel>(header, 90, 18, ShouhinPageWidth - 90, 4.5, ShouhinFontPoints, TAlignment::taRightJustify);

    TBRBand& columns = BandReport1.CreateBand(TBRBandType::rbColumnHeader);
    columns.Size().SetNativeHeight(130);
    PlaceHeadings(columns);
    // Prints the headings at the top of a page only while a class is still open. Where a new class
    // starts, its group header brings the headings itself, and printing both would double them.
    columns.BeforePrint = [this](TBRCustomBand&, bool& printBand) { printBand = FNeedColumnHeader; };

    TBRGroup& group = BandReport1.CreateBandOf<TBRGroup>();
    group.SetName(u"BRGroup1"_s);
    // Names the data set and its field as given to FData above; renaming either there breaks the
    // grouping.
    group.Expression = u"ShouhinUriageReport.Kubun"_s;
    group.Size().SetNativeHeight(130);
    PlaceHeadings(group);
    group.BeforePrint = [this](TBRCustomBand&, bool&) {
        // Remembered here so that the footer finds its total without relying on where the data set
        // stands by then.
        FClass = FData.FieldValue(0).toInt();
        FNeedColumnHeader = true;
    };

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(50);
    FDetail = PlaceLine(detail, 0.3);
    detail.BeforePrint = [this](TBRCustomBand&, bool& printBand) {
        // Past the last row there is no index to look up, so the band is suppressed.
        printBand = !FData.Eof();
        if (!printBand) return;
        const TShouhinRankRow& r = FLines[size_t(FData.FieldValue(1).toInt())];
        // A line without a right-hand product, its rank and code 0, leaves that half blank instead
        // of showing zeros.
        Fill(FDetail, {Rank(r.Junni1), ShouhinMenuCodeText(r.MenuCode1), r.Name1, r.ClassName, Money(r.Price),
                       Count(r.Quantity1), Money(r.Kingaku), ShareText(r.Rate), Rank(r.Junni2),
                       r.MenuCode2 ? ShouhinMenuCodeText(r.MenuCode2) : QString(), r.Name2,
                       r.Junni2 ? Count(r.Quantity2) : QString(), r.Junni2 ? ShareText(r.Rate2) : QString()});
    };

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbGroupFooter);
    footer.Size().SetNativeHeight(70);
    PlaceShape(footer, TBRShapeType::brsHorLine, 0, 0.3, QuantityRankLeft - 2, 0.2);
    PlaceShape(footer, TBRShapeType::brsHorLine, QuantityRankLeft, 0.3, ShouhinPageWidth - QuantityRankLeft, 0.2);
    FFooter = PlaceLine(footer, 0.8);
    // Ties the footer to the group, so it closes each class.
    group.SetFooterBand(&footer);
    footer.BeforePrint = [this](TBRCustomBand&, bool&) {
        // Expects a total line for the class among the constructor's rows; the lookup would
        // otherwise add an entry of zeros and print that.
        const TShouhinRankRow& t = FTotals[FClass];
        Fill(FFooter, {QString(), QString(), u"合計"_s, QString(), QString(), Count(t.Quantity1), Money(t.Kingaku),
                       ShareText(100), QString(), QString(), u"合計"_s, Count(t.Quantity2), ShareText(100)});
    };
    // The class is complete, so a page break from here on needs no repeated headings. Clearing
    // this after the footer has printed keeps them for a footer that itself falls on a new page.
    footer.AfterPrint = [this](TBRCustomBand&, bool) { FNeedColumnHeader = false; };

    TBRBand& pageFooter = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    pageFooter.Size().SetNativeHeight(60);
    PlaceControl<TBRSysData>(pageFooter, ShouhinPageWidth / 2 - 15, 1, 30, 5, 9, TAlignment::taCenter)
        .SetData(TBRSysDataType::brsPageNumber);

    // Runs at the start of each output, so a report printed again begins with a clean heading
    // state and shows the time of that run, not of its construction.
    BandReport1.BeforePrint = [this, printed](TCustomBandReport&, bool&) {
        FNeedColumnHeader = false;
        printed->SetCaption(u"印刷日時 "_s + DateText(u"yyyy/mm/dd hh:nn"_s, TClock::Now()));
    };
}

TShouhinNippouBRForm::~TShouhinNippouBRForm() = default;

void TShouhinNippouBRForm::Output(TOutput output, const QString& path)
{
    // The report holds no product line, so neither a preview nor a file is made.
    if (Empty()) return;
    OutputBandReport(BandReport1, output, path);
}
