/*
 * Shows the settled bill of one table and turns the staff's confirmed press into a cancel.
 * ExecOutCancel has FCancel read the visit, and only when that succeeds are the labels and grids
 * filled and the modal loop started, so the Show methods may rely on an opened visit. They take
 * their values from FCancel and change nothing in it. CancelClick hands the work to FCancel.Cancel
 * and maps its outcome to the dialog's result, leaving the screen open only after a failure. The
 * hidden cast column ties the order grid to its context menu.
 */
#include "floor/settlement/CheckOutCancelForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "devices/DataModules.h"
#include "devices/MemberCardStep.h"
#include "devices/PointCardModule.h"
#include "floor/RowList.h"
#include "floor/ScreenAction.h"
#include "floor/settlement/PanelLabels.h"
#include "model/UriageDataModule.h"
#include "platform/JapaneseText.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// It is also the number of visible columns in front of it: ShowLines colours cells 0 to CastColumn
// - 1. A new visible column has to go before it and raise this value.
constexpr int CastColumn = 4;   // the order grid's hidden column: the line's cast

// A framed read-only value on a white ground.
QLabel* Field(QWidget* parent, const QString& name, const QRect& at, Qt::Alignment align = Qt::AlignLeft)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(align | Qt::AlignVCenter);
    // A label leaves its ground unpainted by default; without this the white Window colour set
    // below would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}

// Makes one grid cell, numbers to the right. The item has no owner until setItem passes it to the
// table, so each result must be put into a grid.
QTableWidgetItem* Cell(const QString& text, bool right = false)
{
    auto* item = new QTableWidgetItem(text);
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Column widths as shares of the list's width; the name column takes what is left.
void ShareWidths(QTableWidget* grid, const std::vector<std::pair<int, double>>& shares, int nameColumn)
{
    // Each share is cut to whole pixels and the name column takes the remainder, so the columns
    // fill the width without a gap. With 556 pixels and shares of 1/8 and 1/4 they get 69 and 139,
    // and the name 348. The max keeps the name's width from going negative if the shares fill the
    // list.
    const int width = grid->viewport()->width();
    int used = 0;
    for (const auto& [column, share] : shares) {
        const int w = int(width * share);
        grid->setColumnWidth(column, w);
        used += w;
    }
    grid->setColumnWidth(nameColumn, std::max(0, width - used));
}

} // namespace

