/*
 * Takes a party in: member, head count, stay and table are entered, and FCheckIn commits the visit
 * as a stay or as stand-by. The event filter drives the steps: Enter in the member field leads to
 * the reservation grid or the head count, Enter in the table field presses "来店". CommitClick then
 * checks the vacancy, runs the detail form, takes an advance if the option is on, and commits.
 * FMember, ReserveKeyNo and CheckInTime carry the choices between steps, and FBusy turns away card
 * reads, searches and further commits while a step is running. The Execute methods load member
 * record 0 first.
 */
#include "floor/CheckInForm.h"

#include "app/CommonProcedures.h"
#include "app/MainScreenServices.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "devices/MemberCardStep.h"
#include "devices/PointCardModule.h"
#include "floor/CheckInForm2.h"
#include "floor/MemberPanel.h"
#include "floor/MemberSearchForm.h"
#include "floor/NewMemberEntryForm.h"
#include "floor/RowList.h"
#include "floor/StaffFocus.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
QTableWidget* List(QWidget* parent, const QString& name, const QStringList& titles, const QRect& at)
{
    QTableWidget* t = NewRowList(parent, name, titles, at);
    t->horizontalHeader()->setStretchLastSection(true);
    // The shares of the list's width decide, not the style's least width of a column.
    t->horizontalHeader()->setMinimumSectionSize(1);
    return t;
}

// The row must already exist in the table, so callers set the row count first. The table owns the
// new items and drops those they replace.
void SetRow(QTableWidget* t, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

// tag is stored as the property "Tag", which ShowStatus uses as the index of the help text for the
// field. fig is the number of digits, and Execute and the others rely on Setnum to fill the field.
TEditNumX* CheckInNumberField(QWidget* parent, const QString& name, int fig, int tag, const QRect& at)
{
    auto* e = new TEditNumX(parent);
    e->setObjectName(name);
    e->SetFig(fig);
    e->setProperty("Tag", tag);
    e->setGeometry(at);
    e->SetZenkaku(true);
    return e;
}
} // namespace

