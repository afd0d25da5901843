#pragma once
// The one-day lists of the daily menu as declared reports: "集計" reads the business day in
// the date fields into the grid, the CSV button writes the file the save dialog names, "印刷"
// shows the A4 list; both work once a day is listed and, unless the list says otherwise, only
// when it has rows. "日別伝票一覧" and "オーダーリスト" (DailyListReport) and "会計リスト表示"
// (KaikeiListReport: printed on A4 landscape; a double click on a receipt shows it read-only
// through showReceipt).


#include <memory>

class TDailyList;
class TDatabase;
struct TReportDefinition;

// name: the form's name ("HibetsuDenpyouForm").
TReportDefinition DailyListReport(const QString& name, std::shared_ptr<TDailyList> list, TDatabase& db);

using TShowReceipt = std::function<void(QWidget* owner, qint64 receiptNo)>;
TReportDefinition KaikeiListReport(TDatabase& db, TShowReceipt showReceipt);
