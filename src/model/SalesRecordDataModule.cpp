/*
 * Moves a bill between the open-table tables ("Meisai...") and the recorded sale ("Uriage..."), in
 * both directions, and reads single figures back from a sale. Recording writes the header first,
 * because its receipt number keys all that follows, then runs the remaining parts as one database
 * block built by the local helper class. Re-opening goes the other way: it clears the bill's
 * lines, fills the room data from the header and copies the lines back under new order keys.
 * Corrections and deletions work on the same tables by receipt number. Apart from the method that
 * merely adds to a caller's block, the public operations open their own transaction scope and
 * commit as their last database step, so an exception leaves before the commit.
 */
#include "model/SalesRecordDataModule.h"

#include "model/MemberDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/TaxDataModule.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// A re-opened sale without a stored deposit.
const Currency NoAzukari = -99999;
// The payment code whose line GetUrikake reads from a recorded sale.
constexpr int UrikakeSeisanCode = 200;
// Together with AdvanceSeisanCode, the payment lines DeleteUriageData takes off an open bill;
// lines under other codes stay on it.
constexpr int CashSeisanCode = 0;
constexpr int AdvanceSeisanCode = 300;

// Runs one stage of the recording; its failure is raised again under the stage's name.
void Stage(const QString& prefix, const std::function<void()>& work)
{
    // Only database errors get the prefix; other exceptions pass through as they are. An empty
    // prefix leaves the message unchanged.
    try {
        work();
    } catch (const EDatabaseError& e) {
        // Both codes are carried over, so a caller that decides by error code still can after the
        // message has been extended.
        throw EDatabaseError(e.ErrorCode(), e.SqlCode(), prefix + e.Message());
    }
}

// Runs sql with the receipt number and one more integer bound (when the statement has them).
void Run(TTransaction& tr, const QString& sql, qint64 receiptNo, int other = 0)
{
    TQuery q(tr, sql);
    // Each parameter is looked up before it is bound, because the statements differ: clearing an
    // open bill has only ":Rptr", deleting a sale only ":ReceiptNo", and the copies have both.
    if (q.HasParam(u"ReceiptNo"_s))
        q.Param(u"ReceiptNo"_s).SetInteger(receiptNo);
    // The same integer serves as table pointer or as terminal number, whichever name the statement
    // uses; a statement with both names would get one value for both.
    if (q.HasParam(u"Rptr"_s))
        q.Param(u"Rptr"_s).SetInteger(other);
    if (q.HasParam(u"ClientNo"_s))
        q.Param(u"ClientNo"_s).SetInteger(other);
    q.Execute();
}

// Copies each order orders selects, with its backs: append stores the order from its columns
// and returns its new key (":NewKey" of backs); ":OldKey" of backs is the order's own key.
void CopyOrders(TQuery& orders, TQuery& append, TQuery& backs)
{
    // The copy goes row by row because the new key of an order is known only after its insert, and
    // its backs have to be stored under that key.
    orders.Open();
    while (orders.Next()) {
        // Each of these names must be a column of orders and also a parameter of append. Further
        // parameters of append, such as the table pointer, are bound by the caller before the
        // loop.
        for (const char16_t* name : {u"DateTime", u"MenuCode", u"Quantity", u"Price", u"Tanto", u"TantoRank", u"Comment"})
            append.Param(QString::fromUtf16(name)).SetValue(orders.Field(QString::fromUtf16(name)).AsVariant());
        append.Execute();
        // Read straight after the insert, while append still holds the key of this order. If order
        // 51 is stored anew as 8, the backs of 51 are copied with key 8; an order without backs
        // copies no rows here.
        backs.Param(u"NewKey"_s).SetInteger(append.Field(0).AsInteger());
        backs.Param(u"OldKey"_s).SetInteger(orders.Field(u"KeyNo"_s).AsInteger());
        backs.Execute();
    }
    orders.Close();
}

// Gives the first column of a one-row total, for a statement whose only parameter is ":ReceiptNo".
Currency SumOf(TDatabase& db, const QString& sql, qint64 receiptNo)
{
    TTransactionScope scope(db);
    TQuery q(scope.Transaction(), sql);
    q.Param(u"ReceiptNo"_s).SetInteger(receiptNo);
    // SUM without grouping gives one row even when no line matches, its value then NULL; the zero
    // fallback is for a statement that gives no row.
    const Currency sum = q.OpenFirst() ? q.Field(0).AsCurrency() : Currency();
    q.Close();
    scope.Commit();
    return sum;
}

// Shared by SaveUriageData and SaveRegiMinusData. The parameter names must stay as they are: Run
// binds them by name, and TSaleBlock replaces them as text. Lines with quantity 0 are not
// recorded, nor are those with a NULL quantity, while negative quantities are.
const QString CopyChargeLines =
    u"INSERT INTO \"UriageCharge\" (\"ReceiptNo\", \"UriageCode\", \"Quantity\", \"Price\", \"OptionFlag\") "
    "SELECT :ReceiptNo, \"UriageCode\", \"Quantity\", \"Price\", \"OptionFlag\" FROM \"MeisaiCharge\" "
    "WHERE \"Rptr\" = :Rptr AND \"Quantity\" <> 0"_s;