TCheckInForm::TCheckInForm(TDataModules& modules, std::function<void(const TCheckInSlip&)> printSlip,
                           TPointCardModule* cards, QWidget* parent)
    : TBaseForm(u"CheckInForm"_s, parent), FModules(modules), FCheckIn(modules, std::move(printSlip))
{
    // Without a card unit FCardStep stays null and the form works by keyboard alone. Code that can
    // run in that case tests the pointer before using it.
    if (cards) {
        FCardStep = new TMemberCardStep(*cards, this);
        FCardStep->Taken = [this](const TCardRead& card) { return CardTaken(card); };
    }
    setWindowTitle(u"来店処理"_s);
    resize(1366, 768);
    const std::vector<std::pair<QString, QRect>> labels = {
        {u"会員番号"_s, {20, 20, 140, 44}}, {u"人数"_s, {360, 20, 70, 44}},     {u"滞在時間"_s, {520, 20, 110, 44}},
        {u"時間"_s, {690, 20, 50, 44}},     {u"分"_s, {810, 20, 30, 44}},       {u"テーブル"_s, {880, 20, 100, 44}}};
    for (const auto& [text, at] : labels) (new QLabel(text, this))->setGeometry(at);
    MemberNoEdit = CheckInNumberField(this, u"MemberNoEdit"_s, 8, 1, {160, 20, 180, 44});
    MemberNoEdit->SetZeroDsp(true);
    NsuuEdit = CheckInNumberField(this, u"NsuuEdit"_s, 2, 2, {430, 20, 70, 44});
    HourEdit = CheckInNumberField(this, u"HourEdit"_s, 1, 3, {630, 20, 55, 44});
    MinuteEdit = CheckInNumberField(this, u"MinuteEdit"_s, 2, 4, {745, 20, 60, 44});
    RoomNoEdit = CheckInNumberField(this, u"RoomNoEdit"_s, 4, 5, {980, 20, 110, 44});

    MemberPanel = new QLabel(this);
    MemberPanel->setObjectName(u"MemberPanel"_s);
    MemberPanel->setGeometry(20, 80, 600, 200);
    MemberPanel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    MemberPanel->setFrameShape(QFrame::Panel);
    MemberPanel->hide();
    DBGrid1 = List(this, u"DBGrid1"_s, {u"来店日時"_s, u"利用時間"_s, u"人数"_s, u"テーブル"_s, u"備考"_s},
                   {640, 80, 706, 200});
    // Picks the reservation text in ShowStatus; index 6 there is not used by a field of this form.
    DBGrid1->setProperty("Tag", 7);
    DBGrid1->hide();
    ListView1 = List(this, u"ListView1"_s, {u"テーブル"_s, u"種別"_s, u"滞在可能時間"_s, u"定員"_s}, {20, 300, 655, 370});
    ListView2 = List(this, u"ListView2"_s, {u"テーブル"_s, u"種別"_s, u"待ち時間"_s, u"定員"_s}, {690, 300, 656, 370});
    // Display only: it takes no focus by key or click, so the arrow keys and Enter of the entry
    // work on ListView1 alone.
    ListView2->setFocusPolicy(Qt::NoFocus);
    // Every column of the table lists is sized on each resize (a stretched last column kept
    // the width of a larger list when the screen scaled the lists down).
    for (QTableWidget* t : {ListView1, ListView2}) t->horizontalHeader()->setStretchLastSection(false);
    // The resize that matters for the column widths arrives at the viewport, not at the table,
    // hence a filter on each viewport in addition to those on the widgets below.
    for (QTableWidget* t : {ListView1, ListView2, DBGrid1}) t->viewport()->installEventFilter(this);

    CheckInButton = new QPushButton(u"来店"_s, this);
    CheckInButton->setObjectName(u"CheckInButton"_s);
    CheckInButton->setGeometry(1110, 14, 110, 56);
    StandByButton = new QPushButton(u"待機"_s, this);
    StandByButton->setObjectName(u"StandByButton"_s);
    StandByButton->setGeometry(1230, 14, 110, 56);
    MemberSearchButton = new QPushButton(u"検索(F12)"_s, this);
    MemberSearchButton->setObjectName(u"MemberSearchButton"_s);
    MemberSearchButton->setGeometry(1110, 680, 110, 50);
    CloseButton()->setText(u"キャンセル"_s);
    CloseButton()->setGeometry(1230, 680, 110, 50);
    HelpPanel = new QLabel(this);
    HelpPanel->setObjectName(u"HelpPanel"_s);
    HelpPanel->setGeometry(20, 735, 700, 30);
    ClockPanel = new QLabel(this);
    ClockPanel->setObjectName(u"ClockPanel"_s);
    ClockPanel->setGeometry(730, 735, 400, 30);
    // A click on these buttons leaves the focus where it is, so it does not set off the FocusOut
    // checks of the field being edited. Without autoDefault, Enter in a field does not press one
    // of them by itself.
    for (QPushButton* b : {CheckInButton, StandByButton, MemberSearchButton, CloseButton()}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    for (QWidget* w : {(QWidget*)MemberNoEdit, (QWidget*)NsuuEdit, (QWidget*)HourEdit, (QWidget*)MinuteEdit,
                       (QWidget*)RoomNoEdit, (QWidget*)DBGrid1, (QWidget*)ListView1})
        w->installEventFilter(this);
    BindFieldKeys({NsuuEdit, HourEdit, MinuteEdit});
    connect(CheckInButton, &QPushButton::clicked, this, [this] { CommitClick(false); });
    connect(StandByButton, &QPushButton::clicked, this, [this] { CommitClick(true); });
    connect(MemberSearchButton, &QPushButton::clicked, this, &TCheckInForm::MemberSearch);
    // Moving through the vacant list writes the table number into the field at once. Rows match
    // FQueues.Vacant by index; the bounds test also covers row -1, which the signal gives when
    // there is no current cell.
    connect(ListView1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < int(FQueues.Vacant.size())) RoomNoEdit->Setnum(FQueues.Vacant[size_t(row)].RoomNumber);
    });

    const auto tick = [this] {
        const QDateTime now = TClock::Now();
        ClockPanel->setText(now.toString(u"yyyy/MM/dd"_s) + u" ("_s + QLocale(QLocale::Japanese).dayName(now.date().dayOfWeek())
                            + u") "_s + now.toString(u"hh:mm"_s));
    };
    // Run once by hand, otherwise the panel would be empty until the timer's first second is over.
    tick();
    // Redrawn each second rather than only on second 0, which a late timer on a busy terminal
    // can miss, leaving the panel a minute behind.
    FClock = new QTimer(this);
    connect(FClock, &QTimer::timeout, this, tick);
    FClock->start(1000);

    FillLists();
    NsuuEdit->Setnum(1);
    // The default stay is kept in minutes and split over two fields: 90 becomes 1 hour and 30
    // minutes.
    HourEdit->Setnum(SystemPreset.DefaultStayTime / 60);
    MinuteEdit->Setnum(SystemPreset.DefaultStayTime % 60);
}

