/*
 * Lays out two A4 list pages and feeds them to the report engine line by line. Each constructor
 * sets up the page, places the heading and columns, and keeps the detail band's labels in FDetail.
 * During a run BeforePrint sets the line counter back to 0, and each OnNeedData call either writes
 * the next entry into those same labels or reports the end. The handlers capture this, so a page
 * object must stay at its address while its report is in use.
 */
#include "reports/cast/CastRankPages.h"

#include "model/JoshiRank.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRDBText.h"
#include "reportengine/ReportRows.h"
#include "reports/ReportForm.h"
#include "reports/ReportPreview.h"
#include "reports/cast/CastSales.h"
#include "reports/cast/JoshiRankReport.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A column of a page: caption, left and width in millimetres, alignment of its values.
struct TPageColumn {
    double Left, Width;
    TAlignment Align;
};

// A4 in the reports' font, in the back office's preview.
void SetUpPage(TBandReport& report, const QString& title, bool landscape)
{
    report.ReportTitle = title;
    report.Page().SetPaperSize(TBRPaperSize::A4);
    // Portrait is not set explicitly; it relies on the orientation the report starts with.
    if (landscape) report.Page().SetOrientation(TPrinterOrientation::poLandscape);
    report.Font = QFont(ReportFontFamily, 9);
    UseReportPreview(report);
}

// The page header: the title, the store and the period on the left, the time of printing on the
// right, a line beneath. The store and period labels are returned for the screen to fill.
std::pair<TBRLabel*, TBRLabel*> PlaceHeading(TBandReport& report, const QString& title, double width, const QString& note)
{
    TBRBand& header = report.CreateBand(TBRBandType::rbPageHeader);
    header.Size().SetNativeHeight(200);
    PlaceControl<TBRLabel>(header, 0, 0, 90, 9, 16).SetCaption(title);
    TBRLabel& store = PlaceControl<TBRLabel>(header, 0, 11, 90, 5, 10);
    TBRLabel& period = PlaceControl<TBRLabel>(header, 92, 3, 100, 6, 11);
    if (!note.isEmpty()) PlaceControl<TBRLabel>(header, 92, 11, 130, 5, 9).SetCaption(note);
    // Caption and time are placed from the right edge, so they follow the page width: at 272 the
    // caption takes 220 to 238 and the time 240 to 272.
    PlaceControl<TBRLabel>(header, width - 52, 3, 18, 5, 8, TAlignment::taRightJustify).SetCaption(u"印刷日時"_s);
    // The time is fixed when the page is built, so a preview printed later still carries the time
    // at which it was made.
    PlaceControl<TBRLabel>(header, width - 32, 3, 32, 5, 8).SetCaption(DateText(u"yyyy/mm/dd hh:nn"_s, TClock::Now()));
    PlaceShape(header, TBRShapeType::brsHorLine, 0, 18, width, 1);
    // Store first, period second: callers tie the pair in this order, and as both are TBRLabel
    // pointers the compiler would not notice a swap.
    return {&store, &period};
}

// The column captions with a line beneath, and the detail band's labels in the same places.
std::vector<TBRLabel*> PlaceColumns(TBandReport& report, const std::vector<TPageColumn>& columns,
                                    const QStringList& captions, const std::vector<TAlignment>& captionAlign, double width)
{
    TBRBand& header = report.CreateBand(TBRBandType::rbColumnHeader);
    header.Size().SetNativeHeight(65);
    // columns sets the count, so captions and captionAlign need at least as many entries. Each
    // label is 0.5 narrower than its column to keep neighbours apart: a column at 12 of width 28
    // gets a label from 12 to 39.5.
    for (size_t c = 0; c < columns.size(); ++c)
        PlaceControl<TBRLabel>(header, columns[c].Left, 0.5, columns[c].Width - 0.5, 4.5, 8, captionAlign[c])
            .SetCaption(captions[int(c)]);
    PlaceShape(header, TBRShapeType::brsHorLine, 0, 5.5, width, 1);

    TBRBand& detail = report.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(50);
    // The labels stay in column order, which is how Fill matches them with the texts.
    std::vector<TBRLabel*> labels;
    for (const TPageColumn& c : columns)
        labels.push_back(&PlaceControl<TBRLabel>(detail, c.Left, 0.5, c.Width - 0.5, 4.5, 8, c.Align));
    return labels;
}

// For pages whose captions stand like their values; the cast sales page passes its own list
// instead.
std::vector<TAlignment> Alignments(const std::vector<TPageColumn>& columns)
{
    std::vector<TAlignment> align;
    for (const TPageColumn& c : columns) align.push_back(c.Align);
    return align;
}

// Fills the labels with the texts, one each.
void Fill(const std::vector<TBRLabel*>& labels, const QStringList& texts)
{
    // The labels set the count: a shorter list of texts would be read past its end, and surplus
    // texts are ignored.
    for (size_t c = 0; c < labels.size(); ++c) labels[c]->SetCaption(texts[int(c)]);
}

// Both widths leave 25 mm of the A4 sheet for the margins: 297 - 272 and 210 - 185.
constexpr double LandscapeWidth = 272, PortraitWidth = 185;

