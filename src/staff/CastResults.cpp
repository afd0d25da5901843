#include "staff/CastResults.h"

#include "app/SystemPreset.h"
#include "model/QueryRows.h"
#include "model/ReportPeriod.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "payroll/CastFigures.h"

#include <cstdlib>

using namespace Qt::StringLiterals;
using CastResult::TResultData;
using CastResult::TResultDataList;

namespace {

// The sales classes ("UriageCode") whose order lines are counted.
constexpr int DrinkClass = 10, BottleClass = 15, FoodClass = 20;

// Returning the counter itself lets callers add either a row count or a quantity through it. Any
// other sales class gives nullptr, and the callers in Counts then skip the row.
int* ClassOfSales(TResultData& line, int uriageCode)
{
    switch (uriageCode) {
    case DrinkClass: return &line.DrinkCount;
    case BottleClass: return &line.BottleCount;
    case FoodClass: return &line.FoodCount;
    default: return nullptr;
    }
}

int Minutes(const QTime& t) { return t.hour() * 60 + t.minute(); }

// FSetup and FLines are references, so both must outlive the object; CalcCastResults creates it
// and runs it in a single statement.
class TTally {
public:
    TTally(TDatabase& db, const QDate& from, const QDate& to, const TCastResultSetup& setup,
           const TCastResultOptions& options, TResultDataList& lines)
        : FDb(db), FPeriod(from, to, SystemPreset.UpdateTime), FSetup(setup), FOptions(options), FLines(lines)
    {
    }

    // The order matters: Attendance creates the cast lines, WorkTimes needs their day records, and
    // the other steps drop rows whose cast has no line. When nobody attended, the remaining reads
    // are skipped and rows without a cast stay out of the totals as well.
    void Run()
    {
        FLines.Clear();
        // The totals line must be the first item, because the loops here and in WorkTimes start at
        // 1 and treat what follows as casts.
        FLines.AddItem(int(FSetup.Sundries.size()), CastResult::TCompanionData{});
        TTransactionScope scope(FDb, {.ReadOnly = true});   // one snapshot: every read below joins it
        Attendance();
        WorkTimes();
        if (FLines.Count() > 1) {
            Sundries();
            OrderBacks();
            Sales();
            Counts();
            Advances();
        }
        scope.Commit();
        TResultData& total = FLines.Get(0);
        for (int i = 1; i < FLines.Count(); ++i) FLines.Get(i).AddTo(total);
    }

private:
    // The line of a cast, or nullptr when she has none.
    TResultData* Line(int code)
    {
        const int i = FLines.FindCode(code);
        return i < 0 ? nullptr : &FLines.Get(i);
    }
    // For tables keyed by business date; the queries include both ends.
    TQueryParams Dates() const { return {{u"F"_s, FPeriod.StartDate}, {u"T"_s, FPeriod.EndDate}}; }
    // For order lines, which carry a moment instead of a business date. The queries take :S
    // inclusive and :E exclusive, so an order exactly at the end is left out.
    TQueryParams Window() const { return {{u"S"_s, FPeriod.Start}, {u"E"_s, FPeriod.End}}; }

