/*
 * Prints the monthly tax report from its own copy of a day buffer. The constructor lays out the
 * bands and ties three report events to the methods below, which share the cursor DataCount and
 * the running totals. The start of a run zeroes them, each request for data fills the detail
 * labels with one day and adds it up, and the summary band then shows the sums. The columns are
 * matched by index throughout, so spans, names, captions and texts must keep one order.
 */
#include "reports/monthly/TaxGeppouBRForm.h"

#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportPreview.h"
#include "reports/monthly/GeppouPageBands.h"

using namespace Qt::StringLiterals;

namespace {

// Equals the right edge of the last column, 163.5 + 21.5, so the frames end where the columns do.
constexpr double TaxPageWidth = 185;
// Left and width of each column in millimetres: the day, parties, guests, the three amounts and
// the first and last receipt number.
const std::array<std::pair<double, double>, 8> TaxSpans{{{0, 22}, {22, 18}, {40, 18}, {58, 30}, {88, 27}, {115, 27}, {142, 21.5},
                                                      {163.5, 21.5}}};
// Same order as TaxSpans. Each name must contain "Label", the part PlaceTaxLine swaps for its
// suffix.
const std::array<QString, 8> LabelNames{u"DateLabel"_s,    u"KumiLabel"_s,    u"NsuuLabel"_s,     u"ObjectLabel"_s,
                                   u"ExcludeLabel"_s, u"IncludeLabel"_s, u"StartRnoLabel"_s, u"EndRnoLabel"_s};

QString Yen(const Currency& v) { return AnsiFormat(u"%.0n"_s, {v}); }

// A line of labels, one per column: the day centred, the rest right-aligned.
std::vector<TBRLabel*> PlaceTaxLine(TBRBand& band, double top, const QString& suffix)
{
    std::vector<TBRLabel*> labels;
    for (size_t c = 0; c < TaxSpans.size(); ++c) {
        // One millimetre less than the column keeps neighbours apart: the parties label runs from
        // 22 to 39 and the guests start at 40.
        TBRLabel& l = PlaceControl<TBRLabel>(band, TaxSpans[c].first, top, TaxSpans[c].second - 1, 4.5, 9,
                                             c == 0 ? TAlignment::taCenter : TAlignment::taRightJustify);
        // The suffix keeps the two lines' names distinct: KumiLabel in the detail band,
        // KumiTotalLabel in the summary.
        l.SetName(QString(LabelNames[c]).replace(u"Label"_s, suffix));
        labels.push_back(&l);
    }
    return labels;
}

} // namespace

TTaxGeppouBRForm::TTaxGeppouBRForm(const TBuffer& buffer, const QString& storeName, const QString& dataDate)
    : FBuffer(buffer)
{
    BandReport1.ReportTitle = u"税金月報"_s;
    BandReport1.Page().SetPaperSize(TBRPaperSize::A4);
    BandReport1.Font = QFont(ReportFontFamily, 9);
    BandReport1.SetPrintIfEmpty(true);
    UseReportPreview(BandReport1);
    // The captions in two lines: the receipt numbers' heading over 自 and 至, the others beside.
    TBRBand& header = PlaceGeppouPageBands(BandReport1, u"税金月報"_s, TaxPageWidth, storeName, dataDate, 11);
    constexpr double Top = GeppouCaptionTop;
    // Only six captions for eight columns; the last two share the receipt heading placed after the
    // loop.
    const std::array<QString, 6> captions{u"日  付"_s,   u"利用組数"_s,       u"利用人数"_s,
                                          u"課税売上"_s, u"消費税（外税）"_s, u"消費税（内税）"_s};
    for (size_t c = 0; c < captions.size(); ++c)
        PlaceControl<TBRLabel>(header, TaxSpans[c].first, Top + 3.5, TaxSpans[c].second - 1, 4.5, 9, TAlignment::taCenter)
            .SetCaption(captions[c]);
    PlaceControl<TBRLabel>(header, TaxSpans[6].first, Top + 0.8, TaxSpans[6].second + TaxSpans[7].second, 4.5, 9, TAlignment::taCenter)
        .SetCaption(u"レ シ ー ト Ｎ ｏ．"_s);
    // Inset by 2 mm on both sides of the two receipt columns: from 144 to 183 within 142 to 185.
    PlaceShape(header, TBRShapeType::brsHorLine, TaxSpans[6].first + 2, Top + 5.5, TaxSpans[6].second + TaxSpans[7].second - 4, 0.3);
    PlaceControl<TBRLabel>(header, TaxSpans[6].first, Top + 6, TaxSpans[6].second, 4.5, 9, TAlignment::taCenter).SetCaption(u"自"_s);
    PlaceControl<TBRLabel>(header, TaxSpans[7].first, Top + 6, TaxSpans[7].second, 4.5, 9, TAlignment::taCenter).SetCaption(u"至"_s);
    PlaceShape(header, TBRShapeType::brsTopAndBottom, 0, Top, TaxPageWidth, 11);

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(55);
    FDetail = PlaceTaxLine(detail, 0.5, u"Label"_s);

    TBRBand& summary = BandReport1.CreateBand(TBRBandType::rbSummary);
    summary.SetName(u"BRBand5"_s);
    summary.Size().SetNativeHeight(60);
    PlaceShape(summary, TBRShapeType::brsTopAndBottom, 0, 0, TaxPageWidth, 6);
    // Eight labels as in the detail line, but the two receipt columns get no text, since numbers
    // there have no sum.
    FTotal = PlaceTaxLine(summary, 0.8, u"TotalLabel"_s);
    FTotal[0]->SetCaption(u"合  計"_s);

    // The handlers capture this object, so it must stay alive and in place while the report can
    // run.
    BandReport1.BeforePrint = [this](TCustomBandReport&, bool&) { BandReport1BeforePrint(); };
    BandReport1.OnNeedData = [this](QObject*, bool& moreData) { BandReport1NeedData(moreData); };
    summary.BeforePrint = [this](TBRCustomBand&, bool&) { BRBand5BeforePrint(); };
}

