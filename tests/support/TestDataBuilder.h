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
#include <QVariant>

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

// Terms of one charge rank in a mode and time zone (the other columns keep their defaults).
struct TTestChargeRank {
    int ModeNo = 1;
    int ZoneNo = 1;
    int RankNo = 1;
    int BaseTime = 60;
    Currency BasePersonCharge;
    int ExtendTime = 30;
    Currency ExtendPersonCharge;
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
    TTestDataBuilder& TatekaeKind(int code, const QString& name);

    // Members and what they bring: classes, tickets, vouchers, point rules.
    TTestDataBuilder& Member(const TTestMember& member);
    TTestDataBuilder& MemberClass(const TTestMemberClass& memberClass);
    TTestDataBuilder& Ticket(const TTestTicket& ticket);
    TTestDataBuilder& Kinken(const TTestKinken& kinken);
    TTestDataBuilder& PointPreset(const TTestPointPreset& preset);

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

    // Runs one statement with the given parameters (":P1", ":P2", ... in order).
    TTestDataBuilder& Execute(const QString& sql, const QVariantList& params = {});
    // The first column of the first row of a query, 0 when there is no row.
    qint64 ScalarInt(const QString& sql, const QVariantList& params = {});
    // Rows of a table whose "Rptr" is rptr.
    int CountRows(const QString& table, int rptr);

private:
    TDatabase& FDb;
};
