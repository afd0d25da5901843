/*
 * Lays out the printed page of one cast's days as bands of the report engine. The constructor does
 * the whole layout: it turns the days into rows of finished text, hands them to FData, and places
 * the header, caption, detail and footer bands, whose column controls share the positions from
 * Left and Width. The detail controls find their text through the field names F0 to F19, so
 * Fields, Captions and DayTexts must keep one order.
 */
#include "staff/CompanionSalaryBRFormC.h"

#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRDBText.h"
#include "reports/ReportPreview.h"
#include "staff/CastSalaryCsv.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double PageWidth = 272;   // millimetres, A4 landscape
constexpr double DateWidth = 16, WorkWidth = 12;
constexpr int ColumnCount = 20;

// Left edge of a column in millimetres. The eighteen amount columns share what the date and the
// working time leave: (272 - 16 - 12) / 18 is about 13.56, so column 2 starts at 28 and column 3
// at about 41.56.
double Left(int c)
{
    const double amount = (PageWidth - DateWidth - WorkWidth) / (ColumnCount - 2);
    return c == 0 ? 0 : c == 1 ? DateWidth : DateWidth + WorkWidth + amount * (c - 2);
}
// The last column runs to the page edge instead of asking for the left edge of a column 20 that
// does not exist.
double Width(int c) { return c == ColumnCount - 1 ? PageWidth - Left(c) : Left(c + 1) - Left(c); }

// String fields throughout, as the rows carry text already formatted by DayTexts.
TBRRowsDataSet::TFields Fields()
{
    TBRRowsDataSet::TFields fields;
    for (int c = 0; c < ColumnCount; ++c) fields.emplace_back(u"F%1"_s.arg(c), TBRFieldType::ftString);
    return fields;
}

} // namespace

QStringList TCompanionSalaryBRFormC::Captions()
{
    return {u"日付"_s,   u"勤務H"_s,  u"本指名"_s, u"指名延長"_s, u"場内指名"_s, u"場内延長"_s, u"その他"_s,
            u"同伴"_s,   u"***"_s,    u"OrderB"_s, u"バック"_s,   u"Ｂ総額"_s,   u"給与"_s,     u"所得税"_s,
            u"日払い"_s, u"送迎"_s,   u"ヘアメイク"_s, u"その他"_s, u"その他"_s, u"控除総額"_s};
}

// Two texts, the summary amounts and twelve more amounts; with six summary classes that makes the
// twenty fields. A text added here needs its caption and ColumnCount changed too, since cells are
// matched by position alone.
QStringList TCompanionSalaryBRFormC::DayTexts(const SalaryC::TSalaryData& d)
{
    QStringList texts{DateText(u"d(aaa)"_s, d.DataDate), DurationText(d.WorkTime)};
    for (const Currency& a : d.SummaryAmount) texts << AnsiFormat(u"%.0n"_s, {a});
    for (const Currency& a : {d.Adjust1, d.OrderBack, d.BackAmount, d.TotalBack, d.TotalAmount, d.Tax, d.Hibarai,
                              d.Shoji[0], d.Shoji[1], d.Shoji[2], d.Adjust2, d.Subtract})
        texts << AnsiFormat(u"%.0n"_s, {a});
    return texts;
}

TCompanionSalaryBRFormC::TCompanionSalaryBRFormC(const SalaryC::TSalaryDataList& days, const QString& companionName,
                                                 const QString& dataDate, const QString& shikyugaku)
    : FData(u"SalaryDataList"_s, Fields()), FEmpty(days.Count() < 2)
{
    SetUpStockReport(BandReport1, FData, u"個別給与期間集計"_s, 8);
    UseReportPreview(BandReport1);
    BandReport1.Page().SetOrientation(TPrinterOrientation::poLandscape);
    BandReport1.Options.FirstPageHeader = true;
    BandReport1.Options.LastPageFooter = true;
    std::vector<std::vector<QVariant>> rows;
    // Entry 0 is the period total, so the days start at 1 and a list of fewer than two entries
    // counts as empty.
    for (int i = 1; i < days.Count(); ++i) {
        std::vector<QVariant> row;
        for (const QString& t : DayTexts(days.Get(i))) row.push_back(t);
        rows.push_back(std::move(row));
    }
    FData.SetRows(std::move(rows));

    TBRBand& header = BandReport1.CreateBand(TBRBandType::rbPageHeader);
    header.Size().SetNativeHeight(230);
    PlaceControl<TBRLabel>(header, 0, 0, 150, 10, 18).SetCaption(u"個別給与期間集計"_s);
    PlaceControl<TBRLabel>(header, 0, 12, 150, 6, 12).SetCaption(companionName);
    PlaceControl<TBRLabel>(header, 0, 18.5, 150, 5, 10).SetCaption(dataDate);
    PlaceControl<TBRLabel>(header, PageWidth - 110, 10, 25, 8, 14, TAlignment::taRightJustify).SetCaption(u"支給額"_s);
    PlaceControl<TBRLabel>(header, PageWidth - 82, 10, 82, 8, 14, TAlignment::taRightJustify).SetCaption(shikyugaku);
    PlaceShape(header, TBRShapeType::brsHorLine, PageWidth - 110, 18.5, 110, 0.5);

    TBRBand& captions = BandReport1.CreateBand(TBRBandType::rbColumnHeader);
    captions.Size().SetNativeHeight(60);
    const QStringList texts = Captions();
    for (int c = 0; c < ColumnCount; ++c)
        PlaceControl<TBRLabel>(captions, Left(c), 0.5, Width(c) - 0.3, 4.5, 7, TAlignment::taCenter).SetCaption(texts[c]);
    PlaceShape(captions, TBRShapeType::brsTopAndBottom, 0, 0, PageWidth, 5.5);

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(50);
    for (int c = 0; c < ColumnCount; ++c) {
        TBRDBText& text = PlaceControl<TBRDBText>(detail, Left(c), 0.5, Width(c) - 0.3, 4.5, 7,
                                                  c < 2 ? TAlignment::taCenter : TAlignment::taRightJustify);
        text.SetDataSet(&FData);
        // Binds by field name: column 3 prints F3 of the current row.
        text.SetDataField(u"F%1"_s.arg(c));
    }
    PlaceShape(detail, TBRShapeType::brsHorLine, 0, 4.9, PageWidth, 0.1);

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(60);
    PlaceControl<TBRSysData>(footer, PageWidth / 2 - 15, 1, 30, 5, 9, TAlignment::taCenter)
        .SetData(TBRSysDataType::brsPageNumber);
}

TCompanionSalaryBRFormC::~TCompanionSalaryBRFormC() = default;

void TCompanionSalaryBRFormC::Output(TOutput output, const QString& path)
{
    // An empty layout opens no preview and writes no file.
    if (FEmpty) return;
    OutputBandReport(BandReport1, output, path);
}
