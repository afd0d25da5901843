/*
 * Takes a reservation by keyboard, with a timeline above the fields. The event filter watches
 * twelve widgets: gaining the focus runs EnteringField, Enter runs EnterKey, and both copy the
 * fields into a TReserveFields, let FEntry check it and show the result. FEntry's answer names the
 * next field, and FocusField moves there once the current event is over. The reserve button
 * follows FEntry.Accepted(), so a table has to be accepted before anything is stored.
 */
#include "floor/ReserveEntryForm.h"

#include "app/SocketDataModule.h"
#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "floor/MemberPanel.h"
#include "floor/ScreenAction.h"
#include "model/MemberDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "schema/ColumnLimit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The hint is kept as a property of the widget; EnteringField puts it in the status line when the
// field gets the focus.
TEditNumX* ReserveNumberField(QWidget* parent, const QString& name, int fig, const QString& hint, const QRect& at)
{
    auto* e = new TEditNumX(parent);
    e->setObjectName(name);
    e->SetFig(fig);
    e->SetZenkaku(true);
    e->setProperty("Hint", hint);
    e->setGeometry(at);
    return e;
}

QLabel* ReserveCaption(QWidget* parent, const QString& text, const QRect& at)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

// FEntry wants a count, hence the last room index plus one. The constructor ends by opening
// today's list and placing the focus in the member field.
TReserveEntryForm::TReserveEntryForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"ReserveEntryForm"_s, parent), FModules(modules),
      FEntry(modules.Reserve(), modules.RoomPresets(), modules.Members(), modules.Database(),
             modules.Rooms().Events().LastRoomIndex() + 1, modules.Find<TSocketDataModule>())
{
    setWindowTitle(u"予約入力"_s);
    resize(1366, 768);
    // The view is built from FEntry when the timeline asks for it, so after a change to the list
    // an update() is enough.
    PaintBox1 = new TReserveTimeline([this](const QDateTime&) { return FEntry.View(); }, this);
    PaintBox1->setGeometry(8, 8, 1350, 480);

    const int y = 524;
    ReserveCaption(this, u"会員番号"_s, {8, 496, 150, 26});
    MemberNoEdit = ReserveNumberField(this, u"MemberNoEdit"_s, 8, u"会員番号を入力してください。"_s, {8, y, 150, 40});
    MemberNoEdit->SetZeroDsp(true);
    ReserveCaption(this, u"予約日"_s, {168, 496, 240, 26});
    YearEdit = ReserveNumberField(this, u"YearEdit"_s, 4, u"予約する年を入力してください。"_s, {168, y, 90, 40});
    ReserveCaption(this, u"/"_s, {258, y, 14, 40});
    MonthEdit = ReserveNumberField(this, u"MonthEdit"_s, 2, u"予約する月を入力してください。"_s, {272, y, 60, 40});
    ReserveCaption(this, u"/"_s, {332, y, 14, 40});
    DayEdit = ReserveNumberField(this, u"DayEdit"_s, 2, u"予約する日を入力してください。"_s, {346, y, 60, 40});
    ReserveCaption(this, u"来店時刻"_s, {420, 496, 150, 26});
    HourEdit = ReserveNumberField(this, u"HourEdit"_s, 2, u"来店予定時刻（時）を入力してください。"_s, {420, y, 60, 40});
    ReserveCaption(this, u":"_s, {480, y, 14, 40});
    MinuteEdit = ReserveNumberField(this, u"MinuteEdit"_s, 2, u"来店時刻（分）を入力してください。"_s, {494, y, 60, 40});
    ReserveCaption(this, u"滞在時間"_s, {570, 496, 150, 26});
    StayHourEdit = ReserveNumberField(this, u"StayHourEdit"_s, 1, u"滞在予定時間（時）を入力してください。"_s, {570, y, 50, 40});
    ReserveCaption(this, u":"_s, {620, y, 14, 40});
    StayMinuteEdit = ReserveNumberField(this, u"StayMinuteEdit"_s, 2, u"滞在予定時間（分）を入力してください。"_s, {634, y, 60, 40});
    ReserveCaption(this, u"人数"_s, {710, 496, 80, 26});
    NsuuEdit = ReserveNumberField(this, u"NsuuEdit"_s, 3, u"人数を入力してください。"_s, {710, y, 80, 40});
    ReserveCaption(this, u"テーブル"_s, {800, 496, 100, 26});
    RoomNoEdit = ReserveNumberField(this, u"RoomNoEdit"_s, 4, u"テーブル番号を入力してください。"_s, {800, y, 100, 40});
    CommentLabel = ReserveCaption(this, u"備考"_s, {910, 496, 250, 26});
    CommentEdit = new QLineEdit(this);
    CommentEdit->setObjectName(u"CommentEdit"_s);
    LimitToColumn(CommentEdit, u"Reserve"_s, u"Name"_s);
    CommentEdit->setProperty("Hint", u"備考欄を入力してください。"_s);
    CommentEdit->setGeometry(910, y, 250, 40);

    ReserveButton = new QPushButton(u"予約"_s, this);
    ReserveButton->setObjectName(u"ReserveButton"_s);
    ReserveButton->setGeometry(1176, y - 6, 88, 52);
    ReserveButton->setEnabled(false);
    // Enter must reach the button through EnterKey and not as the dialog's default from some other
    // field.
    ReserveButton->setAutoDefault(false);
    CloseButton()->setGeometry(1270, y - 6, 88, 52);
    CloseButton()->setAutoDefault(false);
    CloseButton()->setFocusPolicy(Qt::NoFocus);

    MemberPanel = new QLabel(this);
    MemberPanel->setObjectName(u"MemberPanel"_s);
    MemberPanel->setGeometry(8, 576, 700, 154);
    MemberPanel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    MemberPanel->setFrameShape(QFrame::Panel);
    MemberPanel->hide();
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setGeometry(8, 738, 1350, 26);
    StatusBar1->setFrameShape(QFrame::Panel);

    // Fields with no step of their own on Enter. Member, day, start minute, table and comment are
    // left out because EnterKey handles them.
    BindFieldKeys({YearEdit, MonthEdit, HourEdit, StayHourEdit, StayMinuteEdit, NsuuEdit});
    connect(ReserveButton, &QPushButton::clicked, this, &TReserveEntryForm::ReserveClick);

    TReserveFields fields;
    // Fills in the date only, so the time, stay and member number are shown from their zero
    // defaults.
    FEntry.Open(fields);
    ShowFields(fields);
    ShowMember();
    MemberNoEdit->setFocus();
}

