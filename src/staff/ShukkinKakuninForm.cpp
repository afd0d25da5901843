/*
 * Shows one business day's attendance as a read-only grid. The constructor sets up an empty table,
 * the first showEvent calls Fill, and Fill reads the list and lets the static Table turn it into
 * columns. Table works on its arguments alone, so it can be used without a form.
 */
#include "staff/ShukkinKakuninForm.h"

#include "app/CommonProcedures.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "payroll/Attendance.h"
#include "reports/ReportGrid.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QString HourMinute(const QDateTime& t) { return t.isValid() ? t.toString(u"hh:mm"_s) : u"--:--"_s; }

// The fixed English locale groups thousands with commas on any machine: 12000 becomes "12,000".
QString Amount(double value) { return QLocale(QLocale::English).toString(value, 'f', 0); }

} // namespace

TReportTable TShukkinKakuninForm::Table(const TConfirmationList& list, const QDate& day)
{
    using R = TConfirmationRow;
    using C = TReportColumn<R>;
    // The widths in 80ths of the grid's: the name 10, the clock times and the working time 5,
    // the rest 6. The durations and amounts are texts drawn from the right.
    QStringList items;
    // Filled in step with items, so that the number of a repeated column finds its sundry code
    // here.
    std::vector<int> codes;
    for (const auto& [code, name] : list.Items) {
        codes.push_back(code);
        items << name;
    }
    const TReportColumns<R> columns{
        {u"Name"_s, u"キャスト名"_s, rkText, [](const R& c) { return QVariant(c.Row.Name); }, 10},
        C(u"StartTime"_s, u"出勤"_s, rkText, [](const R& c) { return QVariant(HourMinute(c.Row.StartTime)); }, 5).InCentre(),
        C(u"EndTime"_s, u"退勤"_s, rkText, [](const R& c) { return QVariant(HourMinute(c.Row.EndTime)); }, 5).InCentre(),
        {u"AdjustTime"_s, u"調整"_s, rkMoney,
         [](const R& c) { return QVariant((c.Row.MinusAdjust ? u"-"_s : u" "_s) + c.Row.AdjustTime.toString(u"hh:mm"_s)); }, 6},
        {u"WorkTime"_s, u"勤務"_s, rkMoney,
         [day](const R& c) {
             // The working time is calculated only with both clock times present; otherwise the
             // cell shows dashes.
             const bool both = c.Row.StartTime.isValid() && c.Row.EndTime.isValid();
             return QVariant(both ? WorkTimeText(CalcWorkMinutes(day, c.Row)) : u"--:--"_s);
         }, 5},
        {u"Hibarai"_s, u"日払い"_s, rkMoney, [](const R& c) { return QVariant(Amount(c.Hibarai)); }, 6},
        C::Repeated(u"Sundry"_s, items, rkMoney,
                    [codes](const R& c, int i) {
                        // An item she has no entry for gives an empty cell, which keeps it apart
                        // from a sum of 0.
                        const auto it = c.Sundries.find(codes[size_t(i)]);
                        return it == c.Sundries.end() ? QVariant() : QVariant(Amount(it->second));
                    }, 6),
    };
    return Tabulate(columns, list.Rows);
}

TShukkinKakuninForm::TShukkinKakuninForm(TDatabase& db, QWidget* parent) : TBaseForm(u"ShukkinKakuninForm"_s, parent), FDb(db)
{
    setWindowTitle(u"出勤確認"_s);
    resize(1366, 768);
    DBGrid1 = new TReportGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setGeometry(8, 8, 1350, 660);
    // The six fixed columns take 37 of the 80 units. The remaining 43 hold seven sundry columns of
    // 6; an eighth goes beyond the grid's width.
    DBGrid1->SetColumnUnits({.Units = 80});
    // Gives the grid its fixed headings before the data is read.
    DBGrid1->SetTable(Table({}, QDate()));
    auto* note = new QLabel(u"出勤していなくても諸事が入力されているキャストは表示されます。"_s, this);
    note->setGeometry(16, 688, 900, 56);
    CloseButton()->setGeometry(1366 - 8 - 170, 688, 170, 64);
}

void TShukkinKakuninForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // A window can receive this event again, for instance when shown after being hidden. The flag
    // is set before Fill, so the list is read once per form, even if that read failed.
    if (FFilled) return;
    FFilled = true;
    Fill();
}

void TShukkinKakuninForm::Fill()
{
    CloseButton()->setEnabled(false);
    TWaitCursor wait;
    // Taken once, so that the rows read and the working time calculated belong to the same day
    // even if the business day changes meanwhile.
    const QDate day = GetBusinessDate(TClock::Now());
    try {
        DBGrid1->SetTable(Table(ReadConfirmationList(FDb, day), day));
    } catch (const EDatabaseError& e) {
        // After a failed read the grid keeps the empty table, and the form can still be closed.
        ErrorMessage(e.Message());
    }
    CloseButton()->setEnabled(true);
}
