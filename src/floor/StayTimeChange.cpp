#include "floor/StayTimeChange.h"

#include "app/PromptService.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QString>

using namespace Qt::StringLiterals;

namespace {
constexpr int StayMinutesLimit = 24 * 60;   // a stay lasts less than a day
} // namespace

void TStayTimeChange::Open(int rptr)
{
    FRooms.SetRoomCheckOutTime(rptr, TClock::Now());
}

TStayTimeResult TStayTimeChange::Apply(int rptr, int minutes, bool reduce)
{
    // The entry is taken as a time of day: a day or more is no time.
    if (minutes < 0 || minutes >= StayMinutesLimit) {
        Prompt().Warning(u"時間の指定に誤りがあります。"_s);
        return stRefused;
    }
    int h = 0, m = 0;
    const int planned = FRooms.GetRoomReserveTime(rptr, h, m);
    // A shortening must leave at least a minute; none left would silently become the default
    // stay of the table service.
    if (reduce && planned - minutes < 1) {
        Prompt().Warning(u"予定時間が０以下になります。\r短縮時間を変更してください。"_s);
        return stRefused;
    }
    const QDateTime next = FReserve.NextReserveCheck(rptr);
    if (next.isValid()) {
        const int changed = reduce ? planned - minutes : planned + minutes;
        const QDateTime limit = FRooms.GetRoomCheckInTime(rptr).addSecs(qint64(changed + ReserveMarginMinutes) * 60);
        if (next < limit) {
            Prompt().Warning(reduce ? u"予約された時間に影響が出ます。\r短縮時間を変更してください。"_s
                                    : u"予約された時間に影響が出ます。\r延長時間を短縮してください。"_s);
            return stRefused;
        }
        if (!reduce && Prompt().Warning(u"この部屋は "_s + next.toString(u"h:mm"_s) + u" から予約されています。\r"_s +
                                            u"このまま延長処理を行いますか？"_s,
                                        mbYesNo) != idYes)
            return stAbandoned;
    }
    FRooms.ExtendStayTime(rptr, reduce ? -minutes : minutes);
    FRooms.OutCallCheck();
    return stChanged;
}
