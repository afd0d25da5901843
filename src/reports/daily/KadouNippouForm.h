#pragma once
// "テーブル別稼動日報" (daily menu button 10): "印刷" draws the chart of the business day in the
// date fields (TKadouNippou, TKadouChartPainter) on A4 landscape on the printer; with
// "白黒で印刷する" in grey shades. A store without tables prints nothing.

#include "reports/daily/ReceiptReportForm.h"

#include <memory>

class QCheckBox;
class TPrinterDevice;

class TKadouNippouForm : public TReceiptReportForm {
    Q_OBJECT
public:
    // The opening and closing time of the business day of a moment.
    using TOpenClose = std::function<void(const QDateTime& at, QDateTime& open, QDateTime& close)>;
    // tables: the pointer and number of every table, in pointer order.
    TKadouNippouForm(TDatabase& db, TSoukatuOutputs outputs, TOpenClose openClose,
                     std::vector<std::pair<int, int>> tables, QWidget* parent = nullptr);
    ~TKadouNippouForm() override;

    // The printer the chart goes to: by default this terminal's default printer.
    std::function<std::unique_ptr<TPrinterDevice>()> MakePrinter;

    QCheckBox* MonoCheckBox;

private:
    void Print();

    TOpenClose FOpenClose;
    std::vector<std::pair<int, int>> FTables;
};