TCheckInForm::~TCheckInForm()
{
    // Ends a wait for a card that is still open. Its Taken callback points into this form, so it
    // must not be left waiting when the form goes.
    if (FCardStep) FCardStep->Reset(u".OnDestroy:"_s);
}

void TCheckInForm::OfferCard(int mno)
{
    if (!FCardStep || !FCardStep->Enabled()) return;
    // The member panel is drawn before the question, so the staff can see whose card they are
    // asked about.
    ShowMember();
    if (Prompt().Confirm(u"カードを発行しますか？"_s, mbYesNo) == idYes) FCardStep->IssueCard(FModules.Members(), mno);
}

// Decides what happens to a card that was read and hands back the follow-up as a function instead
// of running it here. A member number of 0 or more goes into the field and continues as if
// entered. A negative one means the card names no member: the staff may register a new one with
// the card kept in the unit, or the read is tried again.
TCardAnswer TCheckInForm::CardTaken(const TCardRead& card)
{
    // Another step is running, for example the detail form, and a new member number must not
    // change the entry underneath it.
    if (FBusy) return {TCardAnswer::Eject};
    if (card.MemberNumber >= 0) {
        MemberNoEdit->Setnum(card.MemberNumber);
        return {TCardAnswer::Eject, {}, [this] { MemberNoEnter(true); }};
    }
    if (Prompt().Confirm(u"カードが無効です。仮登録しますか？"_s, mbYesNo) != idYes) return {TCardAnswer::Again};
    return {TCardAnswer::Keep, {}, [this] { RegisterCardMember(); }};
}

void TCheckInForm::RegisterCardMember()
{
    // The registration form runs its own event loop. The flag turns away cards and commits during
    // that time, and the rollback restores the earlier value on each way out.
    const QScopedValueRollback busy(FBusy, true);
    TMemberDataModule& members = FModules.Members();
    const int mno = members.GetNewNumber();
    QString name;
    QDate birth;
    int sex = 0, memberClass = 0;
    if (TNewMemberEntryForm(members, this).ExecNewMemberEntry(mno, name, birth, sex, memberClass) != mrOk) {
        // Not registered: the card comes out and the next one is awaited.
        FCardStep->Eject();
        FCardStep->Arm();
        return;
    }
    // Written only now, after the entry was confirmed; giving up above leaves no member record
    // behind from this method.
    members.NewMemberRegist(mno, name, birth, sex, memberClass);
    // mno is captured by value, since the callback may run after this method has returned. It
    // passes true to MemberNoEnter because the card is just being issued and must not be offered
    // again.
    FCardStep->IssueInsertedCard(mno, [this, mno] {
        MemberNoEdit->Setnum(mno);
        MemberNoEnter(true);
    });
}

// FQueues is kept as a member, not just drawn, because the selection handler looks up the table
// number by row. Lists and queues must therefore be filled together.
void TCheckInForm::FillLists()
{
    TRoomInfoDataModule& rooms = FModules.Rooms();
    FQueues = BuildRoomQueues(rooms, FModules.RoomPresets(), FModules.Reserve(), TClock::Now(),
                              rooms.Events().LastRoomIndex());
    const auto fill = [](QTableWidget* t, const std::vector<TRoomQueue>& queue) {
        t->setRowCount(int(queue.size()));
        for (int r = 0; r < int(queue.size()); ++r) {
            const TRoomQueue& q = queue[size_t(r)];
            SetRow(t, r, {ToZenkaku(q.RoomNumber), q.RoomClassName, RoomQueueTimeText(q), ToZenkaku(q.LimitPerson)});
        }
    };
    fill(ListView1, FQueues.Vacant);
    fill(ListView2, FQueues.Staying);
}

