#include "floor/TimeTable.h"

#include "model/RoomInfoDataModule.h"

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {
// The bars start two pixels into the column.
constexpr int Inset = 2;

int WholeMinutes(const QDateTime& from, const QDateTime& to) { return int(from.secsTo(to) / 60); }
} // namespace

TTimeTable BuildTimeTable(const std::vector<TTimeTableRow>& rows, const QDateTime& now)
{
    TTimeTable table;
    for (const TTimeTableRow& row : rows) {
        TTimeTableData data;
        data.TableNo = row.RoomNumber;
        data.TableName = row.RoomName;
        data.StartTime = row.InTime.isValid() ? row.InTime : row.CheckInTime;
        data.EndTime = data.StartTime.addSecs(qint64(row.ReserveTime) * 60);
        data.RemainTime = std::abs(WholeMinutes(now, data.EndTime));
        if (!table.StartDT.isValid() || data.StartTime < table.StartDT) table.StartDT = data.StartTime;
        if (!table.EndDT.isValid() || data.EndTime > table.EndDT) table.EndDT = data.EndTime;
        table.Rows.push_back(data);
    }
    if (!table.Rows.empty()) {
        const int minutes = WholeMinutes(table.StartDT, table.EndDT);
        table.Units = std::max((minutes + 4) / 5, 1);
    }
    return table;
}

QString RemainTimeText(int minutes)
{
    return u"%1:%2"_s.arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int FiveMinuteWidth(int columnWidth, int units) { return (columnWidth - 6) / std::max(units, 1); }

std::vector<TTimeTableBox> TimeTableBoxes(const TTimeTableData& row, const QDateTime& startDT, int fiveMinuteWidth)
{
    std::vector<TTimeTableBox> boxes;
    int x = Inset + WholeMinutes(startDT, row.StartTime) * fiveMinuteWidth / 5;
    const int stay = WholeMinutes(row.StartTime, row.EndTime);
    for (int done = 0; done < stay; done += 5) {
        const int m = std::min(5, stay - done);
        boxes.push_back({x, m == 5 ? fiveMinuteWidth - 1 : (fiveMinuteWidth - 1) * m / 5});
        x += fiveMinuteWidth;
    }
    return boxes;
}

std::optional<int> PresentTimeX(const TTimeTable& table, const QDateTime& now, int fiveMinuteWidth)
{
    if (table.Rows.empty() || now < table.StartDT || now > table.EndDT) return std::nullopt;
    return Inset + WholeMinutes(table.StartDT, now) * fiveMinuteWidth / 5;
}
