/*
 * Draws one business day's attendance as a grid of touch panels and sends each clock action on to
 * TAttendance. Execute reads the day through Reload and runs the modal loop; a touch goes to
 * ClockAction, which opens the time dialog, stores its entry and reloads. FRows is the last
 * reading and FPanels the buttons by person code; Reload keeps the two on the same set of codes,
 * and the other methods rely on that. The cast form adds bulk actions that pass through AskBulk
 * first and also end in Reload, so the screen shows what was stored.
 */
#include "staff/AttendanceBoard.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "floor/CompanionList.h"
#include "floor/MultiSelectCompanionForm.h"
#include "floor/TimeEntryForm.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "staff/ShojiEntryForm.h"
#include "staff/ShukkinKakuninForm.h"
#include "staff/ShuttaikinTimeForm.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int BoardColumns = 4, VisibleRows = 14, PanelHeight = 44;

// The state's colour behind "出退": on duty, clocked out, or the button face.
void Paint(QPushButton* panel, const TAttendanceRow& row)
{
    // Finds the one check box that Reload places in each panel. It only displays the state, as
    // touches go through it to the panel.
    auto* check = panel->findChild<QCheckBox*>();
    check->setChecked(row.State() == TAttendanceRow::OnDuty);
    const QColor colour = row.State() == TAttendanceRow::OnDuty       ? OnDutyColour
                        : row.State() == TAttendanceRow::ClockedOut ? ClockedOutColour
                                                                      : QColor();
    // An invalid colour stands for "no patch": the style then sets only the padding, so the button
    // face shows and the text keeps its normal colour.
    check->setStyleSheet(colour.isValid() ? u"QCheckBox { background-color: %1; color: white; padding-left: 4px; }"_s.arg(colour.name())
                                          : u"QCheckBox { padding-left: 4px; }"_s);
    panel->setText(row.Name);
}

} // namespace

// The business day is fixed here and kept for the life of the board, even if the date turns while
// it is open. No rows are read yet; the grid stays empty until Execute calls Reload.
TAttendanceBoard::TAttendanceBoard(const QString& name, TAttendance& attendance, const TAttendanceServices& services,
                                   QWidget* parent)
    : TBaseForm(name, parent), FAttendance(attendance), FServices(services), FDay(GetBusinessDate(TClock::Now()))
{
    resize(1366, 768);
    FScroll = new QScrollArea(this);
    FScroll->setObjectName(u"PanelScroll"_s);
    // Fourteen rows of 44 with a gap of 2, plus 4, give 14 * 46 + 4 = 648, so the area ends at
    // 656, above the button row that starts at 688.
    FScroll->setGeometry(8, 8, 1350, VisibleRows * (PanelHeight + 2) + 4);
    FScroll->setWidgetResizable(true);
    FScroll->setFrameShape(QFrame::NoFrame);
    FPanelArea = new QWidget;
    FGrid = new QGridLayout(FPanelArea);
    FGrid->setContentsMargins(0, 0, 0, 0);
    FGrid->setSpacing(2);
    FGrid->setAlignment(Qt::AlignTop);
    FScroll->setWidget(FPanelArea);
    auto* countCaption = new QLabel(u"合計出勤人数"_s, this);
    countCaption->setGeometry(16, 692, 130, 56);
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(u"CountLabel"_s);
    CountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CountLabel->setGeometry(150, 692, 60, 56);
    QFont big = CountLabel->font();
    big.setPointSize(20);
    CountLabel->setFont(big);
    auto* persons = new QLabel(u"名"_s, this);
    persons->setGeometry(216, 692, 40, 56);
    CloseButton()->setGeometry(1366 - 8 - 170, 688, 170, 64);
}

// Slots lie side by side from x = 400 in steps of 178: slot 3 starts at 934 and ends at 1104,
// short of the close button at 1188. A fifth slot would run into that button.
QPushButton* TAttendanceBoard::AddButton(const QString& caption, const char* name, int slot)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setGeometry(400 + slot * 178, 688, 170, 64);
    return b;
}

