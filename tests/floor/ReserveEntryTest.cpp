// Taking and cancelling reservations without a window, and the timeline view they draw: the
// floor of the fixture has tables 1 and 2 (4 seats) and 3 (6 seats); it is 21:30 on 5 August.

#include "FloorScreenFixture.h"

#include "app/PromptService.h"
#include "floor/ReserveCancel.h"
#include "floor/ReserveEntry.h"
#include "floor/ReserveTimeline.h"
#include "model/ReserveDataModule.h"
#include "model/QueryRows.h"
#include "platform/db/Database.h"

using namespace Qt::StringLiterals;

namespace {

// Drives TReserveEntry without its window. A test changes Fields, calls the methods that the form
// calls as staff leave each field, and compares the returned focus, the recorded prompts, the bars
// in List() and the stored rows.
class ReserveEntryTest : public TFloorScreenFixture {
protected:
    void SetUp() override
    {
        TFloorScreenFixture::SetUp();
        SystemPreset.UpdateTime = QTime(6, 0);
        Data().Member({.Number = 12, .Name = u"山田"_s});
        FEntry = std::make_unique<TReserveEntry>(Reserve(), Presets(), Modules().Members(), Db(), 3, nullptr);
        // Open fills in the date and time, so the start, stay and guests are set after it. The
        // tests then share one valid request: 22:00 to 23:00 for two.
        FEntry->Open(Fields);
        Fields.StartHour = 22;
        Fields.StartMinute = 0;
        Fields.StayHours = 1;
        Fields.StayMinutes = 0;
        Fields.Persons = 2;
    }

    TReserveEntry& Entry() { return *FEntry; }
    // Hours from 24 on fall on the next day, so At(25) is 01:00 on 6 August and a span past
    // midnight can be written plainly.
    static QDateTime At(int hour, int minute = 0)
    {
        const QDate day(2026, 8, 5);
        return hour < 24 ? QDateTime(day, QTime(hour, minute)) : QDateTime(day.addDays(1), QTime(hour - 24, minute));
    }
    // The table is given by its pointer, which counts from 0: Stored(1, ...) books table number 2.
    // The returned number identifies the reservation for SetKanriNo.
    int Stored(int rptr, int startHour, int endHour, const QString& name = u"予約"_s)
    {
        return Reserve().InsertReserve(0, At(startHour), At(endHour), rptr, 0, 0, 2, name, 0);
    }
    // The entry's bars of kinds 3 to 5 as "rptr kind name".
    QStringList Candidates() const
    {
        QStringList out;
        // Relies on the order of the kinds: rkFree comes first among those the entry adds itself,
        // after the settled, reserved and running ones.
        for (const TReserveListItem& item : FEntry->List())
            if (item.Kind >= TReserveListItem::rkFree)
                out << u"%1 %2 %3"_s.arg(item.Rptr).arg(int(item.Kind)).arg(item.Name);
        return out;
    }
    QStringList PromptTexts() const
    {
        QStringList out;
        for (const TRecordedPrompt& p : Prompts->Prompts) out << p.Text;
        return out;
    }

