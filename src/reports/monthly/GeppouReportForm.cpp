/*
 * Runs the five range reports from one dialog. Both buttons go through Run, which locks the
 * buttons and catches errors, then either writes the CSV file or calls Print. Print chooses the
 * layout by FKind: the tax and product kinds fetch their own data there, while the lists by table
 * and by day get a table from Calc. The results of the aggregation stay in the shared module, from
 * which the tax layout and the CSV writer read them.
 */
#include "reports/monthly/GeppouReportForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "model/GeppouDataModule.h"
#include "platform/CsvWriter.h"
#include "platform/JapaneseText.h"
#include "reports/RowsReport.h"
#include "reports/monthly/GeppouPageBands.h"
#include "reports/GeppouTables.h"
#include "reports/daily/ShouhinNippouBRForm.h"
#include "reports/monthly/KubunbetuShouhinGeppouBRForm.h"
#include "reports/monthly/TaxGeppouBRForm.h"

#include <QFileDialog>
#include <QPushButton>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Window captions, indexed by TKind; the order must follow the enum.
const std::array<QString, 5> ReportCaptions{u"テーブル別売上月報"_s, u"日別売上月報"_s, u"税金月報"_s, u"商品売上月報"_s,
                                      u"区分別商品月報"_s};
// Page titles in the same order; they differ from the captions in the last entry alone.
const std::array<QString, 5> Titles{u"テーブル別売上月報"_s, u"日別売上月報"_s, u"税金月報"_s, u"商品売上月報"_s,
                                    u"区分別商品売上月報"_s};

} // namespace

TGeppouReportForm::TGeppouReportForm(TDatabase& db, TGeppouDataModule* geppou, TKind kind, int storeCode,
                                     const QString& storeName, QWidget* parent)
    : TGeppouBaseForm(u"GeppouReportForm"_s, parent), FDb(db), FGeppou(geppou), FKind(kind),
      FStore(GeppouStoreName(storeCode, storeName))
{
    setWindowTitle(ReportCaptions[size_t(kind)]);
    resize(403, 160);
    CSVButton = NamedButton(u"CSV出力"_s, "CSVButton", {104, 96, 90, 50}, this);
    PrintButton = NamedButton(u"印刷"_s, "PrintButton", {200, 96, 90, 50}, this);
    CloseButton()->setGeometry(305, 96, 90, 50);
    // The button is created for all kinds and merely hidden, so the tab order and Run can use it
    // without a check.
    if (kind != Hibetu) CSVButton->hide();
    setTabOrder(ToFields().Day, CSVButton);
    setTabOrder(CSVButton, PrintButton);
    setTabOrder(PrintButton, CloseButton());
    connect(PrintButton, &QPushButton::clicked, this, [this] { Run(false); });
    connect(CSVButton, &QPushButton::clicked, this, [this] { Run(true); });
    // These two hooks are defaults, which the owner may replace before a button is clicked.
    ChooseCsvFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed, u"CSVファイル (*.csv)"_s);
    };
    ShowReport = [](TBandReport& report) { OutputBandReport(report, TReportOutputs::Preview, {}); };
}

bool TGeppouReportForm::Calc(TReportTable& table)
{
    TWaitCursor wait;
    const QDate from = DateFrom(), to = DateTo();
    switch (FKind) {
    case Heyabetu:
        FGeppou->CalcHeyabetuGeppou(from, to);
        table = HeyabetuGeppouTable(FGeppou->HeyabetuGeppouTable());
        // This aggregation reports no refusal; a period without rows is caught in Print by the
        // test for empty rows.
        return true;
    case Hibetu:
        // On a refusal the table is left as it was, and the caller must not use it.
        if (!FGeppou->CalcHibetuGeppou(from, to)) return false;
        table = HibetuGeppouTable(FGeppou->HibetuGeppouTable(), SystemPreset.FillRateBase);
        return true;
    case Tax:
    case Shouhin:
    case Kubunbetu: break;
    }
    // Reached by the tax and product kinds, which Print handles before it would call Calc.
    return false;
}

void TGeppouReportForm::Print()
{
    const QDate from = DateFrom(), to = DateTo();
    const QString period = GeppouDataDate(from, to);
    if (FKind == Tax) {
        bool calculated = false;
        {
            // The inner block ends the wait cursor before the preview opens.
            TWaitCursor wait;
            calculated = FGeppou->CalcTaxGeppou(from, to);
        }
        if (!calculated) return;
        TTaxGeppouBRForm layout(FGeppou->TaxDataBuffer, FStore, period);
        // The layout is a local object, so ShowReport must be done with the report when it returns
        // and must not keep the reference.
        ShowReport(layout.BandReport1);
    } else if (FKind == Shouhin || FKind == Kubunbetu) {
        std::vector<TShouhinSales> sales;
        // Invalid or reversed dates skip the read and leave sales empty. The category report still
        // shows its page then, while the product report is shown only if its layout isn't empty.
        if (from.isValid() && to.isValid() && from <= to) {
            TWaitCursor wait;
            sales = ReadShouhinSales(FDb, TReportPeriod(from, to, SystemPreset.UpdateTime));
        }
        if (FKind == Kubunbetu) {
            TKubunbetuShouhinGeppouBRForm layout(std::move(sales), FStore, period);
            ShowReport(layout.BandReport1);
        } else if (TShouhinNippouBRForm layout(RankShouhinSales(sales), FStore, period, Titles[size_t(FKind)]); !layout.Empty()) {
            ShowReport(layout.BandReport1);
        }
    } else if (TReportTable table; Calc(table) && !table.Rows.empty()) {
        TRowsReport report(Titles[size_t(FKind)], {FStore, period}, table, FKind == Hibetu);
        ShowReport(report.BandReport1);
    }
}

void TGeppouReportForm::Run(bool csv)
{
    const std::array<QPushButton*, 3> buttons{PrintButton, CSVButton, CloseButton()};
    // The save dialog processes events while it is open, so a second click could otherwise start
    // another run on the same module.
    for (QPushButton* b : buttons) b->setEnabled(false);
    try {
        if (csv) {
            const QString path = ChooseCsvFile(HibetuGeppouCsvFileName(DateFrom()));
            TReportTable table;
            // The path is asked for first, so cancelling costs no aggregation. Calc is needed here
            // for filling the module and for its refusal; the file is written from the module's
            // rows, not from table.
            if (!path.isEmpty() && Calc(table)) {
                TCsvWriter writer;
                WriteHibetuGeppouCsv(writer, FGeppou->HibetuGeppouTable(), SystemPreset.FillRateBase);
                writer.Save(path);
            }
        } else {
            Print();
        }
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    // Stands after the handler, so it runs after a caught failure as well as after success.
    for (QPushButton* b : buttons) b->setEnabled(true);
    FromFields().Year->setFocus();
}