// The payment counterpart of CopyChargeLines, with the same parameter names and the same filter on
// the quantity.
const QString CopySeisanLines =
    u"INSERT INTO \"UriageSeisan\" (\"ReceiptNo\", \"SeisanCode\", \"Quantity\", \"Price\", \"OptionFlag\") "
    "SELECT :ReceiptNo, \"SeisanCode\", \"Quantity\", \"Price\", \"OptionFlag\" FROM \"MeisaiSeisan\" "
    "WHERE \"Rptr\" = :Rptr AND \"Quantity\" <> 0"_s;

// The parts of a sale written after its header: each a few PSQL statements on the sale's
// ":ReceiptNo" and ":Rptr" and the inputs it declares. Run joins them into one EXECUTE BLOCK;
// when that fails, each part runs as its own block under its name (Stage).
class TSaleBlock {
public:
    // These two inputs are declared first, so the input list of a block is never empty, even for a
    // sale without guests.
    TSaleBlock(qint64 receiptNo, int rptr)
    {
        Input(u"SaleReceipt"_s, "BIGINT", receiptNo);
        Input(u"SaleRptr"_s, "INTEGER", rptr);
    }
    // A named input of the block; its reference in a part's statements.
    QString Input(const QString& name, const char* type, const QVariant& value)
    {
        // The name is used on two levels: as a variable inside the block and as the statement
        // parameter that fills it. Input("G0", "INTEGER", 0) declares "G0" INTEGER = :G0 and
        // returns the quoted variable with its colon. All parts share one input list, so a name
        // may be used only once per sale.
        FInputs << u"\"%1\" %2 = :%1"_s.arg(name, QLatin1String(type));
        FValues.emplace_back(name, value);
        return u":\"%1\""_s.arg(name);
    }
    QString Money(const QString& name, Currency value)
    {
        // Amounts are kept apart from the other values because Bind passes them through
        // SetCurrency; inside the block they are double precision.
        FInputs << u"\"%1\" DOUBLE PRECISION = :%1"_s.arg(name);
        FCharges.emplace_back(name, value);
        return u":\"%1\""_s.arg(name);
    }
    void Add(const QString& prefix, const QString& declare, const QString& statements)
    {
        // Parts run in the order they are added, in the joined block as well as one by one.
        FParts.push_back({prefix, declare, statements});
    }
    // Runs the parts and gives the total of the class lines they recorded (in the same statement
    // when the parts run as one).
    Currency Run(TTransaction& tr) const
    {
        // Declarations are gathered apart from the statements, because in a block they must all
        // stand before BEGIN. Variable names therefore have to differ between parts that declare
        // some.
        QString declare, body;
        for (const TPart& part : FParts) {
            declare += part.Declare;
            body += Body(part);
        }
        // The error of the joined block is dropped on purpose: it cannot tell which part failed.
        // The parts are then repeated singly, and the one that fails raises its error under its
        // own prefix.
        try {
            return Charged(tr, declare, body);
        } catch (const EDatabaseError&) {
        }
        // A part run alone still declares and binds the inputs of the whole sale, so it needs no
        // input list of its own.
        for (const TPart& part : FParts)
            Stage(part.Prefix, [&] { Execute(tr, part.Declare, Body(part)); });
        // Reached when the parts succeeded one by one; the empty body leaves just the total to be
        // read.
        return Charged(tr, QString(), QString());
    }

private:
    struct TPart {
        QString Prefix, Declare, Statements;
    };
    // The sale's own two values are block inputs; a part ends with a statement or a block.
    static QString Body(const TPart& part)
    {
        // A plain text replacement: a longer name that begins with ":ReceiptNo" or ":Rptr" would
        // be changed too. References returned by Input and Money are not touched, since a quote
        // follows their colon.
        const QString body =
            QString(part.Statements).replace(u":ReceiptNo"_s, u":\"SaleReceipt\""_s).replace(u":Rptr"_s, u":\"SaleRptr\""_s);
        // A compound statement takes no semicolon after its END, a plain one needs it. The order
        // part ends in "END" and gets a space; the charge part ends in "<> 0" and gets "; ". A
        // plain statement ending in END, such as one closing with a CASE, would be taken for a
        // compound one.
        return body + (body.endsWith(u"END"_s) ? u" "_s : u"; "_s);
    }
    QString Block(const QString& returns, const QString& declare, const QString& body) const
    {
        // The result reads EXECUTE BLOCK (inputs) RETURNS (...) AS declarations BEGIN statements
        // END; returns and declare may be empty.
        return u"EXECUTE BLOCK ("_s + FInputs.join(u", "_s) + u")"_s + returns + u" AS "_s + declare + u"BEGIN "_s + body +
               u"END"_s;
    }
    void Bind(TQuery& q) const
    {
        // Every value is bound for every block, which fits because Block writes the full input
        // list each time.
        for (const auto& [name, value] : FValues)
            q.Param(name).SetValue(value);
        for (const auto& [name, value] : FCharges)
            q.Param(name).SetCurrency(value);
    }
    void Execute(TTransaction& tr, const QString& declare, const QString& body) const
    {
        TQuery q(tr, Block(QString(), declare, body));
        Bind(q);
        q.Execute();
    }
    // Runs body, then gives the total of the sale's class lines.
    Currency Charged(TTransaction& tr, const QString& declare, const QString& body) const
    {
        // The SELECT comes after the body, so it counts the class lines the body has just
        // inserted. COALESCE turns the NULL sum of a sale without lines into 0, and SUSPEND is
        // what hands the row out of the block.
        TQuery q(tr, Block(u" RETURNS (\"Charged\" DOUBLE PRECISION)"_s, declare,
                           body + u"SELECT COALESCE(SUM(\"Price\"), 0) FROM \"UriageCharge\" "
                                  "WHERE \"ReceiptNo\" = :\"SaleReceipt\" INTO :\"Charged\"; SUSPEND; "_s));
        Bind(q);
        q.Execute();
        return q.Field(0).AsCurrency();
    }

