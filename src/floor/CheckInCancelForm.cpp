/*
 * Puts the cancel of a visit on the screen and turns its outcome into the dialog's result.
 * ExecInCancel loads the table into FCancel, then either cancels at once or fills the widgets and
 * waits for a button. CancelClick is the shared path of both: it closes with 1 on success, and
 * after a failure it reloads and redraws so that the screen shows the present state. The visit's
 * data stays in FCancel; the labels and grids are only filled from it.
 */
#include "floor/CheckInCancelForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "floor/ScreenAction.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {
constexpr int CheckInCancelWidth = 1366, CheckInCancelHeight = 768;

QLabel* Panel(QWidget* parent, const QString& name, const QRect& at, int pointSize)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(at);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setMargin(8);
    QFont f = label->font();
    f.setPointSize(pointSize);
    label->setFont(f);
    return label;
}

QTableWidget* CancelGrid(QWidget* parent, const QString& name, const QStringList& titles, const QRect& at)
{
    auto* grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(name);
    grid->setGeometry(at);
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return grid;
}

// The row must exist already, which is why Show sets the row count before filling. The grid takes
// ownership of the item and deletes an earlier one in that cell, so redrawing does not pile items
// up.
void SetCell(QTableWidget* grid, int row, int column, const QString& text, bool right = false)
{
    auto* item = new QTableWidgetItem(text);
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, column, item);
}
} // namespace

TCheckInCancelForm::TCheckInCancelForm(TDataModules& modules,
                                       std::function<void(const TCheckInCancelPrintout&)> printCancel,
                                       std::function<void(int)> printSlips, QWidget* parent)
    : TBaseForm(u"CheckInCancelForm"_s, parent), FCancel(modules, std::move(printCancel), std::move(printSlips))
{
    setWindowTitle(u"来店取消"_s);
    resize(CheckInCancelWidth, CheckInCancelHeight);
    RoomLabel = Panel(this, u"RoomLabel"_s, {16, 16, 440, 56}, 20);
    TimeLabel = Panel(this, u"TimeLabel"_s, {16, 80, 440, 96}, 13);
    MemberLabel = Panel(this, u"MemberLabel"_s, {16, 184, 440, 96}, 13);
    BillGrid = CancelGrid(this, u"BillGrid"_s, {u"売上区分"_s, u"数量"_s, u"金  額"_s}, {16, 288, 440, 340});
    BilledLabel = Panel(this, u"BilledLabel"_s, {16, 636, 440, 48}, 16);
    OrderGrid = CancelGrid(this, u"OrderGrid"_s, {u"ｺｰﾄﾞ"_s, u"商  品  名"_s, u"キャスト"_s, u"ﾗﾝｸ"_s, u"数量"_s, u"金  額"_s},
                     {472, 16, 878, 668});
    OrderGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // CancelGrid has set every column to stretch. Code, rank and quantity are taken down to the
    // width of their contents, which leaves the rest to the name, the cast and the amount.
    for (int c : {0, 3, 4}) OrderGrid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);

    CancelButton = new QPushButton(u"来店取消"_s, this);
    CancelButton->setObjectName(u"CancelButton"_s);
    CancelButton->setGeometry(CheckInCancelWidth - 16 - 2 * 180 - 16, CheckInCancelHeight - 72, 180, 56);
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClick(true); });
    CloseButton()->setGeometry(CheckInCancelWidth - 16 - 180, CheckInCancelHeight - 72, 180, 56);
}

int TCheckInCancelForm::ExecInCancel(int Rptr, bool ForceExec)
{
    FCancel.Load(Rptr);
    if (ForceExec) {
        // No event loop runs here: done() inside CancelClick merely stores the result, which is
        // read back on the next line. After a failed cancel done() is not called, so the result is
        // not 1 and the caller gets mrCancel.
        CancelClick(false);
        return result() == 1 ? 1 : mrCancel;
    }
    // Show only fills the widgets; the window becomes visible in exec().
    Show();
    return exec();
}

