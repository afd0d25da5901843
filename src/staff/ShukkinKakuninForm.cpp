#include "staff/ShukkinKakuninForm.h"

#include "app/CommonProcedures.h"
#include "floor/RowList.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "payroll/Attendance.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

QString HourMinute(const QDateTime& t) { return t.isValid() ? t.toString(u"hh:mm"_s) : u"--:--"_s; }

QString Amount(double value) { return QLocale(QLocale::English).toString(value, 'f', 0); }

QTableWidgetItem* Cell(const QString& text, Qt::Alignment align)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

} // namespace

TShukkinKakuninForm::TShukkinKakuninForm(TDatabase& db, QWidget* parent) : TBaseForm(u"ShukkinKakuninForm"_s, parent), FDb(db)
{
    setWindowTitle(u"出勤確認"_s);
    resize(1366, 768);
    DBGrid1 = NewRowList(this, u"DBGrid1"_s, {u"キャスト名"_s, u"出勤"_s, u"退勤"_s, u"調整"_s, u"勤務"_s, u"日払い"_s},
                         {8, 8, 1350, 660});
    auto* note = new QLabel(u"出勤していなくても諸事が入力されているキャストは表示されます。"_s, this);
    note->setGeometry(16, 688, 900, 56);
    CloseButton()->setGeometry(1366 - 8 - 170, 688, 170, 64);
}

void TShukkinKakuninForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    if (FFilled) return;
    FFilled = true;
    Fill();
}

void TShukkinKakuninForm::Fill()
{
    CloseButton()->setEnabled(false);
    TWaitCursor wait;
    const QDate day = GetBusinessDate(TClock::Now());
    try {
        const TConfirmationList list = ReadConfirmationList(FDb, day);
        DBGrid1->setColumnCount(6 + int(list.Items.size()));
        QStringList captions{u"キャスト名"_s, u"出勤"_s, u"退勤"_s, u"調整"_s, u"勤務"_s, u"日払い"_s};
        for (const auto& [code, name] : list.Items) captions << name;
        DBGrid1->setHorizontalHeaderLabels(captions);
        DBGrid1->setRowCount(int(list.Rows.size()));
        const Qt::Alignment right = Qt::AlignRight, centre = Qt::AlignHCenter, left = Qt::AlignLeft;
        for (int r = 0; r < int(list.Rows.size()); ++r) {
            const TConfirmationRow& c = list.Rows[size_t(r)];
            const bool both = c.Row.StartTime.isValid() && c.Row.EndTime.isValid();
            DBGrid1->setItem(r, 0, Cell(c.Row.Name, left));
            DBGrid1->setItem(r, 1, Cell(HourMinute(c.Row.StartTime), centre));
            DBGrid1->setItem(r, 2, Cell(HourMinute(c.Row.EndTime), centre));
            DBGrid1->setItem(r, 3, Cell((c.Row.MinusAdjust ? u"-"_s : u" "_s) + c.Row.AdjustTime.toString(u"hh:mm"_s), right));
            DBGrid1->setItem(r, 4, Cell(both ? WorkTimeText(CalcWorkMinutes(day, c.Row)) : u"--:--"_s, right));
            DBGrid1->setItem(r, 5, Cell(Amount(c.Hibarai), right));
            for (size_t i = 0; i < list.Items.size(); ++i) {
                const auto it = c.Sundries.find(list.Items[i].first);
                if (it != c.Sundries.end()) DBGrid1->setItem(r, 6 + int(i), Cell(Amount(it->second), right));
            }
        }
    } catch (const EDatabaseError& e) {
        ErrorMessage(e.Message());
    }
    CloseButton()->setEnabled(true);
    resizeEvent(nullptr);
}

void TShukkinKakuninForm::resizeEvent(QResizeEvent* e)
{
    if (e) TBaseForm::resizeEvent(e);
    const int w = DBGrid1->width() - DBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - DBGrid1->columnCount() - 3;
    for (int c = 0; c < DBGrid1->columnCount(); ++c) {
        const int share = c == 0 ? 10 : (c == 1 || c == 2 || c == 4) ? 5 : 6;
        DBGrid1->setColumnWidth(c, w * share / 80);
    }
}