    // The declarations as text. Each name in here has its value in exactly one of the two lists
    // below; an input without a value would stay unbound.
    QStringList FInputs;
    std::vector<std::pair<QString, QVariant>> FValues;
    std::vector<std::pair<QString, Currency>> FCharges;
    std::vector<TPart> FParts;
};

// Registers its four inputs on the sale and returns the statement that refers to them, so it has
// to be called before the sale runs. InsertTax writes the same columns for a corrected sale; a
// change to the table concerns both.
QString TaxInsert(TSaleBlock& sale, const TTaxAmount& tax, int rate)
{
    // The rate goes with the sale, so that a later reprint shows the sale's rate, not today's.
    return u"INSERT INTO \"UriageTax\" (\"ReceiptNo\", \"Tax1Object\", \"Tax1Exclude\", \"Tax1Include\", "
           "\"Tax2Object\", \"Tax2Exclude\", \"Tax2Include\", \"Tax1Rate\") VALUES (:ReceiptNo, %1, %2, %3, 0, 0, 0, %4)"_s
        .arg(sale.Money(u"TaxObject"_s, tax.Tax1Object), sale.Money(u"TaxExclude"_s, tax.Tax1Exclude),
             sale.Money(u"TaxInclude"_s, tax.Tax1Include),
             sale.Input(u"TaxRate"_s, "INTEGER", rate));
}

// Turns the guest list into INSERT statements: one per guest, one per set of the guest and one per
// nomination in the set, in that order. GetLateInEarlyOutList reads the rows back and joins them
// by the same index and set numbers.
QString GuestSetInserts(TSaleBlock& sale, const TLateInEarlyOutList& guests)
{
    QStringList statements;
    // Counts the sets across all guests, since set numbers may repeat from guest to guest but
    // input names may not. With two sets for the first guest and one for the second, the set
    // inputs are SN0, SN1 and SN2.
    int n = 0;
    for (int i = 0; i < guests.Count(); ++i) {
        const TLateInEarlyOut* g = guests.Get(i);
        // The position in the list becomes "IndexNo", the link between a guest and the rows of the
        // sets and nominations. It is declared once and its reference reused in all of them.
        const QString index = sale.Input(u"G%1"_s.arg(i), "INTEGER", i);
        statements << u"INSERT INTO \"UriageLateInEarlyOut\" (\"ReceiptNo\", \"IndexNo\", \"InTime\", \"OutTime\", "
                      "\"MemberStoreNo\", \"MemberNo\") VALUES (:ReceiptNo, %1, %2, %3, 0, %4)"_s
                          .arg(index, sale.Input(u"GI%1"_s.arg(i), "TIMESTAMP", DateTimeParam(g->CheckInTime)),
                               sale.Input(u"GO%1"_s.arg(i), "TIMESTAMP", DateTimeParam(g->CheckOutTime)),
                               sale.Input(u"GM%1"_s.arg(i), "BIGINT", g->MemberNo));
        for (int s = 0; s < g->SetChargeRankList.Count(); ++s) {
            const TSetChargeRank* r = g->SetChargeRankList.Get(s);
            const QString k = QString::number(n++);
            const QString setNo = sale.Input(u"SN"_s + k, "INTEGER", r->SetNo);
            statements << u"INSERT INTO \"UriageSetChargeRank\" (\"ReceiptNo\", \"IndexNo\", \"SetNo\", \"ModeNo\", "
                          "\"ZoneNo\", \"ChargeRank\", \"StartTime\", \"Charge\") VALUES (:ReceiptNo, %1, %2, %3, %4, %5, %6, %7)"_s
                              .arg(index, setNo, sale.Input(u"SM"_s + k, "INTEGER", r->ModeNo),
                                   sale.Input(u"SZ"_s + k, "INTEGER", r->ZoneNo),
                                   sale.Input(u"SR"_s + k, "INTEGER", r->ChargeRank),
                                   sale.Input(u"ST"_s + k, "TIMESTAMP", DateTimeParam(r->StartTime)),
                                   sale.Money(u"SC"_s + k, r->Charge));
            for (int m = 0; m < r->NominateItemList.Count(); ++m) {
                const TNominateItem* item = r->NominateItemList.Get(m);
                // The underscore keeps the names apart: set 1 with item 11 gives 1_11 and set 11
                // with item 1 gives 11_1, where both would otherwise be 111.
                const QString x = k + u'_' + QString::number(m);
                statements << u"INSERT INTO \"UriageNominateItem\" (\"ReceiptNo\", \"IndexNo\", \"SetNo\", \"ItemIndex\", "
                              "\"MenuCode\", \"CompanionCode\") VALUES (:ReceiptNo, %1, %2, %3, %4, %5)"_s
                                  .arg(index, setNo, sale.Input(u"NI"_s + x, "INTEGER", m),
                                       sale.Input(u"NM"_s + x, "INTEGER", item->MenuCode),
                                       sale.Input(u"NC"_s + x, "INTEGER", item->CompanionNo));
            }
        }
    }
    // No semicolon after the last statement, as Body adds it. An empty list would give an empty
    // statement, so the caller adds this part only when there are guests.
    return statements.join(u"; "_s);
}

} // namespace

