#pragma once
// "日払いリスト": the daily wage advances paid over a range of dates, summed per cast
// ("Hibarai") or per staff member ("StaffHibarai"), by code, deleted people included. The same
// rows make the screen's fixed-width text (42 bytes a line), the receipt printout (48 or 42
// columns) and the CSV file.
//
//     const THibaraiList list = ReadHibaraiList(db, from, to, THibaraiList::Casts);
//     sinks.QueueReceipt(HibaraiReceiptText(list, sinks.ReceiptText(), QString()));

#include "payroll/HibaraiRow.h"
#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class TDatabase;
class TReceiptText;
struct TReportDefinition;

struct THibaraiList {
    enum TPeople { Casts, Staff };
    TPeople People = Casts;
    QDate From, To;
    std::vector<THibaraiRow> Rows;

    Currency Total() const;
    // The name column's heading: "女子キャスト名" or "男子スタッフ名".
    QString Heading() const;
};

// The advances of From..To (both included) per person, by code; nobody without an advance.
THibaraiList ReadHibaraiList(TDatabase& db, const QDate& from, const QDate& to, THibaraiList::TPeople people);

// An amount as the list prints it: the money format without decimals, in full width ("￥５，０００").
QString HibaraiAmountText(const Currency& amount);
// The lines of the screen's text: heading, rule, one line a person, rule, total.
QStringList HibaraiMemoLines(const THibaraiList& list);
// The receipt printout, paper cut appended; lines end in a line feed.
QString HibaraiReceiptText(const THibaraiList& list, const TReceiptText& text, const QString& paperCut);
// "日払いリスト(yyyymmdd-yyyymmdd).csv"
QString HibaraiCsvName(const QDate& from, const QDate& to);
// The file's lines: one a person (code, name, amount), then the total.
TReportTable HibaraiTable(const THibaraiList& list);

// "日払いリスト印刷": the advances of a range per cast ("女子キャスト", the default, RadioButton1)
// or staff member ("男子スタッフ", RadioButton2). "表示" shows them as fixed-width text in the
// memo, "印刷" queues them on the receipt printer (journaled; offered where the terminal's
// receipts print), "CSV" writes "日払いリスト(yyyymmdd-yyyymmdd).csv". Each reads the database
// afresh for the dates in the fields, warning "日付に誤りがあります" when they make no range. A
// report run by TReportForm.
TReportDefinition HibaraiListReport(TDatabase& db);
