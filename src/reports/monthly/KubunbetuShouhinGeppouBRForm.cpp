/*
 * Adds up the sales rows per class and overall, then builds the bands of the page, whose texts are
 * filled in as each band is about to print. The data set carries no more than the class and the
 * row's index in FSales; the heading and detail handlers fetch the rest from FSales by that index.
 * The sums are complete before anything prints, so a line can show its share of a class whose
 * later lines are still to come. The heading leaves its class in FClass for the footer that
 * follows.
 */
#include "reports/monthly/KubunbetuShouhinGeppouBRForm.h"

#include "platform/JapaneseText.h"
#include "reportengine/BRGroup.h"
#include "reports/ReportPreview.h"
#include "reports/daily/SoukatuNippouDataModule.h"
#include "reports/monthly/GeppouPageBands.h"

using namespace Qt::StringLiterals;

namespace {

// The right edge of the last column, 163 + 22. The frames and rules are drawn to this width, so it
// has to follow a change of Spans.
constexpr double KubunPageWidth = 185;
// Left and width of each column in millimetres.
const std::array<std::pair<double, double>, 6> Spans{{{0, 24}, {24, 67}, {91, 20}, {111, 24}, {135, 28}, {163, 22}}};
// The order shared by Spans, the captions and the six texts given to Fill. PlaceLine relies on it
// too: columns up to cName are aligned left.
enum { cCode, cName, cQuantity, cQuantityRate, cAmount, cAmountRate };

// Multiplies before dividing: 30 of 120 is 3000 / 120 and prints 25.0, padded to five characters,
// with the percent sign.
QString ShareText(const Currency& part, const Currency& whole)
{
    return AnsiFormat(u"%5.1f%%"_s, {Quotient(part * 100, whole)});
}
QString Sum(const Currency& v) { return AnsiFormat(u"%.0n"_s, {v}); }

// A line of the six columns: code and name on the left, the figures on the right.
std::vector<TBRLabel*> PlaceLine(TBRCustomBand& band, double top)
{
    std::vector<TBRLabel*> labels;
    // The text starts 0.5 inside its column and ends 1 short of it: the quantity runs from 91.5 to
    // 110, and the next column starts at 111.
    for (size_t c = 0; c < Spans.size(); ++c)
        labels.push_back(&PlaceControl<TBRLabel>(band, Spans[c].first + 0.5, top, Spans[c].second - 1.5, 4.5, 9,
                                                 c <= cName ? TAlignment::taLeftJustify : TAlignment::taRightJustify));
    return labels;
}

void Fill(const std::vector<TBRLabel*>& labels, const std::array<QString, 6>& texts)
{
    for (size_t c = 0; c < texts.size(); ++c) labels[c]->SetCaption(texts[c]);
}

} // namespace

