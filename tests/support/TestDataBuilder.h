#pragma once
// Master and open-bill rows for tests, a few lines each, on a fully initialised database
// (TSchemaFixture). Every call writes and commits at once; the calls chain.
//
//   TTestDataBuilder(Db())
//       .Room({.Rptr = 0, .Number = 1, .Name = u"A1"_s, .Capacity = 4})
//       .Cast({.Code = 10, .Name = u"ゆき"_s})
//       .MenuItem({.Code = 500, .Name = u"本指名"_s, .Price = 3000, .CompanionColorDispFlag = 1})
//       .Order({.Rptr = 0, .MenuCode = 500, .Tanto = 10});

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class TDatabase;

struct TTestRoom {
    int Rptr = 0;
    int Number = 0;                 // 0 leaves the pointer unconfigured
    QString Name;
    int Capacity = 4;
    int ClassCode = 0;
    int ChargeRank = 1;             // "CommonChargeClass"
    int MemberChargeRank = 1;       // "MemberChargeClass"
    int DIOPort = -1;               // -1: the pointer itself
    int OrderPrinter1 = -1;
    int DisplayPointer = -1;        // -1: the pointer itself
};

struct TTestPerson {                // a cast ("Companion") or a staff member
    int Code = 0;
    QString Name;
    int RankNo = 0;
};

struct TTestMenuItem {
    int Code = 0;
    QString Name;
    Currency Price;
    int UriageCode = 1;
    int MenuClass = 0;
    int CompanionNameDispFlag = 0;
    int CompanionColorDispFlag = 0;
    int ExtendObjectFlag = 0;
    int ExtendMenuCode = 0;
    int CompanionSummaryClass = 0;
    int NominateColor = 0;
    int AccompanyFlag = 0;
};

struct TTestOrder {                 // one open-bill order line ("MeisaiOrder")
    int Rptr = 0;
    int MenuCode = 0;
    int Quantity = 1;
    Currency Price;
    int Tanto = 0;
    QDateTime DateTime;             // null: now
};

// The bill terms of a menu item, written over an item made with MenuItem().
struct TTestMenuTerms {
    int ServiceInclude = 0;         // the price includes the service charge
    int Tax1Flag = 3;               // 0 non-taxable, 1 exclusive, 2 inclusive, 3 follow the class
    int IncludePattern = 0;         // 1 amount, 2 rate, 3 replace, 4 time, 5 set menu
    Currency RoomCharge;            // pattern 1
    int RoomChargeRate = 0;         // pattern 2
    int IncludeMinutes = 0;         // patterns 4, 5
    int HourlyBillingFlag = 0;
    int HourlyBaseMinutes = 0;
    int HourlyExtendMinutes = 0;
    int CompanionSumField = 0;
};

// The terms of one period (base or extension) of a charge rank.
struct TTestChargeTerms {
    int CalcMethod = 0;
    int Time = 60;
    Currency VIPCharge;
    Currency RoomCharge;
    Currency PersonCharge;
    Currency LimitBaseCharge;
    int LimitPerson = 0;
    Currency LimitExtraCharge;
    int LimitExtraStep = 0;
    Currency StepExtraCharge;
    int StepExtraStep = 0;
};

// Terms of one charge rank in a mode and time zone. The short form sets the times and the
// per-person charges; Base and Extend, when given, set every column of their period.
struct TTestChargeRank {
    int ModeNo = 1;
    int ZoneNo = 1;
    int RankNo = 1;
    int BaseTime = 60;
    Currency BasePersonCharge;
    int ExtendTime = 30;
    Currency ExtendPersonCharge;
    int BorderMethod = 0;
    bool BaseWithoutService = false;
    bool BaseWithCardFee = false;
    std::optional<TTestChargeTerms> Base;
    std::optional<TTestChargeTerms> Extend;
};

// One step of a stepped charge.
struct TTestChargeStep {
    int ModeNo = 1;
    int ZoneNo = 1;
    int RankNo = 1;
    int StepNo = 1;
    Currency ChargeBase;
    int PersonBase = 0;
    Currency ChargeExtra;
    int PersonExtra = 0;
};

