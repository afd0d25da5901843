/*
 * Builds, fills and renders the order-back figures of one cast. MakeOrderBackItems lays out the
 * rows for a TOrderBackLayout: settlement rows first, then menu items, then the back adjustment.
 * CalcOrderBackGeppou fills such a period from the database, finding its rows by code, so it must
 * be given a period made by MakeOrderBackItems. The label, table and receipt functions only read
 * the result. Settlement rows are kept out of the column totals, because they show sales shares
 * and not order backs.
 */
#include "staff/OrderBackPeriod.h"

#include "app/SystemPreset.h"
#include "devices/ReceiptText.h"
#include "model/QueryRows.h"
#include "model/ReportPeriod.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "payroll/CastFigures.h"
#include "payroll/SalaryDay.h"

using namespace Qt::StringLiterals;

namespace {

// Divides the scaled integer, so the remainder is cut toward zero: a scaled value of 10 divided by
// 3 gives 3. A divisor below 1 gives zero instead of a division by zero.
Currency Divided(const Currency& c, int n) { return n < 1 ? Currency() : Currency::FromScaled(c.Scaled() / n); }
// 125 minutes gives 2:05. An adjustment is passed as its absolute value with the sign written by
// the caller, because -5 / 60 is 0 and the hours part would show no minus.
QString HoursMinutes(int minutes) { return AnsiFormat(u"%d:%.2d"_s, {minutes / 60, minutes % 60}); }
Currency RowAmount(const TQueryRows& rows, int r, const QString& name)
{
    // SUM over no rows is NULL in SQL; it counts as zero here.
    return rows.Field(r, name).IsNull() ? Currency() : rows.Field(r, name).AsCurrency();
}

// The set-charge share of one cast: per charge rank, set and number of nominated casts, the
// sets' charge divided by that number (cut to whole yen) and the sets counted the same way.
// classes: the summary classes of the nominations that count, or all.
void SetCharges(TDatabase& db, int cast, const TReportPeriod& period, const QString& classes, TOrderBackItem& row,
                Currency& setCount)
{
    // Used twice in the query below: once to find the sets this cast was nominated for, once to
    // count the casts on each set. The class filter thus applies to both. If one cast has class 1
    // and another class 3 on the same set, the list "1, 2" counts one cast and the whole charge
    // goes to her. classes is joined into the SQL text, so it must be a fixed list of numbers.
    const QString nominations = classes.isEmpty()
                                    ? u"SELECT I.\"ReceiptNo\", I.\"IndexNo\", I.\"SetNo\", I.\"CompanionCode\" FROM \"UriageNominateItem\" I"_s
                                    : u"SELECT I.\"ReceiptNo\", I.\"IndexNo\", I.\"SetNo\", I.\"CompanionCode\" FROM \"UriageNominateItem\" I "
                                      "JOIN \"MenuItem\" M ON M.\"Code\" = I.\"MenuCode\" AND M.\"CompanionSummaryClass\" IN ("_s
                                          + classes + u")"_s;
    // OWN is DISTINCT so that two nominations of the cast on one set do not double its charge. K
    // takes receipts checked out in the period, and the set itself must also have started in it.
    // The end is given as one second less with <=, which equals "before End" for whole seconds.
    // Charges are summed per rank, set number and number of casts before they are divided.
    const TQueryRows rows = TQueryRows::Read(
        db,
        u"SELECT R.\"ChargeRank\", R.\"SetNo\", K.\"Nsuu\", SUM(R.\"Charge\") AS \"Charge\", COUNT(*) AS \"Sets\" "
        "FROM \"UriageSetChargeRank\" R "
        "JOIN (SELECT DISTINCT N.\"ReceiptNo\", N.\"IndexNo\", N.\"SetNo\" FROM ("_s
            + nominations
            + u") N WHERE N.\"CompanionCode\" = :C) OWN ON OWN.\"ReceiptNo\" = R.\"ReceiptNo\" "
              "AND OWN.\"IndexNo\" = R.\"IndexNo\" AND OWN.\"SetNo\" = R.\"SetNo\" "
              "JOIN (SELECT N.\"ReceiptNo\", N.\"IndexNo\", N.\"SetNo\", COUNT(DISTINCT N.\"CompanionCode\") AS \"Nsuu\" "
              "FROM ("_s
            + nominations
            + u") N JOIN \"Uriage\" U ON U.\"ReceiptNo\" = N.\"ReceiptNo\" WHERE U.\"CheckOutTime\" >= :S "
              "AND U.\"CheckOutTime\" <= :E GROUP BY N.\"ReceiptNo\", N.\"IndexNo\", N.\"SetNo\") K "
              "ON K.\"ReceiptNo\" = R.\"ReceiptNo\" AND K.\"IndexNo\" = R.\"IndexNo\" AND K.\"SetNo\" = R.\"SetNo\" "
              "WHERE R.\"StartTime\" >= :S AND R.\"StartTime\" <= :E GROUP BY R.\"ChargeRank\", R.\"SetNo\", K.\"Nsuu\""_s,
        {{u"C"_s, cast}, {u"S"_s, period.Start}, {u"E"_s, period.End.addSecs(-1)}});
    for (int r = 0; r < rows.Count(); ++r) {
        const int n = int(rows.Field(r, u"Nsuu"_s).AsInteger());
        if (n <= 0) continue;
        const Currency charge = RowAmount(rows, r, u"Charge"_s);
        // The cut falls on the group's sum, not on each set: one set of 10000 among three casts
        // gives 3333, while three such sets in one group give 30000 / 3 = 10000.
        row.Sales += Currency(charge.Scaled() / Currency::Scale / n);   // whole yen, toward zero
        // Fractions of a set are kept here: two sets shared by three casts add about 0.66.
        setCount += Divided(Currency(int(rows.Field(r, u"Sets"_s).AsInteger())), n);
    }
}

} // namespace

