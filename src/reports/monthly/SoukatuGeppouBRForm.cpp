/*
 * Places the finished texts of the summary on one printed page; no figure is computed here. The
 * constructor puts captions, rules and labels at fixed coordinates on a single title band, using
 * three small lambdas: text for fixed captions, rule for lines, and named for labels that take
 * their text from the page's map and are entered in FLabels. A running y carries each section
 * below the one before, so the sections must be placed in printed order. Label looks a placed
 * label up again by name, and Output passes the built report on.
 */
#include "reports/monthly/SoukatuGeppouBRForm.h"

#include "platform/Clock.h"
#include "reportengine/BRDBText.h"
#include "platform/DateText.h"
#include "reports/ReportPreview.h"

using namespace Qt::StringLiterals;

namespace {

// Width in the units of PlaceControl. The zone table fills it exactly (29 + 4 × 39 = 185), so a
// narrower page needs narrower columns there.
constexpr double PageWidth = 185;

} // namespace

TSoukatuGeppouBRForm::TSoukatuGeppouBRForm(const TSoukatuGeppouPage& page)
    : FData(u"SoukatuGeppou"_s, {{u"Page"_s, TBRFieldType::ftInteger}})
{
    SetUpStockReport(BandReport1, FData, u"売上総括月報"_s, 8);
    UseReportPreview(BandReport1);
    // This constructor puts no rows in FData and places every section on the title band, so the
    // report has to print on an empty data set.
    BandReport1.SetPrintIfEmpty(true);
    TBRBand& band = BandReport1.CreateBand(TBRBandType::rbTitle);
    // The height is fixed and has to hold the last payment row, whose top is at 239.8 + 5 × 4.2 =
    // 260.8 and which ends at 264.8. A row added to a section further up pushes all below it down,
    // so it needs room here as well.
    band.Size().SetNativeHeight(2680);

    const auto text = [&band](double x, double y, double w, const QString& caption, TAlignment align = TAlignment::taLeftJustify,
                              int points = 8) -> TBRLabel& {
        TBRLabel& l = PlaceControl<TBRLabel>(band, x, y, w, 4, points, align);
        l.SetCaption(caption);
        return l;
    };
    // A name the map lacks still gets its label, with an empty text. Names must stay unique on the
    // page, because FLabels keeps one pointer per name and a second label would replace the first:
    // guest lines and zone rows both use "Kumisuu" and differ only in the ending, KumisuuMonth
    // against Kumisuu1.
    const auto named = [this, &text, &page](double x, double y, double w, const QString& name,
                                            TAlignment align = TAlignment::taRightJustify) {
        TBRLabel& l = text(x, y, w, page.Text(name), align);
        l.SetName(name);
        FLabels[name] = &l;
    };
    const auto rule = [&band](double x, double y, double w) { PlaceShape(band, TBRShapeType::brsHorLine, x, y, w, 0.3); };
    constexpr auto Right = TAlignment::taRightJustify;
    constexpr auto Centre = TAlignment::taCenter;
    constexpr auto Left = TAlignment::taLeftJustify;

    // Title.
    PlaceControl<TBRLabel>(band, 0, 0, PageWidth, 10, 18, Centre).SetCaption(u"売上総括月報"_s);
    named(0, 12, 90, u"StoreName"_s, Left);
    named(0, 16.5, 90, u"BumonTitle"_s, Left);
    named(95, 12, 90, u"DataDate"_s, Right);
    // The printing time is taken when the form is built, so a later Output of the same form still
    // shows it.
    text(95, 16.5, 90, u"印刷日時 "_s + DateText(u"yyyy/mm/dd hh:nn"_s, TClock::Now()), Right);

    // 1. The period table.
    double y = 23;
    text(35, y, 55, u"本年"_s, Centre);
    text(95, y, 55, u"前年"_s, Centre);
    y += 4.2;
    for (double x : {35.0, 95.0}) {
        text(x, y, 35, u"金額"_s, Centre);
        text(x + 35, y, 20, u"構成比"_s, Centre);
    }
    rule(0, y + 4.2, 150);
    y += 4.6;
    text(0, y, 35, u"売上高"_s);
    y += 4.2;
    const std::array<QString, 8> classes{u"テーブル"_s, u"フード"_s, u"ドリンク"_s, u"物販"_s,
                                         u"その他"_s,   u"指名料"_s, u"入会金"_s,   u"割引金額"_s};
    // The label number is the place in classes plus one, so the captions must keep the order of
    // the map's numbering: 指名料 is the sixth and stands beside UriageMonth6. Number 0 is the total,
    // placed below the rule.
    for (int i = 1; i <= 8; ++i, y += 4.2) {
        text(4, y, 31, classes[size_t(i - 1)]);
        named(35, y, 35, u"UriageMonth%1"_s.arg(i));
        named(70, y, 20, u"UriageMonthRate%1"_s.arg(i));
        named(95, y, 35, u"UriageZennen%1"_s.arg(i));
        named(130, y, 20, u"UriageZennenRate%1"_s.arg(i));
    }
    rule(0, y, 150);
    for (const auto& [caption, month, zennen] : std::vector<std::tuple<QString, QString, QString>>{
             {u"売上合計"_s, u"UriageMonth0"_s, u"UriageZennen0"_s},
             {u"消費税"_s, u"Tax1Month"_s, u"Tax1Zennen"_s},
             {u"総合計"_s, u"AmountMonth"_s, u"AmountZennen"_s}}) {
        y += 0.4;
        text(0, y, 35, caption);
        named(35, y, 35, month);
        named(95, y, 35, zennen);
        y += 3.8;
    }

    // 2. Guests, stay and members, this year and the year before.
    y += 3;
    text(42, y, 68, u"本年"_s, Centre);
    text(115, y, 68, u"前年"_s, Centre);
    y += 4.2;
    const auto guestLine = [&](const QString& caption, const QString& count, const QString& withTax, const QString& net) {
        // The two unit price captions have 17 characters and drop to 6 points for the 42 units
        // they get; 会員登録 stays at 8.
        text(0, y, 42, caption, Left, caption.size() > 10 ? 6 : 8);
        for (const auto& [x, c] : {std::pair{42.0, u"Month"_s}, std::pair{115.0, u"Zennen"_s}}) {
            named(x, y, 18, count + c);
            text(x + 18, y, 5, u"／"_s, Centre);
            named(x + 23, y, 22, withTax + c);
            if (!net.isEmpty()) named(x + 45, y, 23, net + c);
        }
        y += 4.2;
    };
    guestLine(u"組数／税込み組単価（税抜き組単価）"_s, u"Kumisuu"_s, u"KumiTankaZ"_s, u"KumiTanka"_s);
    guestLine(u"客数／税込み客単価（税抜き客単価）"_s, u"Ninzuu"_s, u"KyakuTankaZ"_s, u"KyakuTanka"_s);
    text(0, y, 30, u"平均利用時間"_s);
    named(42, y, 45, u"StayTimeMonth"_s);
    named(115, y, 45, u"StayTimeZennen"_s);
    y += 4.2;
    guestLine(u"会員登録"_s, u"NewMember"_s, u"TotalMember"_s, {});
    text(0, y, PageWidth, u"構成比は割引金額以外の合計を１００としています。"_s, Left, 7);

    // 3. Discounts: two columns of seven slots.
    y += 6;
    text(0, y, 60, u"〈割引明細〉"_s, Left, 9);
    y += 4.6;
    for (int n = 1; n <= SoukatuTicketSlots; ++n) {
        // Slots 1 to 7 go down the left column and 8 to 14 down the right: slot 8 gives x = 95 and
        // (8 − 1) % 7 = 0, the top row again. A fifteenth slot would land on the eighth, so
        // raising SoukatuTicketSlots needs a new layout here.
        const double x = n <= 7 ? 0 : 95, row = y + 4.2 * ((n - 1) % 7);
        named(x, row, 45, u"TicketName%1"_s.arg(n), Left);
        named(x + 45, row, 15, u"TicketQuantity%1"_s.arg(n));
        named(x + 60, row, 30, u"TicketAmount%1"_s.arg(n));
    }
    y += 4.2 * 7;
    rule(95, y, 90);
    text(95, y + 0.4, 60, u"割引合計金額"_s);
    named(155, y + 0.4, 30, u"TicketAmount"_s);

    // 4. Sales of the time zones.
    y += 6;
    text(0, y, 60, u"〈時間帯別売上〉"_s, Left, 9);
    y += 4.6;
    constexpr double Label = 29, Zone = 39;
    for (int z = 1; z <= 4; ++z) {
        const double x = Label + Zone * (z - 1);
        named(x, y, Zone, u"TimeZone%1"_s.arg(z), Centre);
        text(x, y + 4, 24, u"金額"_s, Centre);
        text(x + 24, y + 4, 15, u"構成比"_s, Centre);
    }
    y += 8.4;
    rule(0, y, PageWidth);
    const std::vector<std::tuple<QString, QString, QString>> zoneRows{
        {u"テーブル"_s, u"Room"_s, u"RoomRate"_s},       {u"フード"_s, u"Food"_s, u"FoodRate"_s},
        {u"ドリンク"_s, u"Drink"_s, u"DrinkRate"_s},     {u"物販"_s, u"Item"_s, u"ItemRate"_s},
        {u"その他"_s, u"Other"_s, u"OtherRate"_s},       {u"指名料"_s, u"Nominate"_s, u"NominateRate"_s},
        {u"割引金額"_s, u"Discount"_s, u"DiscountRate"_s}, {u"売上合計"_s, u"Total"_s, u"TotalRate"_s},
        {u"消費税"_s, u"TaxA"_s, {}},                    {u"総合計"_s, u"Amount"_s, {}},
        {u"組数"_s, u"Kumisuu"_s, u"KumiRate"_s},        {u"客数"_s, u"Ninzuu"_s, u"NsuuRate"_s},
        {u"税込み組単価"_s, u"ZKumiTanka"_s, {}},         {u"税込み客単価"_s, u"ZKyakuTanka"_s, {}},
        {u"税抜き組単価"_s, u"KumiTanka"_s, {}},          {u"税抜き客単価"_s, u"KyakuTanka"_s, {}},
    };
    for (const auto& [caption, amount, rate] : zoneRows) {
        y += 0.3;
        text(0, y, Label, caption);
        for (int z = 1; z <= 4; ++z) {
            const double x = Label + Zone * (z - 1);
            // The zone number ends the name: zone 3 stands at x = 29 + 39 × 2 = 107 and shows
            // Room3 and RoomRate3. Rows declared without a rate leave the 15 units beside the
            // amount blank.
            named(x, y, 24, amount + QString::number(z));
            if (!rate.isEmpty()) named(x + 24, y, 15, rate + QString::number(z));
        }
        y += 3.7;
    }
    rule(0, y, PageWidth);
    text(0, y + 0.4, PageWidth, u"構成比は割引金額以外の合計を１００としています。売上合計は全時間帯の合計を１００としています。"_s,
         Left, 7);

    // 5. Payment kinds, and the attendance beside them.
    y += 6;
    text(0, y, 60, u"〈精算種別明細〉"_s, Left, 9);
    y += 4.6;
    for (int n = 1; n <= SoukatuSeisanSlots; ++n) {
        const double row = y + 4.2 * (n - 1);
        named(0, row, 45, u"SeisanName%1"_s.arg(n), Left);
        named(45, row, 15, u"SeisanQuantity%1"_s.arg(n));
        named(60, row, 30, u"SeisanAmount%1"_s.arg(n));
    }
    const std::vector<std::pair<QString, QString>> people{
        {u"キャスト出勤数"_s, u"JoshiShukkin"_s},   {u"キャスト売平均"_s, u"JoshiUriHeikin"_s},
        {u"キャスト客平均"_s, u"JoshiKyakuHeikin"_s}, {u"回転数"_s, u"KaitenSuu"_s},
        {u"スタッフ出勤数"_s, u"DanshiShukkin"_s},  {u"スタッフ売平均"_s, u"DanshiUriHeikin"_s},
        {u"スタッフ客平均"_s, u"DanshiKyakuHeikin"_s},
    };
    for (size_t i = 0; i < people.size(); ++i) {
        // These rows start 4.2 above the first payment row and are only 4 apart, so the seventh
        // ends at 263.6, still above the end of the sixth payment row.
        const double row = y - 4.2 + 4 * double(i);
        text(105, row, 40, people[i].first);
        named(145, row, 40, people[i].second);
    }

    TBRBand& footer = BandReport1.CreateBand(TBRBandType::rbPageFooter);
    footer.Size().SetNativeHeight(60);
    PlaceControl<TBRSysData>(footer, PageWidth / 2 - 15, 1, 30, 5, 9, TAlignment::taCenter)
        .SetData(TBRSysDataType::brsPageNumber);
}

TSoukatuGeppouBRForm::~TSoukatuGeppouBRForm() = default;

TBRLabel* TSoukatuGeppouBRForm::Label(const QString& name) const
{
    // The pointer leads to a label on this form's own band, so it must not be used once the form
    // is gone.
    const auto it = FLabels.find(name);
    return it == FLabels.end() ? nullptr : it->second;
}

void TSoukatuGeppouBRForm::Output(TOutput output, const QString& path) { OutputBandReport(BandReport1, output, path); }
