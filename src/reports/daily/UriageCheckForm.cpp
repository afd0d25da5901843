/*
 * Shows the figures of a chosen day beside a fixed list of today's orders. The constructor settles
 * what today is, builds the controls and reads the category list; Calc, run on showing and on a
 * change of date, reads the figures into FFigures and refills the left grid from them. Database
 * errors end in a message box, and the screen stays usable.
 */
#include "reports/daily/UriageCheckForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/forms/FormScaling.h"
#include "platform/Clock.h"
#include "reports/ReportGrid.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr int UriageCheckWidth = 900, UriageCheckHeight = 560;

// Today's orders by sales category: the amount in whole yen without the yen sign, in a column
// 110 of the 290 pixels the design shows the rows in; the category takes the rest.
// The figures: a row per figure, its name as a shaded heading, then the departments in fifths
// of the width.
struct TFigureRow {
    QString Name;
    std::array<Currency, TUriageCheck::DeptCount> Values;
};
// The department captions stand in the order of TDept, because the column index passed to the
// accessor is used directly as the index into Values. A change to the enum has to be made here
// too.
const TReportColumns<TFigureRow> FigureColumns{
    TReportColumn<TFigureRow>(u"Figure"_s, QString(), rkText, [](const TFigureRow& r) { return QVariant(r.Name); })
        .Coloured(QColor(0xF0, 0xF0, 0xF0))
        .InCentre(),
    TReportColumn<TFigureRow>::Repeated(u"Dept"_s, {u"ＣＬＵＢ売上"_s, u"フロント販売"_s, u"レストラン"_s, u"合計"_s}, rkCount,
                                        [](const TFigureRow& r, int dept) { return QVariant(qint64(r.Values[size_t(dept)].Round())); }),
};
constexpr TColumnUnits FigureUnits{5, -1};

TReportTable FigureTable(const TUriageCheck::TFigures& figures)
{
    // In the order of TFigure, with a name for each figure: r indexes both this array and figures.
    const QString names[] = {u"組数"_s, u"人数"_s, u"金額"_s};
    std::vector<TFigureRow> rows;
    for (int r = 0; r < TUriageCheck::FigureCount; ++r) rows.push_back({names[r], figures[size_t(r)]});
    return Tabulate(FigureColumns, rows);
}

const TReportColumns<TUriageCheck::TCategoryTotal> CategoryColumns{
    {u"Name"_s, u"売上分類"_s, rkText, [](const TUriageCheck::TCategoryTotal& r) { return QVariant(r.Name); }},
    TReportColumn<TUriageCheck::TCategoryTotal>(
        u"Price"_s, u"合計金額"_s, rkCount,
        [](const TUriageCheck::TCategoryTotal& r) { return QVariant(qint64(r.Price.Round())); }, 110)
        .CaptionAtRight(),
};
constexpr TColumnUnits CategoryUnits{290, 0};

} // namespace

TUriageCheckForm::TUriageCheckForm(TDatabase& db, QTime updateTime, QWidget* parent)
    : TBaseForm(u"UriageCheckForm"_s, parent), FDb(db), FUpdateTime(updateTime)
{
    setWindowTitle(u"現状売上確認"_s);
    resize(UriageCheckWidth, UriageCheckHeight);
    // The business date is taken once. The picker, the category list and the test for today in
    // Calc share it, so they stay consistent even if the day changes while the screen is open.
    FToday = GetBusinessDate(TClock::Now());

    DateTimePicker1 = new QDateEdit(FToday, this);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(u"yyyy/MM/dd"_s);
    DateTimePicker1->setGeometry(16, 16, 190, 32);
    Label1 = new QLabel(u"の精算合計（本日の場合滞在中を含む）"_s, this);
    Label1->setGeometry(212, 16, 370, 32);

    StringGrid1 = new TReportGrid(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(16, 56, 560, 200);
    StringGrid1->SetColumnUnits(FigureUnits);
    StringGrid1->SetRowsFillHeight();
    // FFigures is still all zero here, which gives the grid its headings and rows before the first
    // calculation.
    StringGrid1->SetTable(FigureTable(FFigures));

    Label2 = new QLabel(u"本日のオーダー合計（滞在中を含む）"_s, this);
    Label2->setGeometry(592, 16, 292, 32);
    DBGrid1 = new TReportGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setGeometry(592, 56, 292, UriageCheckHeight - 128);
    DBGrid1->SetColumnUnits(CategoryUnits);
    CloseButton()->setGeometry(UriageCheckWidth - 126, UriageCheckHeight - 56, 110, 40);

    // The category list is today's, whatever day is picked afterwards.
    try {
        // A failure here leaves the list unfilled but doesn't stop the form from being built; the
        // figures are read separately.
        DBGrid1->SetTable(Tabulate(CategoryColumns, TUriageCheck::CategoryTotals(FDb, Period(FToday))));
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    // Connected last, so building the picker starts no calculation. The first one comes from
    // showEvent, which leaves the caller time to set RecalcOpenBills.
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { Calc(); });
}

TReportPeriod TUriageCheckForm::Period(const QDate& day) const { return TReportPeriod::Day(day, FUpdateTime); }

void TUriageCheckForm::Calc()
{
    const QDate day = DateTimePicker1->date();
    // Decides both whether the open bills are recalculated and whether staying tables are
    // included; any other day shows settled sales alone.
    const bool today = day == FToday;
    try {
        TWaitCursor wait;
        // Has to precede Figures, which sums the stored charges of the open bills. The callback is
        // optional, and calling an empty std::function would throw; without it the charges are
        // used as they stand.
        if (today && RecalcOpenBills) RecalcOpenBills();
        FFigures = TUriageCheck::Figures(FDb, Period(day), today);
    } catch (const std::exception& e) {
        // Zeros replace the figures of the day shown before, which would otherwise stand under the
        // newly picked date. The grid is refilled below in either case.
        FFigures = {};
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    StringGrid1->SetTable(FigureTable(FFigures));
}

void TUriageCheckForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    Calc();
}

void TUriageCheckForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }
