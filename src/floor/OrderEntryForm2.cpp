/*
 * Shows the table's bill beside the entry by code and keeps it in step with the orders. The bill
 * is recomputed first and then read into the grid: when the screen opens, after a commit and after
 * the ticket dialog reports a change. The form stays open after a commit, and FCommitted marks
 * that state, in which F1 and F9 are no longer handled here. The inherited event filter brings
 * those keys in from the watched fields and grids.
 */
#include "floor/OrderEntryForm2.h"

#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "floor/BillRefresh.h"
#include "floor/SelectOrderForm.h"
#include "model/RoomInfoDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

TOrderEntryForm2::TOrderEntryForm2(TDataModules& modules, TOrderEntryDialogs dialogs,
                                   TOrderSlipPrint printSlips, std::function<int(int)> ticketEntry,
                                   QWidget* parent)
    : TOrderEntryScreen(u"OrderEntryForm2"_s, modules, oeByCode, std::move(dialogs), std::move(printSlips),
                        QSize(788, 569), 396, parent)
    , FTicketEntry(std::move(ticketEntry))
{
    // The object name in the selector keeps the navy on the panel itself, while the labels inside
    // take only the white text.
    TablePanel->setStyleSheet(u"QLabel { color: white; } QWidget#TablePanel { background: navy; }"_s);
    TablePanel->setAttribute(Qt::WA_StyledBackground);
    MemberPanel->setStyleSheet(u"QWidget#MemberPanel { background: rgb(0,128,0); } QLabel { color: white; }"_s);
    MemberPanel->setAttribute(Qt::WA_StyledBackground);

    auto* caption = new QLabel(u"請求金額"_s, this);
    caption->setGeometry(400, 0, 384, 28);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(u"background: rgb(128,0,128); color: white;"_s);
    BillGrid = new QTableWidget(0, 3, this);
    BillGrid->setObjectName(u"BillGrid"_s);
    BillGrid->setHorizontalHeaderLabels({u"売上項目"_s, u"数量"_s, u"金  額"_s});
    BillGrid->setGeometry(400, 30, 384, 300);
    BillGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BillGrid->setSelectionMode(QAbstractItemView::NoSelection);
    BillGrid->setFocusPolicy(Qt::NoFocus);
    BillGrid->verticalHeader()->hide();
    BillGrid->verticalHeader()->setDefaultSectionSize(24);
    // Amount W / 4, quantity W / 8, the name the rest.
    const int w = 384 - 24;
    // With w = 360 the amount gets 90 pixels and the quantity 45; column 0 stretches over what is
    // left.
    BillGrid->setColumnWidth(2, w / 4);
    BillGrid->setColumnWidth(1, w / 8);
    BillGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    BilledAmountLabel = new QLabel(this);
    BilledAmountLabel->setObjectName(u"BilledAmountLabel"_s);
    BilledAmountLabel->setGeometry(400, 334, 384, 48);
    BilledAmountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BilledAmountLabel->setStyleSheet(u"color: purple; font-size: 28px; font-weight: bold;"_s);

    const auto button = [this](const QString& name, const QString& text, const QRect& at) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(at);
        return b;
    };
    auto* f1 = new QLabel(u"F1"_s, this);
    f1->setGeometry(400, 392, 30, 56);
    TicketButton = button(u"TicketButton"_s, u"割引券"_s, QRect(430, 392, 150, 56));
    auto* f9 = new QLabel(u"F9"_s, this);
    f9->setGeometry(594, 392, 30, 56);
    ItemListButton = button(u"ItemListButton"_s, u"商品一覧"_s, QRect(624, 392, 160, 56));
    CloseOkButton = button(u"CloseOkButton"_s, u"閉じる"_s, QRect(634, 511, 150, 56));
    // Committed hides what is in this list. CloseOkButton is left out because it is the way to
    // close with OK afterwards.
    FEntryWidgets << f1 << f9 << TicketButton << ItemListButton;
    TicketButton->setEnabled(bool(FTicketEntry));

    connect(TicketButton, &QPushButton::clicked, this, [this] { TicketClick(); });
    connect(ItemListButton, &QPushButton::clicked, this, [this] { ItemListClick(); });
    connect(CloseOkButton, &QPushButton::clicked, this, [this] { done(mrOk); });
}

