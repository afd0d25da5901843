/*
 * Draws a month calendar and edits charge modes, both for the weekly slots and for single dates.
 * ShowMonth loads a month into FMonth, which the grid paints through a reference; a click on a day
 * stores it in FDay and opens the menu, and the menu handlers act on FDay within FMonth. Date
 * changes are written to the calendar at once, while the weekly slots stay in the combo boxes
 * until done() stores them. Mode 0 means no mode and 1..16 are the charge modes, so a combo index
 * is the mode minus 1.
 */
#include "model/forms/CalendarPresetForm.h"

#include "app/CommonProcedures.h"
#include "app/SocketDataModule.h"
#include "app/controls/EditNumX.h"
#include "app/DataBaseModule.h"
#include "model/ChargePresetDataModule.h"
#include "model/forms/EigyoubiCheckForm.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>
#include <QTabWidget>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QColor Fuchsia{255, 0, 255};

// Weeks begin on Sunday, so column 0 is red and column 6, Saturday, is blue.
QColor ColumnColor(int col)
{
    return col == 0 ? QColor(Qt::red) : col == 6 ? QColor(Qt::blue) : QColor(Qt::black);
}

QFont PixelFont(QFont f, int height, bool bold)
{
    f.setPixelSize(height);
    f.setBold(bold);
    return f;
}

// The month grid: 7 columns, the weekday names over six weeks.
class TMonthlyGrid : public QWidget {
public:
    TMonthlyGrid(const TCalendarMonth& month, std::function<QString(int)> modeName,
                 std::function<void(int, int, const QPoint&)> mouseDown, QWidget* parent)
        : QWidget(parent), FMonth(month), FModeName(std::move(modeName)), FMouseDown(std::move(mouseDown))
    {
        setObjectName(u"MonthlyGrid"_s);
        // Room for cells of 60 by 48 pixels in 7 columns and 7 rows, the heading row included,
        // plus the 8 spare pixels: 428 by 344.
        setMinimumSize(7 * 60 + 8, 7 * 48 + 8);
    }

    // The 8 spare pixels come off before the division, so a width of 428 gives columns of 60. What
    // the division leaves over stays as an empty strip at the right, and RowHeight leaves one at
    // the bottom.
    int ColWidth() const { return (width() - 8) / 7; }
    int RowHeight() const { return (height() - 8) / 7; }
    // The cell rectangle of (col, row).
    QRect Cell(int col, int row) const { return {col * ColWidth() + 1, row * RowHeight() + 1, ColWidth() - 1, RowHeight() - 1}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const QString weekdays[7] = {u"日"_s, u"月"_s, u"火"_s, u"水"_s, u"木"_s, u"金"_s, u"土"_s};
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        for (int col = 0; col < 7; ++col) {
            const QRect r = Cell(col, 0);
            p.fillRect(r, palette().color(QPalette::Button));
            qDrawShadePanel(&p, r, palette(), false, 1);
            p.setFont(PixelFont(font(), std::min(38, r.height() - 4), false));
            p.setPen(ColumnColor(col));
            p.drawText(r, Qt::AlignCenter, weekdays[col]);
        }
        // Positions run row by row below the heading: position 9 is column 2 of grid row 2, as 9 /
        // 7 + 1 = 2.
        for (int pos = 0; pos < TCalendarMonth::Positions; ++pos) {
            const int col = pos % 7;
            const QRect r = Cell(col, pos / 7 + 1);
            const int day = FMonth.DayAt(pos);
            // Day 0 marks a cell outside the month. It is greyed and skipped before the per-day
            // arrays are read.
            if (day == 0) {
                p.fillRect(r, QColor(128, 128, 128));
                continue;
            }
            p.fillRect(r, Qt::white);
            const QRect inner = r.adjusted(2, 2, -2, -2);
            p.setFont(PixelFont(font(), 18, true));
            // The holiday colour wins over the weekday colour, so a holiday on a Saturday is not
            // blue.
            p.setPen(FMonth.CurrentMonthHoliday[day] ? Fuchsia : ColumnColor(col));
            p.drawText(inner, Qt::AlignLeft | Qt::AlignTop, FMonth.CellText(pos));
            if (!FMonth.Eigyoubi[day]) {
                p.setFont(PixelFont(font(), 14, true));
                p.setPen(Qt::red);
                p.drawText(inner, Qt::AlignRight | Qt::AlignTop, u"休"_s);
            }
            // Mode 0 draws nothing. The name starts 22 pixels down, below the day number of 18
            // pixels.
            if (FMonth.MonthMode[day] > 0) {
                QFont f = font();
                f.setPointSize(10);
                p.setFont(f);
                p.setPen(Qt::black);
                p.drawText(r.adjusted(2, 22, -2, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                           FModeName(FMonth.MonthMode[day]));
            }
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        // A widget narrower or lower than 15 pixels has cells of size 0, and the divisions below
        // would then divide by zero.
        if (e->button() != Qt::LeftButton || ColWidth() <= 0 || RowHeight() <= 0) return;
        const int col = int(e->position().x()) / ColWidth();
        const int row = int(e->position().y()) / RowHeight();
        // A click in the strip left over at the edge is dropped: at width 428, x = 425 gives
        // column 7.
        if (col < 7 && row < 7) FMouseDown(col, row, e->globalPosition().toPoint());
    }

private:
    // A reference to the form's month, not a copy: after a reload the form only has to call
    // update().
    const TCalendarMonth& FMonth;
    std::function<QString(int)> FModeName;
    std::function<void(int, int, const QPoint&)> FMouseDown;
};

// Runs a step of the screen; a database failure is shown under the operation's name.
void Guarded(const QString& operation, const std::function<void()>& step)
{
    // The exception leaves the step at the failing call, so what follows it in the step is not
    // run. Exceptions of other types pass through to the caller.
    try {
        step();
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.FailureText(operation));
    }
}

} // namespace

