#include "reports/RowsReport.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "reportengine/BRDBText.h"
#include "reports/ReportPreview.h"

#include <QFontMetricsF>

using namespace Qt::StringLiterals;

namespace {

// The page's printable width in millimetres.
double PageWidth(bool landscape) { return landscape ? 272 : 185; }

TBRRowsDataSet::TFields Fields(const TReportTable& table)
{
    TBRRowsDataSet::TFields fields;
    for (size_t c = 0; c < table.Columns.size(); ++c) fields.emplace_back(u"F%1"_s.arg(c), TBRFieldType::ftString);
    return fields;
}

// Every row as the texts the grid shows.
std::vector<std::vector<QVariant>> Texts(const TReportTable& table)
{
    std::vector<std::vector<QVariant>> rows;
    for (const TReportValues& row : table.Rows) {
        std::vector<QVariant> texts;
        for (size_t c = 0; c < table.Columns.size(); ++c) texts.push_back(CellText(table.Columns[c].Kind, row[c]));
        rows.push_back(std::move(texts));
    }
    return rows;
}

constexpr int RowPoints = 8;   // the captions', rows' and totals' font

// The millimetres text takes in the rows' font.
double TextWidth(const QFontMetricsF& metrics, const QString& text)
{
    double widest = 0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest / 100.0 * (RowPoints / 72.0 * 25.4);   // measured at 100 pixels to the em
}

// The left and width of each column (millimetres): the page's width shared as the columns'
// shares say, but no column narrower than its caption or widest text (with margin) while the
// page has room; the other columns give way in proportion to their shares.
std::vector<std::pair<double, double>> Spans(const TReportTable& table, const std::vector<std::vector<QVariant>>& texts,
                                             double width, double margin)
{
    QFont font(ReportFontFamily);
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const size_t n = table.Columns.size();
    std::vector<double> need(n), share(n);
    for (size_t c = 0; c < n; ++c) {
        double widest = TextWidth(metrics, table.Columns[c].Caption);
        for (const std::vector<QVariant>& row : texts) widest = std::max(widest, TextWidth(metrics, row[c].toString()));
        for (const TReportValues& totals : table.Totals)
            widest = std::max(widest, TextWidth(metrics, CellText(table.Columns[c].Kind, totals[c])));
        need[c] = widest + margin;
        share[c] = std::max(table.Columns[c].Share, 1);
    }
    std::vector<bool> held(n, false);   // held at what its texts need
    std::vector<double> widths(n);
    for (bool changed = true; changed;) {
        changed = false;
        double rest = width, shares = 0;
        for (size_t c = 0; c < n; ++c) {
            if (held[c]) rest -= need[c];
            else shares += share[c];
        }
        if (rest < 0 || shares == 0) {
            // Every column held: what is left goes by the shares; more text than the page
            // holds: the shares alone.
            double all = 0;
            for (double v : share) all += v;
            for (size_t c = 0; c < n; ++c) widths[c] = rest < 0 ? width * share[c] / all : need[c] + rest * share[c] / all;
            break;
        }
        for (size_t c = 0; c < n; ++c) {
            widths[c] = held[c] ? need[c] : rest * share[c] / shares;
            if (!held[c] && widths[c] < need[c]) held[c] = changed = true;
        }
    }
    std::vector<std::pair<double, double>> spans;
    double left = 0;
    for (double w : widths) {
        spans.emplace_back(left, w);
        left += w;
    }
    return spans;
}

// A column's texts placed as the grid places them.
TAlignment Alignment(const TReportColumnInfo& column)
{
    if (column.CentreText || Centred(column.Kind)) return TAlignment::taCenter;
    return RightAligned(column.Kind) ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
}

// Lines at the borders between the columns, over the band's height.
void ColumnLines(TBRCustomBand& band, const std::vector<std::pair<double, double>>& spans, double height)
{
    for (size_t c = 1; c < spans.size(); ++c)
        PlaceShape(band, TBRShapeType::brsVertLine, spans[c].first - 0.5, 0, 0.5, height);
}

} // namespace