// Answers nullptr for a code without a panel, so callers must check it.
QPushButton* TAttendanceBoard::Panel(int code) const
{
    const auto it = FPanels.find(code);
    return it == FPanels.end() ? nullptr : it->second;
}

// Reload has to come first, as it fills FPanels, which decides whether the caller's person has a
// panel here. A code of 0 or one not on the board just opens the board.
int TAttendanceBoard::Execute(int code)
{
    FCode = code;
    Reload();
    // The timer can fire only once exec() runs the event loop, so the clock dialog opens over a
    // visible board and done() in ClockAction ends a loop that is really running.
    if (code > 0 && FPanels.count(code))
        QTimer::singleShot(200, this, [this, code] { ClockAction(code); });
    return exec();
}

// Rebuilds the panels only when the set of codes differs from the one shown; otherwise the same
// buttons are repainted, which keeps their place and the scroll position.
void TAttendanceBoard::Reload()
{
    FRows = FAttendance.Open(FDay);
    std::vector<int> codes;
    for (const TAttendanceRow& row : FRows) codes.push_back(row.Code);
    std::vector<int> shown;
    for (const auto& [code, panel] : FPanels) shown.push_back(code);
    // The map yields its keys in ascending order, so the codes are sorted for the comparison.
    // FRows keeps its own order, which is the order of the panels on screen.
    std::vector<int> sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != shown) {
        // Another set of persons: new panels (the old ones leave once their touch has ended).
        for (const auto& [code, panel] : FPanels) panel->deleteLater();
        FPanels.clear();
        for (size_t i = 0; i < FRows.size(); ++i) {
            // Copied out because the handlers below outlive this reading of FRows; they look the
            // row up again by code.
            const int code = FRows[i].Code;
            auto* panel = new QPushButton(FPanelArea);
            panel->setObjectName(u"Panel%1"_s.arg(code));
            panel->setAutoDefault(false);
            panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            panel->setFixedHeight(PanelHeight);
            // "出退" on its colour patch at the panel's left; a touch on it is the panel's.
            auto* check = new QCheckBox(u"出退"_s, panel);
            check->setAttribute(Qt::WA_TransparentForMouseEvents);
            check->setFocusPolicy(Qt::NoFocus);
            check->setGeometry(4, 4, 76, PanelHeight - 8);
            connect(panel, &QPushButton::clicked, this, [this, code] { ClockAction(code); });
            if (FAttendance.Group() == TAttendanceGroup::Casts) {
                auto* sundry = new QAction(u"諸事入力"_s, panel);
                sundry->setObjectName(u"ShojiAction"_s);
                panel->setContextMenuPolicy(Qt::ActionsContextMenu);
                panel->addAction(sundry);
                connect(sundry, &QAction::triggered, this, [this, code] { EnterSundry(code); });
            }
            // Fills row by row: index 5 goes to row 1, column 1.
            FGrid->addWidget(panel, int(i) / BoardColumns, int(i) % BoardColumns);
            FPanels[code] = panel;
        }
    }
    // Runs after a rebuild as well as without one; by now every row's code has its panel, so the
    // lookup never adds an empty entry.
    for (const TAttendanceRow& row : FRows) Paint(FPanels[row.Code], row);
    CountLabel->setText(QString::number(FAttendance.OnDutyCount(FDay)));
}

// Casts and staff have separate authentication settings, so the same terminal can be a vein
// terminal for one board and not for the other.
bool TAttendanceBoard::VeinTerminal() const
{
    return (FAttendance.Group() == TAttendanceGroup::Casts ? LocalPreset.AuthenticationType : LocalPreset.StaffAuthenticationType)
        == atVeinPattern;
}

