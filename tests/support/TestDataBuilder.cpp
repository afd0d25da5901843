#include "support/TestDataBuilder.h"

#include "platform/db/Database.h"
#include "platform/Clock.h"

#include <QTime>
#include <QVariant>

namespace {

void Bind(TQuery& q, const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i)
        q.Param(QStringLiteral("P%1").arg(i + 1)).SetValue(params[i]);
}

} // namespace

TTestDataBuilder& TTestDataBuilder::Execute(const QString& sql, const QVariantList& params)
{
    TTransaction tr(FDb);
    TQuery q(tr, sql);
    Bind(q, params);
    q.Execute();
    tr.Commit();
    return *this;
}

qint64 TTestDataBuilder::ScalarInt(const QString& sql, const QVariantList& params)
{
    TTransaction tr(FDb);
    TQuery q(tr, sql);
    Bind(q, params);
    const qint64 value = q.OpenFirst() ? q.Field(0).AsInteger() : 0;
    q.Close();
    tr.Commit();
    return value;
}

int TTestDataBuilder::CountRows(const QString& table, int rptr)
{
    return int(ScalarInt(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Rptr\" = :P1").arg(table), {rptr}));
}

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

TTestDataBuilder& TTestDataBuilder::RoomClass(int classCode, const QString& className)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"RoomClass\" (\"ClassCode\", \"ClassName\") "
                                  "VALUES (:P1, :P2) MATCHING (\"ClassCode\")"),
                   {classCode, className});
}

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

TTestDataBuilder& TTestDataBuilder::AutoExtend(int menuCode, int chargeRank, int extendMenuCode)
{
    return Execute(QStringLiteral("INSERT INTO \"AutoExtendMenuItem\" (\"MenuCode\", \"ChargeRank\", "
                                  "\"ExtendMenuCode\") VALUES (:P1, :P2, :P3)"),
                   {menuCode, chargeRank, extendMenuCode});
}

TTestDataBuilder& TTestDataBuilder::ChargeMode(int modeNo, const QString& name, int openTime, int closeTime)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"ChargeMode\" (\"ModeNo\", \"ModeName\", \"OpenTime\", "
                                  "\"CloseTime\") VALUES (:P1, :P2, :P3, :P4) MATCHING (\"ModeNo\")"),
                   {modeNo, name, openTime, closeTime});
}

TTestDataBuilder& TTestDataBuilder::ChargeRank(const TTestChargeRank& rank)
{
    return Execute(QStringLiteral(
        "UPDATE OR INSERT INTO \"ChargeRank\" (\"ModeNo\", \"ZoneNo\", \"RankNo\", \"BaseTime\", "
        "\"BasePersonCharge\", \"ExtendTime\", \"ExtendPersonCharge\") VALUES (:P1, :P2, :P3, :P4, :P5, :P6, :P7) "
        "MATCHING (\"ModeNo\", \"ZoneNo\", \"RankNo\")"),
        {rank.ModeNo, rank.ZoneNo, rank.RankNo, rank.BaseTime, rank.BasePersonCharge.ToDouble(), rank.ExtendTime,
         rank.ExtendPersonCharge.ToDouble()});
}

TTestDataBuilder& TTestDataBuilder::TatekaeKind(int code, const QString& name)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"TatekaeKind\" (\"Code\", \"Name\") VALUES (:P1, :P2) "
                                  "MATCHING (\"Code\")"),
                   {code, name});
}

TTestDataBuilder& TTestDataBuilder::Order(const TTestOrder& order)
{
    return Execute(QStringLiteral(
        "INSERT INTO \"MeisaiOrder\" (\"KeyNo\", \"Rptr\", \"DateTime\", \"MenuCode\", \"Quantity\", \"Price\", "
        "\"OptionFlag\", \"Tanto\", \"TantoRank\", \"Comment\") VALUES (0, :P1, :P2, :P3, :P4, :P5, 0, :P6, 0, '')"),
        {order.Rptr, order.DateTime.isValid() ? order.DateTime : TClock::Now(), order.MenuCode,
         order.Quantity, order.Price.ToDouble(), order.Tanto});
}

TTestDataBuilder& TTestDataBuilder::Charge(int rptr, int uriageCode, int quantity, Currency price)
{
    return Execute(QStringLiteral("INSERT INTO \"MeisaiCharge\" (\"Rptr\", \"UriageCode\", \"Quantity\", \"Price\", "
                                  "\"OptionFlag\") VALUES (:P1, :P2, :P3, :P4, 0)"),
                   {rptr, uriageCode, quantity, price.ToDouble()});
}

TTestDataBuilder& TTestDataBuilder::Seisan(int rptr, int seisanCode, int quantity, Currency price)
{
    return Execute(QStringLiteral("INSERT INTO \"MeisaiSeisan\" (\"Rptr\", \"SeisanCode\", \"Quantity\", \"Price\", "
                                  "\"OptionFlag\") VALUES (:P1, :P2, :P3, :P4, 0)"),
                   {rptr, seisanCode, quantity, price.ToDouble()});
}

