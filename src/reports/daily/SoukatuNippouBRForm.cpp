/*
 * Builds a single fixed page from captions and named labels, then fills the labels from a map of
 * texts. A small helper places the controls and records each named label, and the table functions
 * compute the names from a stem, a column suffix and a number. The tables are stacked: each of the
 * upper ones returns the height at which the next may begin, so adding a row to one moves those
 * below it. The names formed here are the contract with whoever supplies the texts, and a text
 * whose name has no label is passed over.
 */
#include "reports/daily/SoukatuNippouBRForm.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "reportengine/BRLabel.h"
#include "reports/ReportPreview.h"

using namespace Qt::StringLiterals;

namespace {

// Row is both the height of a control and the step from one line to the next, so changing it
// rescales the tables.
constexpr double SoukatuPageWidth = 190, Row = 4.6;
constexpr int Points = 8;

// A fixed caption or a named label of the page.
class TPagePlacer {
public:
    // Keeps references to the band and the map, so both must outlive the placer; the constructor
    // of the form uses it as a local object.
    TPagePlacer(TBRBand& band, std::map<QString, TBRLabel*>& labels) : FBand(band), FLabels(labels) {}

    TBRLabel& Caption(double x, double y, double w, const QString& text, TAlignment align = TAlignment::taLeftJustify,
                      int points = Points)
    {
        TBRLabel& l = PlaceControl<TBRLabel>(FBand, x, y, w, Row, points, align);
        l.SetCaption(text);
        return l;
    }
    void Named(double x, double y, double w, const QString& name, TAlignment align = TAlignment::taRightJustify)
    {
        // A name must be unique on the page: placing it a second time would overwrite the pointer,
        // and the first label could no longer be filled.
        FLabels[name] = &PlaceControl<TBRLabel>(FBand, x, y, w, Row, Points, align);
    }
    void Line(double x, double y, double w) { PlaceShape(FBand, TBRShapeType::brsHorLine, x, y, w, 0.3); }
    void Frame(double x, double y, double w, double h) { PlaceShape(FBand, TBRShapeType::brsRectangle, x, y, w, h); }

private:
    TBRBand& FBand;
    std::map<QString, TBRLabel*>& FLabels;
};

// The year comparison: class rows with this year's and last year's amount and share.
double YearTable(TPagePlacer& p, double y)
{
    // The width is 30 for the row captions and 2 x 44 for the two years, 118 in total. The start
    // height is kept in top for the frame drawn at the end.
    const double x = 0, w = 118, top = y;
    p.Caption(x, y, 30, u"売上高"_s);
    p.Caption(x + 30, y, 44, u"本年"_s, TAlignment::taCenter);
    p.Caption(x + 74, y, 44, u"前年"_s, TAlignment::taCenter);
    y += Row;
    // Each year's 44 mm splits into 28 for the amount and 16 for the share; the rows below use the
    // same offsets.
    for (double c : {30.0, 74.0}) {
        p.Caption(x + c, y, 28, u"金額"_s, TAlignment::taCenter);
        p.Caption(x + c + 28, y, 16, u"構成比"_s, TAlignment::taCenter);
    }
    y += Row;
    p.Line(x, y, w);
    const std::array<QString, 8> classes{u"テーブル"_s, u"フード"_s, u"ドリンク"_s, u"物販"_s,
                                         u"その他"_s,   u"指名料"_s, u"入会金"_s,   u"割引金額"_s};
    for (size_t i = 0; i < classes.size(); ++i) {
        p.Caption(x + 2, y, 28, classes[i]);
        // The names count from 1 while the array counts from 0: the first class gets
        // "UriageToday1" with "UriageTodayRate1", and "UriageZennen1" with "UriageZennenRate1".
        for (const auto& [c, suffix] : {std::pair{30.0, u"Today"_s}, std::pair{74.0, u"Zennen"_s}}) {
            p.Named(x + c, y, 28, u"Uriage"_s + suffix + QString::number(i + 1));
            p.Named(x + c + 28, y, 16, u"Uriage"_s + suffix + u"Rate"_s + QString::number(i + 1));
        }
        y += Row;
    }
    p.Line(x, y, w);
    const std::array<std::pair<QString, QString>, 3> sums{
        {{u"売上合計"_s, u"Uriage"_s}, {u"消費税"_s, u"Tax1"_s}, {u"総合計"_s, u"Amount"_s}}};
    for (const auto& [caption, name] : sums) {
        // The sales total is "UriageToday0", the others "Tax1Today", "AmountToday".
        const QString zero = name == u"Uriage"_s ? u"0"_s : QString();
        p.Caption(x + 2, y, 28, caption);
        p.Named(x + 30, y, 28, name + u"Today"_s + zero);
        p.Named(x + 74, y, 28, name + u"Zennen"_s + zero);
        y += Row;
    }
    p.Line(x, y, w);
    const std::array<std::pair<QString, QString>, 2> units{
        {{u"組数／税込み組単価（税抜き組単価）"_s, u"Kumi"_s}, {u"客数／税込み客単価（税抜き客単価）"_s, u"Kyaku"_s}}};
    for (const auto& [caption, name] : units) {
        // The long caption fills a line of its own, and its figures follow on the next line, which
        // is why y advances twice per unit.
        p.Caption(x + 2, y, 116, caption);
        y += Row;
        for (const auto& [c, suffix] : {std::pair{30.0, u"Today"_s}, std::pair{74.0, u"Zennen"_s}}) {
            // Three labels share the year's 44 mm as 10 + 16 + 18. For the first unit and this
            // year they are "KumisuuToday", "KumiTankaZToday" and "KumiTankaToday".
            p.Named(x + c, y, 10, (name == u"Kumi"_s ? u"Kumisuu"_s : u"Ninzuu"_s) + suffix);
            p.Named(x + c + 10, y, 16, name + u"TankaZ"_s + suffix);
            p.Named(x + c + 26, y, 18, name + u"Tanka"_s + suffix);
        }
        y += Row;
    }
    p.Caption(x + 2, y, 28, u"平均利用時間"_s);
    p.Named(x + 30, y, 28, u"StayTimeToday"_s);
    p.Named(x + 74, y, 28, u"StayTimeZennen"_s);
    y += Row;
    p.Caption(x + 2, y, 28, u"会員登録"_s);
    for (const auto& [c, suffix] : {std::pair{30.0, u"Today"_s}, std::pair{74.0, u"Zennen"_s}}) {
        p.Named(x + c, y, 18, u"NewMember"_s + suffix);
        p.Named(x + c + 18, y, 26, u"TotalMember"_s + suffix);
    }
    y += Row;
    // Drawn last because the height is known only after the rows: 19 lines of 4.6 make 87.4 mm.
    p.Frame(x, top, w, y - top);
    p.Caption(x, y + 0.5, w, u"構成比は割引金額以外の合計を１００としています。"_s, TAlignment::taLeftJustify, 7);
    // Leaves room for the note under the frame. With a start at 24 the frame ends at 111.4 and the
    // function returns 117.
    return y + Row + 1;
}

// The discounts beside the year comparison.
void DiscountList(TPagePlacer& p, double top)
{
    // Starts 4 mm right of the year table, which is 118 wide, and takes the remaining 68 mm, split
    // into 34 + 12 + 22.
    const double x = 122, w = SoukatuPageWidth - x;
    double y = top;
    p.Caption(x, y, w, u"〈割引明細〉"_s);
    y += Row;
    // Fourteen lines are laid out whatever the data holds; with the title and the total the list
    // takes 16 lines, fewer than the 19 of the table beside it.
    for (int i = 1; i <= 14; ++i) {
        p.Named(x, y, 34, u"TicketName%1"_s.arg(i), TAlignment::taLeftJustify);
        p.Named(x + 34, y, 12, u"TicketQuantity%1"_s.arg(i));
        p.Named(x + 46, y, w - 46, u"TicketAmount%1"_s.arg(i));
        y += Row;
    }
    p.Line(x, y, w);
    p.Caption(x, y, 34, u"割引合計金額"_s);
    // The total's name has no number, which keeps it apart from "TicketAmount1" to
    // "TicketAmount14".
    p.Named(x + 46, y, w - 46, u"TicketAmount"_s);
}

// The sales per report time zone: a column pair (amount, share) per zone.
double ZoneTable(TPagePlacer& p, double y)
{
    // Each zone gets (190 - 30) / 4 = 40 mm, of which the share takes 14 and the amount the
    // remaining 26.
    const double x = 0, first = 30, zw = (SoukatuPageWidth - first) / 4;
    p.Caption(x, y, SoukatuPageWidth, u"〈時間帯別売上〉"_s);
    y += Row;
    for (int z = 1; z <= 4; ++z) {
        const double c = first + zw * (z - 1);
        p.Named(c, y, zw, u"TimeZone%1"_s.arg(z), TAlignment::taCenter);
        p.Caption(c, y + Row, zw - 14, u"金額"_s, TAlignment::taCenter);
        p.Caption(c + zw - 14, y + Row, 14, u"構成比"_s, TAlignment::taCenter);
    }
    y += 2 * Row;
    p.Line(x, y, SoukatuPageWidth);
    struct TZoneRow {
        QString Caption, Amount, Rate;
    };
    const std::vector<TZoneRow> rows{
        {u"テーブル"_s, u"Room"_s, u"RoomRate"_s},         {u"フード"_s, u"Food"_s, u"FoodRate"_s},
        {u"ドリンク"_s, u"Drink"_s, u"DrinkRate"_s},       {u"物販"_s, u"Item"_s, u"ItemRate"_s},
        {u"その他"_s, u"Other"_s, u"OtherRate"_s},         {u"指名料"_s, u"Nominate"_s, u"NominateRate"_s},
        {u"割引金額"_s, u"Discount"_s, u"DiscountRate"_s}, {u"売上合計"_s, u"Total"_s, u"TotalRate"_s},
        {u"消費税"_s, u"TaxA"_s, {}},                       {u"総合計"_s, u"Amount"_s, {}},
        {u"組数"_s, u"Kumisuu"_s, u"KumiRate"_s},          {u"客数"_s, u"Ninzuu"_s, u"NsuuRate"_s},
        {u"税込み組単価"_s, u"ZKumiTanka"_s, {}},           {u"税込み客単価"_s, u"ZKyakuTanka"_s, {}},
        {u"税抜き組単価"_s, u"KumiTanka"_s, {}},            {u"税抜き客単価"_s, u"KyakuTanka"_s, {}},
    };
    // Goes back over the title and the two heading lines, so the frame starts where the function
    // was entered.
    const double top = y - 3 * Row;
    for (const TZoneRow& r : rows) {
        p.Caption(x + 2, y, first - 2, r.Caption);
        for (int z = 1; z <= 4; ++z) {
            const double c = first + zw * (z - 1);
            p.Named(c, y, zw - 14, r.Amount + QString::number(z));
            // Rows with an empty Rate have no share label, so no such name exists in the map for
            // them.
            if (!r.Rate.isEmpty()) p.Named(c + zw - 14, y, 14, r.Rate + QString::number(z));
        }
        y += Row;
    }
    p.Frame(x, top, SoukatuPageWidth, y - top);
    p.Caption(x, y + 0.5, SoukatuPageWidth, u"構成比は割引金額以外の合計を１００としています。売上合計は全時間帯の合計を１００としています。"_s,
              TAlignment::taLeftJustify, 7);
    return y + Row + 1;
}

// The payment classes and the attendance figures.
void PaymentsAndStaff(TPagePlacer& p, double y)
{
    p.Caption(0, y, 90, u"〈精算種別明細〉"_s);
    // The six payment lines and the seven staff lines both start from this height and run side by
    // side, each in a frame of its own.
    const double top = y + Row;
    for (int i = 1; i <= 6; ++i) {
        const double r = top + Row * (i - 1);
        p.Named(2, r, 40, u"SeisanName%1"_s.arg(i), TAlignment::taLeftJustify);
        p.Named(42, r, 16, u"SeisanQuantity%1"_s.arg(i));
        p.Named(58, r, 30, u"SeisanAmount%1"_s.arg(i));
    }
    const std::array<std::pair<QString, QString>, 7> staff{{{u"女子出勤数"_s, u"JoshiShukkin"_s},
                                                            {u"女子売平均"_s, u"JoshiUriHeikin"_s},
                                                            {u"女子客平均"_s, u"JoshiKyakuHeikin"_s},
                                                            {u"回転数"_s, u"KaitenSuu"_s},
                                                            {u"男子出勤数"_s, u"DanshiShukkin"_s},
                                                            {u"男子売平均"_s, u"DanshiUriHeikin"_s},
                                                            {u"男子客平均"_s, u"DanshiKyakuHeikin"_s}}};
    // The caption and the label name come from the same pair, so a new figure needs one entry here
    // and one more line in the frame height below.
    for (size_t i = 0; i < staff.size(); ++i) {
        const double r = top + Row * double(i);
        p.Caption(110, r, 30, staff[i].first);
        p.Named(140, r, 40, staff[i].second);
    }
    p.Frame(0, top, 90, 6 * Row);
    p.Frame(108, top, SoukatuPageWidth - 108, 7 * Row);
}

} // namespace

TSoukatuNippouBRForm::TSoukatuNippouBRForm(const std::map<QString, QString>& labels)
    : FData(u"SoukatuNippou"_s, {{u"Page"_s, TBRFieldType::ftInteger}})
{
    SetUpStockReport(BandReport1, FData, u"売上総括日報"_s, Points);
    UseReportPreview(BandReport1);
    // FData receives no rows; the whole page sits in the title band, and this setting is what lets
    // the report print without a record.
    BandReport1.SetPrintIfEmpty(true);
    TBRBand& page = BandReport1.CreateBand(TBRBandType::rbTitle);
    page.Size().SetNativeHeight(2500);
    TPagePlacer p(page, FLabels);
    p.Caption(0, 0, SoukatuPageWidth, u"売上総括日報"_s, TAlignment::taCenter, 18);
    p.Caption(0, 12, 12, u"日付"_s);
    p.Named(12, 12, 70, u"DataDate"_s, TAlignment::taLeftJustify);
    p.Named(70, 12, 50, u"BumonTitle"_s, TAlignment::taCenter);
    p.Named(120, 12, SoukatuPageWidth - 120, u"StoreName"_s);
    // The time is taken when the form is built, so printing the same form again later repeats it.
    p.Caption(120, 17, SoukatuPageWidth - 120, u"印刷日時 "_s + DateText(u"yyyy/mm/dd hh:nn"_s, TClock::Now()), TAlignment::taRightJustify);
    p.Caption(0, 17, 20, u"レシートNo."_s);
    p.Named(20, 17, 18, u"LowReceiptNoLabel"_s, TAlignment::taLeftJustify);
    p.Caption(38, 17, 5, u"～"_s, TAlignment::taCenter);
    p.Named(43, 17, 18, u"HighReceiptNoLabel"_s, TAlignment::taLeftJustify);

    const double top = 24;
    const double zones = YearTable(p, top);
    DiscountList(p, top);
    // The calls nest because each table needs the height returned by the one above: the zones
    // start at 119 and end at 212, so the payments start at 214.
    PaymentsAndStaff(p, ZoneTable(p, zones + 2) + 2);

    // Runs after the placing, since the labels must be in the map before they can be found.
    for (const auto& [name, text] : labels)
        if (TBRLabel* l = Label(name)) l->SetCaption(text);
}

TSoukatuNippouBRForm::~TSoukatuNippouBRForm() = default;

TBRLabel* TSoukatuNippouBRForm::Label(const QString& name) const
{
    // Uses find instead of the index operator, which would add a null entry for an unknown name
    // and cannot be used in a const method.
    const auto it = FLabels.find(name);
    return it == FLabels.end() ? nullptr : it->second;
}

void TSoukatuNippouBRForm::Output(TOutput output, const QString& path) { OutputBandReport(BandReport1, output, path); }