// The 17 widths must match the shown columns of JoshiRankTable in number and order, and their sum
// must stay equal to LandscapeWidth.
std::vector<TPageColumn> JoshiRankColumns()
{
    // Rank centred, name left, the figures right; 272 mm across.
    const double widths[] = {12, 28, 12, 18, 16, 14, 16, 14, 14, 14, 16, 18, 18, 18, 18, 12, 14};
    std::vector<TPageColumn> columns;
    // Each column starts where the one before ends: 0, 12, 40, 52 and so on up to 258, whose width
    // of 14 ends at 272.
    double left = 0;
    for (size_t c = 0; c < std::size(widths); ++c) {
        columns.push_back({left, widths[c], c == 0 ? TAlignment::taCenter : c == 1 ? TAlignment::taLeftJustify
                                                                                   : TAlignment::taRightJustify});
        left += widths[c];
    }
    return columns;
}

} // namespace

TJoshiRankBRForm::TJoshiRankBRForm(const TJoshiRankList& list, bool withoutBNominate)
    : FTable(JoshiRankTable(list).Shown())
{
    SetUpPage(BandReport1, u"キャストランク集計"_s, true);
    std::tie(StoreName, DataDate) =
        PlaceHeading(BandReport1, u"キャストランク集計"_s, LandscapeWidth, withoutBNominate ? JoshiRankNote() : QString());
    const std::vector<TPageColumn> columns = JoshiRankColumns();
    QStringList captions;
    for (const TReportColumnInfo& c : FTable.Columns) captions << c.Caption;
    FDetail = PlaceColumns(BandReport1, columns, captions, Alignments(columns), LandscapeWidth);

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(70);
    PlaceShape(footer, TBRShapeType::brsHorLine, 0, 0, LandscapeWidth, 1);
    // Half the width less half the label's own 30 centres the number: 121 to 151.
    PlaceControl<TBRSysData>(footer, LandscapeWidth / 2 - 15, 1.5, 30, 5, 9, TAlignment::taCenter)
        .SetData(TBRSysDataType::brsPageNumber);

    // Starting from 0 in every run lets the same page object be run more than once.
    BandReport1.BeforePrint = [this](TCustomBandReport&, bool&) { ix = 0; };
    BandReport1.OnNeedData = [this](QObject*, bool& MoreData) {
        // A list without casts still prints its page: the headings, the foot and one blank line
        // (the engine starts no page for a report without a first line).
        const int count = int(FTable.Rows.size());
        // With three casts ix 0, 1 and 2 give lines and 3 ends the run; with none, ix 0 gives the
        // blank line and 1 ends it. The count > 0 test below keeps that blank line from reading a
        // row.
        MoreData = ix < std::max(count, 1);
        if (!MoreData) return;
        QStringList texts;
        for (size_t c = 0; c < FDetail.size(); ++c)
            texts << (count > 0 ? CellText(FTable.Columns[c].Kind, FTable.Rows[size_t(ix)][c]) : QString());
        Fill(FDetail, texts);
        ++ix;
    };
}

TJoshiRankBRForm::~TJoshiRankBRForm() = default;

TCastSalesBRForm::TCastSalesBRForm(const TSalesDataList& days) : FDays(days)
{
    SetUpPage(BandReport1, u"キャスト別売上"_s, false);
    std::tie(StoreName, DataDate) = PlaceHeading(BandReport1, u"キャスト別売上"_s, PortraitWidth, QString());
    const std::vector<TPageColumn> columns{{0, 40, TAlignment::taCenter},
                                           {40, 20, TAlignment::taCenter},
                                           {60, 40, TAlignment::taRightJustify},
                                           {100, 40, TAlignment::taRightJustify}};
    // The captions have their own alignments because the date heading stands left while the dates
    // beneath are centred.
    FDetail = PlaceColumns(BandReport1, columns, {u"日付"_s, u"曜日"_s, u"売上"_s, u"修正"_s},
                           {TAlignment::taLeftJustify, TAlignment::taCenter, TAlignment::taRightJustify,
                            TAlignment::taRightJustify},
                           PortraitWidth);

    BandReport1.BeforePrint = [this](TCustomBandReport&, bool&) { DataCount = 0; };
    BandReport1.OnNeedData = [this](QObject*, bool& MoreData) {
        // An empty list ends at once, without the blank line that the rank page supplies.
        MoreData = DataCount < FDays.Count();
        if (!MoreData) return;
        const TSalesData& d = FDays.Get(DataCount);
        // The texts follow the order of the four columns; the amounts are written without decimals
        // and with thousands separators, 12345 as 12,345.
        Fill(FDetail, {DateText(u"yyyy/mm/dd"_s, d.DataDate), DateText(u"aaa"_s, d.DataDate),
                       AnsiFormat(u"%.0n"_s, {d.Sales.ToDouble()}), AnsiFormat(u"%.0n"_s, {d.Adjust.ToDouble()})});
        ++DataCount;
    };
}

TCastSalesBRForm::~TCastSalesBRForm() = default;
