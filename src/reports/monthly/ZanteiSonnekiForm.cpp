#include "reports/monthly/ZanteiSonnekiForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/NamedButton.h"
#include "platform/CsvWriter.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

TZanteiSonnekiForm::TZanteiSonnekiForm(TDatabase& db, TCastDayPays pays, TReportSinks sinks, QWidget* parent)
    : TGeppouBaseForm(u"ZanteiSonnekiForm"_s, parent), Sinks(std::move(sinks)), FDb(db), FPays(std::move(pays))
{
    setWindowTitle(u"暫定損益集計表"_s);
    resize(1366, 720);
    CalcButton = NamedButton(u"集計"_s, "CalcButton", {420, 8, 110, 64}, this);
    CSVButton = NamedButton(u"CSV出力"_s, "CSVButton", {540, 8, 110, 64}, this);
    CloseButton()->setGeometry(1366 - 128, 8, 110, 64);
    CSVButton->setEnabled(false);
    Grid = new TReportGrid(this);
    Grid->setObjectName(u"StringGrid1"_s);
    Grid->setGeometry(8, 84, 1366 - 16, 720 - 92);
    // The date, weekday and closed mark stay in place; every figure has room for 999,999,999.
    Grid->SetColumnSamples({u"12/31"_s, u"曜日"_s, u"休"_s, u"999,999,999"_s});
    Grid->SetFixedColumns(3);
    Grid->SetTable(ZanteiSonnekiTable(FResult));
    connect(CalcButton, &QPushButton::clicked, this, [this] { CalcButtonClick(); });
    connect(CSVButton, &QPushButton::clicked, this, [this] { CSVButtonClick(); });
}

void TZanteiSonnekiForm::CalcButtonClick()
{
    CalcButton->setEnabled(false);
    try {
        TWaitCursor wait;
        FResult = CalcZanteiSonneki(FDb, DateFrom(), DateTo(), FPays);
        Grid->SetTable(ZanteiSonnekiTable(FResult));
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    CSVButton->setEnabled(FResult.List.Count() > 1);
    CalcButton->setEnabled(true);
}

void TZanteiSonnekiForm::CSVButtonClick()
{
    CSVButton->setEnabled(false);
    try {
        SaveReportCsv(this, Sinks, CsvFileName(u"暫定損益集計表"_s), [this](TCsvWriter& csv) {
            WriteCsv(csv, ZanteiSonnekiTable(FResult));
            return true;
        });
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    CSVButton->setEnabled(true);
}
