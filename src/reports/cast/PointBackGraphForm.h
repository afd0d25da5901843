#pragma once
// "月間ポイント比較グラフ" (monthly button 22): one cast's twelve months of a year as a grid and
// a chart. "集計", choosing a cast in the list or through "選択" (the cast picker) read the
// year; the four figure buttons ("指名ポイント", "オーダーバック", "Other1", "Other2") redraw
// the grid's second row and the line from memory. A year before 1997 beeps on leaving the
// field and keeps the focus; an empty or early year is refused at "集計" and the last figures
// stay.

#include "app/forms/BaseForm.h"
#include "reports/cast/PointBackGraph.h"

#include <array>
#include <functional>

class QComboBox;
class QPushButton;
class QRadioButton;
class TDatabase;
class TEditNumX;
class TReportGrid;

// The chart's widget: paints the chart model it was given.
class TPointBackChartView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void SetChart(const TPointBackChart& chart);
    const TPointBackChart& Chart() const { return FChart; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TPointBackChart FChart;
};

class TPointBackGraphForm : public TBaseForm {
    Q_OBJECT
public:
    // The cast picker in its plain mode: true with the chosen cast's code.
    using TCastPicker = std::function<bool(QWidget* owner, int& code)>;
    TPointBackGraphForm(TDatabase& db, TCastPicker pickCast, QWidget* parent);
    int Execute() { return exec(); }

    TEditNumX* Year1;
    QComboBox* CompanionComboBox;
    QPushButton* SelectButton;
    QPushButton* CalcButton;
    TReportGrid* StringGrid1;
    TPointBackChartView* Chart1;
    std::array<QRadioButton*, 4> FigureButtons;

    const TPointBackYear& Year() const { return FYear; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CalcButtonClick();
    void SelectButtonClick();
    // Shows the figure 0 to 3 in the grid's second row and the line.
    void ShowSeries(int figure);
    int Figure() const;

    TDatabase& FDb;
    TCastPicker FPickCast;
    TPointBackYear FYear;
};
