/*
 * Fills a database with test rows through calls that can be chained, since the writing methods
 * return the builder itself. A method either spells out its SQL and hands it to Execute, or passes
 * column and value pairs to Row, which composes the statement and then calls Execute. Values
 * travel as a list whose order matches the parameters P1, P2 and so on, so the SQL text and the
 * list must be changed together. Execute commits each statement on its own, so a builder method
 * that writes several rows is not atomic. Definitions mostly replace a row with the same key,
 * while bookings are plain inserts.
 */
#include "support/TestDataBuilder.h"

#include "platform/db/Database.h"
#include "platform/Clock.h"

#include <QTime>
#include <QVariant>

namespace {

// Binds by position: the first value goes to :P1, the second to :P2. The parameters must therefore
// be named without gaps, but they may stand anywhere in the SQL; MenuTerms has :P1 at the very
// end, in its WHERE clause.
void Bind(TQuery& q, const QVariantList& params)
{
    // The list counts from 0 and the parameter names from 1, hence the added one.
    for (int i = 0; i < params.size(); ++i)
        q.Param(QStringLiteral("P%1").arg(i + 1)).SetValue(params[i]);
}

} // namespace

// Commits before returning, so a transaction started afterwards, also on another connection, sees
// the row. A snapshot transaction that was already open does not.
TTestDataBuilder& TTestDataBuilder::Execute(const QString& sql, const QVariantList& params)
{
    TTransaction tr(FDb);
    TQuery q(tr, sql);
    Bind(q, params);
    q.Execute();
    tr.Commit();
    return *this;
}

// Composes one statement from the pairs. Without matching it is a plain INSERT; with matching, the
// row whose matching columns hold the given values is updated, or a new one inserted. For example,
// columns Week = 3 and Mode = 2 matched on Week give UPDATE OR INSERT INTO "WeekMode" ("Week",
// "Mode") VALUES (:P1, :P2) MATCHING ("Week"). Matching columns must also be among columns, and
// columns must not be empty. An update leaves unnamed columns as they were.
TTestDataBuilder& TTestDataBuilder::Row(const QString& table, const std::vector<std::pair<QString, QVariant>>& columns,
                                         const QStringList& matching)
{
    QStringList names, values;
    QVariantList params;
    for (const auto& [name, value] : columns) {
        // The quotes keep the mixed case of the name; Firebird would fold an unquoted one to upper
        // case and not find the column.
        names << u'"' + name + u'"';
        // The number is taken before the value is appended, so the first column gets :P1 with an
        // empty list. Swapping these two lines would shift the names by one against Bind.
        values << QStringLiteral(":P%1").arg(params.size() + 1);
        params << value;
    }
    QString sql = (matching.isEmpty() ? QStringLiteral("INSERT INTO ") : QStringLiteral("UPDATE OR INSERT INTO ")) +
                  u'"' + table + QStringLiteral("\" (") + names.join(u", ") + QStringLiteral(") VALUES (") +
                  values.join(u", ") + u')';
    // The separator carries the inner quotes and the outer texts the first and last one: ModeNo
    // and ZoneNo become ("ModeNo", "ZoneNo").
    if (!matching.isEmpty())
        sql += QStringLiteral(" MATCHING (\"") + matching.join(QStringLiteral("\", \"")) + QStringLiteral("\")");
    return Execute(sql, params);
}

// Returns the first field of the first row, and 0 when the query finds no row, so a caller cannot
// tell a missing row from a stored 0.
qint64 TTestDataBuilder::ScalarInt(const QString& sql, const QVariantList& params)
{
    TTransaction tr(FDb);
    TQuery q(tr, sql);
    Bind(q, params);
    const qint64 value = q.OpenFirst() ? q.Field(0).AsInteger() : 0;
    // The value has been copied out by now; the query is closed while its transaction is still
    // active.
    q.Close();
    tr.Commit();
    return value;
}

// Works for tables that have an "Rptr" column; the table name goes into the SQL text, the number
// is bound.
int TTestDataBuilder::CountRows(const QString& table, int rptr)
{
    return int(ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Rptr\" = :P1").arg(table), {rptr}));
}

