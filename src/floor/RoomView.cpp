/*
 * Decides what a floor tile shows, as plain data without touching a widget. BuildRoomView picks
 * one of two paths by the table's condition: OccupiedTable for a visit in progress, FreeTable for
 * everything else. Each fills a fresh TRoomView, and whatever it does not set keeps its default.
 * Besides the input, the result depends on the alert settings in SystemPreset and on one system
 * option.
 */
#include "floor/RoomView.h"

#include "app/SystemPreset.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

namespace {

const QColor Aqua{0, 255, 255};
const QColor Lime{0, 255, 0};
const QColor Yellow{255, 255, 0};
const QColor Red{255, 0, 0};
const QColor Maroon{128, 0, 0};
const QColor Navy{0, 0, 128};
const QColor Blue{0, 0, 255};
const QColor Green{0, 128, 0};
const QColor Olive{128, 128, 0};
const QColor Purple{128, 0, 128};
const QColor Fuchsia{255, 0, 255};

// "h:mm" as the hours and minutes of a number of minutes; pad the hours to two places or not.
QString HoursMinutes(int minutes, bool padHours)
{
    // Padding uses a space for the hours and a zero for the minutes: 65 gives " 1:05" padded and
    // "1:05" unpadded. Minutes must not be negative, so callers with an overrun turn the sign
    // first.
    return u"%1:%2"_s.arg(minutes / 60, padHours ? 2 : 0).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Marks the element as shown. Branches that want nothing shown leave the element alone or return
// an empty one.
TRoomElement ShownElement(const QString& text, const QColor& color, const QColor& background = QColor())
{
    return {true, text, color, background};
}

QString ReserveText(const QDateTime& start) { return u"予約 "_s + start.toString(u"h:mm"_s); }

QColor StayingPanel(const TRoomInfo& info)
{
    // A reserved time above the first one means the stay was extended. The colour then depends on
    // the casts: none, fewer than the guests, or enough. Two guests with one cast, extended from
    // 60 to 90 minutes, give QColor(255, 204, 32).
    const bool extended = info.FirstReserveTime < info.ReserveTime;
    const int n = info.CompanionCount;
    if (n == 0) return extended ? Blue : Navy;
    if (n < info.Person) return extended ? QColor(255, 204, 32) : QColor(255, 128, 64);
    return extended ? QColor(102, 204, 51) : Green;
}

// Remaining time, or the overrun with "*", in the check-out alert colours.
TRoomElement StayTimeElement(const TRoomInfo& info)
{
    const int r = info.RemainTime;
    const int call = SystemPreset.CheckOutCallTime;
    const int status = info.OutCallStatus;
    // The star takes the place of the hour padding: -10 gives "*0:10", 65 gives " 1:05".
    QString text = r < 0 ? u"*"_s + HoursMinutes(-r, false) : HoursMinutes(r, true);
    // A call time of zero or less turns the alert colours off. Without a planned stay the
    // remaining time runs below zero from check-in, so its negative is the time spent: -65 shows "
    // 1:05".
    if (call <= 0) {
        if (info.ReserveTime <= 0) text = HoursMinutes(-r, true);   // no planned stay: time spent
        return ShownElement(text, Qt::black, Qt::white);
    }
    QColor background;
    // A call status of 1 to 3 sets the background whatever time is left; the alert levels count
    // only for other values.
    switch (status) {
    case 3: background = Fuchsia; break;
    case 2: background = Blue; break;
    case 1: background = Yellow; break;
    default: {
        int level = 0;
        // Checked from level 3 down, which relies on AlertTime falling as the level rises. With
        // 15, 10 and 5 minutes for levels 1 to 3, 8 minutes left gives level 2, and 20 gives level
        // 0.
        if (r <= SystemPreset.AlertTime[3]) level = 3;
        else if (r <= SystemPreset.AlertTime[2]) level = 2;
        else if (r <= SystemPreset.AlertTime[1]) level = 1;
        background = SystemPreset.AlertColor[size_t(level)];
    }
    }
    // An overrun is red, or maroon on the fuchsia of status 3. Otherwise the text turns white from
    // status 2 on.
    const QColor color = r < 0 ? (status == 3 ? Maroon : Red) : (status < 2 ? QColor(Qt::black) : QColor(Qt::white));
    return ShownElement(text, color, background);
}

QColor MemberColor(int sex)
{
    return sex == 1 ? Blue : sex == 2 ? Red : QColor(Qt::black);
}

// The information line of an occupied table in the display item of the floor screen.
TRoomElement InformationLine(const TRoomViewInput& in)
{
    const TRoomInfo& info = in.Info;
    // An item without a case here falls through to the empty element, which leaves the line blank.
    switch (in.DisplayItem) {
    case rdMemberName: return ShownElement(info.MemberName, MemberColor(info.MemberSex), Qt::white);
    case rdMemberNumber:
        return ShownElement(u"No.%1"_s.arg(info.MemberNumber, 8, 10, QLatin1Char('0')), MemberColor(info.MemberSex), Qt::white);
    case rdCheckOutPlan:
        // Check-in plus the reserved minutes: 18:30 with 90 gives 20:00. The widening to qint64
        // comes before the multiplication, so the seconds cannot overflow an int.
        return ShownElement(info.CheckInTime.addSecs(qint64(info.ReserveTime) * 60).toString(u"hh:mm"_s) + u"退席予定"_s,
                     Qt::black, Qt::white);
    case rdChargeRank: return ShownElement(in.ChargeRankName, Qt::black, Qt::white);
    case rdCheckInTime: return ShownElement(info.CheckInTime.toString(u"hh:mm"_s) + u" 来店"_s, Qt::black, Qt::white);
    case rdBilledAmount: return ShownElement(AnsiFormat(u"%-8.0m"_s, {in.BilledAmount}), Qt::black, Qt::white);
    case rdStayTime:
        // Tables after the check or on standby show no stay time here.
        if (info.Condition != rcStaying) return {};
        return ShownElement(u"滞在時間"_s + QTime(0, 0).addSecs(int(info.CheckInTime.secsTo(in.Now))).toString(u"hh:mm"_s),
                     Qt::black, Qt::white);
    }
    return {};
}

QString AccompanyText(const TRoomViewInput& in)
{
    QString text;
    // The first set is not an extension, so a count of 3 gives "延長2". With the accompany bit also
    // set, the text becomes "延長2 同伴".
    if (in.MaxSetCount > 1) text = u"延長"_s + QString::number(in.MaxSetCount - 1);
    if (in.Info.ChargeCourse & ccAccompany) text += (text.isEmpty() ? u""_s : u" "_s) + u"同伴"_s;
    return text;
}

// Vacant, cleaning and maintenance: capacity, the reservation below, no visit.
void FreeTable(const TRoomViewInput& in, TRoomView& v)
{
    // An invalid date stands for no reservation. The cleaning and in-use texts below are set only
    // in that case, so Memo and Reserve never appear together on a free table.
    const bool reserved = in.ReserveStart.isValid();
    v.Person = ShownElement(u"%1人"_s.arg(in.Info.Capacity, 3), Qt::white);
    if (reserved) v.Reserve = ShownElement(ReserveText(in.ReserveStart), Yellow);
    switch (in.Info.Condition) {
    case rcCleaning:
        v.Panel = Green;
        v.Name = ShownElement(in.RoomName, Qt::white);
        if (!reserved) v.Memo = ShownElement(u"清掃中"_s, Qt::white, Green);
        break;
    case rcMaintenance:
        v.Panel = Olive;
        // The only condition that changes the colour of the table number.
        v.NumberColor = Qt::black;
        v.Name = ShownElement(in.RoomName, Qt::black);
        if (!reserved) v.Memo = ShownElement(u"使用中"_s, Yellow, Olive);
        break;
    // Takes the vacant tables and any condition not named above.
    default:
        v.Panel = RoomVacantColor;
        v.Name = ShownElement(in.RoomName, Aqua);
    }
}

void OccupiedTable(const TRoomViewInput& in, TRoomView& v)
{
    const TRoomInfo& info = in.Info;
    const bool reserved = in.ReserveStart.isValid();
    // An occupied table has no separate reservation element in use, so the reservation takes the
    // place of the name.
    v.Name = reserved ? ShownElement(ReserveText(in.ReserveStart), Yellow) : ShownElement(in.RoomName, Lime);
    // The age counts only when a member is set, since number 0 means none. Under 20, the person
    // count turns yellow and bold.
    const bool minor = info.MemberNumber != 0 && info.MemberAge < 20;
    v.Person = ShownElement(u"%1人"_s.arg(in.CurrentPerson, 3), minor ? Yellow : QColor(Qt::white));
    v.PersonBold = minor;
    v.CastNamesVisible = true;
    v.CastNames = in.CastNames;
    v.Memo = InformationLine(in);
    v.MemoBorder = true;
    switch (info.Condition) {
    case rcStaying: {
        v.Panel = StayingPanel(info);
        // Set after the name was chosen above, so this mark wins over both the reservation and the
        // table name.
        if (SystemOption(spMishuukin) && (info.ChargeCourse & ccAddedCharge)) v.Name = ShownElement(u"未収"_s, Yellow);
        const QString accompany = AccompanyText(in);
        if (!accompany.isEmpty()) v.Accompany = ShownElement(accompany, Qt::white);
        v.StayTime = StayTimeElement(info);
        v.ChargeStopVisible = info.ChargeStop;
        v.MemoImageVisible = in.HasMemo;
        break;
    }
    // The charge-stop mark and the memo image are not set here, so a table after the check keeps
    // their defaults.
    case rcAfterCheck:
        v.Panel = Maroon;
        v.Accompany = ShownElement(u"精算済"_s, Red);
        v.StayTime = StayTimeElement(info);
        break;
    default:   // rcStandBy
        v.Panel = Purple;
        v.Accompany = ShownElement(u"待機"_s, Qt::white);
        // Standby shows the span from check-in to check-out instead of the remaining time, without
        // alert colours: 5400 seconds give " 1:30".
        v.StayTime = ShownElement(HoursMinutes(int(info.CheckInTime.secsTo(info.CheckOutTime) / 60), true), Qt::black,
                           Qt::white);
        v.MemoImageVisible = in.HasMemo;
    }
}

} // namespace

TRoomView BuildRoomView(const TRoomViewInput& in)
{
    TRoomView v;
    switch (in.Info.Condition) {
    case rcStaying:
    case rcAfterCheck:
    case rcStandBy: OccupiedTable(in, v); break;
    default: FreeTable(in, v);
    }
    return v;
}
