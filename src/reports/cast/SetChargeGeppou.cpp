/*
 * Shares the sets without a main nomination among the casts main-nominated under the same receipt
 * and set number, then lays the shares out for the screen and the file. CalcSetCharge reads sets
 * and nominations in one transaction and does the rest in memory: sets collapse into branches,
 * nominations into a divisor and a credited group, and the two meet by receipt and set number.
 * SetChargeTable turns the resulting list into lines, and SetChargeGeppouReport ties calculation,
 * titles and file name to the form.
 */
#include "reports/cast/SetChargeGeppou.h"

#include "app/NamedSettings.h"
#include "app/OperationLog.h"
#include "app/SystemPreset.h"
#include "model/GeppouDataModule.h"
#include "model/JoshiRank.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPeople.h"
#include "reports/cast/JoshiRankReport.h"

#include <QLabel>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

using namespace Qt::StringLiterals;

bool TSetCargeData::Add(int chargeRank, int setNo, const Currency& count, const Currency& charge)
{
    // The totals are raised before the rank is checked, so they can exceed the sum of the columns.
    TotalCount += count;
    TotalCharge += charge;
    // Has to come before the index is formed: rank 0 would turn into a huge size_t. Ranks 1 to 20
    // land on indexes 0 to 19, and a set number other than 1 counts as an extension.
    if (chargeRank < 1 || chargeRank > SetChargeRanks) return false;
    const size_t r = size_t(chargeRank - 1);
    (setNo == 1 ? BaseCount : ExtendCount)[r] += count;
    (setNo == 1 ? BaseCharge : ExtendCharge)[r] += charge;
    return true;
}

// Does not look for an existing entry with the code; a caller that wants one entry per cast has to
// ensure that itself, as CalcSetCharge does through its map.
int TSetChargeDataList::AddItem(int code, const QString& name)
{
    TSetCargeData data;
    data.CompanionNo = code;
    data.CompanionName = name;
    FItems.push_back(std::move(data));
    return Count() - 1;
}

// Linear scan in list order, so with duplicate codes the first entry is found.
int TSetChargeDataList::Find(int code) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].CompanionNo == code) return int(i);
    return -1;
}

// The reference points into the vector and is good only until the next AddItem or Clear, since
// growing may move the entries.
TSetCargeData& TSetChargeDataList::Get(int index)
{
    if (index < 0 || index >= Count()) throw std::out_of_range("Indexが範囲を超えています\rTSetChargeDataList");
    return FItems[size_t(index)];
}

// Casting const away holds only while the other Get changes nothing in the list.
const TSetCargeData& TSetChargeDataList::Get(int index) const { return const_cast<TSetChargeDataList*>(this)->Get(index); }