    TPromptsInstalled Prompts;
    TReserveFields Fields;

private:
    // A pointer because the entry needs the fixture's modules and can only be built in SetUp.
    // Declared last, it is destroyed before Prompts and Fields.
    std::unique_ptr<TReserveEntry> FEntry;
};

TEST_F(ReserveEntryTest, OpensOnTodayAtThePresentHour)
{
    EXPECT_EQ(QDate(Fields.Year, Fields.Month, Fields.Day), QDate(2026, 8, 5));
    // The present time of 21:30 is taken down to the full hour. The start of 22 set in SetUp does
    // not move the origin yet; that happens once the span is entered.
    EXPECT_EQ(Entry().Origin(), At(21));
}

// Each bad entry is said, the fields it concerns are reset and the focus goes back to them.
TEST_F(ReserveEntryTest, SpanEntriesAreCheckedInTheFieldsOrder)
{
    struct TCase {
        const char* Why;
        std::function<void(TReserveFields&)> Change;
        // Where the focus must go, or nullopt when the span is accepted.
        std::optional<TReserveField> Focus;
        QString Message;
        // Looks at the fields after the call, since SpanEntered may change the ones it was given.
        std::function<bool(const TReserveFields&)> Reset;
    };
    // What is reset differs: a wrong date returns to today, a wrong time to the present 21:30 and
    // an impossible stay to 0:00, but a stay that is merely too short keeps its 29 minutes.
    const std::vector<TCase> cases = {
        {"a stay of 0:29 is too short", [](TReserveFields& f) { f.StayHours = 0; f.StayMinutes = 29; }, rfStayHours,
         u"滞在予定時間は30分以上指定してください。"_s, [](const TReserveFields& f) { return f.StayMinutes == 29; }},
        {"a stay of 0:30 is the shortest taken", [](TReserveFields& f) { f.StayHours = 0; f.StayMinutes = 30; },
         std::nullopt, QString(), [](const TReserveFields&) { return true; }},
        {"30 February does not exist", [](TReserveFields& f) { f.Month = 2; f.Day = 30; }, rfYear,
         u"日付の指定が違います。"_s, [](const TReserveFields& f) { return f.Month == 8 && f.Day == 5; }},
        {"24:00 is no start time", [](TReserveFields& f) { f.StartHour = 24; }, rfStartHour,
         u"来店予定時刻の指定が違います。"_s,
         [](const TReserveFields& f) { return f.StartHour == 21 && f.StartMinute == 30; }},
        {"a stay of 1:60", [](TReserveFields& f) { f.StayMinutes = 60; }, rfStayHours, u"滞在予定時間の指定が違います。"_s,
         [](const TReserveFields& f) { return f.StayHours == 0 && f.StayMinutes == 0; }},
    };
    for (const TCase& c : cases) {
        // Each case spoils a fresh copy of the valid request, so one entry is wrong at a time and
        // no reset reaches the next case.
        TReserveFields fields = Fields;
        c.Change(fields);
        Prompts->Prompts.clear();
        // Takes away the free tables left by an accepted case, such as the stay of 0:30. The next
        // refusal would otherwise seem to offer tables.
        Entry().RemoveCandidates();
        EXPECT_EQ(Entry().SpanEntered(fields), c.Focus) << c.Why;
        EXPECT_EQ(PromptTexts(), c.Message.isEmpty() ? QStringList() : QStringList{c.Message}) << c.Why;
        EXPECT_TRUE(c.Reset(fields)) << c.Why;
        // The two must agree: a focus to go back to means no free tables, and no focus means at
        // least one.
        EXPECT_EQ(Candidates().isEmpty(), c.Focus.has_value()) << c.Why << ": free tables only once accepted";
    }
}

TEST_F(ReserveEntryTest, FreeTablesAreMarkedByWhetherTheySeatTheGuests)
{
    Stored(1, 22, 23);              // table 2 is booked over the whole span
    Stored(0, 21, 22, u"前"_s);     // table 1's reservation ends as the asked one starts
    // Six guests separate the two kinds of free table: table 1 with 4 seats gets kind 4, table 3
    // with 6 seats gets kind 3.
    Fields.Persons = 6;
    EXPECT_EQ(Entry().SpanEntered(Fields), std::nullopt);
    // Accepting the span moves the timeline from 21:00 to the hour of the asked start.
    EXPECT_EQ(Entry().Origin(), At(22));
    // Touching spans leave table 1 free on the timeline; table 3 seats six.
    EXPECT_EQ(Candidates(), (QStringList{u"0 4 定員 4名"_s, u"2 3 定員 6名"_s}));

    // Choosing table 1 asks about the seats; "いいえ" keeps the focus and accepts nothing.
    Fields.RoomNumber = 1;
    // Table number 1 is pointer 0. The seats are asked about before the overlap is looked at, so
    // "いいえ" leaves a single prompt.
    Prompts->Answers = {idNo};
    EXPECT_EQ(Entry().TableEntered(Fields), rfRoom);
    EXPECT_EQ(PromptTexts(), QStringList{u"人数が定員を超えますがよろしいですか？"_s});
    EXPECT_FALSE(Entry().Accepted());
    // "はい": the touching reservation is an overlap all the same.
    Prompts->Prompts.clear();
    Prompts->Answers = {idYes};
    // The stored reservation ends at 22:00, exactly when the asked one starts. The timeline
    // offered the table, but the check on choosing it counts equal times as an overlap.
    EXPECT_EQ(Entry().TableEntered(Fields), rfRoom);
    EXPECT_EQ(PromptTexts(), (QStringList{u"人数が定員を超えますがよろしいですか？"_s, u"予約が重複しています。"_s}));
    EXPECT_FALSE(Entry().Accepted());
}

// Both ends count, and a stored reservation inside the asked span is an overlap too.
TEST_F(ReserveEntryTest, OverlapsAreRefusedAtTheTableAndAtTheReservation)
{
    // Starts at 23:00, the very minute the asked span of 22:00 to 23:00 ends.
    Stored(1, 23, 24);
    // 22:30 to 22:45 lies wholly inside the asked span, so neither end of that span falls within
    // it. A check of the two ends alone would miss it.
    Data().Execute(u"INSERT INTO \"Reserve\" (\"KeyNo\", \"KanriNo\", \"StartTime\", \"EndTime\", \"Rptr\", "
                   "\"StoreNo\", \"MemberNo\", \"Persons\", \"Tanto\") VALUES (0, 0, :P1, :P2, 2, 0, 0, 2, 0)"_s,
                   {At(22, 30), At(22, 45)});
    // The table numbers 2 and 3 stand for the pointers 1 and 2 booked above.
    for (int number : {2, 3}) {
        Prompts->Prompts.clear();
        Fields.RoomNumber = number;
        EXPECT_EQ(Entry().TableEntered(Fields), rfRoom) << number;
        // Reserve makes the check again by itself and does not rely on TableEntered having
        // accepted the table, which is why the warning comes twice.
        EXPECT_FALSE(Entry().Reserve(Fields)) << number;
        EXPECT_EQ(PromptTexts(), (QStringList{u"予約が重複しています。"_s, u"予約が重複しています。"_s})) << number;
    }
    // Only the two rows put in above remain, so neither refusal wrote anything.
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reserve\""_s), 2);
}