TSalesRecordDataModule::TSalesRecordDataModule(TDatabase& db, TRoomInfoDataModule& rooms,
                                               TRoomPresetDataModule& presets, const TTaxDataModule& tax,
                                               const TMemberDataModule& members, int clientNo)
    : FDb(db), FRooms(rooms), FPresets(presets), FTax(tax), FMembers(members), FClientNo(clientNo)
{
}

TSalesRecordDataModule::~TSalesRecordDataModule() = default;

// The tax row as a statement of its own, run in the caller's transaction; SaveRegiMinusData uses
// it after deleting the old row.
void TSalesRecordDataModule::InsertTax(TTransaction& tr, qint64 receiptNo, const TTaxAmount& tax)
{
    TQuery q(tr, u"INSERT INTO \"UriageTax\" (\"ReceiptNo\", \"Tax1Object\", \"Tax1Exclude\", \"Tax1Include\", "
                 "\"Tax2Object\", \"Tax2Exclude\", \"Tax2Include\", \"Tax1Rate\") VALUES (:ReceiptNo, :Object, "
                 ":Exclude, :Include, 0, 0, 0, :Rate)"_s);
    q.Param(u"ReceiptNo"_s).SetInteger(receiptNo);
    q.Param(u"Object"_s).SetCurrency(tax.Tax1Object);
    q.Param(u"Exclude"_s).SetCurrency(tax.Tax1Exclude);
    q.Param(u"Include"_s).SetCurrency(tax.Tax1Include);
    // The rate goes with the sale, so that a later reprint shows the sale's rate, not today's.
    q.Param(u"Rate"_s).SetInteger(FTax.TaxPreset.Tax1Rate);
    q.Execute();
}