// A negative DIOPort or DisplayPointer means "same as the room": room 3 with DIOPort -1 is stored
// with port 3, while 0 is stored as 0. Calling it again for the same Rptr overwrites the columns
// listed here.
TTestDataBuilder& TTestDataBuilder::Room(const TTestRoom& room)
{
    return Execute(QStringLiteral(
        "UPDATE OR INSERT INTO \"RoomPreset\" (\"RoomPointer\", \"RoomNumber\", \"RoomName\", \"Capacity\", "
        "\"ClassCode\", \"CommonChargeClass\", \"MemberChargeClass\", \"DIOPort\", \"OrderPrinter1\", "
        "\"DisplayPointer\") VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8, :P9, :P10) MATCHING (\"RoomPointer\")"),
        {room.Rptr, room.Number, room.Name, room.Capacity, room.ClassCode, room.ChargeRank, room.MemberChargeRank,
         room.DIOPort < 0 ? room.Rptr : room.DIOPort, room.OrderPrinter1,
         room.DisplayPointer < 0 ? room.Rptr : room.DisplayPointer});
}

// A second call with the same classCode renames the class instead of adding one.
TTestDataBuilder& TTestDataBuilder::RoomClass(int classCode, const QString& className)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"RoomClass\" (\"ClassCode\", \"ClassName\") "
                                  "VALUES (:P1, :P2) MATCHING (\"ClassCode\")"),
                   {classCode, className});
}

// Stored in the "Companion" table. Cast and Staff take the same record type but write separate
// tables, so code 1 may exist in both.
TTestDataBuilder& TTestDataBuilder::Cast(const TTestPerson& cast)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"Companion\" (\"Code\", \"Name\", \"RankNo\") "
                                  "VALUES (:P1, :P2, :P3) MATCHING (\"Code\")"),
                   {cast.Code, cast.Name, cast.RankNo});
}

TTestDataBuilder& TTestDataBuilder::Staff(const TTestPerson& staff)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"Staff\" (\"Code\", \"Name\", \"RankNo\") "
                                  "VALUES (:P1, :P2, :P3) MATCHING (\"Code\")"),
                   {staff.Code, staff.Name, staff.RankNo});
}

// "IncludePattern" is the literal 0, so thirteen columns take twelve parameters, and those after
// it are numbered one lower than their column position. Calling this again for an existing code
// sets the pattern back to 0 but keeps other columns written by MenuTerms, such as
// "ServiceInclude"; call it before MenuTerms.
TTestDataBuilder& TTestDataBuilder::MenuItem(const TTestMenuItem& item)
{
    return Execute(QStringLiteral(
        "UPDATE OR INSERT INTO \"MenuItem\" (\"Code\", \"UriageCode\", \"Name\", \"Price\", \"MenuClass\", "
        "\"IncludePattern\", \"CompanionNameDispFlag\", \"CompanionColorDispFlag\", \"ExtendObjectFlag\", "
        "\"ExtendMenuCode\", \"CompanionSummaryClass\", \"NominateColor\", \"AccompanyFlag\") "
        "VALUES (:P1, :P2, :P3, :P4, :P5, 0, :P6, :P7, :P8, :P9, :P10, :P11, :P12) MATCHING (\"Code\")"),
        {item.Code, item.UriageCode, item.Name, item.Price.ToDouble(), item.MenuClass, item.CompanionNameDispFlag,
         item.CompanionColorDispFlag, item.ExtendObjectFlag, item.ExtendMenuCode, item.CompanionSummaryClass,
         item.NominateColor, item.AccompanyFlag});
}

// A plain INSERT: repeating a call never replaces the earlier row.
TTestDataBuilder& TTestDataBuilder::AutoExtend(int menuCode, int chargeRank, int extendMenuCode)
{
    return Execute(QStringLiteral("INSERT INTO \"AutoExtendMenuItem\" (\"MenuCode\", \"ChargeRank\", "
                                  "\"ExtendMenuCode\") VALUES (:P1, :P2, :P3)"),
                   {menuCode, chargeRank, extendMenuCode});
}

// Both times are stored as the integers given, without conversion or a check that one precedes the
// other.
TTestDataBuilder& TTestDataBuilder::ChargeMode(int modeNo, const QString& name, int openTime, int closeTime)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"ChargeMode\" (\"ModeNo\", \"ModeName\", \"OpenTime\", "
                                  "\"CloseTime\") VALUES (:P1, :P2, :P3, :P4) MATCHING (\"ModeNo\")"),
                   {modeNo, name, openTime, closeTime});
}

