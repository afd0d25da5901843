/*
 * Builds the printable check-in slip as one string, from the stamp and header through the slip's
 * own lines to the person stamp and the paper cut. Optional lines drop out on a zero, empty or
 * false value. The double-size command stays in force from the table line until the normal command
 * after the stay.
 */
#include "floor/CheckInSlip.h"

#include "devices/ReceiptText.h"
#include "platform/JapaneseText.h"

using namespace Qt::StringLiterals;

namespace {
QString ClockText(const QDateTime& t)
{
    return ToZenkaku(AnsiFormat(u"%2d:%.2d"_s, {t.time().hour(), t.time().minute()}));
}
} // namespace

QString CheckInSlipText(const TCheckInSlip& slip, const TReceiptText& text, const QString& stamp,
                        const QString& paperCut)
{
    QString s = stamp + text.ReceiptHeaderString(u"来店伝票"_s, false) + u'\n';
    if (slip.MemberNumber > 0) {
        s += AnsiFormat(u"会員番号:%.8d"_s, {slip.MemberNumber}) + u'\n';
        if (!slip.MemberName.isEmpty()) s += slip.MemberName + u" 様\n"_s;
        s += u'\n';
    }
    if (slip.StandBy) s += u"＊＊＊＊　待機　＊＊＊＊\n"_s;
    s += PosEsc::DoubleSize + u"テーブル番号 "_s + ToZenkaku(QString::number(slip.RoomNumber)) + u'\n';
    s += u"開始時間  "_s + ClockText(slip.CheckInTime) + u'\n';
    s += u"終了予定  "_s + ClockText(slip.CheckInTime.addSecs(qint64(slip.StayMinutes) * 60)) + u'\n';
    s += u"    人数  "_s + ToZenkaku(QString::number(slip.Persons)) + u"名\n"_s;
    // A stay of 90 minutes prints as 1 hour 30 minutes, 120 as 2 hours alone. At 0 the line is
    // left out, and the planned end above equals the start.
    if (slip.StayMinutes > 0) {
        const QString hours = ToZenkaku(QString::number(slip.StayMinutes / 60));
        const int minutes = slip.StayMinutes % 60;
        s += minutes > 0 ? u"利用時間%1時間%2分"_s.arg(hours, ToZenkaku(QString::number(minutes)))
                         : u"利用時間%1時間"_s.arg(hours);
    }
    s += PosEsc::Normal + u"\n\n"_s;
    if (slip.Advance != Currency()) s += u"前受金 "_s + ToZenkaku(AnsiFormat(u"%8.0m"_s, {slip.Advance})) + u'\n';
    return s + TReceiptText::TantoStamp() + paperCut;
}
