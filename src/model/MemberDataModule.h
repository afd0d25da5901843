#pragma once
// The members: one member's record, names, memos, class names and admission fees, the
// registration on the spot and the member numbers of this store, a visit's points, count,
// sales and receivable added to the member (with the receivable log and the visit history),
// the rise to a higher class and its withdrawal, and the member-class discount line of an
// open bill. Every member row has store number 0: the store lies in the member number
// (store code × 1000000 + serial).

#include "model/ChargePreset.h"
#include "model/MasterTable.h"
#include "model/QueryRows.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <stdexcept>

class TDatabase;
class TOpenBill;
class TPointDataModule;
class TTenpoInfo;
class TTicketDataModule;

struct TMemberRecord {
    qint64 StoreNo = 0;
    int Number = 0;
    QString Kana;
    QString Name;
    QString HomeTel1;
    QString HomeTel2;
    QString e_mail;
    QDate Birth;
    int16_t MemberClass = 0;
    int16_t Sex = 0;                 // 0 "法人", 1 "男性", 2 "女性"
    bool AdmissionFee = false;       // admission fee settled
    bool MembershipFee = false;
    QString Memo;
    int RaitenPoint = 0;             // visit points
    int SeisanPoint = 0;             // points earned by bills
    Currency Urikake;                // receivable
    QDate Touroku;                   // registration
    QDate Kigen;                     // expiry
    int Raiten = 0;                  // visit count
    int Ninzuu = 0;                  // guests brought
    QDateTime LastCome;
    int16_t JobCode = 0;
    int16_t HomeAreaCode = 0;
    int16_t HomeAddrCode = 0;
    QString HomePost;
    QString HomeAddr1;
    QString HomeAddr2;
    QString HomeAddr3;
    QString CompanyName;
    QString CompanyTel;
    bool SendMail = false;
    bool SendDM = false;
    int16_t DMClass1 = 0;
    int16_t DMClass2 = 0;
    int16_t DMClass3 = 0;
};

// A member operation that cannot be carried out (unknown member, numbers used up).
class EMemberError : public std::runtime_error {
public:
    explicit EMemberError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    QString Message() const { return FMessage; }
private:
    QString FMessage;
};

constexpr int MemberDiscountUriageCode = 80;
constexpr int MembersPerStore = 1000000;
constexpr int MemberCategoryCount = 20;

class TMemberDataModule {
public:
    explicit TMemberDataModule(TDatabase& db);
    ~TMemberDataModule();
    TMemberDataModule(const TMemberDataModule&) = delete;
    TMemberDataModule& operator=(const TMemberDataModule&) = delete;
    // The tickets and the points come after the members at start-up (the points need the
    // members), the store much later: the composition root hands each over once it exists.
    // What needs one before then throws std::logic_error.
    void SetPeers(TTicketDataModule& tickets, TPointDataModule& points);
    void SetStore(const TTenpoInfo& store);

    // Number 0 is the walk-in guest ("会員以外"). False, with a cleared record, when there
    // is no such member.
    bool GetMemberRecord(int mno, TMemberRecord& buf) const;
    bool GetMemberName(int mno, QString& MName, QString& Kana, QString& Tanto) const;
    QString GetMemberMemo(int mno) const;
    QString GetMemberClassName(int mclass) const;
    Currency GetAdmissionFee(int mclass) const;

    // Adds a visit's figures to the member (negated figures take a cancelled visit back),
    // renews the expiry from the member's class, keeps the receivable log and the admission
    // flag, in the caller's unit of work. It asks nothing: a member row another terminal's
    // unit holds is waited for (MemberRowWait) and tried again; past the wait it throws
    // EMemberBusy, and the caller's whole unit rolls back, sale and all (the caller asks staff
    // with nothing held through RunAskingWhileMemberBusy). Throws EMemberError, changing
    // nothing, when no member has the number.
    void AddRaitenPoint(int mno, int mclass, int Point1, int Point2, int Raiten, int Taizai, int Nsuu,
                        const QDateTime& LastCome, Currency Uriage, Currency Urikake);
    // The visit history. A failure is shown and the work around goes on.
    void AddCareer(int mno, int Nsuu, Currency Uriage, const QDateTime& ChkIn, const QDateTime& ChkOut);
    // Removes the visit that began at ChkIn; returns minus its sales (0 when none was found).
    Currency DelCareer(int mno, const QDateTime& ChkIn);
    // Data clear: every receivable log row, every visit history row.
    void DeleteBillLog();
    void DeleteMemberCareer();