// Writes one row per mode, zone and rank: six columns of its own, then eleven for the base period
// and the same eleven for the extension, 28 in all. A repeated call replaces all of them,
// including those the caller left at their defaults.
TTestDataBuilder& TTestDataBuilder::ChargeRank(const TTestChargeRank& rank)
{
    std::vector<std::pair<QString, QVariant>> columns{
        {QStringLiteral("ModeNo"), rank.ModeNo}, {QStringLiteral("ZoneNo"), rank.ZoneNo},
        {QStringLiteral("RankNo"), rank.RankNo}, {QStringLiteral("BorderMethod"), rank.BorderMethod},
        {QStringLiteral("BaseWithoutService"), rank.BaseWithoutService ? 1 : 0},
        {QStringLiteral("BaseWithCardFee"), rank.BaseWithCardFee ? 1 : 0}};
    // Appends one period's terms to columns, which it captures by reference. The prefix makes the
    // column name, so "Time" becomes "BaseTime" in one call and "ExtendTime" in the other; a new
    // term therefore needs a column under both prefixes.
    auto period = [&columns](const QString& prefix, const TTestChargeTerms& t) {
        const std::pair<const char*, QVariant> values[] = {
            {"CalcMethod", t.CalcMethod}, {"Time", t.Time}, {"VIPCharge", t.VIPCharge.ToDouble()},
            {"RoomCharge", t.RoomCharge.ToDouble()}, {"PersonCharge", t.PersonCharge.ToDouble()},
            {"LimitBaseCharge", t.LimitBaseCharge.ToDouble()}, {"LimitPerson", t.LimitPerson},
            {"LimitExtraCharge", t.LimitExtraCharge.ToDouble()}, {"LimitExtraStep", t.LimitExtraStep},
            {"StepExtraCharge", t.StepExtraCharge.ToDouble()}, {"StepExtraStep", t.StepExtraStep}};
        for (const auto& [name, value] : values)
            columns.emplace_back(prefix + QLatin1String(name), value);
    };
    // The short form for simple tests: only time and charge per person come from the rank, and the
    // other terms keep the defaults of TTestChargeTerms.
    TTestChargeTerms base{.Time = rank.BaseTime, .PersonCharge = rank.BasePersonCharge};
    TTestChargeTerms extend{.Time = rank.ExtendTime, .PersonCharge = rank.ExtendPersonCharge};
    // Full terms replace the short form as a whole. When rank.Base is set, BaseTime and
    // BasePersonCharge are ignored, even where the full terms were left at a default; Extend works
    // the same way.
    period(QStringLiteral("Base"), rank.Base.value_or(base));
    period(QStringLiteral("Extend"), rank.Extend.value_or(extend));
    return Row(QStringLiteral("ChargeRank"), columns,
               {QStringLiteral("ModeNo"), QStringLiteral("ZoneNo"), QStringLiteral("RankNo")});
}

// The step number is part of the key, so several steps can stand under one mode, zone and rank;
// only a repeated StepNo overwrites.
TTestDataBuilder& TTestDataBuilder::ChargeStep(const TTestChargeStep& step)
{
    return Row(QStringLiteral("StepChargePreset"),
               {{QStringLiteral("ModeNo"), step.ModeNo}, {QStringLiteral("ZoneNo"), step.ZoneNo},
                {QStringLiteral("RankNo"), step.RankNo}, {QStringLiteral("StepNo"), step.StepNo},
                {QStringLiteral("ChargeBase"), step.ChargeBase.ToDouble()}, {QStringLiteral("PersonBase"), step.PersonBase},
                {QStringLiteral("ChargeExtra"), step.ChargeExtra.ToDouble()},
                {QStringLiteral("PersonExtra"), step.PersonExtra}},
               {QStringLiteral("ModeNo"), QStringLiteral("ZoneNo"), QStringLiteral("RankNo"), QStringLiteral("StepNo")});
}

// Matched on mode and zone together: zone 1 of mode 1 and zone 1 of mode 2 are separate rows, and
// a repeated pair just moves the start time.
TTestDataBuilder& TTestDataBuilder::ChargeZone(int modeNo, int zoneNo, int startTime)
{
    return Row(QStringLiteral("ChargeTimeZone"),
               {{QStringLiteral("ModeNo"), modeNo}, {QStringLiteral("ZoneNo"), zoneNo},
                {QStringLiteral("StartTime"), startTime}},
               {QStringLiteral("ModeNo"), QStringLiteral("ZoneNo")});
}

