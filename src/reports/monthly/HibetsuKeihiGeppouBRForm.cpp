/*
 * Lays the payout grid out as one band report that runs over several printed pages. The
 * constructor flattens the ten-column slices from KeihiPage into one list of rows, then builds the
 * bands that print them. Extra fields in each row tell the band handlers which slice it belongs
 * to, whether it is a total and whether it opens a new page. The handlers read the form's rows,
 * titles and labels while printing, so the form has to stay alive and in place until the output is
 * done.
 */
#include "reports/monthly/HibetsuKeihiGeppouBRForm.h"

#include "reportengine/BRDBText.h"
#include "reports/ReportPreview.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double DateWidth = 22;   // millimetres

// The dataset's fields: the date label, the ten cells, then the row's page, whether it is the
// total row and whether it opens a page after the first.
enum : int { fDate = 0, fCell0 = 1, fPage = fCell0 + KeihiColumnsPerPage, fTotal, fBreak, fCount };

// The order must follow the enum above, because rows are filled by index while the controls on the
// page find their fields by name. With ten cells Page is field 11, Total 12 and Break 13.
TBRRowsDataSet::TFields Fields()
{
    TBRRowsDataSet::TFields fields{{u"Date"_s, TBRFieldType::ftString}};
    for (int i = 0; i < KeihiColumnsPerPage; ++i) fields.emplace_back(u"C%1"_s.arg(i), TBRFieldType::ftString);
    fields.emplace_back(u"Page"_s, TBRFieldType::ftInteger);
    fields.emplace_back(u"Total"_s, TBRFieldType::ftBoolean);
    fields.emplace_back(u"Break"_s, TBRFieldType::ftBoolean);
    return fields;
}

} // namespace