TTaxGeppouBRForm::~TTaxGeppouBRForm() = default;

void TTaxGeppouBRForm::BandReport1BeforePrint()
{
    // Without this reset a second run would start at the end of the buffer and add to the old
    // totals.
    DataCount = 0;
    KumiTotal = NsuuTotal = 0;
    ObjectTotal = ExcludeTotal = IncludeTotal = Currency();
}

void TTaxGeppouBRForm::BandReport1NeedData(bool& moreData)
{
    // The days must fill the buffer from index 0 without gaps, as the first invalid date ends the
    // report. The bound is tested first so that a full buffer is not read past its end.
    moreData = DataCount < TGeppouDataModule::MaxDays && FBuffer[size_t(DataCount)].DataDate.isValid();
    if (!moreData) {
        // A buffer without days still prints its page, with one blank line above the totals
        // (the engine starts no page for a report whose first line is missing).
        moreData = DataCount == 0;
        for (TBRLabel* l : FDetail) l->SetCaption(QString());
        // Makes the next call fail the bound test with a nonzero count, so the blank line is given
        // once only.
        DataCount = TGeppouDataModule::MaxDays;
        return;
    }
    const TTaxData& d = FBuffer[size_t(DataCount)];
    // The two receipt numbers mark "none" differently: NoReceipt for the first, 0 for the last.
    // Either gives an empty field; otherwise the number is padded to eight digits, 123 becoming
    // 00000123.
    const std::array<QString, 8> texts{DateText(u"d(aaa)"_s, d.DataDate),
                                       QString::number(d.Kumi),
                                       QString::number(d.Nsuu),
                                       Yen(d.Tax1Object),
                                       Yen(d.Tax1Exclude),
                                       Yen(d.Tax1Include),
                                       d.StartReceiptNo == TTaxData::NoReceipt ? QString()
                                                                               : AnsiFormat(u"%.8d"_s, {d.StartReceiptNo}),
                                       d.EndReceiptNo == 0 ? QString() : AnsiFormat(u"%.8d"_s, {d.EndReceiptNo})};
    for (size_t c = 0; c < texts.size(); ++c) FDetail[c]->SetCaption(texts[c]);
    // The totals grow as lines are delivered, so they are complete only after the last day. The
    // blank line returned earlier and adds nothing.
    KumiTotal += d.Kumi;
    NsuuTotal += d.Nsuu;
    ObjectTotal += d.Tax1Object;
    ExcludeTotal += d.Tax1Exclude;
    IncludeTotal += d.Tax1Include;
    ++DataCount;
}

void TTaxGeppouBRForm::BRBand5BeforePrint()
{
    // Runs from the summary band's own event because the sums are not known when the labels are
    // made. Label 0 keeps its fixed caption.
    FTotal[1]->SetCaption(QString::number(KumiTotal));
    FTotal[2]->SetCaption(QString::number(NsuuTotal));
    FTotal[3]->SetCaption(Yen(ObjectTotal));
    FTotal[4]->SetCaption(Yen(ExcludeTotal));
    FTotal[5]->SetCaption(Yen(IncludeTotal));
}

void TTaxGeppouBRForm::Output(TOutput output, const QString& path) { OutputBandReport(BandReport1, output, path); }
