/*
 * Lays the summary report's rows out as a two-column page. The rows are first turned into
 * ready-made texts and loaded into an in-memory data set; the constructor then builds the title,
 * group heading, detail and footer bands over it. While the report prints, two callbacks read the
 * current record: one rewrites or suppresses the group heading, the other switches the line above
 * a row. The field order, the text vector and the index constants describe the same record and
 * have to change together.
 */
#include "reports/daily/SoukatuNippou2BRForm.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reportengine/BRDBText.h"
#include "reportengine/BRGroup.h"
#include "reports/ReportPreview.h"

using namespace Qt::StringLiterals;

namespace {

// One column of the two on the page (millimetres): name, count, amount, month, average.
constexpr double SoukatuColumnWidth = 92;
// Pairs of left edge and width. The last one ends at 76 + 16 = 92, the column width, and the
// heading captions and the row texts are both placed from this table, so they stay aligned.
constexpr std::array<std::pair<double, double>, 5> Spans{{{0, 34}, {34, 10}, {44, 16}, {60, 16}, {76, 16}}};
// Positions in a record, in the order Fields declares them and RowTexts fills them.
enum { fGroup, fName, fQuantity, fAmount, fTotal, fAverage, fTopLine };

// An empty value stays blank on the page, whereas the receipt prints a zero for it.
QString Number(const std::optional<Currency>& v) { return v ? AnsiFormat(u"%.0n"_s, {*v}) : QString(); }
QString MinutesAsClock(const Currency& minutes)
{
    const int m = int(minutes.Trunc());
    return u"%1:%2"_s.arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}
QString TimeOrBlank(const std::optional<Currency>& v) { return v ? MinutesAsClock(*v) : u"--:--"_s; }

std::vector<QVariant> RowTexts(const TSoukatuNippou2Row& r, bool topLine, bool monthly)
{
    // Used by the rows with a format of their own, where an empty amount shows as zero; ordinary
    // rows go through Number and stay blank.
    const Currency amount = r.Amount.value_or(Currency());
    const QString& name = r.ItemName;
    // The count is shown for just these groups; a quantity held by a row of another group is
    // dropped.
    const bool counted = r.GroupID == 5 || r.GroupID == 6 || r.GroupID == 18 || r.GroupID == 19;
    QString a, t, v;
    if (r.GroupID == 14) {
        a = MinutesAsClock(amount);
        t = TimeOrBlank(r.TotalAmount);
        v = TimeOrBlank(r.Average);
    } else {
        if (name == u"回転数"_s) a = AnsiFormat(u"%5.2f"_s, {amount});
        else if (name == u"延長率"_s || name == u"比率"_s) a = AnsiFormat(u"%5.2f%%"_s, {amount});
        else if (name == u"平均利用時間"_s) {
            const int m = int(amount.Trunc());
            a = u"%1時間 %2分"_s.arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
        } else a = Number(r.Amount);
        // The month column of group 16 has three forms: the rate with a percent sign, a monthly
        // average with two decimals such as 12.50, and otherwise a whole number.
        if (r.GroupID == 16 && name == u"延長率"_s) t = AnsiFormat(u"%5.2f%%"_s, {r.TotalAmount.value_or(Currency())});
        else if (r.GroupID == 16 && monthly && r.TotalAmount) t = AnsiFormat(u"%.2f"_s, {*r.TotalAmount});
        else t = Number(r.TotalAmount);
        v = Number(r.Average);
    }
    // The order must follow Fields, since the values are matched to the fields by position.
    return {r.GroupID, name, counted && r.Quantity ? AnsiFormat(u"%.0n"_s, {Currency(*r.Quantity)}) : QString(), a, t, v,
            topLine};
}

std::vector<std::vector<QVariant>> Texts(const TSoukatuNippou2& rows, bool monthly)
{
    std::vector<std::vector<QVariant>> texts;
    int group = 0;
    for (const TSoukatuNippou2Row& r : rows) {
        // Compares with the previous row, so the rows must arrive grouped. Groups 7 and 9 print no
        // heading band, and the flag on their first row draws the dividing line instead.
        const bool first = r.GroupID != group;
        group = r.GroupID;
        texts.push_back(RowTexts(r, first && (group == 7 || group == 9), monthly));
    }
    return texts;
}

TBRRowsDataSet::TFields Fields()
{
    // GroupID, then the texts of ItemName, Quantity, Amount, TotalAmount and Average (short
    // names: a field's name is its text at design), then whether the row draws its top line.
    TBRRowsDataSet::TFields fields{{u"GroupID"_s, TBRFieldType::ftInteger}};
    for (const char* f : {"N", "Q", "A", "T", "V"}) fields.emplace_back(QString::fromLatin1(f), TBRFieldType::ftString);
    fields.emplace_back(u"TopLine"_s, TBRFieldType::ftBoolean);
    return fields;
}

} // namespace

