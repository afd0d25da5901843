/*
 * Edits one date through an era combo box and three number fields. Leaving a number field or
 * choosing an era builds a date from the fields, and Store keeps it, emits ChangeDate and redraws
 * all four. The combo box's index is also the index into the era list, so the two must be filled
 * together. The blank date is the day before the first era starts.
 */
#include "app/controls/DateEditJP.h"

#include "platform/Clock.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QLabel>

TDateEditNum::TDateEditNum(QWidget* parent)
    : TEditNumX(parent)
{
}

// Blank is a flag beside the number, so a typed 0 can still be shown; the number is zeroed because
// FromFields reads 0 as "not given".
void TDateEditNum::SetBlank()
{
    FBlank = true;
    mNum = 0;
    Refresh();
}

void TDateEditNum::SetValue(int value)
{
    FBlank = false;
    Setnum(value);
}

bool TDateEditNum::Backspace()
{
    // Cleared before the base class acts, so that DisplayText no longer returns an empty text;
    // Digit does the same.
    FBlank = false;
    return TEditNumX::Backspace();
}

bool TDateEditNum::Digit(int digit)
{
    FBlank = false;
    return TEditNumX::Digit(digit);
}

QString TDateEditNum::DisplayText() const
{
    return FBlank ? QString() : TEditNumX::DisplayText();
}

QString TDateEditNum::ToWide(const QString& text) const
{
    return DateEditZenkaku(text);
}

// Shifts ASCII to the full-width forms by a fixed distance: "0" is 0x30 - 0x21 + 0xFF01 = 0xFF10.
// Space and the quotes have codes of their own; backslash and tilde become the yen sign and the
// overline, as in JIS X 0201.
QString DateEditZenkaku(const QString& text)
{
    QString out;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // 128 has to be dropped here, since the next test passes all codes above 126 unchanged.
        if (c <= 31 || c == 127 || c == 128) continue;
        if (c > 126) out += ch;
        else if (c == u' ') out += QChar(0x3000);
        else if (c == u'"') out += QChar(0x201D);
        else if (c == u'\'') out += QChar(0x2019);
        else if (c == u'\\') out += QChar(0xFFE5);
        else if (c == u'~') out += QChar(0xFFE3);
        else out += QChar(char16_t(c - 0x21 + 0xFF01));
    }
    return out;
}

TDateEditJP::TDateEditJP(QWidget* parent)
    : QWidget(parent)
    , FGengoLines(TGengoList::DateEditJPDefaults())
    , FGengoList(FGengoLines)
    , FirstGengoDate(FGengoList.FirstDate())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    FGengoComboBox = new QComboBox(this);
    FYearEdit = new TDateEditNum(this);
    FMonthEdit = new TDateEditNum(this);
    FDayEdit = new TDateEditNum(this);
    FYearLabel = new QLabel(QStringLiteral("年"), this);
    FMonthLabel = new QLabel(QStringLiteral("月"), this);
    FDayLabel = new QLabel(QStringLiteral("日"), this);
    row->addWidget(FGengoComboBox);
    for (auto [edit, label] : {std::pair{FYearEdit, FYearLabel}, {FMonthEdit, FMonthLabel}, {FDayEdit, FDayLabel}}) {
        edit->SetFig(2);
        edit->SetZeroDsp(true);
        row->addWidget(edit);
        row->addWidget(label, 0, Qt::AlignBottom);
        edit->installEventFilter(this);
    }
    row->addStretch();
    FGengoComboBox->installEventFilter(this);
    // activated comes only from a choice by the user, so the setCurrentIndex in Display does not
    // run GengoComboChange.
    connect(FGengoComboBox, &QComboBox::activated, this, &TDateEditJP::GengoComboChange);
    setFocusProxy(FGengoComboBox);
    SetD_GengoList(FGengoLines);
    SetDate(TClock::Today().year(), TClock::Today().month(), TClock::Today().day());
    Display();
}

// Sets FDate without signal or redraw; callers go on to Store, or to Display in the constructor.
void TDateEditJP::SetDate(int year, int month, int day)
{
    if (year < FirstGengoDate.year()) {
        FDate = FirstGengoDate;
        return;
    }
    // The month is clamped first because daysInMonth needs a real month: month 4, day 31 gives 30
    // April.
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, QDate(year, month, 1).daysInMonth());
    const QDate date(year, month, day);
    FDate = date < FirstGengoDate ? FirstGengoDate.addDays(-1) : date;
}

void TDateEditJP::Store(const QDate& date)
{
    // A receiver may store another date during the signal, as TDBDateEditJP does when the record
    // refuses editing; Display reads FDate afterwards and so shows the last one.
    FDate = date;
    emit ChangeDate();
    Display();
}

void TDateEditJP::Display()
{
    // Keeps FieldExit from reading the fields while they are only partly filled.
    FDisplaying = true;
    const int era = !FDate.isValid() || FDate < FirstGengoDate ? -1 : FGengoList.IndexOf(FDate);
    FGengoComboBox->setCurrentIndex(era);
    if (era < 0) {
        for (TDateEditNum* e : {FYearEdit, FMonthEdit, FDayEdit}) e->SetBlank();
    } else {
        FYearEdit->SetValue(FGengoList.EraYear(era, FDate));
        FMonthEdit->SetValue(FDate.month());
        FDayEdit->SetValue(FDate.day());
    }
    FDisplaying = false;
}