qint64 TSalesRecordDataModule::SaveUriageData(int rptr, const TTaxAmount& Tax, bool NewComer, Currency Azukari,
                                              Currency* charged)
{
    // The table pointer is checked before the transaction starts, so a pointer out of range
    // touches nothing in the database.
    TRoomInfo info;
    if (!FRooms.GetRoomInfo(rptr, info))
        throw std::out_of_range("テーブル連番に範囲外の値が指定されました.");
    TTransactionScope scope(FDb);
    // The table is held until the sale is in: another terminal settling the same visit, in this
    // moment or before, is refused here (ERoomStateChanged) instead of recording it again.
    FRooms.ExpectUnsettled(rptr);
    TTransaction& tr = scope.Transaction();
    qint64 receiptNo = 0;

    // The header has to be first: the procedure returns the receipt number under which all other
    // parts are written.
    Stage(u"売上ヘッダー:"_s, [&] {
        TQuery q(tr, u"EXECUTE PROCEDURE \"AppendUriage\" (:CheckInTime, :CheckOutTime, :Rptr, :Person, "
                     ":ChargeCourse, :ChargeRank, 0, :MemberNo, :MemberClass, 0, 0, :NewComer, :GuideNo, "
                     ":ReStartCount, :Azukari)"_s);
        q.Param(u"CheckInTime"_s).SetValue(DateTimeParam(info.CheckInTime));
        q.Param(u"CheckOutTime"_s).SetValue(DateTimeParam(info.CheckOutTime));
        q.Param(u"Rptr"_s).SetInteger(rptr);
        q.Param(u"Person"_s).SetInteger(info.Person);
        q.Param(u"ChargeCourse"_s).SetInteger(info.ChargeCourse);
        q.Param(u"ChargeRank"_s).SetInteger(info.ChargeRank);
        q.Param(u"MemberNo"_s).SetInteger(info.MemberNumber);
        q.Param(u"MemberClass"_s).SetInteger(info.MemberClass);
        q.Param(u"NewComer"_s).SetInteger(NewComer ? 1 : 0);
        q.Param(u"GuideNo"_s).SetInteger(info.GuideNo);
        q.Param(u"ReStartCount"_s).SetInteger(info.ReStartCount);
        q.Param(u"Azukari"_s).SetCurrency(Azukari);
        q.Execute();
        receiptNo = q.Field(0).AsInteger();
    });

    // Everything else of the sale in one statement: its order lines with their backs, charge
    // and payment lines, tax, advances, co-serving casts and guest sets. A failure undoes the
    // statement only; the parts then run one by one, so that the one failing names itself.
    static const TLateInEarlyOutList NoGuests;   // the front and the lounges keep no guest sets
    // For a table without guest sets the list is empty, and the guest part is left out further
    // down.
    const TLateInEarlyOutList& guests =
        rptr <= LastFloorPointer || rptr == RegiMinusPointer ? FRooms.GetLateInEarlyOutList(rptr) : NoGuests;
    TSaleBlock sale(receiptNo, rptr);
    // Loops over the orders for the same reason as CopyOrders: the procedure returns a new key for
    // each order, and the backs found under the old key are stored under the new one. The
    // variables take their types from the columns of the open bill, so they follow a change of
    // those columns.
    sale.Add(u"飲食明細:"_s,
             u"DECLARE \"K\" BIGINT; DECLARE \"NK\" BIGINT; "
             "DECLARE \"DT\" TYPE OF COLUMN \"MeisaiOrder\".\"DateTime\"; "
             "DECLARE \"M\" TYPE OF COLUMN \"MeisaiOrder\".\"MenuCode\"; "
             "DECLARE \"Q\" TYPE OF COLUMN \"MeisaiOrder\".\"Quantity\"; "
             "DECLARE \"P\" TYPE OF COLUMN \"MeisaiOrder\".\"Price\"; "
             "DECLARE \"T\" TYPE OF COLUMN \"MeisaiOrder\".\"Tanto\"; "
             "DECLARE \"TR\" TYPE OF COLUMN \"MeisaiOrder\".\"TantoRank\"; "
             "DECLARE \"CM\" TYPE OF COLUMN \"MeisaiOrder\".\"Comment\"; "_s,
             u"FOR SELECT \"KeyNo\", \"DateTime\", \"MenuCode\", \"Quantity\", \"Price\", \"Tanto\", \"TantoRank\", "
             "\"Comment\" FROM \"MeisaiOrder\" WHERE \"Rptr\" = :Rptr ORDER BY \"KeyNo\" "
             "INTO :\"K\", :\"DT\", :\"M\", :\"Q\", :\"P\", :\"T\", :\"TR\", :\"CM\" DO BEGIN "
             "EXECUTE PROCEDURE \"AppendUriageOrder\" (:ReceiptNo, :\"DT\", :\"M\", :\"Q\", :\"P\", :\"T\", "
             ":\"TR\", :\"CM\") RETURNING_VALUES :\"NK\"; "
             "INSERT INTO \"UriageOrderBack\" (\"KeyNo\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", "
             "\"Sales\", \"FreePoint\") SELECT :\"NK\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", "
             "\"Sales\", \"FreePoint\" FROM \"MeisaiOrderBack\" WHERE \"KeyNo\" = :\"K\"; END"_s);
    sale.Add(u"売上項目:"_s, {}, CopyChargeLines);
    sale.Add(u"精算項目:"_s, {}, CopySeisanLines);
    sale.Add(u"消費税:"_s, {}, TaxInsert(sale, Tax, FTax.TaxPreset.Tax1Rate));
    sale.Add(u"立替金:"_s, {},
             u"INSERT INTO \"Tatekaekin\" (\"ReceiptNo\", \"DateTime\", \"KindCode\", \"Amount\") "
             "SELECT :ReceiptNo, \"DateTime\", \"KindCode\", \"Amount\" FROM \"MeisaiTatekae\" "
             "WHERE \"Rptr\" = :Rptr ORDER BY \"DateTime\""_s);
    // Without a name for the stage, an error of this part is raised with its message as it is.
    sale.Add(QString(), {},
             u"INSERT INTO \"Aiban\" (\"ReceiptNo\", \"CompanionCode\") SELECT :ReceiptNo, \"CompanionCode\" "
             "FROM \"MeisaiAiban\" WHERE \"Rptr\" = :Rptr"_s);
    if (!guests.IsEmpty()) sale.Add(QString(), {}, GuestSetInserts(sale, guests));
    // The total is read inside the transaction, from the lines as recorded rather than from the
    // open bill.
    const Currency recorded = sale.Run(tr);
    scope.Commit();
    // Set after the commit, so the caller's amount is untouched when recording fails; a caller
    // that does not need it passes null.
    if (charged) *charged = recorded;
    return receiptNo;
}

// Runs in the caller's transaction, because the lock on the header lasts only as long as that
// transaction.
void TSalesRecordDataModule::CheckReceipt(TTransaction& tr, qint64 receiptNo)
{
    // The header stays locked for the unit: a cancel or deletion of the same receipt by
    // another terminal is refused while it runs, and one committed before is seen here.
    TQuery q(tr, u"SELECT 1 FROM \"Uriage\" WHERE \"ReceiptNo\" = :ReceiptNo WITH LOCK"_s);
    q.Param(u"ReceiptNo"_s).SetInteger(receiptNo);
    const bool found = q.OpenFirst();
    q.Close();
    if (!found)
        throw ESalesRecordError(u"指定されたﾚｼｰﾄ番号の売上が見つかりません"_s);
}