TEST_F(ReserveEntryTest, UnknownMembersAndTablesAreRefused)
{
    Fields.MemberNo = 99;
    EXPECT_FALSE(Entry().MemberEntered(Fields));
    // The unknown number is cleared to 0, the value for a guest without membership.
    EXPECT_EQ(Fields.MemberNo, 0);
    Fields.MemberNo = 12;
    // A known member is accepted silently: the list of prompts below has nothing for this call.
    EXPECT_TRUE(Entry().MemberEntered(Fields));
    Fields.RoomNumber = 9;
    EXPECT_EQ(Entry().TableEntered(Fields), rfRoom);
    // The table number is checked here too, so calling Reserve straight after a refused table
    // cannot store a row.
    EXPECT_FALSE(Entry().Reserve(Fields));
    EXPECT_EQ(PromptTexts(), (QStringList{u"その会員番号は未登録です。"_s, u"テーブル番号が違います。"_s,
                                          u"テーブル番号が違います。"_s}));
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reserve\""_s), 0);
}

TEST_F(ReserveEntryTest, AMembersReservationIsStoredAndMarkedOnTheFloor)
{
    Fields.MemberNo = 12;
    Fields.RoomNumber = 2;
    ASSERT_EQ(Entry().SpanEntered(Fields), std::nullopt);
    // The member supplies the name, so the comment is skipped and the focus goes straight to the
    // button.
    EXPECT_EQ(Entry().TableEntered(Fields), rfReserveButton);
    EXPECT_EQ(Candidates(), QStringList{u"1 5 山田"_s});   // the free tables give way to the choice
    // Emptied just before Reserve, so that the mark found below comes from storing and not from an
    // earlier step.
    Signals().clear();
    ASSERT_TRUE(Entry().Reserve(Fields));
    const TQueryRows rows = TQueryRows::Read(Db(), u"SELECT * FROM \"Reserve\""_s);
    ASSERT_EQ(rows.Count(), 1);
    // 0 means that no check-in has taken the reservation; the list of the cancel shows only those.
    EXPECT_EQ(rows.Field(0, u"KanriNo"_s).AsInteger(), 0);
    EXPECT_EQ(rows.Field(0, u"StartTime"_s).AsDateTime(), At(22));
    EXPECT_EQ(rows.Field(0, u"EndTime"_s).AsDateTime(), At(23));
    // The row holds the pointer, one less than the table number 2 that was entered.
    EXPECT_EQ(rows.Field(0, u"Rptr"_s).AsInteger(), 1);
    EXPECT_EQ(rows.Field(0, u"MemberNo"_s).AsInteger(), 12);
    EXPECT_EQ(rows.Field(0, u"Persons"_s).AsInteger(), 2);
    EXPECT_EQ(rows.Field(0, u"Name"_s).AsString(), u"山田"_s);
    EXPECT_EQ(rows.Field(0, u"Tanto"_s).AsInteger(), 0);
    EXPECT_TRUE(Signals().contains(u"mark 1 set"_s));
    ASSERT_EQ(Reserve().ReserveDataList().size(), 1u);   // the floor's timeline follows
}

