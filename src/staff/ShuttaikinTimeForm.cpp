/*
 * Runs the clock-in, clock-out and sundry dialogue for one person. ShukkinExecute, TaikinExecute
 * and ShojiEntry each set the day and the mode, let ShowTimes fill the fields and then wait for
 * the user. Clock times are not stored here: Run returns them in FEntry with the outcome and the
 * authorisers, for the caller to act on. Sundries are different, being added and cancelled through
 * FAttendance while the form is open. The mode and FEntry are not reset between calls, so use a
 * new form for each entry.
 */
#include "staff/ShuttaikinTimeForm.h"

#include "app/CommonProcedures.h"
#include "app/SystemPreset.h"
#include "app/controls/NamedButton.h"
#include "floor/RowList.h"
#include "platform/JapaneseText.h"
#include "platform/db/Database.h"
#include "staff/ShojiEntryForm.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

QLineEdit* TimeEdit(const char* name, const QRect& at, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    // The mask fixes the colon and asks for digits. An empty field still returns ":" as its text,
    // which ReadTime allows for.
    edit->setInputMask(u"99:99;_"_s);
    edit->setAlignment(Qt::AlignCenter);
    edit->setGeometry(at);
    QFont font = edit->font();
    font.setPointSize(20);
    edit->setFont(font);
    // ChangeTime lifts this after authorisation.
    edit->setReadOnly(true);
    return edit;
}

QAction* MenuAction(const QString& caption, const char* name, QWidget* on)
{
    auto* action = new QAction(caption, on);
    action->setObjectName(QLatin1String(name));
    // Makes a right click show the widget's own actions; on the time fields this replaces the
    // usual copy and paste menu.
    on->setContextMenuPolicy(Qt::ActionsContextMenu);
    on->addAction(action);
    return action;
}

void Highlight(QLabel* label, const QColor& colour)
{
    // A label does not paint its background by default, so the palette's Window colour would not
    // show without this.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
}

} // namespace

TShuttaikinTimeForm::TShuttaikinTimeForm(TAttendance& attendance, const TAttendanceServices& services,
                                         std::function<bool(int)> isVerified, QWidget* parent)
    : TBaseForm(u"ShuttaikinTimeForm"_s, parent), FAttendance(attendance), FServices(services), FIsVerified(std::move(isVerified))
{
    setWindowTitle(u"出退勤時刻"_s);
    resize(560, 470);
    NameLabel = new QLabel(this);
    NameLabel->setObjectName(u"NameLabel"_s);
    NameLabel->setGeometry(16, 12, 528, 40);
    QFont big = NameLabel->font();
    big.setPointSize(18);
    NameLabel->setFont(big);
    StartLabel = new QLabel(u"出勤時刻"_s, this);
    StartLabel->setAlignment(Qt::AlignCenter);
    StartLabel->setGeometry(16, 64, 120, 44);
    StartTimeEdit = TimeEdit("StartTimeEdit", {144, 64, 120, 44}, this);
    EndLabel = new QLabel(u"退勤時刻"_s, this);
    EndLabel->setAlignment(Qt::AlignCenter);
    EndLabel->setGeometry(288, 64, 120, 44);
    EndTimeEdit = TimeEdit("EndTimeEdit", {416, 64, 120, 44}, this);
    auto* listLabel = new QLabel(u"入力済み諸事"_s, this);
    listLabel->setGeometry(16, 120, 200, 24);
    ShojiGrid = NewRowList(this, u"ShojiGrid"_s, {u"諸事"_s, u"金額"_s}, {16, 146, 360, 230});
    ShojiGrid->horizontalHeader()->hide();
    ShojiGrid->setColumnWidth(0, 220);
    DeputyButton = NamedButton(u"代理登録"_s, "DeputyButton", {392, 146, 152, 48}, this);
    DeputyLabel = new QLabel(this);
    DeputyLabel->setObjectName(u"DeputyLabel"_s);
    DeputyLabel->setWordWrap(true);
    DeputyLabel->setGeometry(392, 198, 152, 56);
    DeputyLabel->hide();
    ShojiButton = NamedButton(u"諸事入力"_s, "ShojiButton", {392, 262, 152, 48}, this);
    ExecButton = NamedButton(u"登録"_s, "ExecButton", {232, 400, 150, 56}, this);
    CloseButton()->setGeometry(394, 400, 150, 56);

    StartCancelAction = MenuAction(u"出勤の取消"_s, "StartCancelAction", StartTimeEdit);
    EndCancelAction = MenuAction(u"退勤の取消"_s, "EndCancelAction", EndTimeEdit);
    ShojiCancelAction = MenuAction(u"諸事の取消"_s, "ShojiCancelAction", ShojiGrid);
    // A QLineEdit has no clicked signal, so the clicks that start a time change are caught in
    // eventFilter, as is the check on leaving a field.
    StartTimeEdit->installEventFilter(this);
    EndTimeEdit->installEventFilter(this);
    connect(ExecButton, &QPushButton::clicked, this, &TShuttaikinTimeForm::Register);
    connect(DeputyButton, &QPushButton::clicked, this, [this] {
        DeputyButton->setEnabled(false);
        QString name;
        // Once a deputy is present, Register skips both the clock-out question and the
        // identification. A cancelled attempt changes nothing, so an earlier deputy stays.
        if (Authorise(FEntry.Deputy, &name)) {
            DeputyLabel->setText(u"登録代理人："_s + name);
            DeputyLabel->show();
        }
        DeputyButton->setEnabled(true);
    });
    connect(ShojiButton, &QPushButton::clicked, this, &TShuttaikinTimeForm::EnterSundry);
    connect(StartCancelAction, &QAction::triggered, this, [this] { CancelTime(true); });
    connect(EndCancelAction, &QAction::triggered, this, [this] { CancelTime(false); });
    connect(ShojiCancelAction, &QAction::triggered, this, &TShuttaikinTimeForm::CancelSundry);
}