    void Attendance()
    {
        // Sorting by code puts the lines in code order, since a line is created at the first
        // attendance row of its cast.
        const TQueryRows rows = TQueryRows::Read(
            FDb,
            u"SELECT \"CompanionCode\", \"DataDate\", \"StartTime\", \"EndTime\", \"OutTime\", \"InTime\", \"AdjustTime\", "
            "\"MinusAdjust\" FROM \"Kintai\" WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T "
            "AND (\"StartTime\" IS NOT NULL OR \"EndTime\" IS NOT NULL) ORDER BY \"CompanionCode\", \"DataDate\""_s,
            Dates());
        const int shoji = int(FSetup.Sundries.size());
        for (int r = 0; r < rows.Count(); ++r) {
            const int code = int(rows.Field(r, u"CompanionCode"_s).AsInteger());
            TResultData* line = Line(code);
            if (!line) {
                const int c = FSetup.Companions.FindCode(code);
                if (c < 0) continue;   // left the register
                line = &FLines.Get(FLines.AddItem(shoji, FSetup.Companions.Get(c)));
                SalaryA::TSalaryData day(0, shoji);
                line->SalaryDataList.Reserve(FPeriod.Days() + 1);
                // Record 0 is added before a date is set and collects the totals; WorkTimes relies
                // on that position. A record for each date follows, worked or not, so 1 to 3 May
                // give four records.
                line->SalaryDataList.AddItem(day);
                for (QDate d = FPeriod.StartDate; d <= FPeriod.EndDate; d = d.addDays(1)) {
                    day.DataDate = d;
                    line->SalaryDataList.AddItem(day);
                }
            }
            const int i = line->SalaryDataList.FindDate(rows.Field(r, u"DataDate"_s).AsDate());
            if (i < 0) continue;
            SalaryA::TSalaryData& day = line->SalaryDataList.Get(i);
            const QDateTime start = DateTimeField(rows.Field(r, u"StartTime"_s));
            const QDateTime end = DateTimeField(rows.Field(r, u"EndTime"_s));
            const QDateTime out = DateTimeField(rows.Field(r, u"OutTime"_s));
            const QDateTime in = DateTimeField(rows.Field(r, u"InTime"_s));
            if (start.isValid()) day.StartTime = start.time();
            if (end.isValid()) day.EndTime = end.time();
            // The break counts only with both its ends, in whole minutes: out 01:00 and in 01:45
            // give 45.
            if (out.isValid() && in.isValid()) day.RestTime = int(out.secsTo(in) / 60);
            const TField& adjust = rows.Field(r, u"AdjustTime"_s);
            day.AdjustTime = adjust.IsNull() ? 0 : Minutes(adjust.AsTime());
            // The sign of the adjustment is stored apart from its size: 0:30 with MinusAdjust 1
            // becomes -30.
            if (rows.Field(r, u"MinusAdjust"_s).AsInteger() == 1) day.AdjustTime = -day.AdjustTime;
            // The line keeps the full date and time, where the day record holds only the time of
            // day. A missing one stays invalid, and ResultClock turns it into an empty text.
            if (FOptions.Daily) {
                line->StartTime = start;
                line->EndTime = end;
            }
        }
    }

    // Needs the day records that Attendance filled. CalcTotal has to come before AddTotalSum for
    // each day, because record 0 collects the calculated figures and the line then takes its
    // adjustment and working time from there.
    void WorkTimes()
    {
        for (int i = 1; i < FLines.Count(); ++i) {
            SalaryA::TSalaryDataList& days = FLines.Get(i).SalaryDataList;
            SalaryA::TSalaryData& total = days.Get(0);
            for (int d = 1; d < days.Count(); ++d) {
                days.Get(d).CalcTotal(FOptions.FractionOmitDaily, false);
                days.Get(d).AddTotalSum(total);
            }
            FLines.Get(i).AdjustTime = total.AdjustTime;
            FLines.Get(i).WorkTime = total.WorkTime;
        }
    }

    // The position of a kind in FSetup.Sundries is its index in Shoji. Kinds missing from the
    // setup are dropped.
    void Sundries()
    {
        const TQueryRows rows = TQueryRows::Read(
            FDb, u"SELECT \"CompanionCode\", \"ShojiCode\", SUM(\"Amount\") AS \"Amount\" FROM \"Shoji\" "
                 "WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY \"CompanionCode\", \"ShojiCode\""_s,
            Dates());
        for (int r = 0; r < rows.Count(); ++r) {
            TResultData* line = Line(int(rows.Field(r, u"CompanionCode"_s).AsInteger()));
            const int kind = int(rows.Field(r, u"ShojiCode"_s).AsInteger());
            for (size_t k = 0; line && k < FSetup.Sundries.size(); ++k)
                if (FSetup.Sundries[k].first == kind && !rows.Field(r, u"Amount"_s).IsNull())
                    line->Shoji[k] += rows.Field(r, u"Amount"_s).AsCurrency();
        }
    }