void TSalesRecordDataModule::SaveRegiMinusData(int Rptr, qint64 ReceiptNo, const TTaxAmount& Tax, Currency Sagaku)
{
    TRoomInfo info;
    if (!FRooms.GetRoomInfo(Rptr, info))
        throw std::out_of_range("テーブル連番に範囲外の値が指定されました.");
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // Comes before the first change: an unknown receipt number is refused here, before lines are
    // deleted or inserted under it.
    CheckReceipt(tr, ReceiptNo);
    // These three kinds of lines are replaced, so the old ones go first; otherwise the totals
    // would count both. The order lines are not in the list, as the correction adds its own to
    // those already recorded.
    for (const char16_t* table : {u"UriageCharge", u"UriageSeisan", u"UriageTax"})
        Run(tr, u"DELETE FROM \"%1\" WHERE \"ReceiptNo\" = :ReceiptNo"_s.arg(QString::fromUtf16(table)), ReceiptNo);
    Stage(u"売上ヘッダー:"_s, [&] {
        TQuery q(tr, u"UPDATE \"Uriage\" SET \"Person\" = :Person WHERE \"ReceiptNo\" = :ReceiptNo"_s);
        q.Param(u"Person"_s).SetInteger(info.Person);
        q.Param(u"ReceiptNo"_s).SetInteger(ReceiptNo);
        q.Execute();
    });
    Stage(u"売上項目:"_s, [&] { Run(tr, CopyChargeLines, ReceiptNo, Rptr); });
    Stage(u"飲食明細:"_s, [&] {
        // The correction's orders come from a work table shared by the terminals, hence the filter
        // on this terminal's number. Two columns are named differently there: "Code" goes to
        // "MenuCode" and "TantoCode" to "Tanto".
        Run(tr, u"INSERT INTO \"UriageOrder\" (\"ReceiptNo\", \"DateTime\", \"MenuCode\", \"Quantity\", \"Price\", "
                "\"Tanto\", \"TantoRank\", \"Comment\") SELECT :ReceiptNo, \"DateTime\", \"Code\", \"Quantity\", "
                "\"Price\", \"TantoCode\", \"TantoRank\", \"Comment\" FROM \"RegiMinusOrderTemp\" "
                "WHERE \"ClientNo\" = :ClientNo ORDER BY \"SerialNo\""_s,
            ReceiptNo, FClientNo);
    });
    Stage(u"精算項目:"_s, [&] { Run(tr, CopySeisanLines, ReceiptNo, Rptr); });
    Stage(u"消費税:"_s, [&] { InsertTax(tr, ReceiptNo, Tax); });
    scope.Commit();
}

void TSalesRecordDataModule::CopyUriageToMeisai(qint64 ReceiptNo, int rptr, TRoomInfo& RoomInfo, Currency& Azukari)
{
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // Read before anything is cleared, so an unknown receipt leaves the open bill as it was.
    TQuery head(tr, u"SELECT * FROM \"Uriage\" WHERE \"ReceiptNo\" = :ReceiptNo"_s);
    head.Param(u"ReceiptNo"_s).SetInteger(ReceiptNo);
    if (!head.OpenFirst())
        throw ESalesRecordError(u"指定されたﾚｼｰﾄ番号の売上が見つかりません"_s);

    // The statement has no ":ReceiptNo", so the 0 passed for it is not bound. Clearing first keeps
    // lines left on the bill from mixing with those of the sale.
    for (const char16_t* table : {u"MeisaiOrder", u"MeisaiCharge", u"MeisaiSeisan", u"MeisaiTatekae"})
        Run(tr, u"DELETE FROM \"%1\" WHERE \"Rptr\" = :Rptr"_s.arg(QString::fromUtf16(table)), 0, rptr);

    // The table the sale was made at, which can differ from rptr, the bill it is copied to. The
    // room data keeps the number and name of the former, while the lines are stored under the
    // latter.
    const int stored = int(head.Field(u"Rptr"_s).AsInteger());
    RoomInfo.CheckInTime = DateTimeField(head.Field(u"CheckInTime"_s));
    RoomInfo.CheckOutTime = DateTimeField(head.Field(u"CheckOutTime"_s));
    RoomInfo.Rptr = stored;
    RoomInfo.Person = int(head.Field(u"Person"_s).AsInteger());
    RoomInfo.ReStartCount = int(head.Field(u"ReStartCount"_s).AsInteger());
    RoomInfo.ChargeCourse = int16_t(head.Field(u"ChargeCourse"_s).AsInteger());
    RoomInfo.ChargeRank = int(head.Field(u"ChargeRank"_s).AsInteger());
    RoomInfo.MemberNumber = int(head.Field(u"MemberNo"_s).AsInteger());
    RoomInfo.MemberClass = int(head.Field(u"MemberClass"_s).AsInteger());
    RoomInfo.GuideNo = int(head.Field(u"GuideNo"_s).AsInteger());
    RoomInfo.PreReceiptNo = int(ReceiptNo);
    // A missing deposit gets the marker value, which keeps it distinct from a stored deposit of 0.
    Azukari = head.Field(u"Azukari"_s).IsNull() ? NoAzukari : head.Field(u"Azukari"_s).AsCurrency();
    head.Close();
    TMemberRecord member;
    // The header holds the member's number but the name is looked up, so it is the name on record
    // now.
    FMembers.GetMemberRecord(RoomInfo.MemberNumber, member);
    RoomInfo.MemberName = member.Name;
    // Tables below the front take number and name from the presets. The other two cases set the
    // number only, and the name stays as the caller passed it.
    if (stored >= FirstFloorPointer && stored < FrontPointer) {
        RoomInfo.RoomNumber = FPresets.GetRoomNumber(stored);
        RoomInfo.RoomName = FPresets.GetRoomName(stored);
    } else if (stored == FrontPointer) {
        RoomInfo.RoomNumber = 0;
    } else {
        // The last three digits count from 0 and the shown number from 1: a pointer ending in 003
        // gives 4.
        RoomInfo.RoomNumber = stored % 1000 + 1;
    }
    FRooms.SetRoomInfo(rptr, RoomInfo);

    // The orders come back under keys of the open bill's own: the keys of recorded orders
    // come from another sequence and could name an order open on another table.
    TQuery orders(tr, u"SELECT \"KeyNo\", \"DateTime\", \"MenuCode\", \"Quantity\", \"Price\", \"Tanto\", \"TantoRank\", "
                      "\"Comment\" FROM \"UriageOrder\" WHERE \"ReceiptNo\" = :ReceiptNo ORDER BY \"KeyNo\""_s);
    TQuery append(tr, u"INSERT INTO \"MeisaiOrder\" (\"Rptr\", \"DateTime\", \"MenuCode\", \"Quantity\", \"Price\", "
                      "\"Tanto\", \"TantoRank\", \"Comment\") VALUES (:Rptr, :DateTime, :MenuCode, :Quantity, :Price, "
                      ":Tanto, :TantoRank, :Comment) RETURNING \"KeyNo\""_s);
    TQuery backs(tr, u"INSERT INTO \"MeisaiOrderBack\" (\"KeyNo\", \"CompanionCode\", \"BackPoint\", \"BackCharge\", "
                     "\"Sales\", \"FreePoint\") SELECT :NewKey, \"CompanionCode\", \"BackPoint\", \"BackCharge\", "
                     "\"Sales\", \"FreePoint\" FROM \"UriageOrderBack\" WHERE \"KeyNo\" = :OldKey"_s);
    // Bound once for all orders; CopyOrders sets the remaining parameters for each row.
    append.Param(u"Rptr"_s).SetInteger(rptr);
    orders.Param(u"ReceiptNo"_s).SetInteger(ReceiptNo);
    CopyOrders(orders, append, backs);
    Run(tr, u"INSERT INTO \"MeisaiCharge\" (\"Rptr\", \"UriageCode\", \"Quantity\", \"Price\", \"OptionFlag\") "
            "SELECT :Rptr, \"UriageCode\", \"Quantity\", \"Price\", \"OptionFlag\" FROM \"UriageCharge\" "
            "WHERE \"ReceiptNo\" = :ReceiptNo"_s,
        ReceiptNo, rptr);
    Run(tr, u"INSERT INTO \"MeisaiSeisan\" (\"Rptr\", \"SeisanCode\", \"Quantity\", \"Price\", \"OptionFlag\") "
            "SELECT :Rptr, \"SeisanCode\", \"Quantity\", \"Price\", \"OptionFlag\" FROM \"UriageSeisan\" "
            "WHERE \"ReceiptNo\" = :ReceiptNo"_s,
        ReceiptNo, rptr);
    // Guest sets are restored for this pointer alone. The list filled is the one SaveUriageData
    // later takes for the same pointer.
    if (rptr == RegiMinusPointer)
        GetLateInEarlyOutList(ReceiptNo, FRooms.GetLateInEarlyOutList(rptr));
    scope.Commit();
}