// The member-class discount of a charge mode.
struct TTestMemberDiscount {
    int ModeNo = 1;
    int MemberClass = 0;
    int Method = 0;
    int Limit = 0;
    Currency Amount;
    int Rate = 0;
    int Time = 0;
    int FractionUnit = 0;
    int FractionOmit = 0;
};

struct TTestMember {                // a "Member" row (store number 0)
    int Number = 0;
    QString Name;
    int MemberClass = 1;
    int Raiten = 0;
    Currency Uriage;
    int SeisanPoint = 0;
    int RaitenPoint = 0;
    Currency Urikake;
};

struct TTestMemberClass {
    int Code = 0;
    QString Name;
    Currency AdmissionFee;
    int AdmissionLimit = 0;
    int AdmissionLimitUnit = 0;     // 0 for good, 1 days, 2 months, 3 years
};

struct TTestTicket {                // a "TicketPreset" row
    int Code = 0;
    QString Name;
    int Method = 0;                 // TDiscountMethod
    Currency Amount;
    int Rate = 0;
    int IncludeTime = 0;
    int FractionUnit = 0;
    int FractionOmit = 0;
    int TaxFreeFlag = 0;
    int LimitQuantity = 1;
};

struct TTestKinken {                // a "KinkenPreset" row
    int Code = 0;
    QString Name;
    Currency Price;
    int Tsurisen = 0;
    int Method = 0;                 // TKinkenMethod
};

struct TTestPointPreset {           // a "PointPreset" row; the thresholds default to "never"
    int MemberClass = 0;
    int DefaultPoint = 0;
    int ChangeRate = 0;
    int AddBase = 100;
    int AddPoint = 1;
    int RaitenPoint = 0;
    Currency DiscountRate = 1;
    int NextStepTime = 999999;
    Currency NextStepCharge = 999999;
    int NextStepPoint = 999999;
    int NextClass = 0;
    int PointCalcObject = 0;
    int PointCalcMethod = 0;
};

// A settled visit ("Uriage"); its lines follow with UriageOrder, UriageCharge, UriageSeisan.
struct TTestUriage {
    qint64 ReceiptNo = 0;
    int Rptr = 0;
    QDateTime CheckInTime;
    QDateTime CheckOutTime;
    int Person = 1;
    int ChargeRank = 1;
    qint64 MemberStoreNo = 0;
    qint64 MemberNo = 0;
    int MemberClass = 0;
    Currency Azukari;               // money handed over
};

// One guest of a visit with the sets they sat (ModeNo, ZoneNo, ChargeRank from StartTime)
// and the nominations of each set (menu code, cast code).
struct TTestGuestSet {
    int ModeNo = 1;
    int ZoneNo = 1;
    int ChargeRank = 1;
    QDateTime StartTime;            // null: the visit's check-in
    std::vector<std::pair<int, int>> Nominations;
};
struct TTestGuest {
    QDateTime InTime;               // null: the visit's check-in
    QDateTime OutTime;              // null: still present
    qint64 MemberNo = 0;
    std::vector<TTestGuestSet> Sets{TTestGuestSet{}};
};

// A table checked in as the check-in screen leaves it: the row, its guests with their sets
// and nominations, and its open bill's order lines.
struct TTestVisit {
    int Rptr = 0;
    QDateTime CheckInTime;          // null: now
    int ReserveTime = 60;
    int ChargeRank = 1;
    qint64 MemberNo = 0;
    int MemberClass = 0;
    std::vector<TTestGuest> Guests{TTestGuest{}, TTestGuest{}};
    std::vector<TTestOrder> Orders;
};


class TTestDataBuilder {
public:
    explicit TTestDataBuilder(TDatabase& db) : FDb(db) {}