TCalendarPresetForm::TCalendarPresetForm(TCalendarPreset& calendar, const TChargePresetDataModule& charges,
                                         TSocketDataModule* sockets, QWidget* parent)
    : TBaseForm(u"CalendarPresetForm"_s, parent), FCalendar(calendar), FCharges(charges), FSockets(sockets)
{
    setWindowTitle(u"カレンダー設定"_s);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(u"PageControl1"_s);

    auto* weekPage = new QWidget(tabs);
    auto* weekGrid = new QGridLayout(weekPage);
    // The order is that of the slot numbers handed to WeekModePreset and SetWeekModePreset: Sunday
    // to Saturday, then holiday and the day before a holiday.
    static const std::pair<const char16_t*, QColor> weekSlots[WeekSlotCount] = {
        {u"日曜日", Qt::red},   {u"月曜日", Qt::black}, {u"火曜日", Qt::black},
        {u"水曜日", Qt::black}, {u"木曜日", Qt::black}, {u"金曜日", Qt::black},
        {u"土曜日", Qt::blue},  {u"祝祭日", QColor(255, 0, 255)}, {u"祝祭前", QColor(0, 128, 0)}};
    for (int i = 0; i < WeekSlotCount; ++i) {
        auto* label = new QLabel(QString::fromUtf16(weekSlots[i].first), weekPage);
        label->setStyleSheet(u"color:%1;"_s.arg(weekSlots[i].second.name()));
        auto* combo = new QComboBox(weekPage);
        combo->setObjectName(u"ComboBox%1"_s.arg(i + 1));
        combo->setMinimumWidth(240);
        weekGrid->addWidget(label, i, 0);
        weekGrid->addWidget(combo, i, 1);
        FComboBoxes[size_t(i)] = combo;
    }
    weekGrid->setRowStretch(WeekSlotCount, 1);
    weekGrid->setColumnStretch(2, 1);
    tabs->addTab(weekPage, u"週間設定"_s);

    auto* datePage = new QWidget(tabs);
    auto* dateLayout = new QVBoxLayout(datePage);
    auto* monthRow = new QHBoxLayout;
    CurrentYearEdit = new TEditNumX(datePage);
    CurrentYearEdit->setObjectName(u"CurrentYearEdit"_s);
    CurrentYearEdit->SetFig(4);
    CurrentYearEdit->SetZenkaku(true);
    CurrentYearEdit->setFixedWidth(100);
    CurrentMonthEdit = new TEditNumX(datePage);
    CurrentMonthEdit->setObjectName(u"CurrentMonthEdit"_s);
    CurrentMonthEdit->SetFig(2);
    CurrentMonthEdit->SetZenkaku(true);
    CurrentMonthEdit->setFixedWidth(60);
    monthRow->addWidget(CurrentYearEdit);
    monthRow->addWidget(new QLabel(u"年"_s, datePage));
    monthRow->addWidget(CurrentMonthEdit);
    monthRow->addWidget(new QLabel(u"月"_s, datePage));
    monthRow->addStretch();
    dateLayout->addLayout(monthRow);
    MonthlyGrid = new TMonthlyGrid(
        FMonth, [this](int mode) { return ModeName(mode); },
        [this](int col, int row, const QPoint& at) { MonthlyGridMouseDown(col, row, at); }, datePage);
    dateLayout->addWidget(MonthlyGrid, 1);
    tabs->addTab(datePage, u"日付指定"_s);
    // The month reloads the grid at each change, the year only when its editing ends. A half-typed
    // year such as 20 would otherwise be replaced by the current year at once.
    connect(CurrentMonthEdit, &TEditNumX::Change, this, &TCalendarPresetForm::CurrentMonthEditChange);
    connect(CurrentYearEdit, &QLineEdit::editingFinished, this, &TCalendarPresetForm::CurrentYearEditExit);

    MonthlyModeMenu = new QMenu(this);
    MonthlyModeMenu->setObjectName(u"MonthlyModeMenu"_s);
    // The index in MMenuMode, the action's data and the mode are the same number. Modes 1..16 get
    // their captions from LoadModeName.
    for (int m = 0; m <= 16; ++m) {
        QAction* item = MonthlyModeMenu->addAction(m == 0 ? u"設定無し"_s : QString());
        item->setObjectName(m == 0 ? u"MNone"_s : u"MMode%1"_s.arg(m));
        item->setCheckable(true);
        item->setData(m);
        connect(item, &QAction::triggered, this, [this, m] { MModeClick(m); });
        MMenuMode[size_t(m)] = item;
    }
    MonthlyModeMenu->addSeparator();
    N2 = MonthlyModeMenu->addAction(u"営業日設定"_s);
    N2->setObjectName(u"N2"_s);
    connect(N2, &QAction::triggered, this, &TCalendarPresetForm::N2Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton());
    layout->addLayout(buttons);
    // Fills the combo boxes and the menu captions, so it must come after both have been created.
    LoadModeName();
    resize(1024, 768);
}