// Rebuilds the guest list in three passes, guests, then sets, then nominations, because each level
// is attached to an entry the pass before has added. A receipt without guests gives an empty list.
void TSalesRecordDataModule::GetLateInEarlyOutList(qint64 rece_no, TLateInEarlyOutList& LateInEarlyOutList)
{
    LateInEarlyOutList.Clear();
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    // Finds a guest by the stored index, which need not equal the position in the list: indexes 0
    // and 2 land at positions 0 and 1. The pointers are used after further entries are added, so
    // the list must not move its entries as it grows.
    std::map<int, TLateInEarlyOut*> byIndex;
    {
        TQuery q(tr, u"SELECT * FROM \"UriageLateInEarlyOut\" WHERE \"ReceiptNo\" = :R ORDER BY \"IndexNo\""_s);
        q.Param(u"R"_s).SetInteger(rece_no);
        q.Open();
        while (q.Next()) {
            const int i = LateInEarlyOutList.AddItem(DateTimeField(q.Field(u"InTime"_s)),
                                                     DateTimeField(q.Field(u"OutTime"_s)),
                                                     int(q.Field(u"MemberNo"_s).AsInteger()));
            byIndex[int(q.Field(u"IndexNo"_s).AsInteger())] = LateInEarlyOutList.Get(i);
        }
    }
    {
        TQuery q(tr, u"SELECT * FROM \"UriageSetChargeRank\" WHERE \"ReceiptNo\" = :R ORDER BY \"IndexNo\", \"SetNo\""_s);
        q.Param(u"R"_s).SetInteger(rece_no);
        q.Open();
        while (q.Next()) {
            const auto guest = byIndex.find(int(q.Field(u"IndexNo"_s).AsInteger()));
            // A set whose guest has no row is passed over, as is a nomination without its guest or
            // its set.
            if (guest == byIndex.end())
                continue;
            guest->second->SetChargeRankList.AddItem(
                int(q.Field(u"SetNo"_s).AsInteger()), int(q.Field(u"ModeNo"_s).AsInteger()),
                int(q.Field(u"ZoneNo"_s).AsInteger()), int(q.Field(u"ChargeRank"_s).AsInteger()),
                DateTimeField(q.Field(u"StartTime"_s)), q.Field(u"Charge"_s).AsCurrency());
        }
    }
    {
        // The sort by "ItemIndex" brings the nominations of a set back in the order they were
        // saved.
        TQuery q(tr, u"SELECT * FROM \"UriageNominateItem\" WHERE \"ReceiptNo\" = :R "
                     "ORDER BY \"IndexNo\", \"SetNo\", \"ItemIndex\""_s);
        q.Param(u"R"_s).SetInteger(rece_no);
        q.Open();
        while (q.Next()) {
            const auto guest = byIndex.find(int(q.Field(u"IndexNo"_s).AsInteger()));
            if (guest == byIndex.end())
                continue;
            TSetChargeRankList& sets = guest->second->SetChargeRankList;
            const int set = sets.FindSetNo(int(q.Field(u"SetNo"_s).AsInteger()));
            if (set >= 0)
                sets.Get(set)->NominateItemList.AddItem(int(q.Field(u"MenuCode"_s).AsInteger()),
                                                        int(q.Field(u"CompanionCode"_s).AsInteger()));
        }
    }
    scope.Commit();
}