TReserveFields TReserveEntryForm::Fields() const
{
    TReserveFields f;
    f.MemberNo = int(MemberNoEdit->num());
    f.Year = int(YearEdit->num());
    f.Month = int(MonthEdit->num());
    f.Day = int(DayEdit->num());
    f.StartHour = int(HourEdit->num());
    f.StartMinute = int(MinuteEdit->num());
    f.StayHours = int(StayHourEdit->num());
    f.StayMinutes = int(StayMinuteEdit->num());
    f.Persons = int(NsuuEdit->num());
    f.RoomNumber = int(RoomNoEdit->num());
    f.Comment = CommentEdit->text();
    return f;
}

// Guests, table and comment are left alone: the checks do not reset them, and what the staff typed
// must stay.
void TReserveEntryForm::ShowFields(const TReserveFields& f)
{
    MemberNoEdit->Setnum(f.MemberNo);
    YearEdit->Setnum(f.Year);
    MonthEdit->Setnum(f.Month);
    DayEdit->Setnum(f.Day);
    HourEdit->Setnum(f.StartHour);
    MinuteEdit->Setnum(f.StartMinute);
    StayHourEdit->Setnum(f.StayHours);
    StayMinuteEdit->Setnum(f.StayMinutes);
}

// Same order as TReserveField, which serves as the index: rfRoom is 9 and element 9 is RoomNoEdit.
// A field added to one must be added to the other at the same place.
std::array<QWidget*, 12> TReserveEntryForm::FieldWidgets() const
{
    return {MemberNoEdit, YearEdit, MonthEdit, DayEdit, HourEdit, MinuteEdit,
            StayHourEdit, StayMinuteEdit, NsuuEdit, RoomNoEdit, CommentEdit, ReserveButton};
}

void TReserveEntryForm::FocusField(TReserveField field)
{
    QWidget* target = FieldWidgets()[size_t(field)];
    // Moved after the event that decided it, so that entering the target runs its own steps.
    QTimer::singleShot(0, target, [target] { target->setFocus(); });
}

// Needed after each step that changes FEntry's list. It comes before a move to the reserve button,
// since a disabled button cannot take the focus.
void TReserveEntryForm::Repaint()
{
    PaintBox1->update();
    ReserveButton->setEnabled(FEntry.Accepted());
}

void TReserveEntryForm::ShowMember()
{
    const int mno = int(MemberNoEdit->num());
    TMemberRecord member;
    FModules.Members().GetMemberRecord(mno, member);
    // Set after the lookup, so the panel shows the number typed whatever the lookup left in the
    // record.
    member.Number = mno;
    MemberPanel->setText(MemberPanelText(member, FModules.Members().GetMemberClassName(member.MemberClass), false));
    MemberPanel->show();
    // The comment names the reservation of a guest without membership only, so it is hidden once a
    // member number is entered.
    CommentLabel->setVisible(mno == 0);
    CommentEdit->setVisible(mno == 0);
}

