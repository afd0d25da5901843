#include "reports/cast/CastRankForms.h"

#include "app/CommonProcedures.h"
#include "app/NamedSettings.h"
#include "app/SystemPreset.h"
#include "app/forms/FormScaling.h"
#include "model/GeppouDataModule.h"
#include "model/JoshiRank.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/cast/CastRankPages.h"
#include "reports/cast/JoshiRankReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QPushButton* Button(QWidget* parent, const QString& text, const char* objectName, int x)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    b->setGeometry(x, 8, 120, 64);
    return b;
}

// Disables the buttons for the life of the object.
class TButtonsOff {
public:
    explicit TButtonsOff(std::initializer_list<QPushButton*> buttons) : FButtons(buttons)
    {
        for (QPushButton* b : FButtons) b->setEnabled(false);
    }
    ~TButtonsOff()
    {
        for (QPushButton* b : FButtons) b->setEnabled(true);
    }
    TButtonsOff(const TButtonsOff&) = delete;
    TButtonsOff& operator=(const TButtonsOff&) = delete;

private:
    std::vector<QPushButton*> FButtons;
};

bool DatesValid(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid()) {
        WarningMessage(u"日付に誤りがあります"_s);
        return false;
    }
    return true;
}

// The casts of the register by code into a combo box (name, code).
void FillCasts(TDatabase& db, QComboBox* box)
{
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(),
             u"SELECT \"Code\", \"Name\" FROM \"Companion\" WHERE \"DeleteFlag\" = 0 ORDER BY \"Code\""_s);
    q.Open();
    while (q.Next()) box->addItem(q.Field(1).AsString(), int(q.Field(0).AsInteger()));
    scope.Commit();
}

} // namespace

// ---- キャストランク集計 ----------------------------------------------------------------------

TReportSpec JoshiRankReport(TGeppouDataModule& geppou, const QString& localSettingsFile)
{
    // The casts of the last calculation, which the page shows.
    auto list = std::make_shared<TJoshiRankList>();
    return {.Name = u"JoshiRankForm"_s,
            .Caption = u"キャストランク集計"_s,
            .Period = rpRange,
            .Frame = {.Size = {800, 124},
                      .Csv = {472, 8, 120, 64},
                      .Print = {340, 8, 120, 64},
                      .Close = {672, 8, 120, 64},
                      .Setting = {340, 86, 400, 28}},
            .Calc = [&geppou, list](const TReportDates& dates) -> std::optional<TReportTable> {
                if (!DatesValid(dates.From, dates.To)) return std::nullopt;
                geppou.SetWithoutBNominate(dates.Ticked);
                list->Clear();
                geppou.CalcJoshiRank(dates.From, dates.To, *list, false, false, false);
                return JoshiRankTable(*list);
            },
            .Page =
                [list](const TReportDates& dates, const TReportTable&, const QString& storeLine) {
                    auto page = std::make_unique<TJoshiRankBRForm>(*list, dates.Ticked);
                    const QDate &from = dates.From, &to = dates.To;
                    page->DataDate->SetCaption(u"%1年%2月%3日から %4年%5月%6日まで"_s.arg(from.year())
                                                   .arg(from.month())
                                                   .arg(from.day())
                                                   .arg(to.year())
                                                   .arg(to.month())
                                                   .arg(to.day()));
                    page->StoreName->SetCaption(storeLine);
                    return TReportPage(std::move(page));
                },
            .CsvFileName = [](const TReportDates&) { return u"キャストランク集計.csv"_s; },
            .SettingBox = TReportSpec::TSettingBox{.Caption = u"B指名を売上から除外する"_s,
                                                   .Read =
                                                       [localSettingsFile] {
                                                           return CreateLocalRegManager(localSettingsFile)
                                                               ->GetRegFiler(u"WithoutBNominate"_s)
                                                               .AsBoolean();
                                                       },
                                                   .Write =
                                                       [localSettingsFile](bool ticked) {
                                                           CreateLocalRegManager(localSettingsFile)
                                                               ->GetRegFiler(u"WithoutBNominate"_s)
                                                               .SetAsBoolean(ticked);
                                                       },
                                                   .AtOnce = true}};
}

// ---- キャスト別売上 --------------------------------------------------------------------------

