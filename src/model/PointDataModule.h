#pragma once
// The members' points: the point rules of every member class in memory, the points a bill
// earns, the points a point-discount line stands for, the point logs, the rank-up check after
// a settlement and the print templates of the point card. Whether this terminal uses points
// at all is its local setting "PointUnit".

#include "platform/Currency.h"
#include "platform/db/ReadOnFirstUse.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

class TDatabase;
class TMemberDataModule;

enum TPointCalcMethod : uint8_t {
    cmNone,          // "計算しない"
    cmStepBy,        // "一定金額毎": AddPoint per AddBase of the subject amount
    cmRetio,         // "売上金額割合": ChangeRate percent of the subject amount
    cmIncrement,     // "来店毎": AddPoint per visit
};

// Which bill lines count; a stored value outside these sums nothing.
enum TPointCalcObject : uint8_t {
    coAll,           // "すべて": classes 0 to 9000
    coRoom,          // "テーブル料のみ": 0 to 9
    coFoodItem,      // "飲食＋商品料金": 10 to 39
    coFood,          // "飲食料金のみ": 10 to 29
    coNothing,
};

struct TPointPreset {
    std::array<QString, 3> CardMessage;      // not stored: stays empty
    int DefaultPoint = 0;
    int LimitMonth = 0;
    int ChangeRate = 0;
    Currency AddBase;
    int AddPoint = 0;
    int RaitenPoint = 0;
    Currency DiscountRate;                   // yen one point is worth
    int FractionUnit = 0;
    int FractionOmit = 0;
    int NextStepTime = 0;
    Currency NextStepCharge;
    int NextStepPoint = 0;
    int NextClass = 0;
    TPointCalcObject PointCalcObject = coAll;
    TPointCalcMethod PointCalcMethod = cmNone;
};

// "PointUnit": no points, points kept in the database, points on the card reader/writer.
enum TPointUnit { puNone = 0, puInternal = 1, puCard = 2 };

// The card module's side of a card template: rank, the two print formats and the orientation.
using TCardImageHandler =
    std::function<void(int rankNo, const QString& printFmt1, const QString& printFmt2, int orientation)>;

constexpr int PointDiscountUriageCode = 90;

class TPointDataModule {
public:
    // Reads "PointUnit" and "CardPortName"; the class rules are read when first used, the
    // card templates when the card module asks for them. A rise in class goes to members.
    TPointDataModule(TDatabase& db, const QString& localSettingsFileName, TMemberDataModule& members);
    ~TPointDataModule();
    TPointDataModule(const TPointDataModule&) = delete;
    TPointDataModule& operator=(const TPointDataModule&) = delete;

    // "PointUnit" and "CardPortName" from the local settings, then every stored class rule
    // over memory (classes without a row keep theirs). Database errors reach the caller.
    void LoadPointPreset();
    // Writes "PointUnit" and "CardPortName" back to the local settings.
    void SavePreset();
    // Hands every stored card template to the card module's handler (none: nothing to do).
    void LoadCardImagePreset();
    void SetCardImageHandler(TCardImageHandler handler) { FCardImageHandler = std::move(handler); }
    // No table repair is offered for the card templates.
    bool CardImageTableFieldCheck(QString& ErrorMessage) const { return false; }

    // The rules of a member class; throws std::out_of_range outside 0..99.
    const TPointPreset& GetPointPreset(int mclass) const;
    int GetRaitenPoint(int mclass) const { return GetPointPreset(mclass).RaitenPoint; }
    void GetCardMessage(int mclass, QString& Msg1, QString& Msg2, QString& Msg3) const;

    // The points the open bill of rptr earns a member of class mclass.
    int CalcPoint(int rptr, int mclass) const;
    // The points the point-discount line stands for: of the open bill of rptr, or of a
    // recorded receipt. 0 without a line or when a point is worth nothing.
    int CalcDiscountPoint(int rptr, int mclass) const;
    int CalcDiscountPoint2(int ReceiptNo, int mclass) const;

    // Log rows of points earned (bills, visits) and of points exchanged for a premium. A null
    // dt stamps now. A failure is shown and the row is lost; the caller's work goes on.
    void AddPointLog(int MemberNumber, int Point1, int Point2, const QDateTime& dt = {});
    void AddPointPremiumLog(int MemberNumber, int Point, const QDateTime& dt = {});
    // The bill points of the member's latest log row that has some; 0 when none or on error.
    int LastPoint(int mno) const;

    // After a settlement added the visit: raises the member through every class whose
    // thresholds the totals meet and lets the member module record the rise.
    void RankupCheck(int ReceiptNo, int mno);

    // Data clear: every log row goes.
    void DeletePointLog();
    void DeleteUsePointLog();

    int PointUnit = puNone;          // "PointUnit"
    QString CardPortName;            // "CardPortName"; "なし" is none

private:
    void ReadLocalSettings();
    void ReadPointRows();
    int DiscountPoint(const QString& sql, int key, int mclass) const;
    void DeleteAll(const QString& table);

    TDatabase& FDb;
    TMemberDataModule& FMembers;
    QString FLocalSettingsFileName;
    std::array<TPointPreset, 100> FPointPreset;
    TReadOnFirstUse FPointRowsRead{[this] { ReadPointRows(); }};
    TCardImageHandler FCardImageHandler;
};