TSetChargeDataList CalcSetCharge(TDatabase& db, const TReportPeriod& period)
{
    // The sets and the nominations of the receipts checked out in the period, two reads put
    // together here.
    struct TSet {
        int Rank = 0;
        bool InPeriod = false;   // started in the period
        Currency Charge;
        bool Main = false;       // has a main nomination
    };
    using TSetKey = std::tuple<qint64, int, int>;   // receipt, party, set number
    std::map<TSetKey, TSet> sets;
    // Kept apart from sets because a nomination may have no set row under its key; its cast still
    // counts in the divisor.
    std::map<TSetKey, std::set<int>> mainCasts;      // per set, the casts main-nominated in it
    std::map<int, QString> names;
    TTransactionScope scope(db, {.ReadOnly = true});
    {
        // Receipts are chosen by check-out time, while the start of each set is tested separately
        // below. A set begun before the period on a receipt checked out within it is therefore
        // kept, with InPeriod false, instead of being dropped by the query.
        TQuery q(scope.Transaction(),
                 u"SELECT R.\"ReceiptNo\", R.\"IndexNo\", R.\"SetNo\", R.\"ChargeRank\", R.\"StartTime\", R.\"Charge\" "
                 u"FROM \"UriageSetChargeRank\" R JOIN \"Uriage\" U ON U.\"ReceiptNo\" = R.\"ReceiptNo\" "
                 u"WHERE U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
        period.Bind(q);
        q.Open();
        while (q.Next()) {
            const QDateTime start = q.Field(4).AsDateTime();
            // Main starts out false and is raised by the nomination read, so this read must come
            // first. The start of the period is included, its end is not.
            sets[{q.Field(0).AsInteger(), int(q.Field(1).AsInteger()), int(q.Field(2).AsInteger())}] = {
                int(q.Field(3).AsInteger()), start >= period.Start && start < period.End, q.Field(5).AsCurrency(), false};
        }
    }
    {
        // The left join keeps a nomination whose cast has no "Companion" row, so the divisor does
        // not shrink when a cast record is gone.
        TQuery q(scope.Transaction(),
                 u"SELECT N.\"ReceiptNo\", N.\"IndexNo\", N.\"SetNo\", N.\"CompanionCode\", C.\"Name\" "
                 u"FROM \"UriageNominateItem\" N JOIN \"Uriage\" U ON U.\"ReceiptNo\" = N.\"ReceiptNo\" "
                 u"JOIN \"MenuItem\" M ON M.\"Code\" = N.\"MenuCode\" "
                 u"LEFT JOIN \"Companion\" C ON C.\"Code\" = N.\"CompanionCode\" "
                 u"WHERE M.\"BranchCountFlag\" = 0 AND U.\"CheckOutTime\" >= :S AND U.\"CheckOutTime\" < :E"_s);
        period.Bind(q);
        q.Open();
        while (q.Next()) {
            const TSetKey key{q.Field(0).AsInteger(), int(q.Field(1).AsInteger()), int(q.Field(2).AsInteger())};
            const int cast = int(q.Field(3).AsInteger());
            mainCasts[key].insert(cast);
            names.emplace(cast, q.Field(4).AsString());
            if (const auto set = sets.find(key); set != sets.end()) set->second.Main = true;
        }
    }
    scope.Commit();

    // Branch sets started in the period, per receipt, set number and rank: charge and count.
    struct TBranch {
        Currency Charge;
        int Count = 0;
    };
    // The party is dropped from the key, so equal sets of several parties merge: two parties with
    // a branch set 1 of rank 3 at 3,000 each become one entry with charge 6,000 and count 2. The
    // rank stays in the key because it decides the column.
    std::map<std::tuple<qint64, int, int>, TBranch> branches;   // receipt, set number, rank
    for (const auto& [key, set] : sets)
        if (set.InPeriod && !set.Main) {
            TBranch& b = branches[{std::get<0>(key), std::get<2>(key), set.Rank}];
            b.Charge += set.Charge;
            ++b.Count;
        }
    // The casts main-nominated per receipt and set number in any party (the divisor), and
    // those of them nominated in a set started in the period (who get the shares), each cast
    // once however many of her items or parties.
    struct TNominated {
        std::set<int> All, Credited;
    };
    // Dropping the party here as well lets a branch in one party find the casts nominated in
    // another party of the receipt.
    std::map<std::pair<qint64, int>, TNominated> nominated;   // receipt, set number
    for (const auto& [key, casts] : mainCasts) {
        TNominated& n = nominated[{std::get<0>(key), std::get<2>(key)}];
        // Every nominated cast enters the divisor whatever the start of her set. If cast 5's set
        // began before the period and cast 8's within it, the divisor is 2 and only cast 8 is
        // credited, with one half.
        n.All.insert(casts.begin(), casts.end());
        if (const auto set = sets.find(key); set != sets.end() && set->second.InPeriod)
            n.Credited.insert(casts.begin(), casts.end());
    }

    std::map<int, TSetCargeData> byCast;
    for (const auto& [key, branch] : branches) {
        const auto [receipt, setNo, rank] = key;
        const auto casts = nominated.find({receipt, setNo});
        // Without a main nomination for that set number on the receipt the branch falls to nobody.
        // Entries exist only for keys with at least one cast, so the divisor below is 1 or more.
        if (casts == nominated.end()) continue;
        const qint64 n = qint64(casts->second.All.size());
        // One share is worked out per branch and given unchanged to each credited cast: a count of
        // 2 and a charge of 6,000 among 4 casts give 0.5 and 1,500.
        const Currency count = Currency(branch.Count).MulDiv(1, n);
        const Currency charge = branch.Charge.MulDiv(1, n);
        for (const int cast : casts->second.Credited) {
            TSetCargeData& data = byCast[cast];
            data.CompanionNo = cast;
            data.CompanionName = names[cast];
            // The share is already in her totals when this is false, so the log line is a notice
            // and nothing is undone. It is written once for each credited cast of the branch.
            if (!data.Add(rank, setNo, count, charge))
                OperationLog().WriteLogFile(u"個別セット売上集計表 料金ランク範囲外:"_s + QString::number(rank) + u" 伝票:"_s
                                            + QString::number(receipt));
        }
    }
    TSetChargeDataList list;
    // The map runs in ascending code, which gives the list its order. The new entry is then
    // overwritten whole with the summed figures.
    for (const auto& [cast, data] : byCast) list.Get(list.AddItem(cast, data.CompanionName)) = data;
    return list;
}

QStringList SetChargeTitles(const std::function<QString(int)>& rankName)
{
    QStringList titles{u"No."_s, u"キャスト名"_s, u"合計"_s};
    // Base before extension for each rank is the order TSetChargeLine::Figure decodes; both must
    // change together.
    for (int r = 1; r <= SetChargeRanks; ++r) titles << rankName(r) + u"(基)"_s << rankName(r) + u"(延)"_s;
    return titles;
}

QString SetChargeCsvName(const QDate& from, const QDate& to)
{
    // Each arg() fills the lowest marker left, so the values must stay in the order year, month,
    // day, first of from and then of to.
    return CsvFileName(u"個別セット売上集計表"_s, u"%1年%2月%3日-%4年%5月%6日"_s.arg(from.year()).arg(from.month()).arg(from.day())
                                                    .arg(to.year()).arg(to.month()).arg(to.day()));
}

namespace {

// One of a cast's two lines: her set counts, then her charges.
struct TSetChargeLine {
    // Borrowed from the list, which must neither grow nor go away while the lines are in use.
    const TSetCargeData* Data;
    bool Charges;

    const Currency& Total() const { return Charges ? Data->TotalCharge : Data->TotalCount; }
    // The base (even index) or extension figure of the rank index / 2.
    const Currency& Figure(int index) const
    {
        // Index 5 gives r = 2, so rank 3, and being odd its extension figure.
        const size_t r = size_t(index / 2);
        const bool base = index % 2 == 0;
        return Charges ? (base ? Data->BaseCharge : Data->ExtendCharge)[r] : (base ? Data->BaseCount : Data->ExtendCount)[r];
    }
    // On the screen counts with one decimal, charges in whole yen, each with a space after it.
    QVariant Shown(const Currency& c) const { return AnsiFormat(Charges ? u"%.0n "_s : u"%.1n "_s, {c.ToDouble()}); }
    // In the file counts with one decimal, charges exact.
    QVariant Filed(const Currency& c) const { return Charges ? MoneyValue(c) : QVariant(c.ToDouble()); }
};

} // namespace

TReportTable SetChargeTable(const TSetChargeDataList& list, const QStringList& titles)
{
    using TColumn = TReportColumn<TSetChargeLine>;
    // The code and the name are blank on the charges line, so the two lines read as one cast. The
    // repeated columns take their captions from the fourth title on, and their index i is what
    // Figure expects.
    const TReportColumns<TSetChargeLine> columns{
        TColumn(u"CompanionNo"_s, titles[0], rkMoney,
                [](const TSetChargeLine& l) { return QVariant(l.Charges ? QString() : QString::number(l.Data->CompanionNo)); })
            .InFile(rkCount, [](const TSetChargeLine& l) { return l.Charges ? QVariant() : QVariant(l.Data->CompanionNo); }),
        {u"CompanionName"_s, titles[1], rkText,
         [](const TSetChargeLine& l) { return QVariant(l.Charges ? QString() : l.Data->CompanionName); }, 2},
        TColumn(u"Total"_s, titles[2], rkMoney, [](const TSetChargeLine& l) { return l.Shown(l.Total()); })
            .InFile(rkMoney, [](const TSetChargeLine& l) { return l.Filed(l.Total()); })
            .FixedInFile(1),
        TColumn::Repeated(u"Rank"_s, titles.mid(3), rkMoney,
                          [](const TSetChargeLine& l, int i) { return l.Shown(l.Figure(i)); })
            .InFile(rkMoney, [](const TSetChargeLine& l, int i) { return l.Filed(l.Figure(i)); })
            .FixedInFile(1),
    };
    std::vector<TSetChargeLine> lines;
    for (int i = 0; i < list.Count(); ++i) {
        // Counts first, then charges; the order of these two pushes is the order on the screen and
        // in the file.
        lines.push_back({&list.Get(i), false});
        lines.push_back({&list.Get(i), true});
    }
    return Tabulate(columns, lines);
}

TReportDefinition SetChargeGeppouReport(TDatabase& db, const std::function<QString(int)>& rankName)
{
    // The rank names are fetched once here and copied into both lambdas, so the heading stays the
    // same for the life of the definition. The database is held by reference and must outlive it.
    const QStringList titles = SetChargeTitles(rankName);
    return {.Name = u"SetChargeGeppouForm"_s,
            .Key = rsSetChargeGeppou,
            .Period = rpRange,
            .Frame = {.Size = {1366, 768},
                      .Run = {340, 8, 120, 64},
                      .Csv = {472, 8, 120, 64},
                      .Close = {1236, 8, 120, 64},
                      .GridTop = 84,
                      .Centred = false},
            .Calc = [&db, titles](const TReportDates& dates) -> std::optional<TReportTable> {
                // UpdateTime is read on each run, so a changed value applies from the next
                // calculation.
                return SetChargeTable(CalcSetCharge(db, TReportPeriod(dates.From, dates.To, SystemPreset.UpdateTime)),
                                      titles);
            },
            .SetUp =
                [titles](TReportForm& form) {
                    form.CSVButton->setObjectName(u"CSVBitBtn"_s);
                    auto* note = new QLabel(u"※枝分のみを集計しています"_s, &form);
                    note->setObjectName(u"Note"_s);
                    note->setGeometry(612, 44, 300, 28);
                    form.DBGrid1->setObjectName(u"StringGrid1"_s);
                    // An empty list still yields the headings, so the grid shows its columns
                    // before the first run.
                    form.DBGrid1->SetTable(SetChargeTable({}, titles));
                },
            .CsvFileName = [](const TReportDates& dates) { return SetChargeCsvName(dates.From, dates.To); },
            .OutputsWhenEmpty = false};
}