QString SoukatuDataDateText(const QDate& day)
{
    return DateText(u"yyyy年 m月 d日 （aaa）"_s, day);
}

TSoukatuNippou2BRForm::TSoukatuNippou2BRForm(const TSoukatuNippou2& rows, const QString& dataDate,
                                             const QString& storeName, bool isMonthly)
    : FRows(rows), FIsMonthly(isMonthly), FData(u"SoukatuNippou2"_s, Fields())
{
    const QString caption = isMonthly ? u"売上総括月報"_s : u"売上総括日報"_s;
    SetUpStockReport(BandReport1, FData, caption, 8);
    UseReportPreview(BandReport1);
    BandReport1.Page().SetColumns(2);
    BandReport1.SetPrintIfEmpty(true);
    // The texts are made once, here; a later change to FRows would not reach the page.
    FData.SetRows(Texts(FRows, FIsMonthly));
    // Two columns of 92 mm and 1 mm more, 185 mm in total, so the title spans both columns.
    const double pageWidth = 2 * SoukatuColumnWidth + 1;

    TBRBand& title = BandReport1.CreateBand(TBRBandType::rbTitle);
    title.Size().SetNativeHeight(230);
    PlaceControl<TBRLabel>(title, 0, 0, pageWidth, 10, 18, TAlignment::taCenter).SetCaption(caption);
    PlaceControl<TBRLabel>(title, 0, 13, 12, 5, 10).SetCaption(u"日付"_s);
    PlaceControl<TBRLabel>(title, 12, 13, 80, 5, 10).SetCaption(dataDate);
    PlaceControl<TBRLabel>(title, 100, 13, pageWidth - 100, 5, 10, TAlignment::taRightJustify).SetCaption(storeName);
    PlaceControl<TBRLabel>(title, 100, 18, pageWidth - 100, 4.5, 8, TAlignment::taRightJustify)
        .SetCaption(u"印刷日時 "_s + DateText(u"yyyy/mm/dd hh:nn"_s, TClock::Now()));

    TBRGroup& group = BandReport1.CreateBandOf<TBRGroup>();
    group.SetName(u"BRGroup1"_s);
    group.Expression = u"SoukatuNippou2.GroupID"_s;
    group.Size().SetNativeHeight(55);
    TBRShape& silver = PlaceShape(group, TBRShapeType::brsRectangle, 0, 0.5, SoukatuColumnWidth, 5);
    silver.Brush = QBrush(QColor(0xc0, 0xc0, 0xc0));
    // The label numbers do not follow the page from left to right: column 0 gets CaptionLabel[1]
    // and column 1 gets CaptionLabel[0]. BRGroup1BeforePrint fills the captions by label number,
    // so its arrays start with the count caption and then the name.
    const std::array<int, 5> order{1, 0, 2, 3, 4};   // CaptionLabel1 over the names, 0 over the counts …
    for (size_t c = 0; c < Spans.size(); ++c) {
        TBRLabel& label = PlaceControl<TBRLabel>(group, Spans[c].first + 0.5, 1, Spans[c].second - 1, 4, 8,
                                                 c == 0 ? TAlignment::taLeftJustify : TAlignment::taCenter);
        CaptionLabel[size_t(order[c])] = &label;
    }
    // This callback holds the form's address, and the row texts below hold that of FData, so the
    // form has to stay where it is for as long as the report is used.
    group.BeforePrint = [this](TBRCustomBand&, bool& printBand) { BRGroup1BeforePrint(printBand); };

    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(45);
    FTopLine = &PlaceShape(detail, TBRShapeType::brsHorLine, 0, 0, SoukatuColumnWidth, 0.3);
    const std::array<QString, 5> fields{u"N"_s, u"Q"_s, u"A"_s, u"T"_s, u"V"_s};
    for (size_t c = 0; c < Spans.size(); ++c) {
        TBRDBText& text = PlaceControl<TBRDBText>(detail, Spans[c].first + 0.5, 0.3, Spans[c].second - 1, 4, 8,
                                                  c == 0 ? TAlignment::taLeftJustify : TAlignment::taRightJustify);
        text.SetDataSet(&FData);
        text.SetDataField(fields[c]);
    }
    detail.BeforePrint = [this](TBRCustomBand&, bool&) { DetailBeforePrint(); };

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbGroupFooter);
    footer.Size().SetNativeHeight(30);
    group.SetFooterBand(&footer);
}

