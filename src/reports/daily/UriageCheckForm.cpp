#include "reports/daily/UriageCheckForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/forms/FormScaling.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

constexpr int UriageCheckWidth = 900, UriageCheckHeight = 560;

// Today's orders by sales category: the amount in whole yen without the yen sign, in a column
// 110 of the 290 pixels the design shows the rows in; the category takes the rest.
const TReportColumns<TUriageCheck::TCategoryTotal> CategoryColumns{
    {u"Name"_s, u"売上分類"_s, rkText, [](const TUriageCheck::TCategoryTotal& r) { return QVariant(r.Name); }},
    TReportColumn<TUriageCheck::TCategoryTotal>(
        u"Price"_s, u"合計金額"_s, rkCount,
        [](const TUriageCheck::TCategoryTotal& r) { return QVariant(qint64(r.Price.Round())); }, 110)
        .CaptionAtRight(),
};
constexpr TColumnUnits CategoryUnits{290, 0};

QTableWidgetItem* Cell(const QString& text, Qt::Alignment align, bool heading)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    item->setFlags(Qt::ItemIsEnabled);
    if (heading) item->setBackground(QColor(0xF0, 0xF0, 0xF0));
    return item;
}

QTableWidget* Grid(QWidget* parent, const QString& name, const QRect& at)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setGeometry(at);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

} // namespace

TUriageCheckForm::TUriageCheckForm(TDatabase& db, QTime updateTime, QWidget* parent)
    : TBaseForm(u"UriageCheckForm"_s, parent), FDb(db), FUpdateTime(updateTime)
{
    setWindowTitle(u"現状売上確認"_s);
    resize(UriageCheckWidth, UriageCheckHeight);
    FToday = GetBusinessDate(TClock::Now());

    DateTimePicker1 = new QDateEdit(FToday, this);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(u"yyyy/MM/dd"_s);
    DateTimePicker1->setGeometry(16, 16, 190, 32);
    Label1 = new QLabel(u"の精算合計（本日の場合滞在中を含む）"_s, this);
    Label1->setGeometry(212, 16, 370, 32);

    StringGrid1 = Grid(this, u"StringGrid1"_s, {16, 56, 560, 200});
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setRowCount(TUriageCheck::FigureCount + 1);
    StringGrid1->setColumnCount(TUriageCheck::DeptCount + 1);
    const QString depts[] = {u"ＣＬＵＢ売上"_s, u"フロント販売"_s, u"レストラン"_s, u"合計"_s};
    const QString figures[] = {u"組数"_s, u"人数"_s, u"金額"_s};
    StringGrid1->setItem(0, 0, Cell({}, Qt::AlignCenter, true));
    for (int c = 0; c < TUriageCheck::DeptCount; ++c) StringGrid1->setItem(0, c + 1, Cell(depts[c], Qt::AlignCenter, true));
    for (int r = 0; r < TUriageCheck::FigureCount; ++r) StringGrid1->setItem(r + 1, 0, Cell(figures[r], Qt::AlignCenter, true));

    Label2 = new QLabel(u"本日のオーダー合計（滞在中を含む）"_s, this);
    Label2->setGeometry(592, 16, 292, 32);
    DBGrid1 = new TReportGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setGeometry(592, 56, 292, UriageCheckHeight - 128);
    DBGrid1->SetColumnUnits(CategoryUnits);
    CloseButton()->setGeometry(UriageCheckWidth - 126, UriageCheckHeight - 56, 110, 40);

    // The category list is today's, whatever day is picked afterwards.
    try {
        DBGrid1->SetTable(Tabulate(CategoryColumns, TUriageCheck::CategoryTotals(FDb, Period(FToday))));
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { Calc(); });
}

TReportPeriod TUriageCheckForm::Period(const QDate& day) const { return TReportPeriod::Day(day, FUpdateTime); }

void TUriageCheckForm::Calc()
{
    const QDate day = DateTimePicker1->date();
    const bool today = day == FToday;
    try {
        TWaitCursor wait;
        if (today && RecalcOpenBills) RecalcOpenBills();
        FFigures = TUriageCheck::Figures(FDb, Period(day), today);
    } catch (const std::exception& e) {
        FFigures = {};
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    for (int r = 0; r < TUriageCheck::FigureCount; ++r)
        for (int c = 0; c < TUriageCheck::DeptCount; ++c)
            StringGrid1->setItem(r + 1, c + 1, Cell(AnsiFormat(u"%.0n "_s, {FFigures[size_t(r)][size_t(c)]}),
                                                    Qt::AlignRight | Qt::AlignVCenter, false));
}

void TUriageCheckForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    Calc();
}

void TUriageCheckForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
    const int w = (StringGrid1->width() - 8) / 5, h = (StringGrid1->height() - 7) / 4;
    for (int c = 0; c < StringGrid1->columnCount(); ++c) StringGrid1->setColumnWidth(c, w);
    for (int r = 0; r < StringGrid1->rowCount(); ++r) StringGrid1->setRowHeight(r, h);
}
