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
#include "reports/monthly/GeppouTables.h"
#include "reports/monthly/ShouhinGeppou.h"

#include <QFileDialog>
#include <QPushButton>
#include <array>

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, 5> Captions{u"テーブル別売上月報"_s, u"日別売上月報"_s, u"税金月報"_s, u"商品売上月報"_s,
                                      u"区分別商品月報"_s};
const std::array<QString, 5> Titles{u"テーブル別売上月報"_s, u"日別売上月報"_s, u"税金月報"_s, u"商品売上月報"_s,
                                    u"区分別商品売上月報"_s};

} // namespace

TGeppouReportForm::TGeppouReportForm(TDatabase& db, TGeppouDataModule* geppou, TKind kind, int storeCode,
                                     const QString& storeName, QWidget* parent)
    : TGeppouBaseForm(u"GeppouReportForm"_s, parent), FDb(db), FGeppou(geppou), FKind(kind),
      FStore(AnsiFormat(u"%.3d:"_s, {storeCode}) + storeName)
{
    setWindowTitle(Captions[size_t(kind)]);
    resize(403, 160);
    CSVButton = NamedButton(u"CSV出力"_s, "CSVButton", {104, 96, 90, 50}, this);
    PrintButton = NamedButton(u"印刷"_s, "PrintButton", {200, 96, 90, 50}, this);
    CloseButton()->setGeometry(305, 96, 90, 50);
    if (kind != Hibetu) CSVButton->hide();
    setTabOrder(ToFields().Day, CSVButton);
    setTabOrder(CSVButton, PrintButton);
    setTabOrder(PrintButton, CloseButton());
    connect(PrintButton, &QPushButton::clicked, this, [this] { Run(false); });
    connect(CSVButton, &QPushButton::clicked, this, [this] { Run(true); });
    ChooseCsvFile = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QString(), proposed, u"CSVファイル (*.csv)"_s);
    };
    ShowReport = [](TRowsReport& report) { report.Output(TRowsReport::Preview); };
}

bool TGeppouReportForm::Calc(TReportTable& table)
{
    TWaitCursor wait;
    const QDate from = DateFrom(), to = DateTo();
    switch (FKind) {
    case Heyabetu:
        FGeppou->CalcHeyabetuGeppou(from, to);
        table = HeyabetuGeppouTable(FGeppou->HeyabetuGeppouTable());
        return true;
    case Hibetu:
        if (!FGeppou->CalcHibetuGeppou(from, to)) return false;
        table = HibetuGeppouTable(FGeppou->HibetuGeppouTable(), SystemPreset.FillRateBase);
        return true;
    case Tax:
        if (!FGeppou->CalcTaxGeppou(from, to)) return false;
        table = TaxGeppouTable(FGeppou->TaxDataBuffer);
        return true;
    case Shouhin: table = ShouhinGeppouTable(RankShouhin(ReadShouhinSales(FDb, from, to))); return true;
    case Kubunbetu: table = KubunbetuShouhinTable(ReadShouhinSales(FDb, from, to)); return true;
    }
    return false;
}

void TGeppouReportForm::Run(bool csv)
{
    const std::array<QPushButton*, 3> buttons{PrintButton, CSVButton, CloseButton()};
    for (QPushButton* b : buttons) b->setEnabled(false);
    try {
        if (csv) {
            const QString path = ChooseCsvFile(HibetuGeppouCsvFileName(DateFrom()));
            TReportTable table;
            if (!path.isEmpty() && Calc(table)) {
                TCsvWriter writer;
                WriteHibetuGeppouCsv(writer, FGeppou->HibetuGeppouTable(), SystemPreset.FillRateBase);
                writer.Save(path);
            }
        } else if (TReportTable table; Calc(table)) {
            const QDate from = DateFrom(), to = DateTo();
            const QString period = AnsiFormat(u"%d年%d月%d日から %d年%d月%d日まで"_s,
                                              {from.year(), from.month(), from.day(), to.year(), to.month(), to.day()});
            TRowsReport report(Titles[size_t(FKind)], {FStore, period}, table, FKind == Hibetu || FKind == Shouhin);
            ShowReport(report);
        }
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    for (QPushButton* b : buttons) b->setEnabled(true);
    FromFields().Year->setFocus();
}
