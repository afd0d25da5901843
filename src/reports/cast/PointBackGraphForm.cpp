/*
 * Runs the dialog that compares one cast's twelve months. FYear is the single store of figures:
 * CalcButtonClick fills it from the database, and ShowSeries builds both the grid and the chart
 * from it, so a change of figure needs no query. The list, "集計" and "選択" all end in
 * CalcButtonClick, while the radio buttons go straight to ShowSeries. The constructor shows the
 * zero figures first and connects the signals last, so opening the form calculates nothing.
 */
#include "reports/cast/PointBackGraphForm.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"
#include "reports/ReportGrid.h"
#include "reports/ReportPeople.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

using namespace Qt::StringLiterals;

void TPointBackChartView::SetChart(const TPointBackChart& chart)
{
    // The view keeps its own copy because ShowSeries passes a temporary; update() then queues the
    // repaint.
    FChart = chart;
    update();
}

void TPointBackChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintPointBackChart(painter, rect(), FChart);
}

namespace {

// The warning text in CalcButtonClick spells out the same year, so the two must change together.
constexpr int FirstYear = 1997;

} // namespace

TPointBackGraphForm::TPointBackGraphForm(TDatabase& db, TCastPicker pickCast, QWidget* parent)
    : TBaseForm(u"PointBackGraphForm"_s, parent), FDb(db), FPickCast(std::move(pickCast))
{
    setWindowTitle(u"月間ポイント比較グラフ"_s);
    resize(1366, 768);
    Year1 = new TEditNumX(this);
    Year1->setObjectName(u"Year1"_s);
    Year1->SetFig(4);
    Year1->SetZenkaku(true);
    Year1->setGeometry(8, 24, 88, 28);
    auto* yearLabel = new QLabel(u"年"_s, this);
    yearLabel->setGeometry(100, 24, 24, 28);
    Year1->installEventFilter(this);
    CompanionComboBox = new QComboBox(this);
    CompanionComboBox->setObjectName(u"CompanionComboBox"_s);
    CompanionComboBox->setGeometry(136, 24, 240, 28);
    const auto button = [this](const QString& text, const char* objectName, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(objectName));
        b->setAutoDefault(false);
        b->setGeometry(x, 8, 100, 60);
        return b;
    };
    SelectButton = button(u"選択"_s, "SelectButton", 388);
    CalcButton = button(u"集計"_s, "CalcButton", 500);
    auto* group = new QButtonGroup(this);
    // The button id is the TGraphFigure value and reaches ShowSeries through idClicked, so the ids
    // must follow the enum's order. Object names count from 1: id 0 is "RadioButton1".
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(FigureCaption(TGraphFigure(i)), this);
        radio->setObjectName(u"RadioButton"_s + QString::number(i + 1));
        radio->setGeometry(624 + i * 140, 24, 136, 28);
        group->addButton(radio, i);
        FigureButtons[size_t(i)] = radio;
    }
    FigureButtons[0]->setChecked(true);
    StringGrid1 = new TReportGrid(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(8, 76, 1350, 290);
    // The caption column fits its longest caption; the twelve months share the rest equally,
    // at every size the grid takes.
    StringGrid1->SetColumnUnits({.Units = 12});
    Chart1 = new TPointBackChartView(this);
    Chart1->setObjectName(u"Chart1"_s);
    Chart1->setGeometry(8, 378, 1350, 310);
    CloseButton()->setGeometry(1236, 696, 120, 64);

    // The year of the business date, which in the hours before the day change on 1 January is
    // still the old year.
    Year1->Setnum(GetBusinessDate(TClock::Now(), SystemPreset.UpdateTime).year());
    // Must run before the connections below: the first item added becomes current, and that signal
    // would start a calculation while the form opens.
    for (const TReportPerson& cast : ActiveCasts(db)) CompanionComboBox->addItem(cast.Name, cast.Code);
    ShowSeries(0);
    connect(CalcButton, &QPushButton::clicked, this, &TPointBackGraphForm::CalcButtonClick);
    connect(SelectButton, &QPushButton::clicked, this, &TPointBackGraphForm::SelectButtonClick);
    connect(CompanionComboBox, &QComboBox::currentIndexChanged, this, &TPointBackGraphForm::CalcButtonClick);
    connect(group, &QButtonGroup::idClicked, this, &TPointBackGraphForm::ShowSeries);
}