// There is one row per mode and member class. Method is not part of the key, so a second discount
// for the same pair replaces the first even if its method differs.
TTestDataBuilder& TTestDataBuilder::MemberDiscount(const TTestMemberDiscount& d)
{
    return Row(QStringLiteral("MemberDiscount"),
               {{QStringLiteral("ModeNo"), d.ModeNo}, {QStringLiteral("MemberClass"), d.MemberClass},
                {QStringLiteral("Method"), d.Method}, {QStringLiteral("Limit"), d.Limit},
                {QStringLiteral("Amount"), d.Amount.ToDouble()}, {QStringLiteral("Rate"), d.Rate},
                {QStringLiteral("Time"), d.Time}, {QStringLiteral("FractionUnit"), d.FractionUnit},
                {QStringLiteral("FractionOmit"), d.FractionOmit}},
               {QStringLiteral("ModeNo"), QStringLiteral("MemberClass")});
}

// A date holds one mode, and the last call for that date wins.
TTestDataBuilder& TTestDataBuilder::CalendarDay(const QDate& date, int modeNo)
{
    return Row(QStringLiteral("Calendar"), {{QStringLiteral("DataDate"), date}, {QStringLiteral("ModeNo"), modeNo}},
               {QStringLiteral("DataDate")});
}

// The mode's column is "Mode" in this table, not "ModeNo" as in "Calendar".
TTestDataBuilder& TTestDataBuilder::WeekMode(int week, int modeNo)
{
    return Row(QStringLiteral("WeekMode"), {{QStringLiteral("Week"), week}, {QStringLiteral("Mode"), modeNo}},
               {QStringLiteral("Week")});
}

// A second call with the same code changes the name.
TTestDataBuilder& TTestDataBuilder::TatekaeKind(int code, const QString& name)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"TatekaeKind\" (\"Code\", \"Name\") VALUES (:P1, :P2) "
                                  "MATCHING (\"Code\")"),
                   {code, name});
}

// An order without a valid DateTime is booked at TClock::Now(), so it follows a clock the test has
// set. "KeyNo", "OptionFlag" and "TantoRank" are sent as 0 and "Comment" as an empty text,
// whatever the order holds.
TTestDataBuilder& TTestDataBuilder::Order(const TTestOrder& order)
{
    return Execute(QStringLiteral(
        "INSERT INTO \"MeisaiOrder\" (\"KeyNo\", \"Rptr\", \"DateTime\", \"MenuCode\", \"Quantity\", \"Price\", "
        "\"OptionFlag\", \"Tanto\", \"TantoRank\", \"Comment\") VALUES (0, :P1, :P2, :P3, :P4, :P5, 0, :P6, 0, '')"),
        {order.Rptr, order.DateTime.isValid() ? order.DateTime : TClock::Now(), order.MenuCode,
         order.Quantity, order.Price.ToDouble(), order.Tanto});
}

// Books against a room's Rptr; UriageCharge writes the matching columns against a receipt number
// instead. As a plain INSERT it does not add to the quantity of an earlier row.
TTestDataBuilder& TTestDataBuilder::Charge(int rptr, int uriageCode, int quantity, Currency price)
{
    return Execute(QStringLiteral("INSERT INTO \"MeisaiCharge\" (\"Rptr\", \"UriageCode\", \"Quantity\", \"Price\", "
                                  "\"OptionFlag\") VALUES (:P1, :P2, :P3, :P4, 0)"),
                   {rptr, uriageCode, quantity, price.ToDouble()});
}

// The counterpart of UriageSeisan for an Rptr: the same quantity and price columns, but in
// "MeisaiSeisan".
TTestDataBuilder& TTestDataBuilder::Seisan(int rptr, int seisanCode, int quantity, Currency price)
{
    return Execute(QStringLiteral("INSERT INTO \"MeisaiSeisan\" (\"Rptr\", \"SeisanCode\", \"Quantity\", \"Price\", "
                                  "\"OptionFlag\") VALUES (:P1, :P2, :P3, :P4, 0)"),
                   {rptr, seisanCode, quantity, price.ToDouble()});
}