// Takes the person's row from the last reading, lets the dialog produce an entry, stores it and
// reloads. A code no longer in FRows is ignored, which also covers a delayed start after the rows
// have changed.
void TAttendanceBoard::ClockAction(int code)
{
    const auto it = std::find_if(FRows.begin(), FRows.end(), [code](const TAttendanceRow& r) { return r.Code == code; });
    if (it == FRows.end()) return;
    // A copy, since Reload replaces FRows and would leave a reference or iterator dangling.
    const TAttendanceRow row = *it;
    const QDateTime now = TClock::Now();
    // The business-day question follows the day's first staff clock-in (rows with a start).
    const bool firstStaff = FAttendance.Group() == TAttendanceGroup::Staff && !row.StartTime.isValid()
                         && FAttendance.ClockedInCount(FDay) == 0;
    TClockEntry entry;
    {
        TShuttaikinTimeForm dialog(FAttendance, FServices, [this](int c) { return IsVerified(c); }, this);
        // A row that already has a start time goes to the clock-out side of the dialog, one
        // without it to the clock-in side.
        entry = row.StartTime.isValid() ? dialog.TaikinExecute(FDay, row, now.time())
                                        : dialog.ShukkinExecute(FDay, row, now.time());
    }
    try {
        FAttendance.Store(FDay, row, entry);
    } catch (const EDatabaseError& e) {
        // Reads the day again before the message, so the panels behind it already show the stored
        // state.
        Reload();
        ErrorMessage(e.Message());
        return;
    }
    Reload();
    // Any other result leaves the board open and asks nothing further.
    if (entry.Result != TClockEntry::Registered) return;
    // firstStaff was worked out before Store, because afterwards the count would include this very
    // clock-in.
    if (firstStaff && FServices.BusinessDayQuestion) FServices.BusinessDayQuestion(this);
    if (VeinTerminal()) done(mrOk);
}

// Opens the sundry entry on the row as last read. Nothing is stored or reloaded here afterwards.
void TAttendanceBoard::EnterSundry(int code)
{
    const auto it = std::find_if(FRows.begin(), FRows.end(), [code](const TAttendanceRow& r) { return r.Code == code; });
    if (it == FRows.end()) return;
    TShuttaikinTimeForm dialog(FAttendance, FServices, [this](int c) { return IsVerified(c); }, this);
    dialog.ShojiEntry(FDay, *it);
}

// ---------------------------------------------------------------- the cast board

TShukkinEntryForm::TShukkinEntryForm(TAttendance& attendance, const TAttendanceServices& services, QWidget* parent)
    : TAttendanceBoard(u"ShukkinEntryForm"_s, attendance, services, parent)
{
    setWindowTitle(u"女子キャスト出勤登録"_s);
    QPushButton* bulkIn = AddButton(u"一括出勤"_s, "BulkInButton", 0);
    bulkIn->setToolTip(u"出勤していないキャストを複数選択して出勤処理します"_s);
    QPushButton* bulkOut = AddButton(u"一括退勤"_s, "BulkOutButton", 1);
    bulkOut->setToolTip(u"出勤しているキャスト全てに退勤処理します"_s);
    QPushButton* list = AddButton(u"確認表示"_s, "KakuninButton", 2);
    QPushButton* print = AddButton(u"リスト印刷"_s, "PrintButton", 3);
    print->setEnabled(bool(Services().PrintDailyReport));
    // Keeps the button disabled while its work runs. The work opens modal windows with their own
    // event loops, and the button comes back only when they are done.
    const auto disabledWhile = [](QPushButton* b, const std::function<void()>& work) {
        b->setEnabled(false);
        work();
        b->setEnabled(true);
    };
    connect(bulkIn, &QPushButton::clicked, this, [this, bulkIn, disabledWhile] { disabledWhile(bulkIn, [this] { BulkClockIn(); }); });
    connect(bulkOut, &QPushButton::clicked, this, [this, bulkOut, disabledWhile] { disabledWhile(bulkOut, [this] { BulkClockOut(); }); });
    connect(list, &QPushButton::clicked, this, [this, list, disabledWhile] {
        disabledWhile(list, [this] {
            TShukkinKakuninForm form(Attendance().Database(), this);
            form.exec();
        });
    });
    connect(print, &QPushButton::clicked, this, [this, print, disabledWhile] {
        // The report takes the business date at the moment of the touch, not the board's Day().
        disabledWhile(print, [this] { Services().PrintDailyReport(this, GetBusinessDate(TClock::Now())); });
    });
}