void TCalendarPresetForm::LoadModeName()
{
    // Emptied first, so that a second call does not append the names again and shift the indexes
    // away from mode minus 1.
    for (QComboBox* combo : FComboBoxes) combo->clear();
    for (int m = 1; m <= 16; ++m) {
        QString name = FCharges.GetModeName(m);
        // A mode without a name of its own, say 3, is shown as "料金モード３".
        if (name.isEmpty()) name = u"料金モード"_s + ToZenkaku(QString::number(m));
        FModeName[size_t(m)] = name;
        MMenuMode[size_t(m)]->setText(name);
        for (QComboBox* combo : FComboBoxes) combo->addItem(name);
    }
    // Only the slot for the day before a holiday has this extra choice. It is the 17th item, index
    // 16, so done() stores it as 17 and Execute selects it again from 17.
    FComboBoxes[WeekSlotHolidayEve]->addItem(u"設定しない"_s);
}

int TCalendarPresetForm::Execute()
{
    // Allows done() to store once more if the same form is shown again.
    FClosed = false;
    for (int i = 0; i < WeekSlotCount; ++i)
        FComboBoxes[size_t(i)]->setCurrentIndex(FCalendar.WeekModePreset(i) - 1);   // 0 selects nothing
    const QDate today = TClock::Today();
    ShowMonth(today.year(), today.month());
    return exec();
}

