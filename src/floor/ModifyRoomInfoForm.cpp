/*
 * Shows one staying table on a fixed 1366 by 768 screen and starts the dialogs that change its
 * visit. ExecModify stores the pointer, reads the sheet into FSheet, lets ShowSheet copy it into
 * the widgets and enters the modal loop. The change buttons and their function keys both end in
 * RunChange, whose dialogs take Rptr and, for time and member, the current value from FSheet. The
 * sheet therefore has to be read before a button can be used, which the order inside ExecModify
 * ensures.
 */
#include "floor/ModifyRoomInfoForm.h"

#include "app/MainScreenServices.h"
#include "devices/DataModules.h"
#include "model/PointDataModule.h"
#include "floor/CheckInTimeModifyForm.h"
#include "floor/MemberNoModifyForm.h"
#include "floor/RoomChangeForm.h"
#include "floor/ScreenAction.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
// Makes an empty read-only table that selects whole rows, with one column per heading. The parent
// owns it, and ShowSheet later sets the row count and the cells.
QTableWidget* Grid(QWidget* parent, const QString& name, const QStringList& headers, const QRect& at)
{
    auto* grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->setGeometry(at);
    return grid;
}

// Column widths from the grid's usable width W: each column its share of W, the one with
// share 0 the rest.
void FitColumns(QTableWidget* grid, const std::vector<double>& shares)
{
    // The scroll bar's width is taken off even while no bar shows, together with one pixel per
    // column and 3 more, so a long list does not push the last column out of view. With a 16 pixel
    // bar the 380 wide BillGrid has 380 - (16 + 3 + 3) = 358 to share out.
    const int w = grid->width() - (grid->verticalScrollBar()->sizeHint().width() + grid->columnCount() + 3);
    int rest = w, restColumn = 0;
    for (size_t c = 0; c < shares.size(); ++c) {
        // The exact comparison works because callers pass a literal 0 as the mark. Without such a
        // mark restColumn stays 0 and the first column's width is overwritten with the remainder.
        if (shares[c] == 0) {
            restColumn = int(c);
            continue;
        }
        grid->setColumnWidth(int(c), int(w * shares[c]));
        rest -= int(w * shares[c]);
    }
    // Set last, this column also takes the pixels lost by rounding down: of 358, shares 1/8 and
    // 1/4 give 44 and 89, which leaves 225.
    grid->setColumnWidth(restColumn, rest);
}

// The new item has no owner until setItem hands it to a grid. Callers pass only the horizontal
// alignment; vertical centring is added here.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment align = Qt::AlignLeft)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}
} // namespace