// Asks in a fixed order: the question, the authorising staff member, the caller's own choice, then
// the time. The first refusal ends it with false, and by and at are to be used only after true.
bool TShukkinEntryForm::AskBulk(const QString& question, TAuthoriser& by, QDateTime& at, const std::function<bool()>& choose)
{
    if (ConfirmMessage(question, mbYesNo) != idYes) return false;
    QString name;
    if (!Services().Deputy || !Services().Deputy(this, by, name)) return false;
    if (!choose()) return false;
    // Read after the choice, so the time entry starts from the current time even if choosing took
    // long.
    const QDateTime now = TClock::Now();
    int hh = now.time().hour(), mm = now.time().minute();
    TTimeEntryForm entry(this);
    entry.SetCaptionToConfirmCancel();
    if (entry.Execute(hh, mm) != mrOk) return false;
    // The typed hour and minute carry no date; the current moment and the day's changeover time
    // are handed over to settle it.
    at = TAttendance::TypedTime(QTime(hh, mm), now, SystemPreset.UpdateTime);
    return true;
}

// Offers everyone without a start time, sorted by name, and clocks in the selected ones at one
// common time.
void TShukkinEntryForm::BulkClockIn()
{
    std::vector<int> codes;
    // Captures codes by reference, which holds because AskBulk calls it before returning.
    const auto choose = [this, &codes] {
        std::vector<TAttendanceRow> waiting;
        for (const TAttendanceRow& row : Rows())
            if (!row.StartTime.isValid()) waiting.push_back(row);
        std::stable_sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
        TCompanionList list;
        for (const TAttendanceRow& row : waiting) list.AddItem(row.Code, 0, row.Name);
        TMultiSelectCompanionForm form(this);
        if (form.AttendWorkExecute(list) != mrOk) return false;
        for (int i = 0; i < list.Count(); ++i)
            if (list.Get(i)->Selected) codes.push_back(list.Get(i)->Code);
        return true;
    };
    TAuthoriser by;
    QDateTime at;
    if (AskBulk(u"出勤していないキャストを選択して出勤させますか？"_s, by, at, choose)) {
        try {
            Attendance().BulkClockIn(Day(), codes, at, by);
        } catch (const EDatabaseError& e) {
            ErrorMessage(u"一括出勤で問題が発生しました\r"_s + e.Message());
        }
    }
    // Reached after a refusal or an error too, so the board is fresh in each case.
    Reload();
}

// Needs no selection, so the choice step just answers true; who is clocked out is left to
// TAttendance, which gets only the day, the time and the authoriser.
void TShukkinEntryForm::BulkClockOut()
{
    TAuthoriser by;
    QDateTime at;
    if (AskBulk(u"出勤しているキャストを全員退勤させますか？"_s, by, at, [] { return true; })) {
        try {
            Attendance().BulkClockOut(Day(), at, by);
        } catch (const EDatabaseError& e) {
            ErrorMessage(u"一括退勤で問題が発生しました\r"_s + e.Message());
        }
    }
    Reload();
}

// ---------------------------------------------------------------- the staff board

TStaffShukkinEntryForm::TStaffShukkinEntryForm(TAttendance& attendance, const TAttendanceServices& services, QWidget* parent)
    : TAttendanceBoard(u"StaffShukkinEntryForm"_s, attendance, services, parent)
{
    // Only the title is set here. The staff behaviour in the base class depends on the group of
    // the TAttendance passed in, so that must be the staff one.
    setWindowTitle(u"男子スタッフ出勤登録"_s);
}