// Builds the screen in the coordinates of a 1366 x 768 design and connects it. No visit is read
// here; the fields stay empty until ExecOutCancel has opened one.
TCheckOutCancelForm::TCheckOutCancelForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"CheckOutCancelForm"_s, parent), FModules(modules), FCancel(modules)
{
    setWindowTitle(u"精算取消"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPixelSize(22);
    setFont(big);

    // ---- The table
    PanelCaption(this, u"テーブル"_s, {16, 12, 100, 44});
    RoomNoLabel = Field(this, u"RoomNoLabel"_s, {116, 12, 70, 44}, Qt::AlignRight);
    RoomNameLabel = Field(this, u"RoomNameLabel"_s, {192, 12, 170, 44});
    InTimeCaption = PanelCaption(this, u"入室"_s, {380, 12, 60, 44});
    InTimeLabel = Field(this, u"InTimeLabel"_s, {440, 12, 90, 44}, Qt::AlignCenter);
    PanelCaption(this, u"退室"_s, {546, 12, 60, 44});
    OutTimeLabel = Field(this, u"OutTimeLabel"_s, {606, 12, 90, 44}, Qt::AlignCenter);
    PanelCaption(this, u"滞在"_s, {712, 12, 60, 44});
    StayLabel = Field(this, u"StayLabel"_s, {772, 12, 90, 44}, Qt::AlignCenter);
    PanelCaption(this, u"人数"_s, {878, 12, 60, 44});
    PersonLabel = Field(this, u"PersonLabel"_s, {938, 12, 90, 44}, Qt::AlignRight);
    ChargeStopCaption = PanelCaption(this, u"精算待ち"_s, {1060, 12, 110, 44});
    ChargeStopCaption->setObjectName(u"ChargeStopCaption"_s);
    QPalette red = ChargeStopCaption->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    ChargeStopCaption->setPalette(red);
    ChargeStopLabel = Field(this, u"ChargeStopLabel"_s, {1170, 12, 90, 44}, Qt::AlignCenter);

    // ---- The member
    PanelCaption(this, u"番号"_s, {16, 70, 60, 44});
    MemberNoLabel = Field(this, u"MemberNoLabel"_s, {76, 70, 140, 44}, Qt::AlignRight);
    PanelCaption(this, u"年齢"_s, {232, 70, 60, 44});
    AgeLabel = Field(this, u"AgeLabel"_s, {292, 70, 60, 44}, Qt::AlignRight);
    PanelCaption(this, u"氏名"_s, {368, 70, 60, 44});
    MemberNameLabel = Field(this, u"MemberNameLabel"_s, {428, 70, 300, 44});
    ClassNameLabel = Field(this, u"ClassNameLabel"_s, {734, 70, 180, 44});
    SeisanPointCaption = PanelCaption(this, u"精算P"_s, {930, 70, 70, 44});
    SeisanPointLabel = Field(this, u"SeisanPointLabel"_s, {1000, 70, 110, 44}, Qt::AlignRight);
    RaitenPointCaption = PanelCaption(this, u"来店P"_s, {1126, 70, 70, 44});
    RaitenPointLabel = Field(this, u"RaitenPointLabel"_s, {1196, 70, 110, 44}, Qt::AlignRight);
    MemoLabel = Field(this, u"MemoLabel"_s, {76, 120, 1230, 44});

    // ---- The bill
    DBGrid1 = NewRowList(this, u"DBGrid1"_s, {u"売上項目"_s, u"数量"_s, u"金  額"_s}, {16, 180, 560, 420});
    PanelCaption(this, u"請求金額"_s, {16, 612, 130, 48});
    AmountEdit = Field(this, u"AmountEdit"_s, {146, 612, 250, 48}, Qt::AlignRight);
    TatekaekinCaption = PanelCaption(this, u"立替金"_s, {16, 668, 130, 48});
    TatekaekinCaption->setObjectName(u"TatekaekinCaption"_s);
    TatekaekinEdit = Field(this, u"TatekaekinEdit"_s, {146, 668, 250, 48}, Qt::AlignRight);

    // ---- The orders
    ChargeRankCaption = PanelCaption(this, u"料金ランク"_s, {596, 180, 130, 44});
    ChargeRankCaption->setObjectName(u"ChargeRankCaption"_s);
    ChargeRankLabel = Field(this, u"ChargeRankLabel"_s, {726, 180, 300, 44});
    DBGrid3 = NewRowList(this, u"DBGrid3"_s, {u"ｺｰﾄﾞ"_s, u"商  品  名"_s, u"数量"_s, u"金  額"_s, QString()},
                         {596, 232, 754, 444});
    // The cast's name travels with its row in this column, so that OrderMenu can read it back from
    // the grid without searching the orders again.
    DBGrid3->setColumnHidden(CastColumn, true);
    DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid3, &QWidget::customContextMenuRequested, this, &TCheckOutCancelForm::OrderMenu);
    // Fixed sections cannot be dragged by the user, while setColumnWidth still works on them. The
    // filter sits on the viewport because its width, without frame and scroll bar, is what
    // ShareWidths divides.
    for (QTableWidget* grid : {DBGrid1, DBGrid3}) {
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        grid->viewport()->installEventFilter(this);
    }

    BitBtn1 = new QPushButton(u"精算取消"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setGeometry(1000, 690, 170, 64);
    CloseButton()->setGeometry(1180, 690, 170, 64);
    connect(BitBtn1, &QPushButton::clicked, this, &TCheckOutCancelForm::CancelClick);

    // FCardStep stays null when there is no card module, so each use has to test it first.
    if (auto* cards = FModules.Find<TPointCardModule>()) FCardStep = new TMemberCardStep(*cards, this);
}

// Two things keep the window from showing: an action that RunScreenAction reports as failed, and
// an Open that returns false. Both end as mrCancel, so the caller cannot tell them from a screen
// that was simply closed.
int TCheckOutCancelForm::ExecOutCancel(int Rptr)
{
    bool opened = false;
    if (!RunScreenAction(u"精算取消"_s, [&] { opened = FCancel.Open(Rptr); }) || !opened) return mrCancel;
    ShowAll();
    return exec();
}

void TCheckOutCancelForm::ShowAll()
{
    const TRoomInfo& info = FCancel.Info();
    // Pointers beyond the last floor table have no room name and no charge rank to show, and their
    // check-in is captioned as a visit instead of an entry to a room.
    const bool table = FCancel.Rptr() <= LastFloorPointer;
    RoomNoLabel->setText(QString::number(FCancel.TableNumber()));
    RoomNameLabel->setText(FCancel.RoomName());
    RoomNameLabel->setVisible(table);
    InTimeCaption->setText(table ? u"入室"_s : u"来店"_s);
    InTimeLabel->setText(info.CheckInTime.toString(u"hh:mm"_s));
    OutTimeLabel->setText(info.CheckOutTime.toString(u"hh:mm"_s));
    StayLabel->setText(FCancel.StayText());
    // The width of 3 pads small numbers with blanks: 4 persons give two blanks before "4名".
    PersonLabel->setText(AnsiFormat(u"%3d名"_s, {info.Person}));
    ChargeStopCaption->setVisible(info.ChargeStop);
    ChargeStopLabel->setVisible(info.ChargeStop);
    ChargeStopLabel->setText(info.ChargeStopTime.toString(u"hh:mm"_s));
    ChargeRankCaption->setVisible(table);
    ChargeRankLabel->setVisible(table);
    ChargeRankLabel->setText(FCancel.ChargeRankName());
    ShowMember();
    ShowLines();
}

// The name and sex come from the table's record, so a name is shown even for a visit without a
// member number. Number, age and class are left blank then, and the points come from the member's
// own record.
void TCheckOutCancelForm::ShowMember()
{
    const TRoomInfo& info = FCancel.Info();
    const bool member = FCancel.HasMember();
    MemberNoLabel->setText(member ? QString::number(info.MemberNumber) : QString());
    // Colours through the palette: a style sheet would drop the font the screen was scaled to.
    MemberNameLabel->setText(info.MemberName);
    QPalette name = MemberNameLabel->palette();
    name.setColor(QPalette::WindowText, info.MemberSex == 1 ? Qt::blue : info.MemberSex == 2 ? Qt::red : Qt::black);
    MemberNameLabel->setPalette(name);
    MemoLabel->setText(FCancel.MemberMemo());
    AgeLabel->setText(member ? QString::number(info.MemberAge) : QString());
    QPalette age = AgeLabel->palette();
    // The yellow ground marks a member of 19 or younger; 20 is white. The member test comes first
    // so that the blank age of a visit without a member is not coloured.
    age.setColor(QPalette::Window, member && info.MemberAge <= 19 ? Qt::yellow : Qt::white);
    AgeLabel->setPalette(age);
    ClassNameLabel->setText(member ? FCancel.MemberClassName() : QString());
    const bool points = FCancel.ShowPoints();
    SeisanPointLabel->setText(points ? QString::number(FCancel.Member().SeisanPoint) : QString());
    RaitenPointLabel->setText(points ? QString::number(FCancel.Member().RaitenPoint) : QString());
    for (QLabel* l : {SeisanPointCaption, SeisanPointLabel, RaitenPointCaption, RaitenPointLabel}) l->setEnabled(points);
}

void TCheckOutCancelForm::ShowLines()
{
    const TQueryRows& charges = FCancel.Charges();
    // The row count must be set before the cells, since setItem has no effect on a row that does
    // not exist.
    DBGrid1->setRowCount(charges.Count());
    for (int i = 0; i < charges.Count(); ++i) {
        DBGrid1->setItem(i, 0, Cell(charges.Field(i, u"Name"_s).AsString()));
        DBGrid1->setItem(i, 1, Cell(QString::number(charges.Field(i, u"Quantity"_s).AsInteger()), true));
        DBGrid1->setItem(i, 2, Cell(PanelYen(charges.Field(i, u"Price"_s).AsCurrency()), true));
    }
    AmountEdit->setText(PanelYen(FCancel.Billed()));
    // Caption and amount appear together, and only for advanced money above zero.
    const bool tatekae = FCancel.Tatekae() > Currency();
    TatekaekinCaption->setVisible(tatekae);
    TatekaekinEdit->setVisible(tatekae);
    TatekaekinEdit->setText(PanelYen(FCancel.Tatekae()));

    const TQueryRows& orders = FCancel.Orders();
    DBGrid3->setRowCount(orders.Count());
    for (int i = 0; i < orders.Count(); ++i) {
        const QString cast = orders.Field(i, u"CompanionName"_s).AsString();
        DBGrid3->setItem(i, 0, Cell(QString::number(orders.Field(i, u"MenuCode"_s).AsInteger())));
        DBGrid3->setItem(i, 1, Cell(orders.Field(i, u"Name"_s).AsString()));
        DBGrid3->setItem(i, 2, Cell(QString::number(orders.Field(i, u"Quantity"_s).AsInteger()), true));
        DBGrid3->setItem(i, 3, Cell(PanelYen(orders.Field(i, u"Price"_s).AsCurrency()), true));
        // The cell is made even for an empty name: OrderMenu reads its text without a null check.
        DBGrid3->setItem(i, CastColumn, Cell(cast));
        // A line with a cast stands out from the others.
        if (!cast.isEmpty())
            for (int c = 0; c < CastColumn; ++c) DBGrid3->item(i, c)->setBackground(palette().color(QPalette::ToolTipBase));
    }
}

// Shows whose order the clicked line is, or "なし" for a line without a cast. The entry has nothing
// connected to it; choosing it just closes the menu. The position is in viewport coordinates,
// which is why rowAt takes it as it is and the viewport maps it to the screen.
void TCheckOutCancelForm::OrderMenu(const QPoint& at)
{
    const int row = DBGrid3->rowAt(at.y());
    // Below the last line rowAt gives -1, and there is no item to read.
    if (row < 0) return;
    const QString cast = DBGrid3->item(row, CastColumn)->text();
    QMenu menu(this);
    QAction* name = menu.addAction(cast.isEmpty() ? u"なし"_s : cast);
    name->setObjectName(u"MICompanionName"_s);
    menu.exec(DBGrid3->viewport()->mapToGlobal(at));
}

// Answering no closes the screen with mrNo; it does not return to the bill. The second button is
// the default, so an Enter pressed by habit does not cancel a settlement.
void TCheckOutCancelForm::CancelClick()
{
    if (Prompt().Confirm(u"本当に取り消しますか？"_s, mbYesNo | mbDefButton2) != idYes) {
        done(mrNo);
        return;
    }
    // The button stays off while the cancel runs, so that a second press cannot start another.
    // Only the failed outcome turns it on again, because the others close the screen.
    BitBtn1->setEnabled(false);
    switch (FCancel.Cancel()) {
    case coFailed:
        // Nothing was changed: the staff may try again or close.
        BitBtn1->setEnabled(true);
        return;
    // Practice ends like a closed screen, so a caller that acts on mrOk does nothing for it.
    case coPractice: done(mrCancel); return;
    // This is the one path to mrOk. The card step is given zero for the points earned and used,
    // and false because this screen has read no card beforehand.
    case coCancelled:
        // The member's card loses this visit's points once the cancel is recorded.
        if (FCardStep && FCancel.HasMember()) FCardStep->WriteAfterCommit(FCancel.Info().MemberNumber, 0, 0, false);
        done(mrOk);
        return;
    }
}

// Keeps the column shares right whenever a grid's viewport changes size. The event is passed on
// afterwards, as the viewport still needs its own resize.
bool TCheckOutCancelForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Resize) {
        // Quantity takes 1/8 and amount 1/4, leaving 5/8 to the name. In the order grid code and
        // quantity take 1/9 each and the amount 2/9, leaving 5/9; the hidden cast column needs no
        // share.
        if (watched == DBGrid1->viewport()) ShareWidths(DBGrid1, {{1, 1.0 / 8}, {2, 1.0 / 4}}, 0);
        else if (watched == DBGrid3->viewport()) ShareWidths(DBGrid3, {{0, 1.0 / 9}, {2, 1.0 / 9}, {3, 8.0 / 36}}, 1);
    }
    return TBaseForm::eventFilter(watched, e);
}