    void OrderBacks()
    {
        TCastFigureVariant variant = CastFigureVariant(crDailyCastResults);
        variant.SecondEnd = false;
        if (!FOptions.Daily) variant.CoServing = csCoServedExcluded;
        TCastFigures figures(FDb, FPeriod, variant);
        for (const auto& [code, days] : figures.OrderBacks()) {
            TResultData* line = Line(code);
            if (!line) continue;
            const TBackFigures f = days.Total();
            line->BackPoint += f.BackPoint;
            line->BackCharge += f.BackCharge;
            // The Sales and FreePoint parts of the back are kept on the line as Other1 and Other2.
            line->Other1 += f.Sales;
            line->Other2 += f.FreePoint;
        }
    }

    void Sales()
    {
        TCastFigureVariant variant = CastFigureVariant(crDailyCastResults);
        variant.BNominate = FOptions.WithoutBNominate ? bnWithoutB : bnAny;
        TCastFigures casts(FDb, FPeriod, variant);
        const auto addShares = [this](const TCastSales& sales) {
            for (const auto& [code, days] : sales)
                if (TResultData* line = Line(code)) line->Sales += PeriodTotal(days);
        };
        addShares(casts.SalesShare());
        // The receipts whose table-charge lines have no cast: the totals line's own share.
        variant.Cast = 0;
        addShares(TCastFigures(FDb, FPeriod, variant).SalesShare());
        if (!FOptions.Daily) addShares(casts.SalesAdjust());
        for (const auto& [code, share] : casts.SetShare())
            if (TResultData* line = Line(code)) line->SetSales += share;
    }

    void Counts()
    {
        // Nomination order lines: each line once (daily) or by its quantity.
        const QString coServed = FOptions.Daily ? QString()
                                                : u" AND NOT EXISTS (SELECT 1 FROM \"Aiban\" A WHERE A.\"ReceiptNo\" = O.\"ReceiptNo\")"_s;
        // The join on the rank of the order line keeps only items that pay some back at that rank.
        // A line with quantity 3 adds 1 in the daily results and 3 in the range results.
        const TQueryRows nominations = TQueryRows::Read(
            FDb,
            (FOptions.Daily ? u"SELECT O.\"Tanto\", M.\"CompanionSummaryClass\", COUNT(*) AS \"N\" "_s
                            : u"SELECT O.\"Tanto\", M.\"CompanionSummaryClass\", SUM(O.\"Quantity\") AS \"N\" "_s)
                + u"FROM \"UriageOrder\" O JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" "
                  "JOIN \"BackPoint\" B ON B.\"MenuCode\" = O.\"MenuCode\" AND B.\"RankNo\" = O.\"TantoRank\" "
                  "WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
                  "AND (B.\"BackPoint\" <> 0 OR B.\"BackCharge\" <> 0 OR B.\"Sales\" <> 0 OR B.\"FreePoint\" <> 0)"_s
                + coServed + u" GROUP BY O.\"Tanto\", M.\"CompanionSummaryClass\""_s,
            Window());
        for (int r = 0; r < nominations.Count(); ++r)
            if (TResultData* line = Line(int(nominations.Field(r, u"Tanto"_s).AsInteger())))
                if (int* count = line->ClassCount(int(nominations.Field(r, u"CompanionSummaryClass"_s).AsInteger())))
                    *count += int(nominations.Field(r, u"N"_s).AsInteger());
        // Split rows: each counts once for its cast, by class and by sales class.
        const TQueryRows split = TQueryRows::Read(
            FDb,
            u"SELECT OB.\"CompanionCode\", M.\"CompanionSummaryClass\", M.\"UriageCode\", COUNT(*) AS \"N\" "
            "FROM \"UriageOrderBack\" OB JOIN \"UriageOrder\" UO ON UO.\"KeyNo\" = OB.\"KeyNo\" "
            "JOIN \"MenuItem\" M ON M.\"Code\" = UO.\"MenuCode\" WHERE UO.\"DateTime\" >= :S AND UO.\"DateTime\" < :E "
            "GROUP BY OB.\"CompanionCode\", M.\"CompanionSummaryClass\", M.\"UriageCode\""_s,
            Window());
        for (int r = 0; r < split.Count(); ++r) {
            TResultData* line = Line(int(split.Field(r, u"CompanionCode"_s).AsInteger()));
            if (!line) continue;
            const int n = int(split.Field(r, u"N"_s).AsInteger());
            if (int* count = line->ClassCount(int(split.Field(r, u"CompanionSummaryClass"_s).AsInteger()))) *count += n;
            if (int* count = ClassOfSales(*line, int(split.Field(r, u"UriageCode"_s).AsInteger()))) *count += n;
        }
        // Drink, bottle and food order lines by their quantity.
        const TQueryRows lines = TQueryRows::Read(
            FDb,
            u"SELECT O.\"Tanto\", M.\"UriageCode\", SUM(O.\"Quantity\") AS \"N\" FROM \"UriageOrder\" O "
            "JOIN \"MenuItem\" M ON M.\"Code\" = O.\"MenuCode\" WHERE O.\"DateTime\" >= :S AND O.\"DateTime\" < :E "
            "AND M.\"UriageCode\" IN (10, 15, 20) GROUP BY O.\"Tanto\", M.\"UriageCode\""_s,
            Window());
        for (int r = 0; r < lines.Count(); ++r)
            if (TResultData* line = Line(int(lines.Field(r, u"Tanto"_s).AsInteger())))
                if (int* count = ClassOfSales(*line, int(lines.Field(r, u"UriageCode"_s).AsInteger())))
                    *count += int(lines.Field(r, u"N"_s).AsInteger());
    }

