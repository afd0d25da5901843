// The web reporting's own pieces without a server: the URL encoder and its decoder, a post's
// body, when the send times fall due (across midnight too) and the window each zone covers.

#include "external/ServerApiPost.h"
#include "external/ServerApiSchedule.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the building blocks of a web post as plain functions, with no database or server. Tables
// of cases feed the encoder and decoder and the choice of due slots, and each row carries the
// reason that is printed when it fails. The send times in Defaults serve both the due slots and
// the zone windows, so those two parts are tested against one schedule.
struct TEncodeCase {
    const char* Why;
    QString Text;
    QString Encoded;
};
const TEncodeCase EncodeCases[] = {
    {"a colon and a blank of a time stamp", u"2026-08-05 21:00:00"_s, u"2026-08-05+21%3A00%3A00"_s},
    {"the kept marks stay", u"a@b!$'()*-._"_s, u"a@b!$'()*-._"_s},
    {"every other mark is escaped", u"&=+/%~"_s, u"%26%3D%2B%2F%25%7E"_s},
    {"a name is UTF-8, upper-case hex", u"花子"_s, u"%E8%8A%B1%E5%AD%90"_s},
    {"half-width kana too", u"ﾊﾅｺ"_s, u"%EF%BE%8A%EF%BE%85%EF%BD%BA"_s},
};

TEST(ServerApiUrlEncodeTest, EncodesAndDecodesBack)
{
    for (const TEncodeCase& c : EncodeCases) {
        EXPECT_EQ(ServerApiUrlEncode(c.Text), c.Encoded) << c.Why;
        // The encoded form is pure ASCII, so toLatin1 loses nothing and the round trip must give
        // back the text exactly.
        EXPECT_EQ(ServerApiUrlDecode(c.Encoded.toLatin1()), c.Text) << c.Why;
    }
    // The first % is followed by +d and the last by a single digit, so both stay, while the +
    // between them still becomes a blank.
    EXPECT_EQ(ServerApiUrlDecode("100%+done%2"), u"100% done%2"_s) << "a % without two hex digits stays";
}

TEST(ServerApiPostTest, TheBodyInTheOrderOfTheFields)
{
    TServerApiPost post(u"set_suitou"_s);
    post.AddInteger(u"store_no"_s, -3);
    post.AddEncoded(u"data_date"_s, u"2026-08-05"_s);
    post.AddMoney(u"kingaku"_s, Currency(-3000));
    post.AddMoney(u"rate"_s, Currency::FromDouble(12.5));
    post.AddText(u"ninzuu"_s, std::optional<qint64>());
    post.AddUtf8Flag();
    // A whole amount has no decimals and 12.5 keeps its fraction; an empty optional leaves the
    // bare ninzuu=, not a 0.
    EXPECT_EQ(post.Body(), "store_no=-3&data_date=2026-08-05&kingaku=-3000&rate=12.5&ninzuu=&utf8=1");
}

// The position is the slot, counted from 1. The times carry no date: 0:00 and 1:00 mean the night
// after the business day began.
const TServerSendTimes Defaults{QTime(21, 0), QTime(22, 0), QTime(23, 0), QTime(0, 0), QTime(1, 0)};

// A slot is due when its time lies after Pre and not after Now; a Pre later than Now means
// midnight came between them.
struct TDueCase {
    const char* Why;
    QTime Pre, Now;
    TServerSendTimes Times;
    std::vector<int> Slots;
};
const TDueCase DueCases[] = {
    {"midnight passed between the ticks: slot 4 at 0:00, not slot 3", QTime(23, 59, 30), QTime(0, 0, 30), Defaults, {4}},
    {"a time equal to the current tick fires", QTime(20, 59), QTime(21, 0), Defaults, {1}},
    {"a time equal to the previous tick does not fire again", QTime(21, 0), QTime(21, 1), Defaults, {}},
    {"two slots at one time fire together, slot 1 first", QTime(20, 59), QTime(21, 0),
     {QTime(21, 0), QTime(21, 0), QTime(23, 0), QTime(0, 0), QTime(1, 0)}, {1, 2}},
    {"a switched-off slot never fires", QTime(20, 59), QTime(21, 0),
     {std::nullopt, QTime(22, 0), QTime(23, 0), QTime(0, 0), QTime(1, 0)}, {}},
    {"several slots between two ticks all fire", QTime(20, 30), QTime(22, 30), Defaults, {1, 2}},
};

TEST(DueSendSlotsTest, FiresTheSlotsBetweenTwoTicks)
{
    for (const TDueCase& c : DueCases) {
        std::vector<int> fired;
        // Slots are gathered in the order returned, so the comparison also fails when two due
        // slots change places.
        for (const TDueSlot& due : DueSendSlots(u"WEBデータ送信"_s, c.Pre, c.Now, c.Times)) fired.push_back(due.Slot);
        EXPECT_EQ(fired, c.Slots) << c.Why;
    }
    // The previous tick before midnight prints as its distance from midnight.
    EXPECT_EQ(DueSendSlots(u"WEBデータ送信"_s, QTime(23, 59, 30), QTime(0, 0, 30), Defaults)[0].LogLine,
              u"WEBデータ送信 #4 0:00 PreTime[0:00:30.000] NowTime[0:00:30.000]"_s);
}

// The six windows of business date 2026-08-05 with a 6:00 day change: zones half-open,
// zone 6 and the whole day closed at 5:59:59.999 of the next date.
TEST(ServerApiWindowTest, TheSixWindowsOfADay)
{
    // Each zone starts where the one before ends, the first at the day change. Times before 6:00
    // move to the next date, so zone 4 goes from 23:00 on d to 0:00 on next.
    const QDate d(2026, 8, 5), next(2026, 8, 6);
    const QTime change(6, 0);
    const struct {
        int Slot;
        TServerApiWindow Window;
    } cases[] = {
        {1, {QDateTime(d, QTime(6, 0)), QDateTime(d, QTime(21, 0)), false}},
        {2, {QDateTime(d, QTime(21, 0)), QDateTime(d, QTime(22, 0)), false}},
        {3, {QDateTime(d, QTime(22, 0)), QDateTime(d, QTime(23, 0)), false}},
        {4, {QDateTime(d, QTime(23, 0)), QDateTime(next, QTime(0, 0)), false}},
        {5, {QDateTime(next, QTime(0, 0)), QDateTime(next, QTime(1, 0)), false}},
        {6, {QDateTime(next, QTime(1, 0)), QDateTime(next, QTime(5, 59, 59, 999)), true}},
    };
    for (const auto& c : cases) EXPECT_EQ(ServerApiWindow(d, c.Slot, change, Defaults), c.Window) << "slot " << c.Slot;
    // The day ends one millisecond before the next one starts at 6:00, so no moment belongs to two
    // business days.
    EXPECT_EQ(ServerApiDayWindow(d, change),
              (TServerApiWindow{QDateTime(d, QTime(6, 0)), QDateTime(next, QTime(5, 59, 59, 999)), true}));
}

} // namespace
