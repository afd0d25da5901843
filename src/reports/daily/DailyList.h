#pragma once
// The one-day lists of the daily menu ("日別伝票一覧", "オーダーリスト"): what a list reads for
// the business day, how its rows show (a TReportTable for the grid and the A4 list) and how
// they go into its CSV file. DailyListReport declares their screen.

#include "model/ReportPeriod.h"
#include "reports/ReportTable.h"

// What a list shows around its rows.
struct TDailyListInfo {
    QString Caption;          // the screen's caption
    QString CsvCaption;       // the CSV button's caption
    QString ReportTitle;      // the A4 list's title
    QString DayFormat;        // the A4 list's day line, as DateText writes it
    bool OutputsWhenEmpty;    // whether "CSV" and "印刷" work on a day without rows
    TColumnUnits GridUnits;   // the grid's widths: the columns' shares of the rows' width
};

class TDailyList {
public:
    explicit TDailyList(TDailyListInfo info) : FInfo(std::move(info)) {}
    virtual ~TDailyList() = default;

    QString Caption() const { return FInfo.Caption; }
    QString CsvCaption() const { return FInfo.CsvCaption; }
    QString ReportTitle() const { return FInfo.ReportTitle; }
    QString DayHeading(const QDate& day) const;
    bool OutputsWhenEmpty() const { return FInfo.OutputsWhenEmpty; }
    TColumnUnits GridUnits() const { return FInfo.GridUnits; }
    // The name the save dialog proposes.
    virtual QString CsvFileName(const QDate& day) const = 0;

    // Reads the rows of day (replacing those read before).
    virtual void Read(TDatabase& db, const TReportPeriod& day) = 0;
    virtual bool Empty() const = 0;
    virtual TReportTable Table() const = 0;

private:
    TDailyListInfo FInfo;
};

// A list of typed rows.
template <class Row>
class TDailyRowsList : public TDailyList {
public:
    using TDailyList::TDailyList;
    bool Empty() const override { return Rows.empty(); }

    std::vector<Row> Rows;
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

class THibetsuDenpyouList : public TDailyRowsList<THibetsuDenpyouRow> {
public:
    THibetsuDenpyouList();
    QString CsvFileName(const QDate& day) const override;
    void Read(TDatabase& db, const TReportPeriod& day) override;
    TReportTable Table() const override;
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

class TCommentOrderList : public TDailyRowsList<TCommentOrderRow> {
public:
    TCommentOrderList();
    QString CsvFileName(const QDate& day) const override;
    void Read(TDatabase& db, const TReportPeriod& day) override;
    TReportTable Table() const override;
};