TSoukatuNippou2BRForm::~TSoukatuNippou2BRForm() = default;

void TSoukatuNippou2BRForm::BRGroup1BeforePrint(bool& printBand)
{
    const int g = FData.FieldValue(fGroup).toInt();
    // No caption is touched here, because the band does not print and the next heading sets its
    // captions anew.
    if (g == 7 || g == 9) {
        printBand = false;
        return;
    }
    const QString name = SoukatuGroupName(g);
    const QString e;
    std::array<QString, 5> c{e, name, u"金額"_s, u"当月累計"_s, u"当月平均"_s};   // CaptionLabel0 … 4
    if (g == 5 || g == 6 || g == 18 || g == 19) c[0] = u"件数"_s;
    // The count caption chosen just above is kept, so groups 5 and 6 still show "件数" in the
    // monthly layout.
    if (g <= 6 && FIsMonthly) c = {c[0], name, e, u"合計金額"_s, u"当月平均"_s};
    switch (g) {
    case 8: c = {e, name, u"削除金額"_s, e, e}; break;
    case 10: c = {e, e, u"新規"_s, u"累計"_s, e}; break;
    case 11:
    case 12:
    // The caption stands over the last column because these groups hold their value in Average.
    case 13: c = {e, name, e, e, u"金額"_s}; break;
    case 14: c = {e, name, u"勤務H"_s, u"出勤"_s, u"退勤"_s}; break;
    case 15: c = {e, name, u"来客数"_s, FIsMonthly ? u"平均来客数"_s : u"在客数"_s, e}; break;
    case 16: c = {e, name, u"数"_s, FIsMonthly ? u"当月平均"_s : u"当月累計"_s, e}; break;
    case 17: c = {e, name, u"金額"_s, e, e}; break;
    case 18:
    case 19: c = {u"件数"_s, name, u"金額"_s, e, e}; break;
    default: break;
    }
    // The same five labels serve each heading, so the blank captions must be written too;
    // otherwise the text of the previous group would remain.
    for (size_t i = 0; i < c.size(); ++i) CaptionLabel[i]->SetCaption(c[i]);
}

void TSoukatuNippou2BRForm::DetailBeforePrint() { FTopLine->Enabled = FData.FieldValue(fTopLine).toBool(); }

void TSoukatuNippou2BRForm::Output(TOutput output, const QString& path)
{
    OutputBandReport(BandReport1, output, path);
}