    // Registers a member on the spot with the joining points of the class. mno NewNumber
    // takes the next number of this store's block as it inserts (another terminal taking the
    // same number in the meantime moves it on). Returns the number registered, 0 when the
    // registration failed (the failure has been shown; nothing was inserted).
    static constexpr int NewNumber = -1;
    int NewMemberRegist(int mno, const QString& MName, const QDate& Birth, int Sex, int Rank);
    // The next free number of this store's block (store code × 1000000 + 1 onwards).
    int GetNewNumber() const;
    // Stores the name, reading and person in charge ("CompanyName") of member mno, inserting
    // the member (registered on today's business date) when there is none yet; an existing
    // member keeps its registration date. One unit of work.
    void StoreMemberNames(int mno, const QString& MName, const QString& Kana, const QString& Tanto);

    // Rank-up after a settlement, logged under its receipt, and its withdrawal when the
    // settlement is cancelled. Failures are shown.
    void ExecuteRankup(int ReceiptNo, int mno, int OldClass, int NewClass);
    void CancelRankup(int ReceiptNo);

    // Writes the member discount line of the open bill of Rptr for a member of MemberClass
    // (outside 0..99: no discount) and returns the discount as a negative amount, given the
    // discounts the tickets already gave.
    Currency CalcMemberDiscount(int Rptr, int MemberClass, const TDiscountPreset& MemberDiscountPreset,
                                Currency RoomDiscount, Currency OrderDiscount);
    // The same on a bill in memory (the recalculation's), which stores nothing.
    Currency CalcMemberDiscount(TOpenBill& bill, int MemberClass, const TDiscountPreset& MemberDiscountPreset,
                                Currency RoomDiscount, Currency OrderDiscount) const;

    // The member classes by code ("ClassCode", "Name").
    TQueryRows MemberClassQuery() const;
    // The members whose telephone is text, whose reading is text, whose reading starts with
    // text, or whose name or reading contains text (taken literally, % and _ included)
    // ("MemberNo", "Name", "Kana", "CompanyName", "HomeTel1"), by number; an empty text finds
    // nobody.
    enum TMemberSearchKind { msTel, msKanaExact, msKanaPrefix, msNameContains, msKanaContains };
    TQueryRows SearchMembers(TMemberSearchKind kind, const QString& text) const;

    // The names of the sex column; a name that matches none stores 0.
    static QString SexName(int sex);
    static int SexFromName(const QString& name);

    // The member register's table, its fields shown through their handlers: "Birth" and
    // "Touroku" as "yyyy/mm/dd", "Sex" by its name.
    TMasterTable& MemberTable() { return FMemberTable; }
    // The choices of member category 1..20 ("DetailNo", "Name"), by number; throws
    // std::out_of_range for another category.
    TQueryRows MemberCategoryDetailQuery(int categoryNo) const;

private:
    int InsertMember(int mno, const QString& MName, const QDate& Birth, int Sex, int Rank, int defaultPoint);
    void UpdateBillLog(int mno, const QDateTime& LastCome, Currency Urikake);
    int StoreCode() const;
    TTicketDataModule& Tickets() const;
    TPointDataModule& Points() const;

    TDatabase& FDb;
    TTicketDataModule* FTickets = nullptr;
    TPointDataModule* FPoints = nullptr;
    const TTenpoInfo* FStore = nullptr;
    TMasterTable FMemberTable;
};