THibetsuKeihiGeppouBRForm::THibetsuKeihiGeppouBRForm(const THibetsuKeihi& keihi, const QString& storeName,
                                                     const QString& dataDate, const QString& printedAt)
    : FRows(u"KeihiRows"_s, Fields())
{
    // Every page's rows one after the other: the days, then the totals.
    std::vector<std::vector<QVariant>> rows;
    // With 12 titles the loop runs twice: first 0 makes page 0, first 10 makes page 1. Here page
    // counts slices of columns, not sheets of paper.
    for (int first = 0, page = 0; first < int(keihi.Titles.size()); first += KeihiColumnsPerPage, ++page) {
        const TReportTable table = KeihiPage(keihi, first);
        QStringList titles;
        for (int i = 0; i < KeihiColumnsPerPage; ++i) titles << table.Columns[size_t(fCell0 + i)].Caption;
        // One entry per pass, since a row's Page value is later used as the index into FTitles.
        FTitles.push_back(titles);
        const auto add = [&](const TReportValues& values, bool total) {
            std::vector<QVariant> row(fCount);
            for (int c = fDate; c < fPage; ++c) {
                const QString text = CellText(table.Columns[size_t(c)].Kind, values[size_t(c)]);
                row[size_t(c)] = text.isEmpty() && c != fDate ? u" "_s : text;
            }
            row[fPage] = page;
            row[fTotal] = total;
            // The new row is pushed only below, so rows.back() is still the previous one. With 31
            // days, rows 0 to 31 are the days and total of page 0; row 32 then compares 0 with 1
            // and gets the break.
            row[fBreak] = page > 0 && (rows.empty() || rows.back()[fPage].toInt() != page);
            rows.push_back(std::move(row));
        };
        for (const TReportValues& values : table.Rows) add(values, false);
        for (const TReportValues& values : table.Totals) add(values, true);
    }
    FRows.SetRows(std::move(rows));

    BandReport1.ReportTitle = u"日別経費出金月報"_s;
    BandReport1.Page().SetPaperSize(TBRPaperSize::A4);
    BandReport1.Font = QFont(ReportFontFamily, 9);
    // The table spans the bands: the paper between the margins (the page's units are 0.1 mm).
    const TBRPage& paper = BandReport1.Page();
    // Read after SetPaperSize, as the width follows from the paper. With margins of 10 mm left and
    // right, A4 would leave (2100 - 100 - 100) / 10 = 190 mm and each cell (190 - 22) / 10 = 16.8
    // mm.
    const double width = (paper.NativeWidth() - paper.NativeLeftMargin() - paper.NativeRightMargin()) / 10;
    const double cellWidth = (width - DateWidth) / KeihiColumnsPerPage;
    BandReport1.SetDataSet(&FRows);
    UseReportPreview(BandReport1);

    TBRBand& header = BandReport1.CreateBand(TBRBandType::rbPageHeader);
    // Band heights are in 0.1 mm, while PlaceControl takes millimetres: 280 is 28 mm, and the
    // lowest texts end at 17 + 5 = 22 mm.
    header.Size().SetNativeHeight(280);
    PlaceControl<TBRLabel>(header, 0, 0, width, 9, 16, TAlignment::taCenter).SetCaption(BandReport1.ReportTitle);
    PlaceControl<TBRLabel>(header, 0, 11, width, 5, 10, TAlignment::taCenter).SetCaption(dataDate);
    PlaceControl<TBRLabel>(header, 0, 17, width / 2, 5, 10).SetCaption(storeName);
    PlaceControl<TBRLabel>(header, width / 2, 17, width / 2, 5, 10, TAlignment::taRightJustify).SetCaption(printedAt);

    TBRBand& columns = BandReport1.CreateBand(TBRBandType::rbColumnHeader);
    columns.Size().SetNativeHeight(60);
    PlaceControl<TBRLabel>(columns, 0, 0.5, DateWidth - 0.5, 4.5, 8, TAlignment::taCenter).SetCaption(u"日付"_s);
    // Created without captions; the pointers are kept so that the handler below can fill in the
    // titles of the slice being printed.
    for (int i = 0; i < KeihiColumnsPerPage; ++i)
        FTitleLabels[size_t(i)] = &PlaceControl<TBRLabel>(columns, DateWidth + cellWidth * i, 0.5, cellWidth - 0.5, 4.5, 8,
                                                          TAlignment::taRightJustify);
    PlaceShape(columns, TBRShapeType::brsTopAndBottom, 0, 0, width, 5.5);
    // The titles of the columns of the page the next row stands on.
    columns.BeforePrint = [this](TBRCustomBand&, bool&) {
        // Past the last row there is no Page field to read, so the titles of the last slice are
        // used; without any slice page is -1 and the titles are blank.
        const int page = FRows.Eof() ? int(FTitles.size()) - 1 : FRows.FieldValue(fPage).toInt();
        for (int i = 0; i < KeihiColumnsPerPage; ++i)
            FTitleLabels[size_t(i)]->SetCaption(page >= 0 ? FTitles[size_t(page)][i] : u" "_s);
    };

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(50);
    TBRDBText& date = PlaceControl<TBRDBText>(detail, 1, 0.5, DateWidth - 1.5, 4.5, 8);
    date.SetDataSet(&FRows);
    date.SetDataField(u"Date"_s);
    for (int i = 0; i < KeihiColumnsPerPage; ++i) {
        // Left edge and width are those of the title label with the same i, which keeps figures
        // and titles aligned; the field names C0 to C9 must match those made in Fields.
        TBRDBText& cell = PlaceControl<TBRDBText>(detail, DateWidth + cellWidth * i, 0.5, cellWidth - 0.5, 4.5, 8,
                                                  TAlignment::taRightJustify);
        cell.SetDataSet(&FRows);
        cell.SetDataField(u"C%1"_s.arg(i));
    }
    // A page's first row after the first page starts a new page; the total row is grey.
    detail.BeforePrint = [this](TBRCustomBand& band, bool&) {
        // Both properties are set for each row, in both directions, because one band prints them
        // all: a colour or page break from the row before would otherwise carry over.
        band.Color = FRows.FieldValue(fTotal).toBool() ? KeihiTotalColor : QColor(Qt::white);
        band.ForceNewPage = FRows.FieldValue(fBreak).toBool();
    };

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(60);
    // The 30 mm box starts 15 mm left of the middle, which centres it.
    PlaceControl<TBRSysData>(footer, width / 2 - 15, 1, 30, 5, 9, TAlignment::taCenter).SetData(TBRSysDataType::brsPageNumber);
}

THibetsuKeihiGeppouBRForm::~THibetsuKeihiGeppouBRForm() = default;

// Preview, print and PDF use the rows and bands the constructor made; nothing is calculated again.
void THibetsuKeihiGeppouBRForm::Output(TOutput output, const QString& path) { OutputBandReport(BandReport1, output, path); }