// Must match the rows MakeOrderBackItems puts in front of the menu items: 2 in the plain layout, 3
// with the set charge, 4 with B, and 6 with both.
int TOrderBackPeriod::PseudoRows() const { return (Layout.WithSalesB ? 2 : 1) * (Layout.ShareTableCharge ? 3 : 2); }

// The pointer goes into the Items vector, so it is valid only until items are added or the vector
// is replaced. An unknown code gives null; callers that look up a settlement or set-charge code
// rely on the layout having created that row.
TOrderBackItem* TOrderBackPeriod::Find(int code)
{
    for (TOrderBackItem& item : Items)
        if (item.Code == code) return &item;
    return nullptr;
}

TOrderBackItem TOrderBackPeriod::ColumnTotals() const
{
    TOrderBackItem total;
    for (const TOrderBackItem& item : Items) {
        // These rows carry settlement sales; adding them would mix sales shares into the
        // order-back sums.
        if (IsPseudo(item.Code)) continue;
        total.Count += item.Count;
        total.BackPoint += item.BackPoint;
        total.BackCharge += item.BackCharge;
        total.Sales += item.Sales;
        total.FreePoint += item.FreePoint;
    }
    return total;
}

TOrderBackColours OrderBackRowColours(const TOrderBackPeriod& period, int row)
{
    // The row number is used as an index into Items, which works because OrderBackItemTable writes
    // one row per item in the same order. Other rows get invalid colours, which the delegates
    // paint in the grid's own way.
    if (row < 0 || size_t(row) >= period.Items.size()) return {};
    const int code = period.Items[size_t(row)].Code;
    if (code == obSettlement || code == obSettlementB) return {QColor(0, 255, 0), QColor(192, 220, 192)};
    if (period.Layout.ShareTableCharge && (code == obSetCharge || code == obSetChargeB))
        return {QColor(0, 255, 255), QColor(166, 202, 240)};
    return {};
}

TOrderBackColours OrderBackTotalsColours(int column)
{
    // In the totals, column 1 holds the settlement amount instead of a count, so it takes the two
    // greens of the settlement rows, swapped.
    return column == 1 ? TOrderBackColours{QColor(192, 220, 192), QColor(0, 255, 0)} : TOrderBackColours{};
}