// Builds the widgets only; no table data is read yet. The button handlers capture this, so they
// see the Rptr and FSheet that ExecModify stores later, not their values at construction.
TModifyRoomInfoForm::TModifyRoomInfoForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"ModifyRoomInfoForm"_s, parent), FModules(modules)
{
    setWindowTitle(u"データ変更"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPointSize(18);
    // Framed labels hold values and plain ones are captions. Captions that nothing touches later
    // get an empty name and their pointer is dropped, since the form owns them as parent.
    const auto label = [this, &big](const QString& name, const QString& text, const QRect& at, bool framed = false) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(at);
        l->setFont(big);
        if (framed) {
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            // A label paints no background of its own, so without this the Window colour that
            // ShowSheet gives the age would not appear.
            l->setAutoFillBackground(true);
        }
        return l;
    };
    NumberCaption = label(u"NumberCaption"_s, u"ﾃｰﾌﾞﾙNo."_s, {20, 16, 150, 44});
    NumberLabel = label(u"NumberLabel"_s, {}, {170, 16, 100, 44}, true);
    NameLabel = label(u"NameLabel"_s, {}, {280, 16, 220, 44}, true);
    label({}, u"来店"_s, {20, 72, 80, 44});
    InTimeLabel = label(u"InTimeLabel"_s, {}, {100, 72, 110, 44}, true);
    label({}, u"退店"_s, {230, 72, 80, 44});
    OutTimeLabel = label(u"OutTimeLabel"_s, {}, {310, 72, 110, 44}, true);
    label({}, u"滞在"_s, {20, 128, 80, 44});
    StayLabel = label(u"StayLabel"_s, {}, {100, 128, 110, 44}, true);
    label({}, u"人数"_s, {230, 128, 80, 44});
    PersonLabel = label(u"PersonLabel"_s, {}, {310, 128, 110, 44}, true);
    StopCaption = label(u"StopCaption"_s, u"精算待ち"_s, {20, 184, 150, 44});
    StopTimeLabel = label(u"StopTimeLabel"_s, {}, {180, 184, 110, 44}, true);
    QPalette red = StopTimeLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    StopTimeLabel->setPalette(red);

    label({}, u"会員番号"_s, {20, 250, 140, 40});
    MemberNoLabel = label(u"MemberNoLabel"_s, {}, {160, 250, 200, 40}, true);
    label({}, u"氏名"_s, {20, 298, 140, 40});
    MemberNameLabel = label(u"MemberNameLabel"_s, {}, {160, 298, 340, 40}, true);
    label({}, u"会員区分"_s, {20, 346, 140, 40});
    MemberClassLabel = label(u"MemberClassLabel"_s, {}, {160, 346, 200, 40}, true);
    label({}, u"年齢"_s, {370, 346, 60, 40});
    MemberAgeLabel = label(u"MemberAgeLabel"_s, {}, {430, 346, 70, 40}, true);
    label({}, u"精算P"_s, {20, 394, 140, 40});
    SeisanPointLabel = label(u"SeisanPointLabel"_s, {}, {160, 394, 120, 40}, true);
    label({}, u"来店P"_s, {290, 394, 80, 40});
    RaitenPointLabel = label(u"RaitenPointLabel"_s, {}, {370, 394, 130, 40}, true);
    MemberMemoLabel = label(u"MemberMemoLabel"_s, {}, {20, 442, 480, 110}, true);
    MemberMemoLabel->setWordWrap(true);
    MemberMemoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BillGrid = Grid(this, u"BillGrid"_s, {u"売上項目"_s, u"数量"_s, u"金  額"_s}, {520, 16, 380, 480});
    label({}, u"請求金額"_s, {520, 506, 140, 44});
    TotalLabel = label(u"TotalLabel"_s, {}, {660, 506, 240, 44}, true);
    TotalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    OrderGrid = Grid(this, u"OrderGrid"_s, {u"ｺｰﾄﾞ"_s, u"商  品  名"_s, u"数量"_s, u"金  額"_s}, {920, 16, 426, 480});
    ChargeRankCaption = label(u"ChargeRankCaption"_s, u"料金ランク"_s, {920, 506, 160, 44});
    ChargeRankLabel = label(u"ChargeRankLabel"_s, {}, {1080, 506, 266, 44}, true);

    // Places a button at x in the bottom row with its key digit 40 pixels above it. Without
    // autoDefault Enter does not press it, and NoFocus keeps a click from moving the focus.
    const auto button = [this, &big](const QString& name, const QString& text, const QString& key, int x) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(x, 640, 180, 80);
        b->setFont(big);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        auto* mark = new QLabel(key, this);
        mark->setGeometry(x, 600, 40, 36);
        return b;
    };
    InTimeButton = button(u"InTimeButton"_s, u"時間"_s, u"２"_s, 20);
    MemberButton = button(u"MemberButton"_s, u"会員"_s, u"４"_s, 220);
    MoveButton = button(u"MoveButton"_s, u"席替"_s, u"５"_s, 420);
    RankButton = button(u"RankButton"_s, u"料金ﾗﾝｸ"_s, u"６"_s, 620);
    CloseButton()->setGeometry(1166, 640, 180, 80);

    connect(InTimeButton, &QPushButton::clicked, this, [this] {
        // The dialog is a temporary that lives until its Exec call returns. That return value
        // becomes RunChange's result, where 1 means that something was changed.
        RunChange(InTimeButton, [this] { return TCheckInTimeModifyForm(FModules, this).ExecInTimeModify(Rptr, FSheet.Room.CheckInTime); }, true);
    });
    connect(MemberButton, &QPushButton::clicked, this, [this] {
        RunChange(MemberButton, [this] { return TMemberNoModifyForm(FModules, this).ExecMemberNoModify(Rptr, FSheet.Room.MemberNumber); }, true);
    });
    connect(MoveButton, &QPushButton::clicked, this, [this] {
        RunChange(MoveButton, [this] { return TRoomChangeForm(FModules, this).ExecRoomChange(Rptr); }, true);
    });
    connect(RankButton, &QPushButton::clicked, this, [this] {
        // The service yields no result to pass on, so 0 stands in; with closeOnChange false the
        // screen stays open.
        RunChange(RankButton, [this] { MainScreenServices().ChangeChargeRank(this, Rptr); return 0; }, false);
    });
    // The keys match the digits shown above the buttons: F2, F4, F5 and F6.
    for (const auto& entry : {std::pair{Qt::Key_F2, InTimeButton}, std::pair{Qt::Key_F4, MemberButton},
                              std::pair{Qt::Key_F5, MoveButton}, std::pair{Qt::Key_F6, RankButton}}) {
        QPushButton* b = entry.second;
        connect(new QShortcut(QKeySequence(entry.first), this), &QShortcut::activated, b, [b] {
            // Keeps a key from starting a change while its button is disabled, either by RunChange
            // during a running dialog or by ExecModify for a service that is not set.
            if (b->isEnabled()) b->click();
        });
    }
}