// The base showEvent calls this before it refreshes the entry, so the new check-out time is
// already stored when the screen fills its time labels.
void TOrderEntryForm2::Shown()
{
    FModules.Rooms().SetRoomCheckOutTime(FRptr, TClock::Now());
    RecomputeOpenBill(FModules, FRptr);
    ShowBill();
}

// Only reads and draws, so a caller that changed orders or tickets must run RecomputeOpenBill
// first. Setting an item deletes the one that was in the cell, so the grid can be redrawn any
// number of times.
void TOrderEntryForm2::ShowBill()
{
    const TBillPanel panel = ReadBillPanel(FModules.Database(), FRptr);
    BillGrid->setRowCount(int(panel.Lines.size()));
    const QLocale ja(QLocale::Japanese);
    for (int r = 0; r < int(panel.Lines.size()); ++r) {
        const TBillPanelLine& l = panel.Lines[size_t(r)];
        BillGrid->setItem(r, 0, new QTableWidgetItem(l.Name));
        auto* q = new QTableWidgetItem(QString::number(l.Quantity));
        q->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        BillGrid->setItem(r, 1, q);
        auto* a = new QTableWidgetItem(ja.toString(qlonglong(l.Price.Round())));
        a->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        BillGrid->setItem(r, 2, a);
    }
    BilledAmountLabel->setText(ja.toString(qlonglong(panel.Total.Round())));
}

// The entry is refreshed before the bill is recomputed and drawn, since the commit has just
// changed the orders.
void TOrderEntryForm2::ComputeBill()
{
    Entry().Refresh();
    RecomputeOpenBill(FModules, FRptr);
    ShowBill();
}

void TOrderEntryForm2::RefreshDiscounts()
{
    RecomputeOpenBill(FModules, FRptr);
    ShowBill();
}

void TOrderEntryForm2::Committed()
{
    // The lines just booked stay in view below the bill's.
    ShowBillLines();
    // Hiding the buttons would not stop the keys, because click() also works on a hidden button
    // and the two grids still pass their keys to eventFilter.
    FCommitted = true;
    for (QWidget* w : FEntryWidgets) w->hide();
    // Comes after the hiding, as Qt moves the focus away from a focused widget that gets hidden.
    CloseOkButton->setFocus();
    ComputeBill();
}

void TOrderEntryForm2::ItemListClick()
{
    // A disabled button ignores click(), so neither the mouse nor F9 can open a second picker
    // while this one is up.
    ItemListButton->setEnabled(false);
    TSelectOrderForm picker(FModules.Database(), this);
    int code = 0;
    // Only the code is filled in. The quantity is proposed when Enter is pressed in the code
    // field, through CodeEnter.
    if (picker.Execute(code) == mrOk) CodeEdit->Setnum(code);
    ItemListButton->setEnabled(true);
    CodeEdit->setFocus();
}

void TOrderEntryForm2::TicketClick()
{
    if (!FTicketEntry) return;
    TicketButton->setEnabled(false);
    // Any result but mrOk leaves the bill as it is and saves the recompute.
    if (FTicketEntry(FRptr) == mrOk) RefreshDiscounts();
    TicketButton->setEnabled(true);
    CodeEdit->setFocus();
}

bool TOrderEntryForm2::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && !FCommitted) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F1) {
            if (TicketButton->isEnabled()) TicketButton->click();
            // F1 is swallowed even while the ticket button is disabled, so it does not travel on
            // to the field or the base form.
            return true;
        }
        if (key == Qt::Key_F9) {
            ItemListButton->click();
            return true;
        }
    }
    return TOrderEntryScreen::eventFilter(watched, e);
}
