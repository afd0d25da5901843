#pragma once
// "担当者別未収金リスト": for one person in charge (the member's "CompanyName", "未指定" for
// members without one) every member who still owes money at the end of a business day, with
// the last day a sale went on account, the last collection and the balance. The balance
// counts the entries put on account up to that moment and not settled by it; a member who
// owed nothing then is not listed.
//
//     const QDateTime at = MishuukinMoment(day, SystemPreset.UpdateTime);
//     const auto rows = ReadMishuukin(db, at, u"山田"_s);
//     WriteCsv(csv, MishuukinTable(rows));

#include "platform/Currency.h"
#include "reports/ReportTable.h"

#include <QDateTime>
#include <vector>

class TDatabase;
struct TReportDefinition;

// The person of members without one.
inline const QString Mishitei = QStringLiteral("未指定");

struct TMishuukinRow {
    qint64 MemberNo = 0;
    QString Name;
    QDateTime LastBill;         // the latest sale put on account, at any time
    QDateTime LastCollection;   // the latest collection up to the moment; none if none
    Currency RemainBill;
};

// The persons in charge in the register's order, "未指定" for the members without one.
QStringList ReadTantous(TDatabase& db);
// The last millisecond of the business day.
QDateTime MishuukinMoment(const QDate& day, const QTime& changeTime);
// The members of tanto ("未指定": those without a person) owing money at the moment, by number.
std::vector<TMishuukinRow> ReadMishuukin(TDatabase& db, const QDateTime& at, const QString& tanto);
Currency MishuukinTotal(const std::vector<TMishuukinRow>& rows);

// The grid's, the page's and the file's columns; the file writes the number and the balance as
// plain numbers (the balance exact) and the name under "氏名".
TReportTable MishuukinTable(const std::vector<TMishuukinRow>& rows);
// "担当者別未収金リスト(<person> yyyymmdd).csv", the person made fit for a file name.
QString MishuukinCsvName(const QString& tanto, const QDate& day);

// "担当者別未収金リスト": the person picked (TantouComboBox) and the day listed on "集計", the
// total owed under the grid (EditCurrency1); the file and the page, headed by the person, once
// someone owes.
TReportDefinition MishuukinListReport(TDatabase& db);
