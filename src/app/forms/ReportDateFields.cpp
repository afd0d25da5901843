/*
 * Builds the year, month and day fields of the report forms and checks them as the focus moves on.
 * DayRow and RangeRows fill the rows made by Create from the business date. The forms pass their
 * events to CheckReportDateExit, which finds the row holding the field and asks its Valid. The
 * fields are children of the parent widget, so copies of a row refer to the same ones.
 */
#include "app/forms/ReportDateFields.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QTimer>

TReportDateFields TReportDateFields::Create(QWidget* parent, const QPoint& at, const QString& number, bool zeroDsp,
                                            const QString& dayLabel)
{
    TReportDateFields f;
    int x = at.x();
    // Places a field and its label and moves x past both. From x = 8 the year field is 4 * 18 + 16
    // = 88 wide, its label starts at 100 and is 24 wide, and the month field starts at 128.
    auto add = [&](const QString& name, int fig, const QString& label) {
        auto* edit = new TEditNumX(parent);
        // The row number keeps the names apart: Year1 and Year2 in a range, plain Year in a single
        // row.
        edit->setObjectName(name + number);
        edit->SetFig(fig);
        edit->SetZeroDsp(zeroDsp);
        edit->SetZenkaku(true);
        edit->setGeometry(x, at.y(), fig * 18 + 16, 28);   // full-width digits and the frame
        x += edit->width() + 4;
        auto* caption = new QLabel(label, parent);
        caption->setGeometry(x, at.y(), 16 * int(label.size()) + 8, 28);
        x += caption->width() + 4;
        return edit;
    };
    f.Year = add(QStringLiteral("Year"), 4, QStringLiteral("年"));
    f.Month = add(QStringLiteral("Month"), 2, QStringLiteral("月"));
    f.Day = add(QStringLiteral("Day"), 2, dayLabel);
    return f;
}

TReportDateFields TReportDateFields::DayRow(QWidget* parent)
{
    TReportDateFields f = Create(parent, {8, 8}, QString(), true, QStringLiteral("日"));
    f.SetDate(GetBusinessDate(TClock::Now()));
    return f;
}

std::pair<TReportDateFields, TReportDateFields> TReportDateFields::RangeRows(QWidget* parent)
{
    TReportDateFields from = Create(parent, {8, 8}, QStringLiteral("1"), false, QStringLiteral("日から"));
    TReportDateFields to = Create(parent, {8, 44}, QStringLiteral("2"), false, QStringLiteral("日まで"));
    // Read once, so that both ends fall in the same month: 15 February 2024 gives the 1st and the
    // 29th.
    const QDate today = GetBusinessDate(TClock::Now());
    from.SetDate(QDate(today.year(), today.month(), 1));
    to.SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
    return {from, to};
}

bool TReportDateFields::Contains(QWidget* w) const
{
    return w && (w == Year || w == Month || w == Day);
}

bool TReportDateFields::Valid(QWidget* field, int minYear) const
{
    if (field == Year) return Year->num() >= minYear;
    if (field == Month) return Month->num() >= 1 && Month->num() <= 12;
    if (field == Day) {
        // Tested first, so DaysOfMonth is asked only about a month from 1 to 12 and a year of at
        // least 1. minYear plays no part in judging a day.
        if (Month->num() < 1 || Month->num() > 12 || Year->num() < 1) return false;
        return Day->num() >= 1 && Day->num() <= DaysOfMonth(int(Year->num()), int(Month->num()));
    }
    return true;
}

void TReportDateFields::SetDate(const QDate& date)
{
    Year->Setnum(date.year());
    Month->Setnum(date.month());
    Day->Setnum(date.day());
}

QDate TReportDateFields::Date() const
{
    // Nothing is checked here; numbers that make no date, such as 2024, 2 and 31, give a null
    // QDate.
    return QDate(int(Year->num()), int(Month->num()), int(Day->num()));
}

void CheckReportDateExit(QObject* watched, QEvent* event, std::initializer_list<const TReportDateFields*> rows,
                         int minYear)
{
    if (event->type() != QEvent::FocusOut) return;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Another window or a popup taking the focus is not leaving the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    auto* field = qobject_cast<QWidget*>(watched);
    for (const TReportDateFields* row : rows) {
        if (!row->Contains(field)) continue;
        if (!row->Valid(field, minYear)) {
            QApplication::beep();
            // Deferred until the focus change under way is over, since setting the focus inside it
            // would interfere. With field as the context, the call is dropped if the field is
            // destroyed first.
            QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
        }
        return;
    }
}