void TCheckInForm::ShowStatus(QWidget* field)
{
    static const QStringList help = {
        QString(), u"会員番号を入力してください。"_s, u"人数を入力してください。"_s,
        u"滞在時間（時間）を入力してください。"_s, u"滞在時間（分）を入力してください。"_s,
        u"テーブル番号を入力してください。"_s, u"前受金を入力してください。"_s,
        u"↑・↓で選択してください。（Escで予約外の来店）"_s};
    // A widget without the property yields 0, which clears the line, so leaving a field with a
    // help text does not leave that text standing.
    const int tag = field->property("Tag").toInt();
    HelpPanel->setText(tag > 0 && tag < help.size() ? help[tag] : QString());
}

// Opens the form with the table number already filled in. Member record 0 stands for no member and
// is loaded first, so FMember does not hold an earlier member if none is entered.
int TCheckInForm::Execute(int roomNo)
{
    FModules.Members().GetMemberRecord(0, FMember);
    RoomNoEdit->Setnum(roomNo);
    MemberNoEdit->setFocus();
    return exec();
}

int TCheckInForm::Execute2(int& rptr)
{
    FModules.Members().GetMemberRecord(0, FMember);
    MemberNoEdit->setFocus();
    const int result = exec();
    // rptr is changed only on mrOk; after a cancel the caller keeps its own value even though a
    // table had been chosen.
    if (result == mrOk && FChosenRptr >= 0) rptr = FChosenRptr;
    return result;
}

// Checks in without showing this window: the table is given, the party starts as one person
// without a member and with the default stay, and the detail form asks for the rest. That form can
// also choose stand-by here, which CommitClick decides by its button instead.
int TCheckInForm::Execute3(int roomNo)
{
    FModules.Members().GetMemberRecord(0, FMember);
    RoomNoEdit->Setnum(roomNo);
    // Vacancy first: an occupied table keeps its visit and its open bill.
    const int rptr = FCheckIn.VacantRoomPointer(roomNo);
    if (rptr < 0) return mrCancel;
    FChosenRptr = rptr;
    TCheckInEntry entry;
    entry.RoomNumber = roomNo;
    entry.Persons = 1;
    int stay = SystemPreset.DefaultStayTime;
    Currency total;
    TLateInEarlyOutList guests;
    TCheckInForm2 detail(FModules, this);
    const int result = detail.Execute2(rptr, 0, 0, entry.Persons, entry.GuideNo, stay, total, guests, entry.StandBy);
    // Both results mean a confirmed entry; which of the two it was travels in entry.StandBy.
    // Anything else ends before an advance is asked for or a visit is written.
    if (result != mrOk && result != mrStandBy) return result;
    entry.StayHours = stay / 60;
    entry.StayMinutes = stay % 60;
    // The entry holds only a pointer to this local list, so it must not be used after this method
    // returns. Finish completes within that time.
    entry.Guests = &guests;
    entry.GuestLog = detail.LogLine();
    // Without the main window there is no field to go back to, so a declined advance and a refused
    // commit are both reported as mrCancel.
    return Finish(rptr, entry, total) == ciDone ? mrOk : mrCancel;
}

bool TCheckInForm::RunAdvance(int rptr, TCheckInEntry& entry, Currency guestsCharge)
{
    const auto& advance = MainScreenServices().CheckInAdvance;
    // With no advance service registered the check-in goes on without an advance, rather than
    // being blocked.
    if (!advance) return true;
    // amount works both ways: it goes in as the base for the proposal and comes back as the
    // advance to record. The entry is filled only after mrOk, so a declined advance leaves
    // AdvanceTaken as it was.
    Currency amount = FCheckIn.AdvanceBase(entry, guestsCharge), fee;
    int seisanClass = AdvanceCashClass;
    if (advance(this, rptr, 0, amount, fee, seisanClass) != mrOk) return false;
    entry.AdvanceTaken = true;
    entry.Advance = amount;
    entry.CardFee = fee;
    entry.AdvanceClass = seisanClass;
    return true;
}

// The advance comes before the commit because its amount, fee and class are part of the entry
// being written. Declining it returns -1 and nothing is committed.
int TCheckInForm::Finish(int rptr, TCheckInEntry& entry, Currency guestsCharge)
{
    if (SystemOption(spMaeukekin) && !RunAdvance(rptr, entry, guestsCharge)) return -1;
    return FCheckIn.Commit(entry);
}