// The band handlers capture this, so the form has to stay at one address for as long as the report
// can print.
TKubunbetuShouhinGeppouBRForm::TKubunbetuShouhinGeppouBRForm(std::vector<TShouhinSales> sales, const QString& storeName,
                                                             const QString& dataDate)
    : FSales(std::move(sales)), FData(u"KubunbetuShouhinReport"_s, {{u"MenuClass"_s, TBRFieldType::ftInteger},
                                                                  {u"Row"_s, TBRFieldType::ftInteger}})
{
    std::vector<std::vector<QVariant>> rows;
    for (size_t i = 0; i < FSales.size(); ++i) {
        const TShouhinSales& s = FSales[i];
        // The first row of a class creates its entry. Each class in FSales therefore has one, and
        // the lookups with at() while printing find it.
        FClasses[s.MenuClass].Quantity += s.Quantity;
        FClasses[s.MenuClass].Amount += s.Kingaku;
        FAll.Quantity += s.Quantity;
        FAll.Amount += s.Kingaku;
        // Column 1 is the index into FSales that the handlers read back with FieldValue(1).
        rows.push_back({s.MenuClass, int(i)});
    }
    FData.SetRows(std::move(rows));

    BandReport1.ReportTitle = u"区分別商品月報"_s;
    BandReport1.Page().SetPaperSize(TBRPaperSize::A4);
    BandReport1.Font = QFont(ReportFontFamily, 9);
    BandReport1.SetDataSet(&FData);
    BandReport1.SetPrintIfEmpty(true);
    UseReportPreview(BandReport1);
    TBRBand& header = PlaceGeppouPageBands(BandReport1, u"区分別商品売上月報"_s, KubunPageWidth, storeName, dataDate, 6);
    const std::array<QString, 6> captions{u"商品コード"_s, u"商 品 名"_s, u"数量"_s, u"数量構成比"_s, u"金額"_s, u"金額構成比"_s};
    for (size_t c = 0; c < captions.size(); ++c)
        PlaceControl<TBRLabel>(header, Spans[c].first, GeppouCaptionTop + 0.8, Spans[c].second, 4.5, 9, TAlignment::taCenter)
            .SetCaption(captions[c]);
    PlaceShape(header, TBRShapeType::brsTopAndBottom, 0, GeppouCaptionTop, KubunPageWidth, 6);

    TBRGroup& group = BandReport1.CreateBandOf<TBRGroup>();
    group.SetName(u"BRGroup1"_s);
    // Must match the data set and field names FData was constructed with. The sales have to arrive
    // sorted by class: a class met again later would get a second heading and footer, with the
    // full class totals in both footers.
    group.Expression = u"KubunbetuShouhinReport.MenuClass"_s;
    group.Size().SetNativeHeight(60);
    KubunTitle = &PlaceControl<TBRLabel>(group, 1, 1, 120, 5, 10);
    KubunTitle->SetName(u"KubunTitle"_s);
    group.BeforePrint = [this](TBRCustomBand&, bool&) { BRGroup1BeforePrint(); };

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(50);
    FDetail = PlaceLine(detail, 0.3);
    detail.BeforePrint = [this](TBRCustomBand&, bool& printBand) { DetailBeforePrint(printBand); };

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbGroupFooter);
    footer.Size().SetNativeHeight(80);
    PlaceShape(footer, TBRShapeType::brsHorLine, Spans[cName].first, 0.3, KubunPageWidth - Spans[cName].first, 0.2);
    FFooter = PlaceLine(footer, 0.8);
    FFooter[cName]->SetCaption(u"区分合計"_s);
    group.SetFooterBand(&footer);
    footer.BeforePrint = [this](TBRCustomBand&, bool&) { GroupFooterBeforePrint(); };

    TBRBand& summary = BandReport1.CreateBand(TBRBandType::rbSummary);
    summary.Size().SetNativeHeight(70);
    PlaceShape(summary, TBRShapeType::brsTopAndBottom, 0, 0.5, KubunPageWidth, 6);
    FSummary = PlaceLine(summary, 1.3);
    FSummary[cName]->SetCaption(u"全合計"_s);
    summary.BeforePrint = [this](TBRCustomBand&, bool&) { SummaryBeforePrint(); };
}

TKubunbetuShouhinGeppouBRForm::~TKubunbetuShouhinGeppouBRForm() = default;

void TKubunbetuShouhinGeppouBRForm::BRGroup1BeforePrint()
{
    const TShouhinSales& s = FSales[size_t(FData.FieldValue(1).toInt())];
    FClass = s.MenuClass;
    KubunTitle->SetCaption(s.ClassName);
}

void TKubunbetuShouhinGeppouBRForm::DetailBeforePrint(bool& printBand)
{
    // The empty report's one pass of the detail prints nothing.
    printBand = !FData.Eof();
    // Past the end there is no current row, so no index to look up in FSales.
    if (!printBand) return;
    const TShouhinSales& s = FSales[size_t(FData.FieldValue(1).toInt())];
    const TClassTotal& total = FClasses.at(s.MenuClass);
    Fill(FDetail, {QString::number(s.Code), s.ItemName, QString::number(s.Quantity),
                   ShareText(Currency(s.Quantity), Currency(total.Quantity)), Sum(s.Kingaku), ShareText(s.Kingaku, total.Amount)});
}

void TKubunbetuShouhinGeppouBRForm::GroupFooterBeforePrint()
{
    const TClassTotal& total = FClasses.at(FClass);
    Fill(FFooter, {QString(), u"区分合計"_s, Sum(Currency(total.Quantity)), KubunQuantityRatePrint(), Sum(total.Amount),
                   kubunAmountRatePrint()});
}

void TKubunbetuShouhinGeppouBRForm::SummaryBeforePrint()
{
    // Needs FAll alone, so it also works without sales, when FClasses has no entry.
    Fill(FSummary, {QString(), u"全合計"_s, Sum(Currency(FAll.Quantity)), QString(), Sum(FAll.Amount), QString()});
}

QString TKubunbetuShouhinGeppouBRForm::KubunQuantityRatePrint() const
{
    // A class's share is of the grand total, a product's of its class: 40 pieces in a class of 100
    // print 40.0%, and that class among 400 pieces prints 25.0%.
    return ShareText(Currency(FClasses.at(FClass).Quantity), Currency(FAll.Quantity));
}

QString TKubunbetuShouhinGeppouBRForm::kubunAmountRatePrint() const
{
    return ShareText(FClasses.at(FClass).Amount, FAll.Amount);
}

void TKubunbetuShouhinGeppouBRForm::Output(TOutput output, const QString& path)
{
    OutputBandReport(BandReport1, output, path);
}
