#pragma once
// The money advanced for guests ("立替金日報") on the sales checked out in a window: one row per
// advance in receipt order with the member (number 0 and no name for a non-member) and the
// kind, and its receipt: a receipt line once per receipt, then an item line per advance; the
// same layout on 48 and 42 columns.

#include "model/ReportPeriod.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <vector>

class TDatabase;
class TReceiptReport;
struct TReportDefinition;

struct TTatekaekinRow {
    qint64 ReceiptNo = 0;
    qint64 MemberNo = 0;
    QDateTime CheckOutTime;
    QString MemberName;
    QString KindName;
    Currency Amount;
};

std::vector<TTatekaekinRow> ReadTatekaekin(TDatabase& db, const TTimeWindow& window);
// The column lines and the rows after the header.
TReceiptReport& TatekaekinReceiptText(const std::vector<TTatekaekinRow>& rows, TReceiptReport& report);

// "立替金日報": the money advanced for guests on the sales of the business day, counted into
// the grid ("集計") and printed on the receipt printer ("印刷", once a count found rows).
TReportDefinition TatekaekinNippouReport(TDatabase& db);