TCastSalesForm::TCastSalesForm(TDatabase& db, std::function<bool(QWidget*, int&)> pickCast, TReportSinks sinks,
                               QWidget* parent)
    : TGeppouBaseForm(u"CastSalesForm"_s, parent), Sinks(std::move(sinks)), FDb(db), FPickCast(std::move(pickCast))
{
    setWindowTitle(u"キャスト別売上"_s);
    resize(800, 768);
    auto* label = new QLabel(u"キャスト名"_s, this);
    label->setGeometry(340, 8, 100, 28);
    CompanionComboBox = new QComboBox(this);
    CompanionComboBox->setObjectName(u"CompanionComboBox"_s);
    CompanionComboBox->setGeometry(340, 40, 200, 32);
    CompanionComboBox->setMaxVisibleItems(12);
    SelectButton = Button(this, u"選択"_s, "SelectButton", 548);
    SelectButton->setGeometry(548, 8, 80, 64);
    CalcButton = Button(this, u"集計"_s, "CalcButton", 636);
    CalcButton->setGeometry(636, 8, 80, 64);
    CSVButton = Button(this, u"CSV出力"_s, "CSVButton", 8);
    CSVButton->setGeometry(8, 696, 120, 64);
    PrintButton = Button(this, u"印刷"_s, "PrintButton", 136);
    PrintButton->setGeometry(136, 696, 120, 64);
    CSVButton->setEnabled(false);
    PrintButton->setEnabled(false);
    CloseButton()->setGeometry(672, 696, 120, 64);
    StringGrid1 = new TReportGrid(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(8, 84, 784, 600);
    StringGrid1->SetFixedColumns(2);
    StringGrid1->SetTable(CastSalesTable({}));
    FillCasts(db, CompanionComboBox);
    connect(CalcButton, &QPushButton::clicked, this, &TCastSalesForm::CalcButtonClick);
    connect(CompanionComboBox, &QComboBox::currentIndexChanged, this, &TCastSalesForm::CalcButtonClick);
    connect(SelectButton, &QPushButton::clicked, this, &TCastSalesForm::SelectButtonClick);
    connect(CSVButton, &QPushButton::clicked, this, &TCastSalesForm::CSVButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &TCastSalesForm::PrintButtonClick);
}

void TCastSalesForm::CalcButtonClick()
{
    if (CompanionComboBox->currentIndex() < 0 || !DatesValid(DateFrom(), DateTo())) return;
    TButtonsOff off{CalcButton};
    TWaitCursor wait;
    FFrom = DateFrom();
    FTo = DateTo();
    FCastName = CompanionComboBox->currentText();
    FDays = CalcCastSales(FDb, TReportPeriod(FFrom, FTo, SystemPreset.UpdateTime), CompanionComboBox->currentData().toInt());
    StringGrid1->SetTable(CastSalesTable(FDays));
    CSVButton->setEnabled(FDays.Count() > 0);
    PrintButton->setEnabled(FDays.Count() > 0);
}

void TCastSalesForm::SelectButtonClick()
{
    TButtonsOff off{SelectButton};
    int code = 0;
    if (!FPickCast || !FPickCast(this, code)) return;
    const int index = CompanionComboBox->findData(code);
    if (index < 0) return;
    if (index == CompanionComboBox->currentIndex())
        CalcButtonClick();
    else
        CompanionComboBox->setCurrentIndex(index);   // calculates
}

void TCastSalesForm::CSVButtonClick()
{
    TButtonsOff off{CSVButton};
    SaveReportCsv(this, Sinks, CastSalesCsvName(FCastName), [this](TCsvWriter& csv) {
        WriteCsv(csv, CastSalesTable(FDays));
        return true;
    });
}

void TCastSalesForm::PrintButtonClick()
{
    TButtonsOff off{PrintButton};
    TCastSalesBRForm page(FDays);
    page.DataDate->SetCaption(DateText(u"yyyy/m/d"_s, FFrom) + u" ～ "_s + DateText(u"yyyy/m/d"_s, FTo));
    page.StoreName->SetCaption(Sinks.StoreLine());
    Sinks.ShowPage(page.BandReport1);
}

// ---- 個別セット売上集計表 --------------------------------------------------------------------

TReportSpec SetChargeGeppouReport(TDatabase& db, const std::function<QString(int)>& rankName)
{
    const QStringList titles = SetChargeTitles(rankName);
    return {.Name = u"SetChargeGeppouForm"_s,
            .Caption = u"個別セット売上集計表"_s,
            .Period = rpRange,
            .Frame = {.Size = {1366, 768},
                      .Run = {340, 8, 120, 64},
                      .Csv = {472, 8, 120, 64},
                      .Close = {1236, 8, 120, 64},
                      .GridTop = 84,
                      .Centred = false},
            .Calc = [&db, titles](const TReportDates& dates) -> std::optional<TReportTable> {
                if (!DatesValid(dates.From, dates.To)) return std::nullopt;
                return SetChargeTable(CalcSetCharge(db, TReportPeriod(dates.From, dates.To, SystemPreset.UpdateTime)),
                                      titles);
            },
            .SetUp =
                [titles](TReportForm& form) {
                    form.CSVButton->setObjectName(u"CSVBitBtn"_s);
                    auto* note = new QLabel(u"※枝分のみを集計しています"_s, &form);
                    note->setObjectName(u"Note"_s);
                    note->setGeometry(612, 44, 300, 28);
                    form.DBGrid1->setObjectName(u"StringGrid1"_s);
                    form.DBGrid1->SetTable(SetChargeTable({}, titles));
                },
            .CsvFileName = [](const TReportDates& dates) { return SetChargeCsvName(dates.From, dates.To); },
            .OutputsWhenEmpty = false};
}