void TCheckInForm::CommitClick(bool standBy)
{
    if (FBusy) return;
    // Held until the method returns. The detail form, the advance and any message run event loops
    // in which a card or a click could otherwise start a second step.
    const QScopedValueRollback busy(FBusy, true);
    // The button takes no focus: the member field's wait for a card ends here as on leaving it.
    if (FCardStep) FCardStep->Reset(u".MemberNoEditExit:"_s);
    QPushButton* button = standBy ? StandByButton : CheckInButton;
    button->setEnabled(false);
    // Gives the button back on each return below and also when something throws, so none of the
    // exits has to remember it.
    struct TReenable {
        QPushButton* Button;
        ~TReenable() { Button->setEnabled(true); }
    } reenable{button};

    const int roomNo = int(RoomNoEdit->num());
    const int rptr = FCheckIn.VacantRoomPointer(roomNo);
    // No usable vacant table under this number: the field is cleared and focused, and the other
    // entries stay for another try.
    if (rptr < 0) {
        RoomNoEdit->Setnum(0);
        RoomNoEdit->setFocus();
        return;
    }
    FChosenRptr = rptr;
    TCheckInEntry entry;
    entry.RoomNumber = roomNo;
    // The member comes from FMember, not from the number field, so the field and the record have
    // to be changed together (see MemberNoEnter).
    entry.MemberNumber = FMember.Number;
    entry.Persons = int(NsuuEdit->num());
    entry.StandBy = standBy;
    entry.ReserveKeyNo = ReserveKeyNo;
    entry.CheckInTime = CheckInTime;
    // One value in minutes for the detail form: 2 hours and 30 minutes go in as 150. It may come
    // back changed.
    int stay = int(HourEdit->num() * 60 + MinuteEdit->num());
    Currency total;
    TLateInEarlyOutList guests;
    TCheckInForm2 detail(FModules, this);
    if (detail.Execute(rptr, 0, FMember.Number, entry.Persons, entry.GuideNo, stay, total, guests) != mrOk) {
        RoomNoEdit->setFocus();
        return;
    }
    // The detail form may have altered the head count and the stay. They are written back so that,
    // if the commit sends the staff back to this form, the fields show the values last agreed: 150
    // minutes read 2 and 30.
    NsuuEdit->Setnum(entry.Persons);
    HourEdit->Setnum(stay / 60);
    MinuteEdit->Setnum(stay % 60);
    entry.StayHours = stay / 60;
    entry.StayMinutes = stay % 60;
    entry.Guests = &guests;
    entry.GuestLog = detail.LogLine();
    // Success and failure close the form. A conflict with a reservation keeps it open on the hours
    // of the stay, and the remaining outcomes, a declined advance among them, return to the table
    // number.
    switch (Finish(rptr, entry, total)) {
    case ciDone: done(mrOk); break;
    case ciFailed: done(mrCancel); break;
    case ciReserveConflict: HourEdit->setFocus(); break;
    default: RoomNoEdit->setFocus(); break;
    }
}

// Looks up the entered number and leads to the next field. A known member is shown, warned about
// if expired, and taken on to the reservations. An unknown number can be registered on the spot
// and then goes straight to the head count. fromCard suppresses the offer of a card, as the member
// has just used or received one.
void TCheckInForm::MemberNoEnter(bool fromCard)
{
    const QScopedValueRollback busy(FBusy, true);
    const int mno = int(MemberNoEdit->num());
    TMemberDataModule& members = FModules.Members();
    if (!members.GetMemberRecord(mno, FMember)) {
        // Registered only when the entry was confirmed, with the class it chose.
        if (!RegisterMemberOnTheSpot(members, mno, this)) {
            // The field and FMember go back to 0 together. Clearing only the field would leave
            // CommitClick with the record of the refused number.
            MemberNoEdit->Setnum(0);
            members.GetMemberRecord(0, FMember);
            return;
        }
        members.GetMemberRecord(mno, FMember);
        ShowMember();
        if (!fromCard) OfferCard(mno);
        NsuuEdit->setFocus();
        return;
    }
    // Number 0 is a guest without membership, so there is nobody to issue a card for.
    if (mno > 0 && !fromCard) OfferCard(mno);
    ShowMember();
    // Said once, when the member is entered, not at every redraw of the panel.
    if (FMember.Kigen.isValid() && GetBusinessDate(TClock::Now()) > FMember.Kigen)
        Prompt().Warning(u"会員期限が切れています"_s);
    ReservationStep();
}