void TShuttaikinTimeForm::FitToScreen() { ScaleCentred(1.0); }

void TShuttaikinTimeForm::ShowTimes(const TAttendanceRow& row, const QTime& start, const QTime& end)
{
    FRow = row;
    NameLabel->setText(row.Name);
    // Seconds are dropped so that the proposal equals what ReadTime gets back from the field:
    // 21:07:45 becomes 21:07. With seconds left in, the comparison in Register would take an
    // untouched start for a changed one.
    FEntry.StartProposed = QTime(start.hour(), start.minute());
    StartTimeEdit->setText(FEntry.StartProposed.toString(u"hh:mm"_s));
    // Without an end the field stays blank, which ReadTime accepts as no time.
    if (end.isValid()) {
        FEntry.EndProposed = QTime(end.hour(), end.minute());
        EndTimeEdit->setText(FEntry.EndProposed.toString(u"hh:mm"_s));
    }
    LoadSundries();
}

TClockEntry TShuttaikinTimeForm::ShukkinExecute(const QDate& day, const TAttendanceRow& row, const QTime& now)
{
    FDay = day;
    Highlight(StartLabel, OnDutyColour);
    EndLabel->setEnabled(false);
    EndTimeEdit->setEnabled(false);
    FEntry.ClockOut = false;
    ShowTimes(row, now, QTime());
    return Run();
}

TClockEntry TShuttaikinTimeForm::TaikinExecute(const QDate& day, const TAttendanceRow& row, const QTime& now)
{
    FDay = day;
    Highlight(EndLabel, ClockedOutColour);
    // True only for a new clock-out. A person who has already left is shown with the stored time,
    // and registering then does not ask again whether to leave.
    FEntry.ClockOut = !row.EndTime.isValid();
    ShowTimes(row, row.StartTime.time(), FEntry.ClockOut ? now : row.EndTime.time());
    return Run();
}

int TShuttaikinTimeForm::ShojiEntry(const QDate& day, const TAttendanceRow& row)
{
    FDay = day;
    // Makes Register simply close the form and eventFilter ignore clicks on the time fields.
    FShojiOnly = true;
    for (QWidget* w : std::initializer_list<QWidget*>{StartLabel, EndLabel, StartTimeEdit, EndTimeEdit}) w->setEnabled(false);
    ShowTimes(row, row.StartTime.time(), row.EndTime.time());
    if (!row.StartTime.isValid()) StartTimeEdit->clear();
    return exec();
}

