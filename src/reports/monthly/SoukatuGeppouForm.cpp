#include "reports/monthly/SoukatuGeppouForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "app/forms/FormScaling.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "reports/ReportOutput.h"
#include "reports/daily/SoukatuNippou2BRForm.h"
#include "reports/monthly/SoukatuGeppouBRForm.h"
#include "reports/monthly/SoukatuGeppouOutput.h"

#include <QCheckBox>
#include <QPushButton>
#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr int DesignWidth = 403, DesignHeight = 253;

QCheckBox* CheckBox(const QString& caption, const char* name, int top, bool checked, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(16, top, 260, 22);
    box->setChecked(checked);
    box->hide();
    return box;
}

} // namespace

TSoukatuGeppouForm::TSoukatuGeppouForm(TDatabase& db, bool castPayOmitDaily, TReportSinks sinks, QWidget* parent)
    : TGeppouBaseForm(u"SoukatuGeppouForm"_s, parent), Sinks(std::move(sinks)), FDb(db), FCastPayOmitDaily(castPayOmitDaily)
{
    setWindowTitle(u"売上総括月報"_s);
    resize(DesignWidth, DesignHeight);
    // The departments are fixed to the floor tables: the boxes are never shown.
    RoomCheckBox = CheckBox(u"クラブ売上を集計する"_s, "RoomCheckBox", 84, true, this);
    FrontCheckBox = CheckBox(u"フロント売上を集計する"_s, "FrontCheckBox", 108, false, this);
    LoungeCheckBox = CheckBox(u"レストラン売上を集計する"_s, "LoungeCheckBox", 132, false, this);
    ReceiptButton = NamedButton(u"レシート"_s, "ReceiptButton", {8, 190, 90, 50}, this);
    CSVButton = NamedButton(u"CSV"_s, "CSVButton", {104, 190, 90, 50}, this);
    PrintButton = NamedButton(u"印刷"_s, "PrintButton", {200, 190, 90, 50}, this);
    CloseButton()->setGeometry(305, 190, 90, 50);
    ReceiptButton->hide();
    CSVButton->hide();
    setTabOrder(ToFields().Day, RoomCheckBox);
    setTabOrder(RoomCheckBox, FrontCheckBox);
    setTabOrder(FrontCheckBox, LoungeCheckBox);
    setTabOrder(LoungeCheckBox, ReceiptButton);
    setTabOrder(ReceiptButton, CSVButton);
    setTabOrder(CSVButton, PrintButton);
    setTabOrder(PrintButton, CloseButton());
    connect(PrintButton, &QPushButton::clicked, this, [this] { ButtonClick(Print); });
    connect(ReceiptButton, &QPushButton::clicked, this, [this] { ButtonClick(Receipt); });
    connect(CSVButton, &QPushButton::clicked, this, [this] { ButtonClick(Csv); });
}

void TSoukatuGeppouForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

int TSoukatuGeppouForm::NewReport()
{
    FNewReport = true;
    setWindowTitle(u"売上総括月報(新)"_s);
    ReceiptButton->show();
    CSVButton->show();
    // A terminal that queues no receipt would print nothing: the button says so by being off.
    if (!Sinks.ReceiptsPrint) {
        ReceiptButton->setEnabled(false);
        ReceiptButton->setToolTip(u"この端末ではレシートを印刷できません"_s);
    }
    return exec();
}

TBumonSet TSoukatuGeppouForm::SelectBumon() const
{
    return {RoomCheckBox->isChecked(), FrontCheckBox->isChecked(), LoungeCheckBox->isChecked()};
}

void TSoukatuGeppouForm::ButtonClick(TMode mode)
{
    const std::array<QPushButton*, 4> buttons{PrintButton, ReceiptButton, CSVButton, CloseButton()};
    std::array<bool, 4> enabled{};
    for (size_t i = 0; i < buttons.size(); ++i) {
        enabled[i] = buttons[i]->isEnabled();
        buttons[i]->setEnabled(false);
    }
    try {
        if (FNewReport) OutputNewReport(mode);
        else PrintOldReport();
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setEnabled(enabled[i]);
    FromFields().Year->setFocus();
}

void TSoukatuGeppouForm::OutputNewReport(TMode mode)
{
    const QDate from = DateFrom(), to = DateTo();
    TSoukatuNippou2 rows;
    {
        TWaitCursor wait;
        rows = TSoukatuGeppou(FDb, FCastPayOmitDaily, SelectBumon()).MakeNewReport(from, to);
    }
    if (rows.empty()) return;
    switch (mode) {
    case Print: {
        const auto date = [](const QDate& d) { return DateText(u"yyyy/m/d\"(\"aaa\")\""_s, d); };
        TSoukatuNippou2BRForm layout(rows, date(from) + u"～"_s + date(to), Sinks.StoreName, true);
        Sinks.ShowPage(layout.BandReport1);
        break;
    }
    case Receipt:
        Sinks.QueueReceipt(SoukatuGeppouReceiptText(rows, Sinks.ReceiptText(), Sinks.StoreName, from, to));
        break;
    case Csv:
        SaveReportCsv(this, Sinks, SoukatuGeppouCsvFileName(from, to), [&rows](TCsvWriter& csv) {
            WriteSoukatuGeppouCsv(csv, rows);
            return true;
        });
        break;
    }
}

void TSoukatuGeppouForm::PrintOldReport()
{
    const QDate from = DateFrom(), to = DateTo();
    TSoukatuGeppouPage page;
    {
        TWaitCursor wait;
        page = TSoukatuGeppou(FDb, FCastPayOmitDaily, SelectBumon())
                   .MakeOldReport(from, to, TReportTimeZones::Load(FDb), Sinks.StoreCode, Sinks.StoreName);
    }
    if (page.Labels.empty()) return;
    TSoukatuGeppouBRForm layout(page);
    Sinks.ShowPage(layout.BandReport1);
}