void TSalesRecordDataModule::DeleteUriageData(int rptr, qint64 rece_no)
{
    TTransactionScope scope(FDb);
    Run(scope.Transaction(), u"DELETE FROM \"Uriage\" WHERE \"ReceiptNo\" = :ReceiptNo"_s, rece_no);
    // A negative pointer means that no open bill is concerned, and only the sale is deleted.
    if (rptr >= 0) {
        TQuery q(scope.Transaction(), u"DELETE FROM \"MeisaiSeisan\" WHERE \"Rptr\" = :Rptr "
                                      "AND \"SeisanCode\" IN (:Cash, :Advance)"_s);
        q.Param(u"Rptr"_s).SetInteger(rptr);
        q.Param(u"Cash"_s).SetInteger(CashSeisanCode);
        q.Param(u"Advance"_s).SetInteger(AdvanceSeisanCode);
        q.Execute();
    }
    scope.Commit();
}

void TSalesRecordDataModule::DeleteUriageData2(qint64 rece_no) { DeleteUriageData(-1, rece_no); }

void TSalesRecordDataModule::DeleteUriageTable()
{
    // Each statement is committed by itself, so a failure leaves the earlier ones done. A sequence
    // is restarted only after the rows of its table are gone; the other way round, numbering could
    // start over while old receipts still hold those numbers.
    for (const char16_t* sql : {u"DELETE FROM \"Uriage\"", u"ALTER SEQUENCE \"UriageSequence\" RESTART WITH 0",
                                u"DELETE FROM \"ReceiptReissueLog\"",
                                u"ALTER SEQUENCE \"ReceiptReissueLogSequence\" RESTART WITH 0"}) {
        TTransactionScope scope(FDb);
        scope.Transaction().ExecuteImmediate(QString::fromUtf16(sql));
        scope.Commit();
    }
}

void TSalesRecordDataModule::DeletePreReceiptNo(TExecuteBlock& block)
{
    // Takes effect when the caller runs the block. Without a WHERE it resets every room, so that
    // none keeps pointing at a receipt that was deleted.
    block.Add(u"UPDATE \"RoomInfo\" SET \"PreReceiptNo\" = -1"_s);
}

// Returns two results: the check-out time through the parameter, a null time when the receipt is
// not found, and as return value the price of the payment line with UrikakeSeisanCode.
Currency TSalesRecordDataModule::GetUrikake(qint64 rece_no, QDateTime& CheckOutTime)
{
    TTransactionScope scope(FDb);
    TQuery head(scope.Transaction(), u"SELECT \"CheckOutTime\" FROM \"Uriage\" WHERE \"ReceiptNo\" = :ReceiptNo"_s);
    head.Param(u"ReceiptNo"_s).SetInteger(rece_no);
    CheckOutTime = head.OpenFirst() ? DateTimeField(head.Field(0)) : QDateTime();
    head.Close();
    TQuery q(scope.Transaction(), u"SELECT \"Price\" FROM \"UriageSeisan\" WHERE \"ReceiptNo\" = :ReceiptNo "
                                  "AND \"SeisanCode\" = :Code"_s);
    q.Param(u"ReceiptNo"_s).SetInteger(rece_no);
    q.Param(u"Code"_s).SetInteger(UrikakeSeisanCode);
    // The price of the first such line, not a sum; zero when the sale has none.
    const Currency urikake = q.OpenFirst() ? q.Field(0).AsCurrency() : Currency();
    q.Close();
    scope.Commit();
    return urikake;
}

// The same total of class lines that SaveUriageData reports when it records the sale.
Currency TSalesRecordDataModule::GetSeikyuuKingaku(qint64 ReceiptNo)
{
    return SumOf(FDb, u"SELECT SUM(\"Price\") FROM \"UriageCharge\" WHERE \"ReceiptNo\" = :ReceiptNo"_s, ReceiptNo);
}

// The counterpart of GetSeikyuuKingaku on the payment side of the sale.
Currency TSalesRecordDataModule::GetSeisanAmount(qint64 rece_no)
{
    return SumOf(FDb, u"SELECT SUM(\"Price\") FROM \"UriageSeisan\" WHERE \"ReceiptNo\" = :ReceiptNo"_s, rece_no);
}

int TSalesRecordDataModule::GetTaxRate(qint64 ReceiptNo, int currentRate)
{
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"SELECT \"Tax1Rate\" FROM \"UriageTax\" WHERE \"ReceiptNo\" = :ReceiptNo"_s);
    q.Param(u"ReceiptNo"_s).SetInteger(ReceiptNo);
    // The current rate stands in when the sale has no tax row or its rate is NULL. A sale stored
    // with 8 gives 8 even when currentRate is 10, and a stored 0 counts as a rate as well.
    const bool stored = q.OpenFirst() && !q.Field(0).IsNull();
    const int rate = stored ? int(q.Field(0).AsInteger()) : currentRate;
    q.Close();
    scope.Commit();
    return rate;
}