// "KeyNo" is sent as 0 here as in Order; the caller supplies the other three columns.
TTestDataBuilder& TTestDataBuilder::Tatekae(int rptr, int kindCode, Currency amount)
{
    return Execute(QStringLiteral("INSERT INTO \"MeisaiTatekae\" (\"KeyNo\", \"Rptr\", \"KindCode\", \"Amount\") "
                                  "VALUES (0, :P1, :P2, :P3)"),
                   {rptr, kindCode, amount.ToDouble()});
}

// Adds one companion per call, so several for the same room take several calls.
TTestDataBuilder& TTestDataBuilder::Aiban(int rptr, int companionCode)
{
    return Execute(QStringLiteral("INSERT INTO \"MeisaiAiban\" (\"Rptr\", \"CompanionCode\") VALUES (:P1, :P2)"),
                   {rptr, companionCode});
}

// This is an UPDATE only: when no "MenuItem" row has the code, nothing is changed and no failure
// is reported here, so MenuItem must run first. Both fraction columns are set to 0 along with the
// given terms.
TTestDataBuilder& TTestDataBuilder::MenuTerms(int code, const TTestMenuTerms& terms)
{
    // Durations are stored as a time of day: 90 minutes become 01:30. Hours wrap at 24, so 1440 is
    // stored as 00:00 and 1500 as 01:00; values from 0 to 1439 come through unchanged.
    auto duration = [](int minutes) { return QVariant(QTime(minutes / 60 % 24, minutes % 60)); };
    return Execute(QStringLiteral(
        "UPDATE \"MenuItem\" SET \"ServiceInclude\" = :P2, \"Tax1Flag\" = :P3, \"IncludePattern\" = :P4, "
        "\"RoomCharge\" = :P5, \"RoomChargeRate\" = :P6, \"FractionUnit\" = 0, \"FractionOmit\" = 0, "
        "\"IncludeTime\" = :P7, \"HourlyBillingFlag\" = :P8, \"HourlyBaseTime\" = :P9, \"HourlyExtendTime\" = :P10, "
        "\"CompanionSumField\" = :P11 WHERE \"Code\" = :P1"),
        {code, terms.ServiceInclude, terms.Tax1Flag, terms.IncludePattern, terms.RoomCharge.ToDouble(),
         terms.RoomChargeRate, duration(terms.IncludeMinutes), terms.HourlyBillingFlag,
         duration(terms.HourlyBaseMinutes), duration(terms.HourlyExtendMinutes), terms.CompanionSumField});
}

// Adds one part to the set whose code is parentCode. Each call inserts, so a set of three parts
// takes three calls.
TTestDataBuilder& TTestDataBuilder::SetMenuPart(int parentCode, const QString& name, int uriageCode, Currency price,
                                                int tax1Flag)
{
    return Execute(QStringLiteral("INSERT INTO \"SetMenuItem\" (\"KeyCode\", \"ParentCode\", \"Name\", \"UriageCode\", "
                                  "\"Price\", \"Tax1Flag\") VALUES (0, :P1, :P2, :P3, :P4, :P5)"),
                   {parentCode, name, uriageCode, price.ToDouble(), tax1Flag});
}

// Matched on item and rank together, so each rank can have its own amounts for one item. The four
// amounts are all Currency and easily swapped; their order is point, charge, sales, free point.
TTestDataBuilder& TTestDataBuilder::BackPoint(int menuCode, int rankNo, Currency backPoint, Currency backCharge,
                                              Currency sales, Currency freePoint)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"BackPoint\" (\"MenuCode\", \"RankNo\", \"BackPoint\", "
                                  "\"BackCharge\", \"Sales\", \"FreePoint\") VALUES (:P1, :P2, :P3, :P4, :P5, :P6) "
                                  "MATCHING (\"MenuCode\", \"RankNo\")"),
                   {menuCode, rankNo, backPoint.ToDouble(), backCharge.ToDouble(), sales.ToDouble(),
                    freePoint.ToDouble()});
}

// Replaces the name and tax flag if the code already exists, for instance as one of the initial
// rows of the template database.
TTestDataBuilder& TTestDataBuilder::UriageClass(int code, const QString& name, int tax1Flag)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"UriageClass\" (\"Code\", \"Name\", \"Tax1Flag\") "
                                  "VALUES (:P1, :P2, :P3) MATCHING (\"Code\")"),
                   {code, name, tax1Flag});
}