TEST_F(ReserveEntryTest, AGuestWithoutMembershipIsNamedByTheComment)
{
    Fields.RoomNumber = 3;
    // Without a member there is no name yet, so the focus goes to the comment and not to the
    // button.
    EXPECT_EQ(Entry().TableEntered(Fields), rfComment);
    // A comment longer than the column keeps its first twenty characters.
    const QString comment = u"佐藤様ご一行（会社の歓送迎会、幹事は鈴木様です）"_s;
    Entry().CommentEntered(comment);
    // The bar shows the comment in full; it is shortened only when the row is stored.
    EXPECT_EQ(Candidates(), QStringList{u"2 5 "_s + comment});
    Fields.Comment = comment;
    ASSERT_TRUE(Entry().Reserve(Fields));
    EXPECT_EQ(TQueryRows::Read(Db(), u"SELECT \"Name\" FROM \"Reserve\""_s).Field(0, u"Name"_s).AsString(),
              comment.left(20));
}

// Another terminal booking the same table at this moment holds it: this one fails and writes
// nothing, instead of both storing.
TEST_F(ReserveEntryTest, TwoTerminalsCannotBookOneTableAtOnce)
{
    // A second connection to the same database plays the other terminal, with transactions and
    // locks of its own.
    TDatabase other;
    other.Attach(DatabasePath());
    {
        // The inner block ends this transaction before the connection is detached below.
        TTransaction unit(other);
        TQuery lock(unit, u"SELECT \"RoomPointer\" FROM \"RoomPreset\" WHERE \"RoomPointer\" = 1 WITH LOCK"_s);
        // Fetching the row takes its lock. Closing the query does not give it back, because the
        // lock belongs to the transaction and lasts until the commit.
        lock.OpenFirst();
        lock.Close();
        TQuery insert(unit, u"INSERT INTO \"Reserve\" (\"KeyNo\", \"KanriNo\", \"StartTime\", \"EndTime\", \"Rptr\", "
                            "\"StoreNo\", \"MemberNo\", \"Persons\", \"Tanto\") VALUES (0, 0, :S, :E, 1, 0, 0, 2, 0)"_s);
        insert.Param(u"S"_s).SetDateTime(At(22));
        insert.Param(u"E"_s).SetDateTime(At(23));
        // Written but not committed, this row is invisible to the entry's connection. The overlap
        // check could not find it, so the lock on the table's row is what has to stop the second
        // booking.
        insert.Execute();
        Fields.RoomNumber = 2;
        // The held row shows up as a database error and not as false, which is kept for refusals
        // that were explained to the staff.
        EXPECT_THROW(Entry().Reserve(Fields), EDatabaseError);
        unit.Commit();
    }
    other.Detach();
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"Reserve\""_s), 1);
    // Committed, the other booking is seen by the overlap check.
    EXPECT_FALSE(Entry().Reserve(Fields));
    // A single prompt from two attempts: the one that failed on the lock threw without a message,
    // and only the second found the overlap.
    EXPECT_EQ(PromptTexts(), QStringList{u"予約が重複しています。"_s});
}

