/*
 * Lets the user count the sales figures of a day or a range of days, try out other amounts and
 * print the result. FSimulation holds the figures, and the labels and edit boxes just mirror it.
 * Typing, calculating and running each change FSimulation first and then call Show, which copies
 * all rows back to the screen. FShowing marks that copying so that it is not mistaken for typing.
 * The daily or monthly mode decides which end date Calc and PrintReceipt use.
 */
#include "reports/daily/SimulationForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "app/forms/FormScaling.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

constexpr int SimulationWidth = 640, RowTop = 200, RowHeight = 36;

// Index 0 is empty so that a row number from 1 to 10 serves directly as the index, as in Edit and
// Base.
const std::array<QString, TSimulation::RowCount + 1> RowNames{
    QString(),         u"総売上"_s,         u"内クレジット売上"_s, u"客数"_s,           u"客単価"_s, u"組数"_s,
    u"組単価"_s,       u"キャスト出勤数"_s, u"キャスト売上平均"_s, u"スタッフ出勤数"_s, u"スタッフ売上平均"_s,
};

} // namespace

TSimulationForm::TSimulationForm(TDatabase& db, TReportSinks sinks, QWidget* parent)
    : TBaseForm(u"SimulationForm"_s, parent), FDb(db), FSinks(std::move(sinks))
{
    setWindowTitle(u"売上シミュレーション"_s);
    DailyButton = NamedButton(u"日報"_s, "DailyButton", QRect{8, 8, 110, 36}, this);
    MonthlyButton = NamedButton(u"月報"_s, "MonthlyButton", QRect{126, 8, 110, 36}, this);
    From = TReportDateFields::Create(this, {8, 56}, u"1"_s, true, u"日"_s);
    FToLabel = new QLabel(u"から"_s, this);
    FToLabel->setGeometry(8, 92, 60, 28);
    To = TReportDateFields::Create(this, {68, 92}, u"2"_s, true, u"日まで"_s);
    TaxCheckBox = new QCheckBox(u"総売上に消費税を含む"_s, this);
    TaxCheckBox->setObjectName(u"TaxCheckBox"_s);
    TaxCheckBox->setGeometry(8, 128, 300, 28);
    TaxCheckBox->setChecked(true);
    CalcButton = NamedButton(u"集計"_s, "CalcButton", QRect{8, 156, 110, 36}, this);
    ExecButton = NamedButton(u"実行"_s, "ExecButton", QRect{126, 156, 110, 36}, this);
    for (int row = 1; row <= TSimulation::RowCount; ++row) {
        const int y = RowTop + RowHeight * (row - 1);
        auto* name = new QLabel(RowNames[size_t(row)], this);
        name->setGeometry(8, y, 200, 30);
        auto* base = new QLabel(this);
        base->setObjectName(u"BaseValueLabel%1"_s.arg(row));
        base->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        base->setGeometry(216, y, 180, 30);
        BaseValueLabel[size_t(row)] = base;
        auto* edit = new TEditCurrency(this);
        edit->setObjectName(u"EditCurrency%1"_s.arg(row));
        edit->SetFig(10);
        edit->SetMinus(true);
        edit->setGeometry(408, y, 220, 30);
        EditCurrency[size_t(row)] = edit;
        connect(edit, &TEditCurrency::Change, this, [this, row] {
            // Show sets the boxes from code; without this test a change raised by that would count
            // as typing and clear the other pairs.
            if (FShowing) return;
            FSimulation.Edit[size_t(row)] = EditCurrency[size_t(row)]->Value();
            // The amount is stored before the other pairs are cleared, and Show follows so that
            // the cleared boxes are seen as zero at once.
            FSimulation.Typed(row);
            Show();
        });
    }
    // Ten rows of 36 from 200 end at 560, so the close button starts at 568 and the form is 620
    // high.
    const int bottom = RowTop + RowHeight * TSimulation::RowCount + 8;
    resize(SimulationWidth, bottom + 52);
    CloseButton()->setGeometry(SimulationWidth - 118, bottom, 110, 44);

    const QDate today = GetBusinessDate(TClock::Now());
    From.SetDate(today);
    // The end date is set to the last day of the business date's month even though the form starts
    // in daily mode, so it is ready when the monthly mode shows it.
    To.SetDate(QDate(today.year(), today.month(), DaysOfMonth(today.year(), today.month())));
    // Must follow the creation of the date fields, the label and both buttons, since it uses them
    // all.
    SetMonthly(false);
    connect(DailyButton, &QPushButton::clicked, this, [this] { SetMonthly(false); });
    connect(MonthlyButton, &QPushButton::clicked, this, [this] { SetMonthly(true); });
    connect(CalcButton, &QPushButton::clicked, this, [this] { Calc(); });
    connect(ExecButton, &QPushButton::clicked, this, [this] { Run(); });
    auto* print = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), this);
    connect(print, &QShortcut::activated, this, [this] { PrintReceipt(); });
}

void TSimulationForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

bool TSimulationForm::eventFilter(QObject* watched, QEvent* e)
{
    // The base class still gets the event afterwards, whatever the date check did with it.
    CheckReportDateExit(watched, e, {&From, &To}, 2000);
    return TBaseForm::eventFilter(watched, e);
}

void TSimulationForm::SetMonthly(bool monthly)
{
    FMonthly = monthly;
    for (QWidget* w : {static_cast<QWidget*>(To.Year), static_cast<QWidget*>(To.Month), static_cast<QWidget*>(To.Day),
                       static_cast<QWidget*>(FToLabel)})
        w->setVisible(monthly);
    if (monthly) {
        // Monthly mode moves the start to the first of its month. Going back to daily does not
        // restore the former day.
        From.Day->Setnum(1);
        const int y = int(To.Year->num()), m = int(To.Month->num());
        // The end day is adjusted only for a real month: February 2024 gives 29, while a month of
        // 0 or 13 leaves the day as it is.
        if (m >= 1 && m <= 12) To.Day->Setnum(DaysOfMonth(y, m));
    }
    // The active button bold in black, the other plain in grey.
    for (QPushButton* b : {DailyButton, MonthlyButton}) {
        // True for the monthly button in monthly mode and for the daily button in daily mode, so
        // exactly one is active.
        const bool active = (b == MonthlyButton) == monthly;
        QFont f = b->font();
        f.setBold(active);
        b->setFont(f);
        b->setStyleSheet(active ? u"color: black;"_s : u"color: gray;"_s);
    }
}

// In daily mode the hidden end fields are ignored and both ends are the same day, which also makes
// ReceiptText choose the daily title and a single date.
QDate TSimulationForm::ToDate() const { return FMonthly ? To.Date() : From.Date(); }

void TSimulationForm::Calc()
{
    const QDate from = From.Date(), to = ToDate();
    if (!from.isValid() || !to.isValid()) return;
    try {
        // Declared inside the try block, so it is destroyed before the catch block shows its
        // prompt.
        TWaitCursor wait;
        // The read finishes before FSimulation is touched, so if it throws, the earlier figures
        // stay in memory and on screen.
        FSimulation.Calc(ReadSimulation(FDb, from, to, TaxCheckBox->isChecked()));
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
        return;
    }
    Show();
}

void TSimulationForm::Run()
{
    // Works on the figures in memory without a database read, so repeated runs build on the counts
    // and total the last one left.
    FSimulation.Execute();
    Show();
}

void TSimulationForm::Show()
{
    // Must be set before the first SetValue and cleared after the last, or typing would be ignored
    // from then on.
    FShowing = true;
    for (int row = 1; row <= TSimulation::RowCount; ++row) {
        BaseValueLabel[size_t(row)]->setText(FSimulation.Base[size_t(row)]);
        EditCurrency[size_t(row)]->SetValue(FSimulation.Edit[size_t(row)]);
    }
    FShowing = false;
}

void TSimulationForm::PrintReceipt()
{
    const QDate from = From.Date(), to = ToDate();
    if (!from.isValid() || !to.isValid()) return;
    // Prints the figures as they stand, including a simulated total; nothing is read or calculated
    // again here.
    FSinks.QueueReceiptUnjournaled(FSimulation.ReceiptText(FSinks.ReceiptText(), FSinks.StoreName, from, to));
}