bool TPointBackGraphForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Year1 && e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Switching to another window or opening a popup also takes the focus away; these two
        // reasons are let through so that neither beeps.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && Year1->num() < FirstYear) {
            QApplication::beep();
            // The focus is still moving while FocusOut is handled, so it is taken back from the
            // event loop afterwards. Year1 as context drops the call if the field is gone by then.
            QTimer::singleShot(0, Year1, [this] { Year1->setFocus(Qt::OtherFocusReason); });
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

int TPointBackGraphForm::Figure() const
{
    for (size_t i = 0; i < FigureButtons.size(); ++i)
        if (FigureButtons[i]->isChecked()) return int(i);
    return 0;
}

void TPointBackGraphForm::CalcButtonClick()
{
    // No cast is current when the list is empty.
    if (CompanionComboBox->currentIndex() < 0) return;
    if (Year1->num() < FirstYear) {
        WarningMessage(u"年に誤りがあります（1997年以降）"_s);
        Year1->setFocus();
        return;
    }
    CalcButton->setEnabled(false);
    // The destructor enables the button again on a normal return and when the calculation throws.
    // FYear is assigned after the calculation returns, so a throw leaves the last figures in
    // place.
    struct TRestore {
        QPushButton* Button;
        ~TRestore() { Button->setEnabled(true); }
    } restore{CalcButton};
    TWaitCursor wait;
    FYear = CalcPointBackYear(FDb, CompanionComboBox->currentData().toInt(), int(Year1->num()), SystemPreset.UpdateTime);
    ShowSeries(Figure());
}

void TPointBackGraphForm::SelectButtonClick()
{
    SelectButton->setEnabled(false);
    struct TRestore {
        QPushButton* Button;
        ~TRestore() { Button->setEnabled(true); }
    } restore{SelectButton};
    int code = 0;
    // An empty picker and a cancelled one end alike; a code that is not in the list is ignored
    // below.
    if (!FPickCast || !FPickCast(this, code)) return;
    const int index = CompanionComboBox->findData(code);
    if (index < 0) return;
    // Setting the index it already has emits no signal, so the same cast is recalculated by a
    // direct call. Doing both for a new cast would read the year twice.
    if (index == CompanionComboBox->currentIndex())
        CalcButtonClick();
    else
        CompanionComboBox->setCurrentIndex(index);   // recalculates
}

void TPointBackGraphForm::ShowSeries(int figure)
{
    const std::vector<QStringList> rows = PointBackGridRows(FYear, TGraphFigure(figure));
    // Measured on the longest of the four figure captions, so the column keeps its width when the
    // figure changes.
    const int captionWidth = StringGrid1->fontMetrics().horizontalAdvance(u"オーダーバック"_s) + 8;
    TReportTable table;
    table.Columns.push_back({.Field = u"Caption"_s, .Kind = rkText, .Width = captionWidth});
    for (int m = 1; m <= 12; ++m)
        table.Columns.push_back({.Field = u"Month"_s + QString::number(m), .Caption = rows[0][m], .Kind = rkMoney});
    // Row 0 has already become the column captions.
    for (size_t r = 1; r < rows.size(); ++r) {
        TReportValues values;
        for (const QString& text : rows[r]) values.push_back(text);
        table.Rows.push_back(std::move(values));
    }
    StringGrid1->SetTable(table);
    Chart1->SetChart(PointBackChart(FYear, TGraphFigure(figure)));
}