// "StoreNo" is always 0 here, so a sale that should refer to this member needs a MemberStoreNo of
// 0. A plain INSERT: it does not update an existing member.
TTestDataBuilder& TTestDataBuilder::Member(const TTestMember& m)
{
    return Execute(QStringLiteral(
        "INSERT INTO \"Member\" (\"StoreNo\", \"MemberNo\", \"Name\", \"MemberClass\", \"Raiten\", \"Uriage\", "
        "\"SeisanPoint\", \"RaitenPoint\", \"Urikake\") VALUES (0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8)"),
        {m.Number, m.Name, m.MemberClass, m.Raiten, m.Uriage.ToDouble(), m.SeisanPoint, m.RaitenPoint,
         m.Urikake.ToDouble()});
}

// Replaces the class with the same code, including its fee and limit.
TTestDataBuilder& TTestDataBuilder::MemberClass(const TTestMemberClass& c)
{
    return Execute(QStringLiteral(
        "UPDATE OR INSERT INTO \"MemberClass\" (\"ClassCode\", \"Name\", \"AdmissionFee\", \"AdmissionLimit\", "
        "\"AdmissionLimitUnit\") VALUES (:P1, :P2, :P3, :P4, :P5) MATCHING (\"ClassCode\")"),
        {c.Code, c.Name, c.AdmissionFee.ToDouble(), c.AdmissionLimit, c.AdmissionLimitUnit});
}

// The flag is stored as 1 or 0, not as a boolean.
TTestDataBuilder& TTestDataBuilder::SeisanClass(int code, const QString& name, bool tsurisen)
{
    return Row(QStringLiteral("SeisanClass"),
               {{QStringLiteral("Code"), code}, {QStringLiteral("Name"), name},
                {QStringLiteral("Tsurisen"), tsurisen ? 1 : 0}},
               {QStringLiteral("Code")});
}

// One rate per code; it is stored as the integer given, with no scaling.
TTestDataBuilder& TTestDataBuilder::CardFee(int code, int feeRate)
{
    return Row(QStringLiteral("CreditCardFee"), {{QStringLiteral("Code"), code}, {QStringLiteral("CardFee"), feeRate}},
               {QStringLiteral("Code")});
}

// All ten columns are rewritten for an existing code, so fields left at their defaults overwrite
// earlier values too.
TTestDataBuilder& TTestDataBuilder::Ticket(const TTestTicket& t)
{
    return Execute(QStringLiteral(
        "UPDATE OR INSERT INTO \"TicketPreset\" (\"Code\", \"Name\", \"Method\", \"LimitQuantity\", \"Amount\", "
        "\"Rate\", \"IncludeTime\", \"FractionUnit\", \"FractionOmit\", \"TaxFreeFlag\") VALUES (:P1, :P2, :P3, "
        ":P4, :P5, :P6, :P7, :P8, :P9, :P10) MATCHING (\"Code\")"),
        {t.Code, t.Name, t.Method, t.LimitQuantity, t.Amount.ToDouble(), t.Rate, t.IncludeTime, t.FractionUnit,
         t.FractionOmit, t.TaxFreeFlag});
}

// Tsurisen is bound as the record holds it, unlike in SeisanClass, which turns a bool into 1 or 0.
TTestDataBuilder& TTestDataBuilder::Kinken(const TTestKinken& k)
{
    return Execute(QStringLiteral(
        "UPDATE OR INSERT INTO \"KinkenPreset\" (\"Code\", \"Name\", \"Price\", \"Tsurisen\", \"Method\") "
        "VALUES (:P1, :P2, :P3, :P4, :P5) MATCHING (\"Code\")"),
        {k.Code, k.Name, k.Price.ToDouble(), k.Tsurisen, k.Method});
}

// One row per member class with thirteen parameters. The values must keep the order of the column
// list: a swap of two numbers would be stored without complaint.
TTestDataBuilder& TTestDataBuilder::PointPreset(const TTestPointPreset& p)
{
    return Execute(QStringLiteral(
        "UPDATE OR INSERT INTO \"PointPreset\" (\"MemberClass\", \"DefaultPoint\", \"ChangeRate\", \"AddBase\", "
        "\"AddPoint\", \"RaitenPoint\", \"DiscountRate\", \"NextStepTime\", \"NextStepCharge\", "
        "\"NextStepPoint\", \"NextClass\", \"PointCalcObject\", \"PointCalcMethod\") VALUES (:P1, :P2, :P3, :P4, "
        ":P5, :P6, :P7, :P8, :P9, :P10, :P11, :P12, :P13) MATCHING (\"MemberClass\")"),
        {p.MemberClass, p.DefaultPoint, p.ChangeRate, p.AddBase, p.AddPoint, p.RaitenPoint, p.DiscountRate.ToDouble(),
         p.NextStepTime, p.NextStepCharge.ToDouble(), p.NextStepPoint, p.NextClass, p.PointCalcObject,
         p.PointCalcMethod});
}

// Sets up an occupied room: the "RoomInfo" row, then for each guest a row with its sets and their
// nominations, and last the orders. Only "RoomInfo" is matched and replaced. The rest is inserted
// and nothing is deleted first, so rows of an earlier visit to the same Rptr are not cleared away.
// Each row is committed separately; a failure halfway leaves the earlier ones in place.
TTestDataBuilder& TTestDataBuilder::Visit(const TTestVisit& visit)
{
    // Read once, so that the room, its guests and their sets share exactly the same default time
    // even while the clock runs.
    const QDateTime in = visit.CheckInTime.isValid() ? visit.CheckInTime : TClock::Now();
    // "Person" is the number of guests listed, so a visit without guests is stored with 0.
    // "CheckOutTime" starts equal to the check-in.
    Row(QStringLiteral("RoomInfo"),
        {{QStringLiteral("Rptr"), visit.Rptr}, {QStringLiteral("Condition"), 1}, {QStringLiteral("CheckInTime"), in},
         {QStringLiteral("CheckOutTime"), in}, {QStringLiteral("ReserveTime"), visit.ReserveTime},
         {QStringLiteral("Person"), int(visit.Guests.size())}, {QStringLiteral("ReStartCount"), 0},
         {QStringLiteral("MemberNo"), visit.MemberNo}, {QStringLiteral("MemberClass"), visit.MemberClass},
         {QStringLiteral("ChargeRank"), visit.ChargeRank}, {QStringLiteral("PreReceiptNo"), -1}},
        {QStringLiteral("Rptr")});
    for (size_t i = 0; i < visit.Guests.size(); ++i) {
        const TTestGuest& guest = visit.Guests[i];
        // A guest still present leaves at the zero time.
        const QDateTime out = guest.OutTime.isValid() ? guest.OutTime : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        // Guests are numbered from 0 in list order, and the rows below refer to them by that
        // "IndexNo". A guest without an arrival time came with the room's check-in.
        Row(QStringLiteral("LateInEarlyOut"),
            {{QStringLiteral("Rptr"), visit.Rptr}, {QStringLiteral("IndexNo"), int(i)},
             {QStringLiteral("InTime"), guest.InTime.isValid() ? guest.InTime : in}, {QStringLiteral("OutTime"), out},
             {QStringLiteral("MemberNo"), guest.MemberNo}});
        for (size_t j = 0; j < guest.Sets.size(); ++j) {
            const TTestGuestSet& set = guest.Sets[j];
            // Sets are numbered from 1, unlike guests and nominations. A set without a start time
            // begins at the room's check-in, not at the guest's InTime, so a late guest needs an
            // explicit StartTime.
            Row(QStringLiteral("SetChargeRank"),
                {{QStringLiteral("Rptr"), visit.Rptr}, {QStringLiteral("IndexNo"), int(i)},
                 {QStringLiteral("SetNo"), int(j + 1)}, {QStringLiteral("ModeNo"), set.ModeNo},
                 {QStringLiteral("ZoneNo"), set.ZoneNo}, {QStringLiteral("ChargeRank"), set.ChargeRank},
                 {QStringLiteral("StartTime"), set.StartTime.isValid() ? set.StartTime : in},
                 {QStringLiteral("Charge"), 0.0}});
            // The pair is menu code first, companion code second. The first nomination in the
            // first set of the second guest gets IndexNo 1, SetNo 1 and ItemIndex 0.
            for (size_t k = 0; k < set.Nominations.size(); ++k)
                Row(QStringLiteral("NominateItem"),
                    {{QStringLiteral("Rptr"), visit.Rptr}, {QStringLiteral("IndexNo"), int(i)},
                     {QStringLiteral("SetNo"), int(j + 1)}, {QStringLiteral("ItemIndex"), int(k)},
                     {QStringLiteral("MenuCode"), set.Nominations[k].first},
                     {QStringLiteral("CompanionCode"), set.Nominations[k].second}});
        }
    }
    // Taken by value because the visit is const and the room number has to be overwritten: an Rptr
    // set in the order itself is ignored. An order without a time gets the current clock time, not
    // the check-in, so a visit placed in the past needs explicit order times.
    for (TTestOrder order : visit.Orders) {
        order.Rptr = visit.Rptr;
        Order(order);
    }
    return *this;
}