TRowsReport::TRowsReport(const QString& title, const QStringList& headings, const TReportTable& all, TRowsLook look)
    : FRows(u"ReportRows"_s, Fields(all.Shown())), FEmpty(all.Rows.empty() && !look.PrintsEmpty)
{
    const bool landscape = look.Landscape;
    const TReportTable table = all.Shown();
    const double inset = look.ColumnLines ? 0.5 : 0;   // keeps the texts off the lines
    BandReport1.ReportTitle = title;
    BandReport1.Page().SetPaperSize(TBRPaperSize::A4);
    if (landscape) BandReport1.Page().SetOrientation(TPrinterOrientation::poLandscape);
    BandReport1.Font = QFont(ReportFontFamily, 9);
    BandReport1.SetDataSet(&FRows);
    UseReportPreview(BandReport1);
    std::vector<std::vector<QVariant>> texts = Texts(table);
    // A table printed without rows shows one blank line under its captions: the engine prints
    // the captions above a row alone.
    if (texts.empty() && look.PrintsEmpty) texts.emplace_back(table.Columns.size(), QVariant(QString()));

    const double width = PageWidth(landscape);
    // A text keeps a millimetre and a half from the next column's (a right-aligned figure from
    // the left-aligned name beside it), more by its inset from a line on each side.
    const double pad = 0.75 + inset;
    const std::vector<std::pair<double, double>> spans = Spans(table, texts, width, 1 + 2 * pad);
    const auto left = [&spans, pad](size_t c) { return spans[c].first + pad; };
    const auto room = [&spans, pad](size_t c) { return spans[c].second - 2 * pad; };
    FRows.SetRows(std::move(texts));

    TBRBand& titleBand = BandReport1.CreateBand(look.PageHeading ? TBRBandType::rbPageHeader : TBRBandType::rbTitle);
    titleBand.Size().SetNativeHeight(100 + 55 * std::max(int(headings.size()), look.PageHeading ? 1 : 0));
    PlaceControl<TBRLabel>(titleBand, 0, 0, width, 9, 16, TAlignment::taCenter).SetCaption(title);
    for (int i = 0; i < headings.size(); ++i)
        PlaceControl<TBRLabel>(titleBand, 0, 10 + 5.5 * i, width, 5, 10).SetCaption(headings[i]);
    if (look.PageHeading) {
        TBRLabel* printed = &PlaceControl<TBRLabel>(titleBand, width / 2, 10.5, width / 2, 4.5, 9, TAlignment::taRightJustify);
        BandReport1.BeforePrint = [printed](TCustomBandReport&, bool&) {
            printed->SetCaption(u"印刷日時 "_s + DateText(u"yyyy/mm/dd hh:nn"_s, TClock::Now()));
        };
    }

    TBRBand& header = BandReport1.CreateBand(TBRBandType::rbColumnHeader);
    header.Size().SetNativeHeight(60);
    for (size_t c = 0; c < table.Columns.size(); ++c)
        PlaceControl<TBRLabel>(header, left(c), 0.5, room(c), 4.5, RowPoints,
                               look.ColumnLines ? Alignment(table.Columns[c]) : TAlignment::taCenter)
            .SetCaption(table.Columns[c].Caption);
    PlaceShape(header, TBRShapeType::brsTopAndBottom, 0, 0, width, 5.5);
    if (look.ColumnLines) ColumnLines(header, spans, 5.5);

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(50);
    for (size_t c = 0; c < table.Columns.size(); ++c) {
        TBRDBText& text = PlaceControl<TBRDBText>(detail, left(c), 0.5, room(c), 4.5, RowPoints, Alignment(table.Columns[c]));
        text.SetDataSet(&FRows);
        text.SetDataField(u"F%1"_s.arg(c));
    }
    if (look.ColumnLines) ColumnLines(detail, spans, 5);

    if (!table.Totals.empty()) {
        TBRBand& summary = BandReport1.CreateBand(TBRBandType::rbSummary);
        summary.Size().SetNativeHeight(20 + 50 * int(table.Totals.size()));
        PlaceShape(summary, TBRShapeType::brsHorLine, 0, 0, width, 1);
        for (size_t r = 0; r < table.Totals.size(); ++r)
            for (size_t c = 0; c < table.Columns.size(); ++c)
                PlaceControl<TBRLabel>(summary, left(c), 1 + 5 * double(r), room(c), 4.5, RowPoints, Alignment(table.Columns[c]))
                    .SetCaption(CellText(table.Columns[c].Kind, table.Totals[r][c]));
    }

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(60);
    PlaceControl<TBRSysData>(footer, width / 2 - 15, 1, 30, 5, 9, TAlignment::taCenter).SetData(TBRSysDataType::brsPageNumber);
}

TRowsReport::~TRowsReport() = default;

void TRowsReport::Output(TOutput output, const QString& path)
{
    if (FEmpty) return;
    OutputBandReport(BandReport1, output, path);
}