// A blank or 0 field takes that part of the era's start. For a start on 1 May 2019, the fields 6,
// 2, 31 give 29 February 2024, and three blanks give 1 May 2019. The era must be a valid index.
QDate TDateEditJP::FromFields(int era) const
{
    const QDate start = FGengoList.Eras()[era].Start;
    const int n = int(FYearEdit->num());
    const int year = n > 0 ? start.year() + n - 1 : start.year();
    int month = FMonthEdit->num() > 0 ? int(FMonthEdit->num()) : start.month();
    int day = FDayEdit->num() > 0 ? int(FDayEdit->num()) : start.day();
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, QDate(year, month, 1).daysInMonth());
    return {year, month, day};
}

void TDateEditJP::GengoComboChange(int index)
{
    if (index < 0 || index >= int(FGengoList.Eras().size())) return;
    QDate date = FromFields(index);
    const QDate start = FGengoList.Eras()[index].Start;
    // Keeps the date inside the chosen era. With eras starting on 8 January 1989 and 1 May 2019,
    // choosing the first with year 50 in the field gives 2038, which is cut to 30 April 2019.
    if (date < start) date = start;
    if (index + 1 < int(FGengoList.Eras().size())) {
        const QDate next = FGengoList.Eras()[index + 1].Start;
        if (date >= next) date = next.addDays(-1);
    }
    Store(date);
}

void TDateEditJP::FieldExit()
{
    const int era = FGengoComboBox->currentIndex();
    // Without an era the year number has no meaning, so the fields are not read.
    if (FDisplaying || era < 0) return;
    const QDate date = FromFields(era);
    // Not limited to the chosen era: year 31, month 5 of an era starting in 1989 is May 2019, and
    // Display then selects the era that date belongs to.
    SetDate(date.year(), date.month(), date.day());
    Store(FDate);
}

void TDateEditJP::SetD_Date(const QDate& date)
{
    // An invalid date is ignored, not taken as blank; Clear does the blanking. An equal date sends
    // no signal.
    if (!date.isValid() || date == FDate) return;
    SetDate(date.year(), date.month(), date.day());
    Store(FDate);
}

void TDateEditJP::SetD_Year(int year)
{
    if (year == FDate.year()) return;
    SetDate(year, FDate.month(), FDate.day());
    Store(FDate);
}

void TDateEditJP::SetD_Month(int month)
{
    // Other values are clamped by SetDate: 13 becomes December.
    if (month == FDate.month()) return;
    SetDate(FDate.year(), month, FDate.day());
    Store(FDate);
}

void TDateEditJP::SetD_Day(int day)
{
    if (day == FDate.day()) return;
    SetDate(FDate.year(), FDate.month(), day);
    Store(FDate);
}

void TDateEditJP::SetD_GengoList(const QStringList& lines)
{
    FGengoLines = lines;
    FGengoList = TGengoList(lines);
    // An empty list leaves the former first date, from which Clear and IsNull derive the blank
    // date.
    if (!FGengoList.IsEmpty()) FirstGengoDate = FGengoList.FirstDate();
    FGengoComboBox->clear();
    // The first item added to an empty combo box becomes current, so Display has to follow to
    // select the held date's era.
    for (const TGengo& era : FGengoList.Eras()) FGengoComboBox->addItem(era.Name);
    LayOut();
    Display();
}

void TDateEditJP::SetD_Zenkaku(bool on)
{
    FZenkaku = on;
    for (TDateEditNum* e : {FYearEdit, FMonthEdit, FDayEdit}) e->SetZenkaku(on);
    LayOut();
}

void TDateEditJP::SetReadOnly(bool on)
{
    FReadOnly = on;
    FGengoComboBox->setEnabled(!on);
    for (TDateEditNum* e : {FYearEdit, FMonthEdit, FDayEdit}) e->setReadOnly(on);
}

void TDateEditJP::Clear()
{
    // Goes through Store and so emits ChangeDate; TDBDateEditJP sets FShowing around it to tell
    // this from a user's edit.
    Store(FirstGengoDate.addDays(-1));
}

bool TDateEditJP::IsNull() const
{
    return FDate == FirstGengoDate.addDays(-1);
}

void TDateEditJP::LayOut()
{
    // The widths are fixed from font, era names and digit form, so a change to one of these must
    // call this again.
    const QFontMetrics fm(font());
    const int digits = fm.horizontalAdvance(FZenkaku ? QStringLiteral("９９") : QStringLiteral("99")) + 10;
    for (TDateEditNum* e : {FYearEdit, FMonthEdit, FDayEdit}) e->setFixedWidth(digits);
    int widest = 0;
    for (const TGengo& era : FGengoList.Eras()) widest = std::max(widest, fm.horizontalAdvance(era.Name));
    FGengoComboBox->setMinimumContentsLength(0);
    FGengoComboBox->setFixedWidth(widest + 40);   // the name, the drop-down button and borders
}

bool TDateEditJP::eventFilter(QObject* watched, QEvent* event)
{
    // The fields are read as the focus leaves, and the event still goes on to the field.
    if (event->type() == QEvent::FocusOut && watched != FGengoComboBox) FieldExit();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter moves on like Tab, except while the era list is open, where it has to pick the
        // item.
        if (enter && !(watched == FGengoComboBox && FGengoComboBox->view()->isVisible())) {
            focusNextPrevChild(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDateEditJP::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) LayOut();
    QWidget::changeEvent(e);
}
