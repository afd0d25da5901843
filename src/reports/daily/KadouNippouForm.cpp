#include "reports/daily/KadouNippouForm.h"

#include "platform/Clock.h"
#include "reportengine/PrinterDevice.h"
#include "reports/daily/KadouNippou.h"

#include <QCheckBox>
#include <QPushButton>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
constexpr int A4PaperCode = 9;
}

TKadouNippouForm::TKadouNippouForm(TDatabase& db, TSoukatuOutputs outputs, TOpenClose openClose,
                                   std::vector<std::pair<int, int>> tables, QWidget* parent)
    : TReceiptReportForm(u"KadouNippouForm"_s, u"テーブル別稼動日報"_s, db, std::move(outputs), parent)
    , FOpenClose(std::move(openClose))
    , FTables(std::move(tables))
{
    AddButton(u"印刷"_s, "PrintButton");
    MonoCheckBox = new QCheckBox(u"白黒で印刷する"_s, this);
    MonoCheckBox->setObjectName(u"MonoCheckBox"_s);
    MonoCheckBox->setGeometry(8, ButtonTop + 52, 240, 28);
    Finish(ButtonTop + 88);
    MakePrinter = [] { return std::make_unique<TQtPrinterDevice>(); };
    connect(PrintButton, &QPushButton::clicked, this, [this] { Run([this] { Print(); }, false); });
}

TKadouNippouForm::~TKadouNippouForm() = default;

void TKadouNippouForm::Print()
{
    const TReportPeriod day = Period();
    const QDateTime windowEnd = day.End.addMSecs(-1);
    QDateTime open, close;
    FOpenClose(day.Start, open, close);
    TKadouNippou chart(open, close);
    const auto records = ReadKadouRecords(Db(), day.Start, windowEnd);
    const QDateTime now = TClock::Now();
    for (const auto& [rptr, number] : FTables) {
        const auto it = records.find(rptr);
        chart.AddTable(rptr, number, it == records.end() ? std::vector<TKadouRecord>{} : it->second, windowEnd, now);
    }
    if (chart.Tables().empty()) return;   // nothing to draw: no job

    const std::unique_ptr<TPrinterDevice> printer = MakePrinter();
    TDeviceMode mode = printer->GetDeviceMode().value_or(TDeviceMode{});
    mode.Fields |= TDeviceMode::dmOrientation | TDeviceMode::dmPaperSize;
    mode.Orientation = 2;
    mode.PaperSize = A4PaperCode;
    printer->SetDeviceMode(mode);
    printer->SetTitle(u"テーブル別稼動表"_s);
    if (!printer->BeginDoc()) throw std::runtime_error("プリンタに印刷できません。");
    try {
        TKadouChartPainter(chart, day.StartDate, MonoCheckBox->isChecked(), now)
            .Paint(*printer->Canvas(), printer->PageSize(), [&] { printer->NewPage(); });
    } catch (...) {
        printer->Abort();
        throw;
    }
    printer->EndDoc();
}