TClockEntry TShuttaikinTimeForm::Run()
{
    // The clock-in can be cancelled only while no clock-out is stored; with one present, that has
    // to be cancelled first.
    StartCancelAction->setEnabled(FEntry.ClockOut);
    EndCancelAction->setEnabled(FRow.EndTime.isValid());
    const int result = exec();
    // Any other result of the dialog, such as that of the close button, is reported as Closed, so
    // the caller has four outcomes to handle.
    FEntry.Result = result == TClockEntry::Registered || result == TClockEntry::ClockOutCancelled
                         || result == TClockEntry::ClockInCancelled
                     ? result
                     : int(TClockEntry::Closed);
    if (FEntry.Result == TClockEntry::Registered) {
        // Register has already checked both fields, so the return values are not needed. On every
        // other outcome the proposed times are returned and anything typed is dropped.
        ReadTime(StartTimeEdit, FEntry.Start);
        ReadTime(EndTimeEdit, FEntry.End);
    } else {
        FEntry.Start = FEntry.StartProposed;
        FEntry.End = FEntry.EndProposed;
    }
    return FEntry;
}

// Refills FSundries and the grid together, because CancelSundry uses the selected grid row as the
// index into FSundries.
void TShuttaikinTimeForm::LoadSundries()
{
    FSundries = FAttendance.Sundries(FDay, FRow.Code);
    ShojiGrid->setRowCount(int(FSundries.size()));
    for (int r = 0; r < int(FSundries.size()); ++r) {
        ShojiGrid->setItem(r, 0, new QTableWidgetItem(FSundries[size_t(r)].Name));
        auto* amount = new QTableWidgetItem(AnsiFormat(u"%.0m"_s, {Currency::FromDouble(FSundries[size_t(r)].Amount)}));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ShojiGrid->setItem(r, 1, amount);
    }
    ShojiCancelAction->setEnabled(!FSundries.empty());
}

// True means blank or a proper time, false a faulty entry. ":" gives true with an invalid time,
// "21:30" gives true with that time, "25:00" gives false. A caller that needs a time must also
// test isValid, as Register does for the start.
bool TShuttaikinTimeForm::ReadTime(QLineEdit* edit, QTime& time)
{
    const QString text = edit->text();
    if (QString(text).remove(u':').trimmed().isEmpty()) {
        time = QTime();
        return true;
    }
    time = QTime::fromString(text, u"hh:mm"_s);
    return time.isValid();
}

// Asks the Deputy service for an authoriser. Without the service, or when it declines, the answer
// is false and by and name keep their values, so callers can pass fields of FEntry directly.
bool TShuttaikinTimeForm::Authorise(TAuthoriser& by, QString* name)
{
    if (!FServices.Deputy) return false;
    TAuthoriser chosen;
    QString staffName;
    if (!FServices.Deputy(this, chosen, staffName)) return false;
    by = chosen;
    if (name) *name = staffName;
    return true;
}