// The overlap found at "予約" is said once the unit has ended: while the warning waits, another
// terminal can take the table's row.
TEST_F(ReserveEntryTest, TheOverlapWarningWaitsWithTheTableFree)
{
    // Table 2 is booked from 23:00, which touches the end of the asked span and is enough for the
    // warning.
    Stored(1, 23, 24);
    TDatabase other;
    other.Attach(DatabasePath());
    // Stands in for the prompt window. At the moment the warning would be on screen it tries to
    // lock the table's row from the other connection, and it notes the text only if that works.
    struct TTryTheTable : TPromptService {
        TDatabase& Other;
        QStringList Free;
        explicit TTryTheTable(TDatabase& db) : Other(db) {}
        int Show(TPromptKind, const QString& text, int) override
        {
            // Left uncommitted on purpose of the probe alone: nothing is written, and the lock
            // goes when the transaction ends with this call.
            TTransaction unit(Other);
            TQuery lock(unit, u"SELECT \"RoomPointer\" FROM \"RoomPreset\" WHERE \"RoomPointer\" = 1 WITH LOCK"_s);
            try {
                lock.OpenFirst();
                lock.Close();
                Free << text;
            } catch (const EDatabaseError&) {
            }
            // Answers at once, whether or not the row could be locked; a row still held shows as a
            // text missing from Free.
            return idOK;
        }
    };
    auto owned = std::make_unique<TTryTheTable>(other);
    // The ownership moves to SetPromptService below, so a reference is kept to read the results
    // afterwards.
    TTryTheTable& prompts = *owned;
    auto previous = SetPromptService(std::move(owned));
    Fields.RoomNumber = 2;
    EXPECT_FALSE(Entry().Reserve(Fields));
    // Copied first, because the next line hands the service back as a return value that is
    // dropped, and the reference dies with it.
    const QStringList free = prompts.Free;
    SetPromptService(std::move(previous));
    other.Detach();
    EXPECT_EQ(free, QStringList{u"予約が重複しています。"_s});
}

TEST_F(ReserveEntryTest, CancelListsOpenReservationsAndDeletesAfterTheQuestion)
{
    // Stored with the later start first, so the order of the rows below must come from sorting and
    // not from insertion.
    Stored(2, 23, 25, u"後"_s);
    const int taken = Stored(0, 22, 23, u"来店済"_s);
    Stored(1, 22, 23, u"先"_s);
    // Gives the reservation a number as a check-in does, which takes it out of the open ones.
    Reserve().SetKanriNo(taken);
    TReserveCancel cancel(Db(), Reserve(), nullptr);
    cancel.Load();
    ASSERT_EQ(cancel.Rows().size(), 2u);   // by start; the one a check-in took is not open
    EXPECT_EQ(cancel.Rows()[0].RoomNumber, 2);
    // From 23:00 to 25:00, that is 01:00 the next day, makes 120 minutes, shown in the question as
    // 2:00.
    EXPECT_EQ(cancel.Rows()[1].StayMinutes, 120);
    EXPECT_EQ(TReserveCancel::Question(cancel.Rows()[1]),
              u"次の予約を削除しますか？\r\n開始：2026/08/05 23:00 滞在予定：2:00\r\n人数：2 テーブル：3 後"_s);

    Prompts->Answers = {idNo};
    EXPECT_FALSE(cancel.Delete(0));
    // The second button, "No", is the default, so pressing Enter alone does not delete a
    // reservation.
    EXPECT_EQ(Prompts->Prompts.back().Flags, mbYesNo | mbDefButton2);
    EXPECT_EQ(cancel.Rows().size(), 2u);
    // Storing the reservations and the steps before may have left marks, so the record is emptied
    // ahead of the deletion.
    Signals().clear();
    Prompts->Answers = {idYes};
    // The argument is the position in Rows(), not the reservation's number. After the deletion the
    // rows move up, and position 0 is another reservation.
    EXPECT_TRUE(cancel.Delete(0));
    ASSERT_EQ(cancel.Rows().size(), 1u);
    EXPECT_EQ(cancel.Rows()[0].Name, u"後"_s);
    // The table's only reservation went: its mark is cleared and not set again.
    EXPECT_TRUE(Signals().contains(u"mark 1"_s));
    EXPECT_FALSE(Signals().contains(u"mark 1 set"_s));
}