void TCheckInForm::MemberSearch()
{
    if (FBusy) return;
    int mno = -1;
    {
        // The flag covers just the search window and is released before MemberNoEnter, which sets
        // it for its own part.
        const QScopedValueRollback busy(FBusy, true);
        TMemberSearchForm(FModules.Members(), this).ExecuteMemberSearch(mno);
    }
    // mno keeps its -1 when nothing was chosen, and the entry stays as it was. 0 would be passed
    // on as a number.
    if (mno < 0) return;
    MemberNoEdit->Setnum(mno);
    MemberNoEnter();
}

void TCheckInForm::ShowMember()
{
    const TMemberRecord& m = FMember;
    // The same date test as in MemberNoEnter, but without a message, because the panel is redrawn
    // each time the member field is left.
    const bool expired = m.Number != 0 && m.Kigen.isValid() && GetBusinessDate(TClock::Now()) > m.Kigen;
    MemberPanel->setText(MemberPanelText(m, FModules.Members().GetMemberClassName(m.MemberClass), expired));
    MemberPanel->show();
}

void TCheckInForm::ReservationStep()
{
    // The rows stay in FReservations in the order of the grid, since TakeReservation finds the
    // picked one by its row. With none found the grid is skipped and the head count is next.
    FReservations = MemberReservations(FModules.Database(), FMember.Number, TClock::Now());
    if (FReservations.empty()) {
        DBGrid1->hide();
        NsuuEdit->setFocus();
        return;
    }
    DBGrid1->setRowCount(int(FReservations.size()));
    for (int r = 0; r < int(FReservations.size()); ++r) {
        const TMemberReservation& x = FReservations[size_t(r)];
        SetRow(DBGrid1, r, {x.StartTime.toString(u"MM/dd hh:mm"_s), StayText(x.StayMinutes), QString::number(x.Persons),
                            QString::number(x.RoomNumber), x.ReserveName});
    }
    DBGrid1->show();
    // Makes the first reservation current, so that Enter works at once without an arrow key.
    DBGrid1->setCurrentCell(0, 0);
    DBGrid1->setFocus();
}

void TCheckInForm::TakeReservation()
{
    const int row = DBGrid1->currentRow();
    if (row < 0 || row >= int(FReservations.size())) return;
    const TMemberReservation& x = FReservations[size_t(row)];
    NsuuEdit->Setnum(x.Persons);
    // HourEdit is set up for one digit, so the hours stop at 9: a reservation of 10 hours 30
    // minutes is entered as 9 and 30.
    HourEdit->Setnum(std::min(x.StayMinutes / 60, 9));
    MinuteEdit->Setnum(x.StayMinutes % 60);
    RoomNoEdit->Setnum(x.RoomNumber);
    // From here on the commit carries the reservation's key. It stays set until the member field
    // is entered again or the reservations are dismissed with Escape.
    ReserveKeyNo = x.KeyNo;
    // The time of the pick is the check-in time, not the time of the commit.
    CheckInTime = TClock::Now();
    DBGrid1->hide();
    NsuuEdit->setFocus();
}