void TCalendarPresetForm::done(int result)
{
    // The result is not looked at, so leaving with a cancel stores the slots too. The flag is set
    // before the saving, so a further done() neither stores nor sends again. A combo box without a
    // selection has index -1 and is stored as 0.
    if (!FClosed) {
        FClosed = true;
        for (int i = 0; i < WeekSlotCount; ++i)
            FCalendar.SetWeekModePreset(i, FComboBoxes[size_t(i)]->currentIndex() + 1);
        FCalendar.SaveCalendarPreset();
        // Sent after the save, so that a terminal that reloads on this message finds the new
        // slots.
        if (FSockets) FSockets->SendFileEdit(scCalendarPreset);
    }
    TBaseForm::done(result);
}

void TCalendarPresetForm::ShowMonth(int year, int month)
{
    // The fields show what the grid shows; setting them raises no second load.
    const QSignalBlocker yearQuiet(CurrentYearEdit), monthQuiet(CurrentMonthEdit);
    CurrentYearEdit->Setnum(year);
    CurrentMonthEdit->Setnum(month);
    // If the load fails, the assignment is not reached and FMonth keeps the month loaded before.
    Guarded(u"カレンダーの読み込み"_s, [&] { FMonth = FCalendar.LoadMonthData(year, month); });
    MonthlyGrid->update();
}

void TCalendarPresetForm::MonthlyGridMouseDown(int col, int row, const QPoint& at)
{
    if (row == 0) return;
    // The inverse of the painting: column 2 of row 2 is 2 * 7 + 2 - 7 = position 9.
    const int day = FMonth.DayAt(row * 7 + col - 7);
    if (day == 0) return;
    FDay = day;
    for (QAction* item : MMenuMode) item->setChecked(false);
    MMenuMode[size_t(FMonth.MonthMode[day])]->setChecked(true);
    // popup() returns at once, and the choice arrives later in MModeClick or N2Click. That is why
    // the day is kept in FDay.
    MonthlyModeMenu->popup(at);
}

void TCalendarPresetForm::MModeClick(int mode)
{
    if (FDay == 0 || mode == FMonth.MonthMode[FDay]) return;
    Guarded(u"カレンダーの書き込み"_s, [&] {
        // The date is built from FMonth, not from the edit fields, so the write goes to the month
        // the grid holds. The grid's own copy changes only after the write has succeeded.
        FCalendar.SetDateMode(QDate(FMonth.Year, FMonth.Month, FDay), mode);
        FMonth.MonthMode[FDay] = mode;
    });
    MonthlyGrid->update();
}

void TCalendarPresetForm::N2Click()
{
    if (FDay == 0) return;
    {
        TEigyoubiCheckForm check(FCalendar, this);
        check.Execute(QDate(FMonth.Year, FMonth.Month, FDay));
    }
    // The answer was written straight to the calendar, so the month is read again to bring its
    // closed days up to date.
    ShowMonth(FMonth.Year, FMonth.Month);
}

void TCalendarPresetForm::CurrentMonthEditChange()
{
    int month = int(CurrentMonthEdit->num());
    // A third digit pushes the first out: the digit typed last stands; a month must be 1..12.
    if (month > 12) month %= 10;
    // A typed 20 became 0 in the line above and so ends as January, like an empty or zero field.
    if (month <= 0) month = 1;
    ShowMonth(int(CurrentYearEdit->num()), month);
}

void TCalendarPresetForm::CurrentYearEditExit()
{
    int year = int(CurrentYearEdit->num());
    // The earliest year accepted is last year. If this year is 2024, 2023 stays but 2022 becomes
    // 2024; later years have no limit here.
    if (year < TClock::Today().year() - 1) year = TClock::Today().year();
    ShowMonth(year, int(CurrentMonthEdit->num()));
}