TOrderBackPeriod MakeOrderBackItems(TDatabase& db, const TOrderBackLayout& layout)
{
    TOrderBackPeriod period;
    period.Layout = layout;
    // The rows are marked as A only when there are B rows to tell them from.
    const QString a = layout.WithSalesB ? u"Ａ"_s : QString();
    // This order is also the order on the screen, and the number of rows pushed before the query
    // must stay equal to PseudoRows.
    period.Items.push_back({obSettlement, a + u"精算金額"_s});
    period.Items.push_back({obAdjust, a + u"売上調整"_s});
    if (layout.ShareTableCharge) period.Items.push_back({obSetCharge, a + u"セット料金"_s});
    if (layout.WithSalesB) {
        period.Items.push_back({obSettlementB, u"Ｂ精算金額"_s});
        period.Items.push_back({obAdjustB, u"Ｂ売上調整"_s});
        if (layout.ShareTableCharge) period.Items.push_back({obSetChargeB, u"Ｂセット料金"_s});
    }
    // Takes menu items for which at least one BackPoint row has a value other than zero; DISTINCT
    // folds several such rows of a menu code into one item.
    const TQueryRows items = TQueryRows::Read(
        db, u"SELECT DISTINCT B.\"MenuCode\", M.\"Name\", M.\"NominateResultFlag\", M.\"AccompanyResultFlag\" "
            "FROM \"BackPoint\" B JOIN \"MenuItem\" M ON M.\"Code\" = B.\"MenuCode\" "
            "WHERE (B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0) "
            "AND B.\"MenuCode\" < 10000 ORDER BY B.\"MenuCode\""_s);
    // Either flag marks the item as a nomination, which lets the receipt keep it at zero count.
    for (int r = 0; r < items.Count(); ++r)
        period.Items.push_back({.Code = int(items.Field(r, u"MenuCode"_s).AsInteger()),
                                .Name = items.Field(r, u"Name"_s).AsString(),
                                .Nominate = items.Field(r, u"NominateResultFlag"_s).AsInteger() == 1
                                            || items.Field(r, u"AccompanyResultFlag"_s).AsInteger() == 1});
    period.Items.push_back({obBackAdjust, u"バック調整"_s});
    return period;
}