bool TShuttaikinTimeForm::eventFilter(QObject* watched, QEvent* e)
{
    // A left click on a locked field asks to change it, and returning true keeps the click from
    // the field itself. Once unlocked, the field gets its clicks as usual.
    if ((watched == StartTimeEdit || watched == EndTimeEdit) && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (edit->isReadOnly() && !FShojiOnly) {
            ChangeTime(edit);
            return true;
        }
    }
    // Checks a field as the user leaves it. Locked fields are skipped, and a blank passes here, so
    // a missing start is caught only by Register.
    if ((watched == StartTimeEdit || watched == EndTimeEdit) && e->type() == QEvent::FocusOut && !FChecking) {
        auto* edit = static_cast<QLineEdit*>(watched);
        QTime t;
        if (!edit->isReadOnly() && !ReadTime(edit, t)) {
            FChecking = true;   // the message box takes the focus itself
            WarningMessage(edit == StartTimeEdit ? u"出勤時刻に誤りがあります"_s : u"退勤時刻に誤りがあります"_s);
            FChecking = false;
            edit->setFocus();
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

void TShuttaikinTimeForm::ChangeTime(QLineEdit* edit)
{
    const bool start = edit == StartTimeEdit;
    if (ConfirmMessage(start ? u"出勤時刻を変更しますか？"_s : u"退勤時刻を変更しますか？"_s, mbYesNo) != idYes) {
        ExecButton->setFocus();
        return;
    }
    // The authoriser is recorded before the field is unlocked. It stays recorded even if the time
    // is then left as it was, which is why Register also compares the start with the proposal.
    if (!Authorise(start ? FEntry.StartAuthoriser : FEntry.EndAuthoriser)) return;
    edit->setReadOnly(false);
    edit->setFocus();
    edit->selectAll();
}

// Closes with Registered only after the fields, the clock-out question and the identification have
// passed in this order; a failure at any step leaves the form open with its entries.
void TShuttaikinTimeForm::Register()
{
    if (FShojiOnly) {
        done(mrOk);
        return;
    }
    QTime start, end;
    if (!ReadTime(StartTimeEdit, start) || !start.isValid()) {
        WarningMessage(u"出勤時刻に誤りがあります"_s);
        StartTimeEdit->setFocus();
        return;
    }
    if (!ReadTime(EndTimeEdit, end)) {
        WarningMessage(u"退勤時刻に誤りがあります"_s);
        EndTimeEdit->setFocus();
        return;
    }
    if (!FEntry.Deputy.Present()) {
        // The question comes only for a new clock-out whose start still equals the proposal or was
        // never authorised for change.
        if (FEntry.ClockOut && (!FEntry.StartAuthoriser.Present() || start == FEntry.StartProposed) && end.isValid()) {
            int minutes = (start.secsTo(end) / 60);
            // An end before the start lies after midnight. 21:00 to 02:30 gives -1110, plus 1440
            // makes 330 minutes; 23:40 to 00:20 gives 40 and so brings the question about less
            // than an hour.
            if (minutes < 0) minutes += 24 * 60;
            const QString question = minutes < 60 ? u"出勤して１時間未満ですが退勤しますか？"_s : u"退勤しますか？"_s;
            // The second button, No, is the default, so a stray Enter does not clock the person
            // out.
            if (ConfirmMessage(question, mbYesNo | mbDefButton2) != idYes) {
                CloseButton()->setFocus();
                return;
            }
        }
        // Casts and staff have separate settings for how they identify themselves.
        const TAuthenticationType method =
            FAttendance.Group() == TAttendanceGroup::Casts ? LocalPreset.AuthenticationType : LocalPreset.StaffAuthenticationType;
        const bool verified = FIsVerified && FIsVerified(FRow.Code);
        // Identification is left out when the setting is atNone, when the person counts as
        // verified already, or when no Identify service was given.
        if (method != atNone && !verified && FServices.Identify && !FServices.Identify(this, FAttendance.Group(), FRow.Code))
            return;
    }
    done(TClockEntry::Registered);
}

void TShuttaikinTimeForm::CancelTime(bool start)
{
    if (ConfirmMessage(start ? u"出勤を取り消しますか？"_s : u"退勤を取り消しますか？"_s, mbYesNo) != idYes) {
        CloseButton()->setFocus();
        return;
    }
    // Nothing is undone here: the result code tells the caller which time to cancel, and
    // FEntry.Canceller who allowed it.
    if (Authorise(FEntry.Canceller)) done(start ? TClockEntry::ClockInCancelled : TClockEntry::ClockOutCancelled);
}

void TShuttaikinTimeForm::CancelSundry()
{
    const int row = ShojiGrid->currentRow();
    // The current row is -1 when nothing is selected.
    if (row < 0 || row >= int(FSundries.size())) return;
    if (ConfirmMessage(u"この諸事を取り消しますか？"_s, mbYesNo) != idYes) {
        CloseButton()->setFocus();
        return;
    }
    TAuthoriser by;
    if (!Authorise(by)) return;
    try {
        FAttendance.CancelSundry(FDay, FRow, FSundries[size_t(row)], by);
    } catch (const EDatabaseError& e) {
        // The list is read again before the message, so that the user sees the stored state, and
        // the form stays open for another try.
        LoadSundries();
        ErrorMessage(e.Message());
        return;
    }
    LoadSundries();
    // Closes without registering a time, so a clock-in or clock-out in progress has to be started
    // again.
    done(TClockEntry::Closed);
}

void TShuttaikinTimeForm::EnterSundry()
{
    ShojiButton->setEnabled(false);
    TShojiEntryForm entry(FAttendance, this);
    entry.Execute(FDay, FRow);
    // Read again whether or not an item was stored, so the result of the entry form is not needed.
    LoadSundries();
    ShojiButton->setEnabled(true);
}
