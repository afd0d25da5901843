#pragma once
// The year, month and day fields of a report screen (TReportForm) and of the editors kept by day:
// full-width TEditNumX fields of 4, 2 and 2 digits followed by their labels, checked when
// left (an invalid value beeps and takes the focus back; the value stays).

#include <QDate>
#include <QPoint>
#include <QString>
#include <utility>

class QWidget;
class TEditNumX;

struct TReportDateFields {
    TEditNumX* Year = nullptr;
    TEditNumX* Month = nullptr;
    TEditNumX* Day = nullptr;

    // Creates the fields on parent at the design position at, named prefix + number
    // ("Year1" …; no number for a single row), with the labels "年", "月" and dayLabel.
    static TReportDateFields Create(QWidget* parent, const QPoint& at, const QString& number, bool zeroDsp,
                                    const QString& dayLabel);
    // The one row of a day's report: zeros shown, "日", the business date of now.
    static TReportDateFields DayRow(QWidget* parent);
    // The two rows of a range report: zeros not shown, "日から" and "日まで", the first and the
    // last day of the month of the business date of now.
    static std::pair<TReportDateFields, TReportDateFields> RangeRows(QWidget* parent);
    // The first year the rows take.
    static constexpr int DayMinYear = 1990, RangeMinYear = 1997;

    bool Contains(QWidget* w) const;
    // Whether field holds a valid value: a year from minYear, a month 1 to 12, a day of
    // that row's month.
    bool Valid(QWidget* field, int minYear) const;
    void SetDate(const QDate& date);
    QDate Date() const;   // null when the fields do not make a date
};

// The exit check of the report bases: on leaving a field of rows with an invalid value,
// beep and put the focus back.
void CheckReportDateExit(QObject* watched, QEvent* event, std::initializer_list<const TReportDateFields*> rows,
                         int minYear);