TEST(ReserveTimelineViewTest, HourLinesWrapPastMidnight)
{
    // From 21:00 the labels begin one hour in, at 22, and end at 2. The left border, the origin
    // itself, gets none.
    const TReserveTimelineView view = BuildReserveTimelineView(QDateTime(QDate(2026, 8, 5), QTime(21, 0)), {}, 3, {});
    EXPECT_EQ(QStringList(view.HourLabels.begin(), view.HourLabels.end()),
              (QStringList{u"22"_s, u"23"_s, u"0"_s, u"1"_s, u"2"_s}));
    // The number of rows is taken from the argument even though the list of tables is empty.
    EXPECT_EQ(view.Rows, 3);
}

TEST(ReserveTimelineViewTest, BarsAreClippedToTheWindowAndColouredByKind)
{
    const QDateTime origin(QDate(2026, 8, 5), QTime(21, 0));
    // Builds an item from minutes counted from the origin; a negative start lies before the
    // window.
    const auto item = [&](int rptr, TReserveListItem::TKind kind, int fromMin, int toMin, const QString& name) {
        TReserveListItem i;
        i.Rptr = rptr;
        i.Kind = kind;
        i.StartTime = origin.addSecs(fromMin * 60);
        i.EndTime = origin.addSecs(toMin * 60);
        i.Name = name;
        return i;
    };
    const std::vector<TReserveListItem> items = {
        item(0, TReserveListItem::rkSettled, -60, 30, {}),
        item(1, TReserveListItem::rkReserve, 300, 420, u"予約"_s),
        item(2, TReserveListItem::rkRunning, -30, 90, u"会員"_s),
        item(0, TReserveListItem::rkFree, 60, 120, u"定員 4名"_s),
        item(1, TReserveListItem::rkFreeSmall, 60, 120, u"定員 2名"_s),
        item(2, TReserveListItem::rkEntry, 120, 180, u"新規"_s),
        item(2, TReserveListItem::rkReserve, 361, 400, u"窓の外"_s),
        item(5, TReserveListItem::rkReserve, 0, 60, u"行のない席"_s),
    };
    const TReserveTimelineView view =
        BuildReserveTimelineView(origin, {{u"1"_s}, {u"2"_s}, {u"3"_s}}, 3, items);
    // Two of the eight items get no bar: the one starting at minute 361 lies beyond the window's
    // 360 minutes, and row 5 does not exist among three rows.
    ASSERT_EQ(view.Bars.size(), 6u);
    struct TExpect { double From, To; QColor Fill, Ink; QString Text, End; };
    // From and To are hours from the origin, clipped to 0 and 6. Minutes -60 to 30 become 0 to
    // 0.5, 300 to 420 become 5 to 6, and -30 to 90 become 0 to 1.5 with the end, 22:30, as text.
    const std::vector<TExpect> expected = {
        {0, 0.5, Qt::blue, Qt::white, {}, {}},                       // settled: no text, from the left border
        {5, 6, Qt::red, Qt::yellow, u"予約"_s, {}},                  // to the right border
        {0, 1.5, Qt::magenta, Qt::white, u"会員"_s, u"22:30"_s},     // its planned end shown
        {1, 2, Qt::yellow, Qt::black, u"定員 4名"_s, {}},
        {1, 2, Qt::gray, Qt::white, u"定員 2名"_s, {}},
        {2, 3, Qt::green, Qt::white, u"新規"_s, {}},
    };
    // Compares by position, so the bars also have to keep the order of the items they came from.
    for (size_t i = 0; i < expected.size(); ++i) {
        const TTimelineBar& bar = view.Bars[i];
        EXPECT_DOUBLE_EQ(bar.From, expected[i].From) << i;
        EXPECT_DOUBLE_EQ(bar.To, expected[i].To) << i;
        EXPECT_EQ(bar.Fill, expected[i].Fill) << i;
        EXPECT_EQ(bar.Ink, expected[i].Ink) << i;
        EXPECT_EQ(bar.Text, expected[i].Text) << i;
        EXPECT_EQ(bar.EndText, expected[i].End) << i;
    }
}

} // namespace