void CalcOrderBackGeppou(TDatabase& db, int cast, const QDate& from, const QDate& to, bool fractionOmitDaily,
                         TOrderBackPeriod& period)
{
    // Layout and item identities are taken out, the rest is reset by assigning a fresh period, and
    // the items go back with code, name and flag alone. Calculating twice on the same period
    // therefore does not add up.
    const TOrderBackLayout layout = period.Layout;
    std::vector<TOrderBackItem> items = std::move(period.Items);
    period = TOrderBackPeriod{.Layout = layout};
    for (TOrderBackItem& item : items) item = {item.Code, item.Name, item.Nominate};
    period.Items = std::move(items);
    // Receipts, orders and clock-ins are selected by this time window, while the manual
    // adjustments further down are selected by DataDate from the first to the last date, both
    // included.
    const TReportPeriod window(from, to, SystemPreset.UpdateTime);
    TTransactionScope scope(db, {.ReadOnly = true});   // one snapshot: every read below joins it

    // Settlement amounts: the sales share receipt by receipt, then the manual adjustments.
    const auto settle = [&](TBNominateFilter filter, int settlementCode, Currency& total) {
        TCastFigureVariant variant = CastFigureVariant(crOrderBackPeriod);
        variant.Cast = cast;
        variant.BNominate = filter;
        // Not checked for null: the settlement row exists in both layouts, and the B row is asked
        // for only when the layout has it.
        TOrderBackItem* row = period.Find(settlementCode);
        for (const TCastFigures::TReceiptShare& r : TCastFigures(db, window, variant).ReceiptShares()) {
            // The share goes into the row and into the check total alike, so the two stay equal;
            // the count is the number of receipts.
            row->Sales += r.Share;
            row->Count += 1;
            total += r.Share;
        }
    };
    // Without the B option one row takes the shares under bnAny. With it the shares are split into
    // two rows by complementary filters.
    settle(layout.WithSalesB ? bnWithoutB : bnAny, obSettlement, period.TotalCheck);
    if (layout.WithSalesB) settle(bnOnlyB, obSettlementB, period.TotalCheckB);
    const TQueryRows adjust = TQueryRows::Read(
        db, u"SELECT SUM(CASE WHEN \"Sales\" <> 0 THEN 1 ELSE 0 END) AS \"Quantity\", SUM(\"Sales\") AS \"Sales\", "
            "SUM(CASE WHEN \"SalesB\" <> 0 THEN 1 ELSE 0 END) AS \"QuantityB\", SUM(\"SalesB\") AS \"SalesB\" "
            "FROM \"CastSalesAdjust\" WHERE \"CompanionCode\" = :C AND \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
        {{u"C"_s, cast}, {u"F"_s, from}, {u"T"_s, to}});
    const auto adjustInto = [&](const QString& quantity, const QString& sales, int settlementCode, int adjustCode,
                                Currency& check, Currency& total) {
        // An aggregate without GROUP BY returns one row even when nothing matches, with NULL sums,
        // so the NULL checks below do the real work for a cast without adjustments.
        if (adjust.Count() == 0) return;
        const Currency a = RowAmount(adjust, 0, sales);
        const int n = adjust.Field(0, quantity).IsNull() ? 0 : int(adjust.Field(0, quantity).AsInteger());
        // The adjustment is added to the settlement row and also shown in its own row, which is
        // therefore a part of the first. With shares of 50000 and an adjustment of 3000,
        // settlement and total become 53000 and the adjustment row 3000.
        for (const int code : {settlementCode, adjustCode}) {
            period.Find(code)->Sales += a;
            period.Find(code)->Count += n;
        }
        check += a;
        total += a;
    };
    adjustInto(u"Quantity"_s, u"Sales"_s, obSettlement, obAdjust, period.CheckAdjust, period.TotalCheck);
    if (layout.WithSalesB)
        adjustInto(u"QuantityB"_s, u"SalesB"_s, obSettlementB, obAdjustB, period.CheckAdjustB, period.TotalCheckB);

    if (layout.ShareTableCharge) {
        // With the B option the nominations are divided by summary class between the two rows;
        // without it an empty list lets them all count.
        if (layout.WithSalesB) {
            SetCharges(db, cast, window, u"1, 2"_s, *period.Find(obSetCharge), period.SetChargeCount);
            SetCharges(db, cast, window, u"3, 4"_s, *period.Find(obSetChargeB), period.SetChargeCountB);
        } else {
            SetCharges(db, cast, window, QString(), *period.Find(obSetCharge), period.SetChargeCount);
        }
    }

    // Order backs per item: her order lines, her split rows, her adjustments.
    const TQueryParams params{{u"C"_s, cast}, {u"S"_s, window.Start}, {u"E"_s, window.End}};
    // Adds to what is there, because three queries in turn feed the same items.
    const auto addItems = [&period](const TQueryRows& rows) {
        for (int r = 0; r < rows.Count(); ++r) {
            TOrderBackItem* item = period.Find(int(rows.Field(r, u"MenuCode"_s).AsInteger()));
            // A menu code without a row in the list is passed over, and a settlement code coming
            // from a query cannot change the rows filled above.
            if (!item || period.IsPseudo(item->Code)) continue;
            item->BackPoint += RowAmount(rows, r, u"BackPoint"_s);
            item->BackCharge += RowAmount(rows, r, u"BackCharge"_s);
            item->Sales += RowAmount(rows, r, u"Sales"_s);
            item->FreePoint += RowAmount(rows, r, u"FreePoint"_s);
            item->Count += int(rows.Field(r, u"N"_s).AsInteger());
        }
    };
    // The rate is that of the rank stored on the order line, times the quantity: a back point of 2
    // on a line of 3 adds 6 points and 3 to the count.
    addItems(TQueryRows::Read(
        db,
        u"SELECT O.\"MenuCode\", SUM(B.\"BackPoint\" * O.\"Quantity\") AS \"BackPoint\", "
        "SUM(B.\"BackCharge\" * O.\"Quantity\") AS \"BackCharge\", SUM(B.\"Sales\" * O.\"Quantity\") AS \"Sales\", "
        "SUM(B.\"FreePoint\" * O.\"Quantity\") AS \"FreePoint\", SUM(O.\"Quantity\") AS \"N\" FROM \"UriageOrder\" O "
        "JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
        "WHERE O.\"Tanto\" = :C AND O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
        "AND (B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0) "
        "GROUP BY O.\"MenuCode\""_s,
        params));
    // Split rows hold amounts that are summed as they stand, without the quantity. The count still
    // takes the full quantity of the order, so an order of 2 split between two casts adds 2 for
    // each of them.
    addItems(TQueryRows::Read(
        db,
        u"SELECT UO.\"MenuCode\", SUM(OB.\"BackPoint\") AS \"BackPoint\", SUM(OB.\"BackCharge\") AS \"BackCharge\", "
        "SUM(OB.\"Sales\") AS \"Sales\", SUM(OB.\"FreePoint\") AS \"FreePoint\", SUM(UO.\"Quantity\") AS \"N\" "
        "FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
        "WHERE OB.\"CompanionCode\" = :C AND UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E GROUP BY UO.\"MenuCode\""_s,
        params));
    // The constant 9999 stands where the other queries have a menu code, so the adjustments pass
    // through the same addItems. With no adjustments the row has NULL sums and a count of 0 and
    // changes nothing.
    addItems(TQueryRows::Read(
        db,
        u"SELECT 9999 AS \"MenuCode\", SUM(\"BackPoint\") AS \"BackPoint\", SUM(\"BackCharge\") AS \"BackCharge\", "
        "SUM(\"Sales\") AS \"Sales\", SUM(\"FreePoint\") AS \"FreePoint\", COUNT(*) AS \"N\" FROM \"OrderBackAdjust\" "
        "WHERE \"CompanionCode\" = :C AND \"DataDate\" >= :F AND \"DataDate\" <= :T"_s,
        {{u"C"_s, cast}, {u"F"_s, from}, {u"T"_s, to}}));

    // Attendance: the days whose clock-in lies in the period, each worked as her pay counts it.
    const TQueryRows days = TQueryRows::Read(
        db,
        u"SELECT \"DataDate\", \"StartTime\", \"EndTime\", \"OutTime\", \"InTime\", \"AdjustTime\", \"MinusAdjust\" "
        "FROM \"Kintai\" WHERE \"CompanionCode\" = :C AND \"StartTime\" >= :S AND \"StartTime\" < :E"_s,
        params);
    // The last query has been read; the loop below works on rows already in memory.
    scope.Commit();
    for (int r = 0; r < days.Count(); ++r) {
        ++period.DayCount;
        const QDateTime start = DateTimeField(days.Field(r, u"StartTime"_s));
        const QDateTime end = DateTimeField(days.Field(r, u"EndTime"_s));
        const QDateTime out = DateTimeField(days.Field(r, u"OutTime"_s));
        const QDateTime in = DateTimeField(days.Field(r, u"InTime"_s));
        // A break counts only when both times are present, in whole minutes: out at 21:00:00 and
        // back at 21:30:40 gives 30.
        const int rest = out.isValid() && in.isValid() ? int(out.secsTo(in) / 60) : 0;
        const TField& adjustTime = days.Field(r, u"AdjustTime"_s);
        // The adjustment is stored as a time of day with its sign in a separate flag: 1:15 is 75
        // minutes, or -75 with MinusAdjust set to 1.
        int adjustMinutes = adjustTime.IsNull() ? 0 : adjustTime.AsTime().hour() * 60 + adjustTime.AsTime().minute();
        if (days.Field(r, u"MinusAdjust"_s).AsInteger() == 1) adjustMinutes = -adjustMinutes;
        // Summed with the sign, so +30 on one day and -30 on another cancel, and the label then
        // mentions no adjustment.
        period.TotalAdjustMinutes += adjustMinutes;
        // An absent clock-out is passed on as a null QTime.
        period.TotalWorkMinutes += SalaryMinutes(days.Field(r, u"DataDate"_s).AsDate(), start.time(),
                                                 end.isValid() ? end.time() : QTime(), adjustMinutes, rest,
                                                 fractionOmitDaily, false)
                                       .Work;
    }
}