    void Advances()
    {
        const TQueryRows rows = TQueryRows::Read(
            FDb, u"SELECT \"CompanionCode\", SUM(\"Amount\") AS \"Amount\" FROM \"Hibarai\" "
                 "WHERE \"DataDate\" >= :F AND \"DataDate\" <= :T GROUP BY \"CompanionCode\""_s,
            Dates());
        for (int r = 0; r < rows.Count(); ++r)
            if (TResultData* line = Line(int(rows.Field(r, u"CompanionCode"_s).AsInteger())))
                line->Hibarai += rows.Field(r, u"Amount"_s).AsCurrency();
    }

    TDatabase& FDb;
    TReportPeriod FPeriod;
    const TCastResultSetup& FSetup;
    TCastResultOptions FOptions;
    TResultDataList& FLines;
};

} // namespace

// One read-only transaction covers both lists. The order of Sundries fixes the index into each
// line's Shoji, so the result table must be built from the same setup as the tally.
TCastResultSetup ReadCastResultSetup(TDatabase& db)
{
    TCastResultSetup setup;
    TTransactionScope scope(db, {.ReadOnly = true});
    const TQueryRows kinds = TQueryRows::Read(
        db, u"SELECT \"Code\", \"Name\" FROM \"ShojiName\" WHERE \"Price\" > 0 AND \"Name\" <> '' ORDER BY \"Code\""_s);
    for (int r = 0; r < kinds.Count(); ++r)
        setup.Sundries.emplace_back(int(kinds.Field(r, u"Code"_s).AsInteger()), kinds.Field(r, u"Name"_s).AsString());
    const TQueryRows casts = TQueryRows::Read(
        db, u"SELECT \"Code\", \"Name\", \"TrueName\", \"PaymentPerHour\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0 "
            "ORDER BY \"Code\""_s);
    for (int r = 0; r < casts.Count(); ++r)
        setup.Companions.AddItem(int(casts.Field(r, u"Code"_s).AsInteger()), casts.Field(r, u"Name"_s).AsString(),
                                 casts.Field(r, u"TrueName"_s).AsString(), casts.Field(r, u"PaymentPerHour"_s).AsCurrency());
    scope.Commit();
    return setup;
}

void CalcCastResults(TDatabase& db, const QDate& from, const QDate& to, const TCastResultSetup& setup,
                     const TCastResultOptions& options, TResultDataList& lines)
{
    TTally(db, from, to, setup, options, lines).Run();
}

// The sign is written apart from the digits, because -5 / 60 is 0 and would lose it. -65 gives
// "-1:05" when signed and "1:05" otherwise.
QString ResultDuration(int minutes, bool signedText)
{
    const int m = std::abs(minutes);
    return (signedText && minutes < 0 ? u"-"_s : QString()) + AnsiFormat(u"%d:%.2d"_s, {m / 60, m % 60});
}

QString ResultClock(const QDateTime& t) { return t.isValid() ? t.time().toString(u"hh:mm"_s) : QString(); }