// Returns mrCancel without showing the screen when the sheet could not be read, otherwise the
// result of the modal loop.
int TModifyRoomInfoForm::ExecModify(int rptr)
{
    Rptr = rptr;
    // From 128 up the caption is shorter and the name and charge rank are left out. Nothing here
    // shows them again, so use a fresh form for each call.
    if (rptr >= 128) {
        NumberCaption->setText(u"ﾃｰﾌﾞﾙ "_s);
        NameLabel->hide();
        ChargeRankCaption->hide();
        ChargeRankLabel->hide();
    }
    // The service may be unset. Its button then stays disabled, which blocks F6 as well.
    RankButton->setEnabled(bool(MainScreenServices().ChangeChargeRank));
    // Override cursors stack, so this needs exactly one matching restore, made before the early
    // return below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = RunScreenAction(u"データ変更"_s, [&] { FSheet = OpenRoomInfoSheet(FModules, rptr); });
    QApplication::restoreOverrideCursor();
    if (!read) return mrCancel;
    ShowSheet();
    return exec();
}

// Copies FSheet into the widgets and computes no visit data itself. Calling it again is harmless:
// setItem deletes the cell it replaces.
void TModifyRoomInfoForm::ShowSheet()
{
    const TRoomInfoSheet& s = FSheet;
    NumberLabel->setText(s.NumberText);
    NameLabel->setText(s.RoomName);
    InTimeLabel->setText(s.InText);
    OutTimeLabel->setText(s.OutText);
    StayLabel->setText(s.StayText);
    PersonLabel->setText(s.PersonText);
    // An empty StopText means there is no charge stop to show, so the caption goes together with
    // the time.
    StopCaption->setVisible(!s.StopText.isEmpty());
    StopTimeLabel->setVisible(!s.StopText.isEmpty());
    StopTimeLabel->setText(s.StopText);
    ChargeRankLabel->setText(s.ChargeRankName);

    // Member number 0 stands for no member; the age is then left empty and the point labels are
    // greyed.
    const bool member = s.Room.MemberNumber != 0;
    MemberNoLabel->setText(s.MemberNoText);
    MemberNameLabel->setText(s.Room.MemberName);
    QPalette namePalette = MemberNameLabel->palette();
    // Sex 1 is drawn in blue, 2 in red and other values in black.
    namePalette.setColor(QPalette::WindowText, s.Room.MemberSex == 1 ? Qt::blue : s.Room.MemberSex == 2 ? Qt::red : Qt::black);
    MemberNameLabel->setPalette(namePalette);
    MemberClassLabel->setText(s.MemberClassName);
    MemberAgeLabel->setText(member ? QString::number(s.Room.MemberAge) : QString());
    QPalette agePalette = MemberAgeLabel->palette();
    // Ages up to 19 get a yellow field: 19 is marked, 20 is not. Without a member the field stays
    // white, whatever age the sheet holds.
    agePalette.setColor(QPalette::Window, member && s.Room.MemberAge <= 19 ? Qt::yellow : Qt::white);
    MemberAgeLabel->setPalette(agePalette);
    MemberMemoLabel->setText(s.MemberMemo);
    const bool points = member && FModules.Points().PointUnit != puNone;
    SeisanPointLabel->setText(QString::number(s.SeisanPoint));
    RaitenPointLabel->setText(QString::number(s.RaitenPoint));
    for (QLabel* l : {SeisanPointLabel, RaitenPointLabel}) l->setEnabled(points);

    // The rows must exist before the cells are set, because setItem does nothing for a row outside
    // the table.
    BillGrid->setRowCount(int(s.Bill.Lines.size()));
    for (int r = 0; r < int(s.Bill.Lines.size()); ++r) {
        const TBillPanelLine& line = s.Bill.Lines[size_t(r)];
        BillGrid->setItem(r, 0, Cell(line.Name));
        BillGrid->setItem(r, 1, Cell(QString::number(line.Quantity), Qt::AlignRight));
        BillGrid->setItem(r, 2, Cell(line.Price.ToYenString(), Qt::AlignRight));
    }
    TotalLabel->setText(s.Bill.Total.ToYenString());
    OrderGrid->setRowCount(int(s.Orders.size()));
    for (int r = 0; r < int(s.Orders.size()); ++r) {
        const TOrderSheetLine& line = s.Orders[size_t(r)];
        // The order must match the headings of OrderGrid; the last two cells, quantity and amount,
        // are aligned right.
        const QStringList cells{QString::number(line.MenuCode), line.Name, QString::number(line.Quantity),
                                line.Price.ToYenString()};
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = Cell(cells[c], c >= 2 ? Qt::AlignRight : Qt::AlignLeft);
            // Rows with a cast stand out; the cast's name is the row's tip.
            if (line.Tanto > 0) item->setBackground(palette().brush(QPalette::ToolTipBase));
            item->setToolTip(line.Tanto > 0 ? line.CastName : u"なし"_s);
            OrderGrid->setItem(r, c, item);
        }
    }
    FitColumns(BillGrid, {0, 1.0 / 8, 1.0 / 4});
    // The item name takes the rest. With a 16 pixel scroll bar 426 leaves 403, so the columns
    // become 44, 226, 44 and 89.
    FitColumns(OrderGrid, {1.0 / 9, 0, 1.0 / 9, 8.0 / 36});
}

// Runs the dialog through RunScreenAction under the button's own caption. Result starts at 0, so
// an action that ends before assigning it counts as no change.
void TModifyRoomInfoForm::RunChange(QPushButton* button, const std::function<int()>& dialog, bool closeOnChange)
{
    button->setEnabled(false);
    int result = 0;
    RunScreenAction(button->text(), [&] { result = dialog(); });
    // Enabling without a condition is right because only an enabled button can lead here.
    button->setEnabled(true);
    // Accepting ends the exec() in ExecModify, whose caller then gets the accepted result.
    if (closeOnChange && result == 1) accept();
}