QString OrderBackDayCountLabel(const TOrderBackPeriod& period)
{
    QString label = u"出勤日数:"_s + QString::number(period.DayCount) + u"日  勤務時間 "_s + HoursMinutes(period.TotalWorkMinutes);
    // With a total of -15 minutes the label ends in (調整分 -0:15を含む). The receipt cuts the label at
    // this bracket, so the bracket must stay a plain "(" and stand nowhere earlier in the text.
    if (const int a = std::abs(period.TotalAdjustMinutes); a != 0)
        label += u"(調整分 "_s + (period.TotalAdjustMinutes < 0 ? u"-"_s : QString()) + HoursMinutes(a) + u"を含む)"_s;
    return label;
}

TReportTable OrderBackItemTable(const TOrderBackPeriod& period)
{
    TReportTable table;
    table.Columns = {{u"Name"_s, u"アイテム名"_s, rkText, 4},       {u"Count"_s, u"件数"_s, rkMoney, 2},
                     {u"BackPoint"_s, u"バックポイント"_s, rkMoney, 2}, {u"BackCharge"_s, u"バックチャージ"_s, rkMoney, 2},
                     {u"Other1"_s, u"Other1"_s, rkMoney, 2},           {u"Other2"_s, u"Other2"_s, rkMoney, 2}};
    const auto points = [](const Currency& c) { return AnsiFormat(u"%.2n "_s, {c.ToDouble()}); };
    const auto money = [](const Currency& c) { return AnsiFormat(u"%.0m "_s, {c}); };
    // One table row per item in the order of Items, since the row colours are found by row number.
    for (const TOrderBackItem& item : period.Items) {
        // Set-charge rows show the shared set count with one decimal, because sets divided among
        // casts are not whole numbers; Count is not filled for these rows.
        const bool sets = period.Layout.ShareTableCharge && (item.Code == obSetCharge || item.Code == obSetChargeB);
        const QString count = sets ? AnsiFormat(u"%.1n "_s, {(item.Code == obSetCharge ? period.SetChargeCount
                                                                                        : period.SetChargeCountB)
                                                                 .ToDouble()})
                                   : AnsiFormat(u"%d "_s, {item.Count});
        table.Rows.push_back({item.Name, count, points(item.BackPoint), money(item.BackCharge), money(item.Sales),
                              points(item.FreePoint)});
    }
    const TOrderBackItem total = period.ColumnTotals();
    // The count column carries TotalCheck here, not a sum of counts. In the B layout that is the
    // amount without the B share.
    table.Totals.push_back({u"合計"_s, money(period.TotalCheck), points(total.BackPoint), money(total.BackCharge),
                            money(total.Sales), points(total.FreePoint)});
    // Without a day of attendance there is nothing to divide by, so the averages are written as
    // fixed zeros in the same formats.
    if (period.DayCount < 1)
        table.Totals.push_back({u"１日平均"_s, u"\u00A50 "_s, u"0.00 "_s, u"\u00A50 "_s, u"\u00A50 "_s, u"0.00 "_s});
    else {
        const int n = period.DayCount;
        table.Totals.push_back({u"１日平均"_s, money(Divided(period.TotalCheck, n)), points(Divided(total.BackPoint, n)),
                                money(Divided(total.BackCharge, n)), money(Divided(total.Sales, n)),
                                points(Divided(total.FreePoint, n))});
    }
    return table;
}