// Writes the sale's head row. The caller chooses ReceiptNo and passes the same number to
// UriageOrder, UriageCharge and UriageSeisan. A plain INSERT, so it never replaces an earlier
// sale.
TTestDataBuilder& TTestDataBuilder::Uriage(const TTestUriage& u)
{
    // The check-out is settled first because the default check-in is derived from it, 3600 seconds
    // earlier: a check-out at 21:00 gives a check-in at 20:00. With only a check-in given, the
    // check-out is the current time.
    const QDateTime out = u.CheckOutTime.isValid() ? u.CheckOutTime : TClock::Now();
    return Row(QStringLiteral("Uriage"),
               {{QStringLiteral("ReceiptNo"), u.ReceiptNo}, {QStringLiteral("Rptr"), u.Rptr},
                {QStringLiteral("CheckInTime"), u.CheckInTime.isValid() ? u.CheckInTime : out.addSecs(-3600)},
                {QStringLiteral("CheckOutTime"), out}, {QStringLiteral("Person"), u.Person},
                {QStringLiteral("ReStartCount"), 0}, {QStringLiteral("ChargeRank"), u.ChargeRank},
                {QStringLiteral("MemberStoreNo"), u.MemberStoreNo}, {QStringLiteral("MemberNo"), u.MemberNo},
                {QStringLiteral("MemberClass"), u.MemberClass}, {QStringLiteral("Azukari"), u.Azukari.ToDouble()}});
}

// Takes the same record as Order but ties it to the receipt; order.Rptr is not used. A missing
// time becomes the current clock time, not the sale's check-out.
TTestDataBuilder& TTestDataBuilder::UriageOrder(qint64 receiptNo, const TTestOrder& order)
{
    return Row(QStringLiteral("UriageOrder"),
               {{QStringLiteral("KeyNo"), 0}, {QStringLiteral("ReceiptNo"), receiptNo},
                {QStringLiteral("DateTime"), order.DateTime.isValid() ? order.DateTime : TClock::Now()},
                {QStringLiteral("MenuCode"), order.MenuCode}, {QStringLiteral("Quantity"), order.Quantity},
                {QStringLiteral("Price"), order.Price.ToDouble()}, {QStringLiteral("Tanto"), order.Tanto},
                {QStringLiteral("TantoRank"), 0}});
}

// Does not touch the head row in "Uriage"; a test that compares totals must keep the two in
// agreement.
TTestDataBuilder& TTestDataBuilder::UriageCharge(qint64 receiptNo, int uriageCode, int quantity, Currency price)
{
    return Row(QStringLiteral("UriageCharge"),
               {{QStringLiteral("ReceiptNo"), receiptNo}, {QStringLiteral("UriageCode"), uriageCode},
                {QStringLiteral("Quantity"), quantity}, {QStringLiteral("Price"), price.ToDouble()},
                {QStringLiteral("OptionFlag"), 0}});
}

// Each call adds one payment row, so a receipt settled in two ways takes two calls with the same
// receiptNo.
TTestDataBuilder& TTestDataBuilder::UriageSeisan(qint64 receiptNo, int seisanCode, int quantity, Currency price)
{
    return Row(QStringLiteral("UriageSeisan"),
               {{QStringLiteral("ReceiptNo"), receiptNo}, {QStringLiteral("SeisanCode"), seisanCode},
                {QStringLiteral("Quantity"), quantity}, {QStringLiteral("Price"), price.ToDouble()},
                {QStringLiteral("OptionFlag"), 0}});
}