// Sees the events of the watched fields and lists before they do. Resizing sets the column widths,
// focus changes set help, times and checks, and keys move the entry forward. Returning true uses a
// key up; everything else goes on to the base form.
bool TCheckInForm::eventFilter(QObject* watched, QEvent* e)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (e->type() == QEvent::Resize) {
        // The columns keep their shares of the list's width: class, time and capacity 18, 14
        // and 6 of 46 in the table lists, the capacity never narrower than its title, the
        // number the rest; the reservation grid 11, 8, 4 and 6 of 45.
        const int width = static_cast<QResizeEvent*>(e)->size().width();
        for (QTableWidget* t : {ListView1, ListView2}) {
            if (watched != t->viewport()) continue;
            const int capacity = std::max(width * 6 / 46, t->horizontalHeader()->sectionSizeHint(3));
            // The number takes what the others leave, but at least 1. For a width of 460 and a
            // capacity title of 60 or less: class 180, time 140, capacity 60, number 80.
            t->setColumnWidth(0, std::max(1, width - width * 18 / 46 - width * 14 / 46 - capacity));
            t->setColumnWidth(1, width * 18 / 46);
            t->setColumnWidth(2, width * 14 / 46);
            t->setColumnWidth(3, capacity);
        }
        // Only four of the five columns are sized; the last one is stretched and takes the rest.
        // For a width of 450 they get 110, 80, 40 and 60, and the remarks 160.
        if (watched == DBGrid1->viewport())
            for (const auto& [column, part] : {std::pair{0, 11}, {1, 8}, {2, 4}, {3, 6}})
                DBGrid1->setColumnWidth(column, width * part / 45);
    } else if (e->type() == QEvent::FocusIn && field) {
        ShowStatus(field);
        if (field == MemberNoEdit) {
            MemberPanel->hide();
            // Going back to the member field starts the choice over: a reservation picked for the
            // earlier member must not be committed with another one.
            ReserveKeyNo = 0;
            if (FCardStep && ByStaff(e)) FCardStep->Arm();
        }
        // Without a reservation the visit starts when the table number is reached. With one, the
        // time set by TakeReservation is kept.
        if (field == RoomNoEdit && ReserveKeyNo == 0) CheckInTime = TClock::Now();
    } else if (e->type() == QEvent::FocusOut) {
        if (field == MemberNoEdit) {
            ShowMember();
            if (FCardStep && ByStaff(e)) FCardStep->Reset(u".MemberNoEditExit:"_s);
        } else if (field == NsuuEdit && NsuuEdit->num() == 0) {
            Prompt().Warning(u"人数を入力してください。"_s);
            // A valid count is put back before the focus returns, so the same check does not fire
            // again when the field is left unchanged.
            NsuuEdit->Setnum(1);
            // The focus is still on its way to the next widget during FocusOut. Asking for it back
            // has to wait until the event loop has finished that change.
            QTimer::singleShot(0, NsuuEdit, [this] { NsuuEdit->setFocus(); });
        } else if (field == MinuteEdit && MinuteEdit->num() >= 60) {
            Prompt().Warning(u"滞在時間(分)が正しくありません。"_s);
            // 59 is the highest value accepted; an entry of 75 is reset to 0 and not carried over
            // into the hours.
            MinuteEdit->Setnum(0);
            QTimer::singleShot(0, MinuteEdit, [this] { MinuteEdit->setFocus(); });
        } else if (field == DBGrid1) {
            DBGrid1->hide();
        }
    } else if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Works from each of the watched fields and lists, as it is tested before any field of its
        // own.
        if (key == Qt::Key_F12) {
            MemberSearch();
            return true;
        }
        if (field == MemberNoEdit && enter) {
            MemberNoEnter();
            return true;
        }
        if (field == DBGrid1 && enter) {
            TakeReservation();
            return true;
        }
        if (field == DBGrid1 && key == Qt::Key_Escape) {
            // Escape here means a visit apart from the reservations. The key is used up, so it
            // does not reach the dialog and close it, and the cleared time is set again on
            // entering the table number.
            ReserveKeyNo = 0;
            CheckInTime = {};
            NsuuEdit->setFocus();
            return true;
        }
        if (field == RoomNoEdit && enter) {
            // Goes through the button, so a disabled one, as during a running commit, ignores
            // Enter as well.
            CheckInButton->click();
            return true;
        }
        // The arrows lead from the table number into the vacant list, provided it has rows.
        // Changing the current cell there fills the field through the list's signal.
        if (field == RoomNoEdit && (key == Qt::Key_Up || key == Qt::Key_Down) && ListView1->rowCount() > 0) {
            ListView1->setFocus();
            ListView1->setCurrentCell(0, 0);
            return true;
        }
        if (field == ListView1 && enter) {
            // Nothing is copied here: the selection has already put the number into the field, and
            // a second Enter then checks in.
            RoomNoEdit->setFocus();
            return true;
        }
        // Left steps back to the previous field. The two lists are left out because the key moves
        // the current cell there.
        if (key == Qt::Key_Left && field != ListView1 && field != DBGrid1) {
            focusNextPrevChild(false);
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}