QString OrderBackReceiptText(const TOrderBackPeriod& period, const TOrderBackPrint& print, const TReceiptText& text,
                             const QString& paperCut)
{
    // A figures line is 42 characters wide: 6 for the head and 36 for the four numbers with their
    // spaces. On 48-character paper six more spaces after the head fill the line.
    const QString s = text.CharCount() == 48 ? u"      "_s : QString();
    // At least 1, so the averages can be formed without attendance; the closing note still prints
    // the real day count.
    const int days = std::max(period.DayCount, 1);
    const auto date = [](const QDate& d) { return AnsiFormat(u"%4d年%2d月%2d日"_s, {d.year(), d.month(), d.day()}); };
    const auto figures = [&s](const TOrderBackItem& f, const QString& head) {
        return head + s + AnsiFormat(u" %7.2n %9.0n %9.0n %7.2n"_s, {f.BackPoint.ToDouble(), f.BackCharge.ToDouble(),
                                                                     f.Sales.ToDouble(), f.FreePoint.ToDouble()})
               + u"\n"_s;
    };
    QString t = text.ReceiptHeaderString(u"オーダーバック期間集計"_s, false) + u"\n"_s;
    t += text.Centering(print.StoreName) + u"\n"_s;
    t += text.Centering(date(print.From) + u"～"_s + date(print.To)) + u"\n"_s;
    t += text.Centering(u"キャスト名："_s + print.CastName) + u"\n"_s;
    const QString label = OrderBackDayCountLabel(period);
    // The label is cut before its bracket, because the adjustment gets a centred line of its own
    // below.
    t += text.Centering(label.left(label.indexOf(u'(') < 0 ? label.size() : label.indexOf(u'('))) + u"\n"_s;
    if (const int a = std::abs(period.TotalAdjustMinutes); a != 0)
        t += text.Centering(u"(調整分 "_s + (period.TotalAdjustMinutes < 0 ? u"-"_s : QString()) + HoursMinutes(a) + u"を含む)"_s)
             + u"\n\n"_s;
    else
        t += u"\n"_s;
    t += u"ｺｰﾄﾞ 【商品名】\n"_s + s + u"  件数   ﾊﾞｯｸP ﾊﾞｯｸﾁｬｰｼﾞ    Other1  Other2\n"_s + text.ReceiptSeparator();
    for (const TOrderBackItem& item : period.Items) {
        // Settlement and set-charge rows are not listed as goods; their amounts follow in the
        // blocks at the end.
        if (period.IsPseudo(item.Code)) continue;
        // Decided by the count alone. The nomination option has an effect only together with
        // SkipZero, and a skipped item is still part of the totals below.
        if (print.SkipZero && item.Count == 0 && !(print.KeepNominations && item.Nominate)) continue;
        t += AnsiFormat(u"%4d 【%s】"_s, {item.Code, item.Name}) + u"\n"_s;
        t += figures(item, AnsiFormat(u"%6d"_s, {item.Count}));
    }
    const TOrderBackItem total = period.ColumnTotals();
    // Count stays 0 and is not printed, since figures takes the text in that place from its head
    // argument.
    TOrderBackItem average;
    average.BackPoint = Divided(total.BackPoint, days);
    average.BackCharge = Divided(total.BackCharge, days);
    average.Sales = Divided(total.Sales, days);
    average.FreePoint = Divided(total.FreePoint, days);
    t += text.ReceiptSeparator() + figures(total, u"合計  "_s) + figures(average, u"平均  "_s) + text.ReceiptSeparator();
    // Writes the closing lines for one side of the B split, or for the whole when there is no
    // split. The widths again add up to 42: 24 + 18 for the set charge and 32 + 10 for the
    // settlement.
    const auto block = [&](const QString& prefix, int setCode, const Currency& setCount, const Currency& check,
                           const Currency& adjust) {
        QString b;
        if (period.Layout.ShareTableCharge) {
            // The set-charge row exists only in this layout, so the lookup has to stay inside the
            // condition.
            const Currency amount = period.Find(setCode)->Sales;
            b += AnsiFormat(u"%24s"_s, {prefix + u"セット料金合計"_s}) + s
                 + AnsiFormat(u" %7.1n %9.0n"_s, {setCount.ToDouble(), amount.ToDouble()}) + u"\n"_s;
            b += AnsiFormat(u"%24s"_s, {prefix + u"セット料金平均"_s}) + s
                 + AnsiFormat(u" %7.1n %9.0n"_s, {Divided(setCount, days).ToDouble(), Divided(amount, days).ToDouble()})
                 + u"\n"_s + text.ReceiptSeparator();
        }
        b += AnsiFormat(u"%32s"_s, {prefix + u"分割精算金額合計"_s}) + s + AnsiFormat(u" %9.0n"_s, {check.ToDouble()}) + u"\n"_s;
        // This amount is already contained in the total one line above and must not be added to
        // it.
        b += AnsiFormat(u"%32s"_s, {prefix + u"分割精算金額調整"_s}) + s + AnsiFormat(u" %9.0n"_s, {adjust.ToDouble()}) + u"\n"_s;
        b += AnsiFormat(u"%32s"_s, {prefix + u"分割精算金額平均"_s}) + s
             + AnsiFormat(u" %9.0n"_s, {Divided(check, days).ToDouble()}) + u"\n"_s;
        return b;
    };
    // The B block needs rows that exist only in the B layout, so the plain layout prints a single
    // block without a prefix.
    if (!period.Layout.WithSalesB) {
        t += block(QString(), obSetCharge, period.SetChargeCount, period.TotalCheck, period.CheckAdjust) + u"\n"_s;
    } else {
        t += block(u"Ａ"_s, obSetCharge, period.SetChargeCount, period.TotalCheck, period.CheckAdjust) + text.ReceiptSeparator();
        t += block(u"Ｂ"_s, obSetChargeB, period.SetChargeCountB, period.TotalCheckB, period.CheckAdjustB) + u"\n"_s;
    }
    t += u"※平均は合計を出勤日数"_s + QString::number(period.DayCount) + u"日で割ったものです\n"_s;
    return t + paperCut;
}
