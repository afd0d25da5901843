/*
 * Lists a table's hourly-billed orders and moves the start of the selected one. Execute keeps the
 * table pointer and fills the grid through OpenList, which also rebuilds FOrders so that entry r
 * belongs to grid row r. ChangeButtonClick relies on that match to find the order's key, asks for
 * a time in a second dialog, stores it and calls OpenList again.
 */
#include "floor/HourlyBillingTimeEditForm.h"

#include "app/CommonProcedures.h"
#include "floor/HourlyBillingStartTimeForm.h"
#include "floor/ScreenAction.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
constexpr int HourlyBillingTimeEditWidth = 640, HourlyBillingTimeEditHeight = 480;

// "h:nn" of a span of whole minutes.
QString BillingHoursMinutes(qint64 minutes)
{
    // The minutes are padded to two digits, the hours are not: 125 gives "2:05", 1500 gives
    // "25:00".
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}
} // namespace

THourlyBillingTimeEditForm::THourlyBillingTimeEditForm(TUriageDataModule& bill, QWidget* parent)
    : TBaseForm(u"HourlyBillingTimeEditForm"_s, parent), FBill(bill)
{
    setWindowTitle(u"時間オーダー開始時刻"_s);
    resize(HourlyBillingTimeEditWidth, HourlyBillingTimeEditHeight);
    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName(u"TitleLabel"_s);
    TitleLabel->setGeometry(12, 8, 300, 32);
    OrderGrid = new QTableWidget(0, 3, this);
    OrderGrid->setObjectName(u"OrderGrid"_s);
    OrderGrid->setGeometry(12, 48, HourlyBillingTimeEditWidth - 24, HourlyBillingTimeEditHeight - 124);
    OrderGrid->setHorizontalHeaderLabels({u"開始時刻"_s, u"オーダーメニュー"_s, u"合計時間"_s});
    OrderGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    OrderGrid->verticalHeader()->hide();
    OrderGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    OrderGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    OrderGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ChangeButton = new QPushButton(u"変更"_s, this);
    ChangeButton->setObjectName(u"ChangeButton"_s);
    ChangeButton->setAutoDefault(false);
    ChangeButton->setGeometry(HourlyBillingTimeEditWidth - 264, HourlyBillingTimeEditHeight - 64, 120, 48);
    connect(ChangeButton, &QPushButton::clicked, this, &THourlyBillingTimeEditForm::ChangeButtonClick);
    CloseButton()->setGeometry(HourlyBillingTimeEditWidth - 136, HourlyBillingTimeEditHeight - 64, 120, 48);
}

void THourlyBillingTimeEditForm::FitToScreen()
{
    // Keeps its design size.
    ScaleCentred(1.0);
}

int THourlyBillingTimeEditForm::Execute(int rptr, int tableNo)
{
    FRptr = rptr;
    TitleLabel->setText(u"テーブル"_s + ToZenkaku(QString::number(tableNo)));
    OpenList();
    return exec();
}

void THourlyBillingTimeEditForm::OpenList()
{
    // The selection is taken before the grid is refilled; with no current row (-1) it becomes the
    // first row.
    const int selected = std::max(0, OrderGrid->currentRow());
    const TQueryRows rows = FBill.HourlyBillingOrderQuery(FRptr);
    // One moment serves all rows, so their run times are comparable.
    const QDateTime now = TClock::Now();
    FOrders.clear();
    OrderGrid->setRowCount(rows.Count());
    for (int r = 0; r < rows.Count(); ++r) {
        const QDateTime start = rows.Field(r, u"DateTime"_s).AsDateTime();
        FOrders.emplace_back(rows.Field(r, u"KeyNo"_s).AsInteger(), start);
        const QString item = TUriageDataModule::OrderItemText(rows.Field(r, u"Name"_s).AsString(),
                                                              rows.Field(r, u"CompanionName"_s).AsString());
        OrderGrid->setItem(r, 0, new QTableWidgetItem(start.toString(u"H:mm"_s)));
        OrderGrid->setItem(r, 1, new QTableWidgetItem(item));
        // Whole minutes, the rest cut off: 119 seconds show as "0:01". A start still ahead of now
        // shows "0:00" rather than a negative span.
        OrderGrid->setItem(r, 2, new QTableWidgetItem(BillingHoursMinutes(std::max<qint64>(0, start.secsTo(now) / 60))));
    }
    // The old row number is kept within the new list: row 4 selected and three orders left selects
    // row 2.
    if (rows.Count() > 0) OrderGrid->setCurrentCell(std::min(selected, rows.Count() - 1), 0);
    ChangeButton->setEnabled(rows.Count() > 0);
}

void THourlyBillingTimeEditForm::ChangeButtonClick()
{
    const int row = OrderGrid->currentRow();
    if (row < 0 || row >= int(FOrders.size())) return;
    // Key and start are copied, since OpenList clears FOrders below.
    const auto [keyNo, start] = FOrders[size_t(row)];
    QTime time = start.time();
    THourlyBillingStartTimeForm form(this);
    form.Execute(time);   // the field's time is taken however the dialog was left
    // The date comes from the present moment, not from the order's former start; only the time of
    // day is the user's.
    const QDateTime moved = BusinessDayTime(time, TClock::Now());
    RunScreenAction(u"開始時刻の変更"_s, [&] { FBill.SetOrderDateTime(keyNo, moved); });
    // The list is read again whether or not the action succeeded, so the grid shows what is
    // stored.
    OpenList();
}