    TTestDataBuilder& Room(const TTestRoom& room);
    TTestDataBuilder& RoomClass(int classCode, const QString& className);
    TTestDataBuilder& Cast(const TTestPerson& cast);
    TTestDataBuilder& Staff(const TTestPerson& staff);
    TTestDataBuilder& MenuItem(const TTestMenuItem& item);
    // The automatic extension item of a menu item for a charge rank.
    TTestDataBuilder& AutoExtend(int menuCode, int chargeRank, int extendMenuCode);
    TTestDataBuilder& ChargeMode(int modeNo, const QString& name, int openTime = 900, int closeTime = 300);
    TTestDataBuilder& ChargeRank(const TTestChargeRank& rank);
    TTestDataBuilder& ChargeStep(const TTestChargeStep& step);
    // The start (minutes from midnight) of a time zone of a charge mode.
    TTestDataBuilder& ChargeZone(int modeNo, int zoneNo, int startTime);
    TTestDataBuilder& MemberDiscount(const TTestMemberDiscount& discount);
    // The calendar: a date's charge mode, and the weekly modes (0 Sunday .. 6, 7 holiday, 8 eve).
    TTestDataBuilder& CalendarDay(const QDate& date, int modeNo);
    TTestDataBuilder& WeekMode(int week, int modeNo);
    TTestDataBuilder& TatekaeKind(int code, const QString& name);

    // Members and what they bring: classes, tickets, vouchers, point rules.
    TTestDataBuilder& Member(const TTestMember& member);
    TTestDataBuilder& MemberClass(const TTestMemberClass& memberClass);
    TTestDataBuilder& Ticket(const TTestTicket& ticket);
    TTestDataBuilder& Kinken(const TTestKinken& kinken);
    TTestDataBuilder& PointPreset(const TTestPointPreset& preset);

    // Masters of the bill arithmetic.
    TTestDataBuilder& SeisanClass(int code, const QString& name, bool tsurisen = false);
    TTestDataBuilder& CardFee(int code, int feeRate);

    // A whole visit in one call.
    TTestDataBuilder& Visit(const TTestVisit& visit);

    // Rows of a recorded sale.
    TTestDataBuilder& Uriage(const TTestUriage& sale);
    TTestDataBuilder& UriageOrder(qint64 receiptNo, const TTestOrder& order);
    TTestDataBuilder& UriageCharge(qint64 receiptNo, int uriageCode, int quantity, Currency price);
    TTestDataBuilder& UriageSeisan(qint64 receiptNo, int seisanCode, int quantity, Currency price);

    // Open-bill rows of a table.
    TTestDataBuilder& Order(const TTestOrder& order);
    TTestDataBuilder& Charge(int rptr, int uriageCode, int quantity, Currency price);
    TTestDataBuilder& Seisan(int rptr, int seisanCode, int quantity, Currency price);
    TTestDataBuilder& Tatekae(int rptr, int kindCode, Currency amount);
    TTestDataBuilder& Aiban(int rptr, int companionCode);

    // The bill side of a menu item, its set-menu components, back values and sales classes.
    TTestDataBuilder& MenuTerms(int code, const TTestMenuTerms& terms);
    TTestDataBuilder& SetMenuPart(int parentCode, const QString& name, int uriageCode, Currency price, int tax1Flag = 3);
    TTestDataBuilder& BackPoint(int menuCode, int rankNo, Currency backPoint, Currency backCharge = {},
                                Currency sales = {}, Currency freePoint = {});
    TTestDataBuilder& UriageClass(int code, const QString& name, int tax1Flag);

    // Writes one row of any table: the named columns, the others at their defaults; with
    // matching columns an existing row is updated.
    TTestDataBuilder& Row(const QString& table, const std::vector<std::pair<QString, QVariant>>& columns,
                          const QStringList& matching = {});
    // Runs one statement with the given parameters (":P1", ":P2", ... in order).
    TTestDataBuilder& Execute(const QString& sql, const QVariantList& params = {});
    // The first column of the first row of a query, 0 when there is no row.
    qint64 ScalarInt(const QString& sql, const QVariantList& params = {});
    // Rows of a table whose "Rptr" is rptr.
    int CountRows(const QString& table, int rptr);

private:
    TDatabase& FDb;
};
