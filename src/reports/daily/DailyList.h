#pragma once
// The one-day lists of the daily menu ("日別伝票一覧", "オーダーリスト"): what a list reads for
// the business day, how its rows show (a TReportTable for the grid and the A4 list) and how
// they go into its CSV file. TDailyListForm shows any of them.

#include "model/ReportPeriod.h"
#include "reports/ReportTable.h"

class TCsvWriter;

class TDailyList {
public:
    virtual ~TDailyList() = default;

    // The screen's caption, the CSV button's caption and the A4 list's title.
    virtual QString Caption() const = 0;
    virtual QString CsvCaption() const = 0;
    virtual QString ReportTitle() const = 0;
    // The A4 list's day line, and the name the save dialog proposes.
    virtual QString DayHeading(const QDate& day) const = 0;
    virtual QString CsvFileName(const QDate& day) const = 0;
    // Whether "CSV" and "印刷" work on a day without rows.
    virtual bool OutputsWhenEmpty() const = 0;

    // Reads the rows of day (replacing those read before).
    virtual void Read(TDatabase& db, const TReportPeriod& day) = 0;
    virtual bool Empty() const = 0;
    virtual TReportTable Table() const = 0;
    virtual void WriteCsv(TCsvWriter& csv) const = 0;
};

// "日別伝票一覧": a row per receipt settled in the day with its payments as cash, credit and
// receivable.
struct THibetsuDenpyouRow {
    qint64 ReceiptNo = 0;
    QDateTime CheckOutTime;
    qint64 MemberNo = 0;
    QString Name, Tanto;
    Currency Total, Cash, Credit, Bill;
};

class THibetsuDenpyouList : public TDailyList {
public:
    QString Caption() const override;
    QString CsvCaption() const override;
    QString ReportTitle() const override;
    QString DayHeading(const QDate& day) const override;
    QString CsvFileName(const QDate& day) const override;
    bool OutputsWhenEmpty() const override { return false; }
    void Read(TDatabase& db, const TReportPeriod& day) override;
    bool Empty() const override { return Rows.empty(); }
    TReportTable Table() const override;
    void WriteCsv(TCsvWriter& csv) const override;

    std::vector<THibetsuDenpyouRow> Rows;
};

// "オーダーリスト": every order line of the day with its comment, by time.
struct TCommentOrderRow {
    QDateTime DateTime;
    int Rptr = 0;
    int RoomNumber = 0;
    int MenuCode = 0;
    QString ClassName, ItemName, Comment;
    qint64 Quantity = 0;
    Currency Price;          // quantity × price
};

class TCommentOrderList : public TDailyList {
public:
    QString Caption() const override;
    QString CsvCaption() const override;
    QString ReportTitle() const override;
    QString DayHeading(const QDate& day) const override;
    QString CsvFileName(const QDate& day) const override;
    bool OutputsWhenEmpty() const override { return true; }
    void Read(TDatabase& db, const TReportPeriod& day) override;
    bool Empty() const override { return Rows.empty(); }
    TReportTable Table() const override;
    void WriteCsv(TCsvWriter& csv) const override;

    std::vector<TCommentOrderRow> Rows;
};