// Runs each time one of the fields gains the focus, by key, mouse or FocusField. Going back to an
// earlier field therefore withdraws an accepted table.
void TReserveEntryForm::EnteringField(QWidget* field)
{
    StatusBar1->setText(field->property("Hint").toString());
    if (field == MemberNoEdit) MemberPanel->hide();
    // Both fields need the free tables, so the date, start and stay are checked here even when the
    // staff skipped Enter in them.
    if (field == NsuuEdit || field == RoomNoEdit) {
        TReserveFields fields = Fields();
        const std::optional<TReserveField> refused = FEntry.SpanEntered(fields);
        // Shown even after a refusal, because the refused fields have been reset.
        ShowFields(fields);
        Repaint();
        if (refused) FocusField(*refused);
        return;
    }
    // The comment and the button come after the table was accepted; clearing there would remove
    // the entry's bar.
    if (field != CommentEdit && field != ReserveButton) {
        FEntry.RemoveCandidates();
        Repaint();
    }
}

// Returns true when the key has been dealt with. False, for the fields given to BindFieldKeys,
// lets it go on to the base form.
bool TReserveEntryForm::EnterKey(QWidget* field)
{
    TReserveFields fields = Fields();
    if (field == MemberNoEdit) {
        // An unknown number keeps the focus here, and the line below shows it cleared to 0.
        if (FEntry.MemberEntered(fields)) FocusField(rfYear);
        ShowFields(fields);
        return true;
    }
    if (field == DayEdit || field == MinuteEdit) {
        // The day reads the list from the present hour, the start minute from the hour entered.
        const TReserveField next = field == DayEdit ? FEntry.DayEntered(fields) : FEntry.StartEntered(fields);
        ShowFields(fields);
        Repaint();
        FocusField(next);
        return true;
    }
    if (field == RoomNoEdit) {
        const TReserveField next = FEntry.TableEntered(fields);
        Repaint();
        // After a refusal the focus is already in the table field, so no move is made.
        if (next != rfRoom) FocusField(next);
        return true;
    }
    if (field == CommentEdit) {
        FEntry.CommentEntered(CommentEdit->text());
        // Also enables the button again if it was left before, so the move to it below succeeds.
        Repaint();
        FocusField(rfReserveButton);
        return true;
    }
    if (field == ReserveButton) {
        // click() does nothing on a disabled button, so Enter obeys the same condition as the
        // mouse.
        ReserveButton->click();
        return true;
    }
    return false;
}

void TReserveEntryForm::ReserveClick()
{
    if (!FEntry.Accepted()) return;
    // Stays false when Reserve refuses or throws, and the screen then remains open.
    bool stored = false;
    RunScreenAction(u"予約"_s, [&] { stored = FEntry.Reserve(Fields()); });
    if (stored) {
        done(mrOk);
        return;
    }
    // Entering the table field reads the list again, so a booking made meanwhile on another
    // terminal shows up among the bars.
    FocusField(rfRoom);
}

// Turns focus and key events of the twelve fields into the entry steps. Only the keys dealt with
// here are swallowed; the rest goes on to the base form.
bool TReserveEntryForm::eventFilter(QObject* watched, QEvent* e)
{
    // The base form watches every object of the program: only this screen's fields are ours.
    auto* field = qobject_cast<QWidget*>(watched);
    const std::array<QWidget*, 12> fields = FieldWidgets();
    if (!field || std::find(fields.begin(), fields.end(), field) == fields.end()) return TBaseForm::eventFilter(watched, e);
    if (e->type() == QEvent::FocusIn) {
        // Coming back from a message box is not entering the field again.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) EnteringField(field);
    } else if (e->type() == QEvent::FocusOut) {
        // Counterpart of the hide in EnteringField: the panel is away while the number is typed
        // and comes back with the member found.
        if (field == MemberNoEdit) ShowMember();
        // Leaving the button switches it off until the next Repaint finds an accepted entry.
        if (field == ReserveButton) ReserveButton->setEnabled(false);
    } else if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && EnterKey(field)) return true;
        if (key == Qt::Key_Up && (field == CommentEdit || field == ReserveButton)) {
            // From the button, up leads to the comment, or to the table when a member's booking
            // hides the comment. From the comment it leads to the table.
            FocusField(CommentEdit->isVisible() && field != CommentEdit ? rfComment : rfRoom);
            return true;
        }
        // In the comment the left key has to move the text cursor, so it is left out here.
        if (key == Qt::Key_Left && field != CommentEdit) {
            focusNextPrevChild(false);
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