void TCheckInCancelForm::Show()
{
    const TRoomInfo& info = FCancel.Info();
    // The room name is added just for pointers below FrontPointer, and only when there is one.
    // Stand-by is marked behind the number.
    RoomLabel->setText(u"テーブル番号 "_s + QString::number(FCancel.TableNumber())
                       + (FCancel.Rptr() < FrontPointer && !info.RoomName.isEmpty() ? u"  "_s + info.RoomName : QString())
                       + (FCancel.StandBy() ? u"  (待機)"_s : QString()));
    // Whole minutes, split into hours and minutes for the label: 135 gives 2:15. If the check-in
    // time lies ahead of the clock the value is negative, and std::abs keeps a second minus sign
    // out of the minutes, so -75 reads -1:15.
    const int stay = int(info.CheckInTime.secsTo(TClock::Now()) / 60);
    TimeLabel->setText(u"来店 "_s + info.CheckInTime.toString(u"h:mm"_s) + u"    現在 "_s
                       + TClock::Now().toString(u"h:mm"_s) + u'\n'
                       + AnsiFormat(u"滞在 %d:%.2d    人数 %d名"_s, {stay / 60, std::abs(stay % 60), info.Person}));
    // Member number 0 means a guest without membership, shown as "上  様". A member whose name is
    // empty gets the same form of address, but below the number and class.
    MemberLabel->setText(info.MemberNumber != 0
                             ? AnsiFormat(u"会員番号 %.8d"_s, {info.MemberNumber}) + u"  "_s + FCancel.MemberClassName()
                                   + u'\n' + (info.MemberName.isEmpty() ? u"上  様"_s : info.MemberName + u" 様"_s)
                             : u"上  様"_s);
    const auto& bill = FCancel.Bill();
    BillGrid->setRowCount(int(bill.size()));
    for (int r = 0; r < int(bill.size()); ++r) {
        SetCell(BillGrid, r, 0, bill[size_t(r)].Name);
        SetCell(BillGrid, r, 1, QString::number(bill[size_t(r)].Quantity), true);
        SetCell(BillGrid, r, 2, bill[size_t(r)].Price.ToYenString(), true);
    }
    BilledLabel->setText(u"請求金額  "_s + FCancel.Billed().ToYenString());
    const auto& orders = FCancel.Orders();
    OrderGrid->setRowCount(int(orders.size()));
    for (int r = 0; r < int(orders.size()); ++r) {
        const TCancelOrderRow& o = orders[size_t(r)];
        SetCell(OrderGrid, r, 0, AnsiFormat(u"%.4d"_s, {o.MenuCode}));
        SetCell(OrderGrid, r, 1, o.Name);
        SetCell(OrderGrid, r, 2, o.CompanionName);
        // The rank belongs to a cast, so a line without one (Tanto 0) leaves the cell empty
        // instead of showing a rank.
        SetCell(OrderGrid, r, 3, o.Tanto != 0 ? QString::number(o.TantoRank) : QString(), true);
        SetCell(OrderGrid, r, 4, QString::number(o.Quantity), true);
        SetCell(OrderGrid, r, 5, o.Amount.ToYenString(), true);
    }
}

// ask is false only for the forced run. The question has "いいえ" as its default button, so a stray
// Enter does not cancel the visit, and any answer but yes closes the form with idNo.
void TCheckInCancelForm::CancelClick(bool ask)
{
    if (ask && Prompt().Confirm(u"本当に取り消しますか？"_s, mbYesNo | mbDefButton2) != idYes) {
        done(idNo);
        return;
    }
    // Disabled before the work starts, so that a second click cannot begin another cancel while
    // the first is running.
    CancelButton->setEnabled(false);
    if (RunScreenAction(u"来店取消"_s, [this] { FCancel.Cancel(); })) {
        done(1);
        return;
    }
    // The table has been reloaded (or nothing was written): what the screen shows follows.
    FCancel.Load(FCancel.Rptr());
    Show();
    // After the reload the button comes back only if there is still a visit to cancel. When the
    // table has meanwhile become vacant, for instance, it stays disabled and closing the form is
    // what remains.
    CancelButton->setEnabled(FCancel.Info().Condition == rcStaying || FCancel.StandBy());
}