TTestDataBuilder& TTestDataBuilder::Tatekae(int rptr, int kindCode, Currency amount)
{
    return Execute(QStringLiteral("INSERT INTO \"MeisaiTatekae\" (\"KeyNo\", \"Rptr\", \"KindCode\", \"Amount\") "
                                  "VALUES (0, :P1, :P2, :P3)"),
                   {rptr, kindCode, amount.ToDouble()});
}

TTestDataBuilder& TTestDataBuilder::Aiban(int rptr, int companionCode)
{
    return Execute(QStringLiteral("INSERT INTO \"MeisaiAiban\" (\"Rptr\", \"CompanionCode\") VALUES (:P1, :P2)"),
                   {rptr, companionCode});
}

TTestDataBuilder& TTestDataBuilder::MenuTerms(int code, const TTestMenuTerms& terms)
{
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

TTestDataBuilder& TTestDataBuilder::SetMenuPart(int parentCode, const QString& name, int uriageCode, Currency price,
                                                int tax1Flag)
{
    return Execute(QStringLiteral("INSERT INTO \"SetMenuItem\" (\"KeyCode\", \"ParentCode\", \"Name\", \"UriageCode\", "
                                  "\"Price\", \"Tax1Flag\") VALUES (0, :P1, :P2, :P3, :P4, :P5)"),
                   {parentCode, name, uriageCode, price.ToDouble(), tax1Flag});
}

TTestDataBuilder& TTestDataBuilder::BackPoint(int menuCode, int rankNo, Currency backPoint, Currency backCharge,
                                              Currency sales, Currency freePoint)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"BackPoint\" (\"MenuCode\", \"RankNo\", \"BackPoint\", "
                                  "\"BackCharge\", \"Sales\", \"FreePoint\") VALUES (:P1, :P2, :P3, :P4, :P5, :P6) "
                                  "MATCHING (\"MenuCode\", \"RankNo\")"),
                   {menuCode, rankNo, backPoint.ToDouble(), backCharge.ToDouble(), sales.ToDouble(),
                    freePoint.ToDouble()});
}

TTestDataBuilder& TTestDataBuilder::UriageClass(int code, const QString& name, int tax1Flag)
{
    return Execute(QStringLiteral("UPDATE OR INSERT INTO \"UriageClass\" (\"Code\", \"Name\", \"Tax1Flag\") "
                                  "VALUES (:P1, :P2, :P3) MATCHING (\"Code\")"),
                   {code, name, tax1Flag});
}

TTestDataBuilder& TTestDataBuilder::Member(const TTestMember& m)
{
    return Execute(QStringLiteral(
        "INSERT INTO \"Member\" (\"StoreNo\", \"MemberNo\", \"Name\", \"MemberClass\", \"Raiten\", \"Uriage\", "
        "\"SeisanPoint\", \"RaitenPoint\", \"Urikake\") VALUES (0, :P1, :P2, :P3, :P4, :P5, :P6, :P7, :P8)"),
        {m.Number, m.Name, m.MemberClass, m.Raiten, m.Uriage.ToDouble(), m.SeisanPoint, m.RaitenPoint,
         m.Urikake.ToDouble()});
}

TTestDataBuilder& TTestDataBuilder::MemberClass(const TTestMemberClass& c)
{
    return Execute(QStringLiteral(
        "UPDATE OR INSERT INTO \"MemberClass\" (\"ClassCode\", \"Name\", \"AdmissionFee\", \"AdmissionLimit\", "
        "\"AdmissionLimitUnit\") VALUES (:P1, :P2, :P3, :P4, :P5) MATCHING (\"ClassCode\")"),
        {c.Code, c.Name, c.AdmissionFee.ToDouble(), c.AdmissionLimit, c.AdmissionLimitUnit});
}

TTestDataBuilder& TTestDataBuilder::Ticket(const TTestTicket& t)
{
    return Execute(QStringLiteral(
        "UPDATE OR INSERT INTO \"TicketPreset\" (\"Code\", \"Name\", \"Method\", \"LimitQuantity\", \"Amount\", "
        "\"Rate\", \"IncludeTime\", \"FractionUnit\", \"FractionOmit\", \"TaxFreeFlag\") VALUES (:P1, :P2, :P3, "
        ":P4, :P5, :P6, :P7, :P8, :P9, :P10) MATCHING (\"Code\")"),
        {t.Code, t.Name, t.Method, t.LimitQuantity, t.Amount.ToDouble(), t.Rate, t.IncludeTime, t.FractionUnit,
         t.FractionOmit, t.TaxFreeFlag});
}

TTestDataBuilder& TTestDataBuilder::Kinken(const TTestKinken& k)
{
    return Execute(QStringLiteral(
        "UPDATE OR INSERT INTO \"KinkenPreset\" (\"Code\", \"Name\", \"Price\", \"Tsurisen\", \"Method\") "
        "VALUES (:P1, :P2, :P3, :P4, :P5) MATCHING (\"Code\")"),
        {k.Code, k.Name, k.Price.ToDouble(), k.Tsurisen, k.Method});
}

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
