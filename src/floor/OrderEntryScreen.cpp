/*
 * Builds and drives the order dialog that the touch and by-code forms derive from. ExecOrderEntry
 * creates the TOrderEntry for one table, and the first showEvent loads the panels and grids from
 * it. Input moves from code to quantity, and on to the price for open-priced items, until
 * AddOrderLine hands the fields to FEntry as a pending line. EntryClick with nothing left in the
 * fields commits those lines and calls Committed, where the derived form decides what follows.
 * FBillRows and FPendingRows mirror the grids row by row, so each must be refilled together with
 * its grid.
 */
#include "floor/OrderEntryScreen.h"

#include "app/CommonProcedures.h"
#include "app/MinuteWorkPause.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"
#include "app/controls/ColourButton.h"
#include "app/controls/EditNumX.h"
#include "devices/DataModules.h"
#include "floor/RowList.h"
#include "floor/SelectCompanionForm.h"
#include "model/FloorEvents.h"
#include "model/MemberDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/PointDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/Clock.h"
#include "platform/JapaneseText.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
QTableWidget* OrderTable(QWidget* parent, const QString& name, const QStringList& titles, const QRect& at)
{
    QTableWidget* t = NewRowList(parent, name, titles, at);
    t->verticalHeader()->setDefaultSectionSize(22);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Makes a right click emit customContextMenuRequested, which the constructor connects to
    // ShowPopup.
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    // Code, quantity and amount take W x 4/35, 3/35 and 8/35 of the width W inside the frame
    // and the scroll bar; the name takes the rest, however the screen was scaled.
    const int w = at.width() - t->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - int(titles.size()) - 5;
    // For a table 392 wide with four titles and a 16 pixel scroll bar, w is 367, which gives 41,
    // 31 and 83 pixels. The divisions round down and the stretched name column absorbs the
    // remainder.
    t->setColumnWidth(0, w * 4 / 35);
    t->setColumnWidth(2, w * 3 / 35);
    t->setColumnWidth(3, w * 8 / 35);
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return t;
}

// One grid row; rows of a cast are painted in the tooltip background.
void SetOrderRow(QTableWidget* t, int row, const QStringList& cells, bool withCast)
{
    const QColor back = withCast ? QApplication::palette().color(QPalette::ToolTipBase)
                                 : QApplication::palette().color(QPalette::Base);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // Column 1 holds the name and keeps the default left alignment; the numbers are set right.
        if (c != 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setBackground(back);
        // The table takes ownership and deletes the item it replaces, so redrawing a row needs no
        // clearing first.
        t->setItem(row, c, item);
    }
}

QLabel* OrderCaption(QWidget* parent, const QString& text, const QRect& at, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    // SetUpTablePanel looks labels up by these names and uses the result without a null check, so
    // a renamed label must be renamed there too.
    if (!name.isEmpty()) l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

TEditNumX* OrderNumberField(QWidget* parent, const QString& name, int fig, const QRect& at)
{
    auto* e = new TEditNumX(parent);
    e->setObjectName(name);
    e->SetFig(fig);
    e->setGeometry(at);
    e->SetAlignment(Qt::AlignRight);
    return e;
}

// The button class is a parameter so that AibanButton can be a TColourButton, whose colours change
// at run time; the others use the default.
template <class TButton = QPushButton>
TButton* Button(QWidget* parent, const QString& name, const QString& text, const QRect& at)
{
    auto* b = new TButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    return b;
}
} // namespace

TOrderEntryScreen::TOrderEntryScreen(const QString& name, TDataModules& modules, TOrderEntryVariant variant,
                                     TOrderEntryDialogs dialogs, TOrderSlipPrint printSlips, QSize design,
                                     int rightX, QWidget* parent)
    : TBaseForm(name, parent)
    , FModules(modules)
    , FVariant(variant)
    , FDialogs(std::move(dialogs))
    , FPrintSlips(std::move(printSlips))
{
    setWindowTitle(u"オーダー入力"_s);
    resize(design);
    // The shared part fills the left side and ends 4 pixels before rightX, where the derived form
    // places its own widgets. With rightX = 396, w is 392.
    const int w = rightX - 4;

    TablePanel = new QWidget(this);
    TablePanel->setObjectName(u"TablePanel"_s);
    TablePanel->setGeometry(0, 0, w, 54);
    TablePanel->setAutoFillBackground(true);
    TableCaption = OrderCaption(TablePanel, u"テーブル"_s, QRect(4, 2, 70, 24), u"TableCaption"_s);
    RoomNumberLabel = OrderCaption(TablePanel, {}, QRect(76, 2, 90, 24), u"RoomNumberLabel"_s);
    RoomNameLabel = OrderCaption(TablePanel, {}, QRect(170, 2, w - 174, 24), u"RoomNameLabel"_s);
    // Four caption and value pairs share the second line: with w = 392, q is 98 and the captions
    // start at 4, 98, 196 and 294.
    const int q = w / 4;
    OrderCaption(TablePanel, u"来店"_s, QRect(4, 28, 32, 24), u"CheckInCaption"_s);
    CheckInLabel = OrderCaption(TablePanel, {}, QRect(36, 28, q - 36, 24), u"CheckInLabel"_s);
    OrderCaption(TablePanel, u"現在"_s, QRect(q, 28, 32, 24), u"NowCaption"_s);
    NowLabel = OrderCaption(TablePanel, {}, QRect(q + 32, 28, q - 32, 24), u"NowLabel"_s);
    OrderCaption(TablePanel, u"滞在"_s, QRect(2 * q, 28, 32, 24), u"StayCaption"_s);
    StayLabel = OrderCaption(TablePanel, {}, QRect(2 * q + 32, 28, q - 32, 24), u"StayLabel"_s);
    OrderCaption(TablePanel, u"人数"_s, QRect(3 * q, 28, 32, 24));
    PersonLabel = OrderCaption(TablePanel, {}, QRect(3 * q + 32, 28, q - 32, 24), u"PersonLabel"_s);

    MemberPanel = new QWidget(this);
    MemberPanel->setObjectName(u"MemberPanel"_s);
    MemberPanel->setGeometry(0, 56, w, 54);
    MemberPanel->setAutoFillBackground(true);
    OrderCaption(MemberPanel, u"番号"_s, QRect(4, 2, 32, 24));
    MemberNoLabel = OrderCaption(MemberPanel, {}, QRect(36, 2, 80, 24), u"MemberNoLabel"_s);
    OrderCaption(MemberPanel, u"年齢"_s, QRect(118, 2, 32, 24));
    MemberAgeLabel = OrderCaption(MemberPanel, {}, QRect(150, 2, 30, 24), u"MemberAgeLabel"_s);
    OrderCaption(MemberPanel, u"氏名"_s, QRect(184, 2, 32, 24));
    MemberNameLabel = OrderCaption(MemberPanel, {}, QRect(216, 2, w - 300, 24), u"MemberNameLabel"_s);
    MemberClassLabel = OrderCaption(MemberPanel, {}, QRect(w - 82, 2, 80, 24), u"MemberClassLabel"_s);
    SeisanPointLabel = OrderCaption(MemberPanel, {}, QRect(4, 28, 100, 24), u"SeisanPointLabel"_s);
    RaitenPointLabel = OrderCaption(MemberPanel, {}, QRect(106, 28, 100, 24), u"RaitenPointLabel"_s);
    MemberMemoLabel = OrderCaption(MemberPanel, {}, QRect(210, 28, w - 212, 24), u"MemberMemoLabel"_s);

    const QString quantity = variant == oeTouch ? u"数"_s : u"数量"_s;
    OrderCaption(this, u"今までのオーダー"_s, QRect(0, 112, 200, 20));
    OrderGrid = OrderTable(this, u"OrderGrid"_s, {u"ｺｰﾄﾞ"_s, u"商品名"_s, quantity, u"金 額"_s}, QRect(0, 132, w, 150));
    CollectCheckBox = new QCheckBox(u"同じ商品をまとめて表示する"_s, this);
    CollectCheckBox->setObjectName(u"CollectCheckBox"_s);
    CollectCheckBox->setGeometry(0, 284, w, 22);
    // Remembered so that the destructor writes the preset only when the user has changed the box.
    FCollectStored = modules.Settings().GetSharePresetBoolean(spOrderCollect, true);
    // Must stay ahead of the toggled connection below: ReloadGrids uses FEntry, which does not
    // exist until ExecOrderEntry.
    CollectCheckBox->setChecked(FCollectStored);
    // Without focus of its own, a click on the box leaves the cursor in the field being typed in.
    CollectCheckBox->setFocusPolicy(Qt::NoFocus);
    OrderCaption(this, u"追加するオーダー"_s, QRect(0, 306, 200, 20));
    TempGrid = OrderTable(this, u"TempGrid"_s, {u"ｺｰﾄﾞ"_s, u"商品名"_s, quantity, u"金 額"_s}, QRect(0, 326, w, 112));

    // FEntryWidgets collects the parts that belong to entering orders, so that a derived form can
    // hide them together once the lines are committed.
    FEntryWidgets << OrderCaption(this, u"コード"_s, QRect(0, 444, 50, 26), u"CodeCaption"_s);
    CodeEdit = OrderNumberField(this, u"CodeEdit"_s, 3, QRect(50, 442, 46, 30));
    CodeEdit->SetZeroDsp(true);
    ItemNameLabel = OrderCaption(this, {}, QRect(100, 442, w - 200, 30), u"ItemNameLabel"_s);
    ItemNameLabel->setFrameShape(QFrame::Panel);
    FEntryWidgets << OrderCaption(this, u"数量"_s, QRect(w - 96, 444, 36, 26), u"QuantityCaption"_s);
    QuantityEdit = OrderNumberField(this, u"QuantityEdit"_s, 3, QRect(w - 58, 442, 56, 30));
    QuantityEdit->SetMinus(true);
    FEntryWidgets << OrderCaption(this, u"単価"_s, QRect(0, 476, 44, 26), u"PriceCaption"_s);
    PriceEdit = OrderNumberField(this, u"PriceEdit"_s, 9, QRect(44, 474, 130, 30));
    PriceEdit->SetMinus(true);
    PriceEdit->SetCommaDsp(true);
    // The price starts locked; CodeChanged unlocks it for items that have no fixed price.
    PriceEdit->setReadOnly(true);
    PriceEdit->setFocusPolicy(Qt::ClickFocus);
    FEntryWidgets << CodeEdit << ItemNameLabel << QuantityEdit << PriceEdit;

    // Four buttons with three gaps of 4: w = 392 gives a width of 95 and left edges at 0, 99, 198
    // and 297.
    const int bw = (w - 12) / 4;
    DeleteButton = Button(this, u"DeleteButton"_s, u"削除"_s, QRect(0, design.height() - 58, bw, 56));
    AibanButton = Button<TColourButton>(this, u"AibanButton"_s, u"相番"_s, QRect(bw + 4, design.height() - 58, bw, 56));
    EntryButton = Button(this, u"EntryButton"_s, u"入力"_s, QRect(2 * (bw + 4), design.height() - 58, bw, 56));
    CancelButton = Button(this, u"CancelButton"_s, u"取消"_s, QRect(3 * (bw + 4), design.height() - 58, bw, 56));
    // As the default button it answers an Enter that reaches the dialog, which is why eventFilter
    // consumes Enter in the three number fields.
    EntryButton->setDefault(true);
    CloseButton()->hide();
    // AibanButton is not in the list, so hiding the entry part leaves it in place.
    FEntryWidgets << DeleteButton << EntryButton << CancelButton;

    // The casts give the braced list one element type; without them the differing pointer types
    // would not compile.
    for (QWidget* f : {static_cast<QWidget*>(CodeEdit), static_cast<QWidget*>(QuantityEdit),
                       static_cast<QWidget*>(PriceEdit), static_cast<QWidget*>(TempGrid)})
        f->installEventFilter(this);
    OrderGrid->installEventFilter(this);

    connect(CodeEdit, &TEditNumX::Change, this, [this] { CodeChanged(); });
    connect(EntryButton, &QPushButton::clicked, this, [this] { EntryClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(AibanButton, &QPushButton::clicked, this, [this] { AibanClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(CollectCheckBox, &QCheckBox::toggled, this, [this] { ReloadGrids(); });
    for (QTableWidget* grid : {OrderGrid, TempGrid})
        connect(grid, &QTableWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& at) { ShowPopup(grid, at); });
}

TOrderEntryScreen::~TOrderEntryScreen()
{
    // An exception leaving a destructor would end the program, so a failed save is swallowed here.
    // The check box is a child widget and still alive, because the QWidget base deletes its
    // children later.
    try {
        if (CollectCheckBox->isChecked() != FCollectStored)
            FModules.Settings().SetSharePreset(spOrderCollect, CollectCheckBox->isChecked());
    } catch (const std::exception&) {
        // The state of the check box is only a convenience.
    }
}

int TOrderEntryScreen::ExecOrderEntry(int rptr)
{
    // A local object, so it lasts until exec() has returned and the dialog is closed.
    const TMinuteWorkPause pause;
    FRptr = rptr;
    // Must exist before exec(), since showEvent skips all loading while FEntry is null.
    FEntry = std::make_unique<TOrderEntry>(FModules, rptr, FVariant, FDialogs, FPrintSlips);
    SetUpTablePanel();
    return exec();
}

void TOrderEntryScreen::SetUpTablePanel()
{
    // The pointer's place relative to FrontPointer picks the heading: below it a room with number
    // and name, equal to it a front sale without room or times, above it a table with a number
    // only.
    if (FRptr < FrontPointer) {
        RoomNumberLabel->setText(ToZenkaku(u"%1"_s.arg(FModules.RoomPresets().GetRoomNumber(FRptr), 4)));
        RoomNameLabel->setText(FModules.RoomPresets().GetRoomName(FRptr));
    } else if (FRptr == FrontPointer) {
        TableCaption->setText(u"フロント販売"_s);
        TableCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        TableCaption->resize(160, TableCaption->height());
        // The person count is not in this list and stays visible for a front sale.
        for (const QString& n : {u"RoomNumberLabel"_s, u"RoomNameLabel"_s, u"CheckInCaption"_s, u"CheckInLabel"_s,
                                 u"NowCaption"_s, u"NowLabel"_s, u"StayCaption"_s, u"StayLabel"_s})
            TablePanel->findChild<QWidget*>(n)->hide();
    } else {
        TableCaption->setText(u"ﾃｰﾌﾞﾙ "_s);
        // The table number is the last three digits plus one, so a pointer ending in 004 shows 5,
        // padded to four places.
        RoomNumberLabel->setText(ToZenkaku(u"%1"_s.arg(FRptr % 1000 + 1, 4)));
        RoomNameLabel->hide();
    }
}

void TOrderEntryScreen::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // Qt can send further show events to the same window, for instance after it was hidden. The
    // property lets the loading run once per form object, and it is set before the work starts so
    // that a nested show event cannot repeat it.
    if (!FEntry || property("Shown").toBool()) return;
    setProperty("Shown", true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The derived form's hook goes first, so whatever it stores about the room is in place before
    // Refresh.
    Shown();
    FEntry->Refresh();
    ShowAibanColours();
    ShowMember();
    const TRoomInfo& info = FEntry->Info();
    CheckInLabel->setText(info.CheckInTime.toString(u"hh:mm"_s));
    NowLabel->setText(info.CheckOutTime.toString(u"hh:mm"_s));
    // A reserve time of 120 with 45 remaining means a stay of 75 and shows as 1:15. If more
    // remains than was reserved, the result is negative and asterisks are shown.
    const int stay = info.ReserveTime - info.RemainTime;
    StayLabel->setText(stay < 0 ? u"**:**"_s : u"%1:%2"_s.arg(stay / 60, 2).arg(stay % 60, 2, 10, QLatin1Char('0')));
    PersonLabel->setText(u"%1名"_s.arg(info.Person, 3));
    FEntry->Start();
    ShowBillLines();
    ShowPendingLines({});
    QApplication::restoreOverrideCursor();
    CodeEdit->setFocus();
}

void TOrderEntryScreen::ShowMember()
{
    TMemberRecord member;
    const int mno = FEntry->Info().MemberNumber;
    // A member number of 0 or less skips the lookup. When no record is found, the labels below are
    // emptied, so no text of another member can remain.
    const bool found = mno > 0 && FModules.Members().GetMemberRecord(mno, member);
    const QColor sexColour = member.Sex == 1 ? Qt::blue : member.Sex == 2 ? Qt::red : Qt::black;
    MemberNameLabel->setStyleSheet(u"color: %1;"_s.arg(sexColour.name()));
    MemberNoLabel->setText(found ? u"%1"_s.arg(mno, 8, 10, QLatin1Char('0')) : QString());
    MemberNameLabel->setText(found ? member.Name : QString());
    MemberMemoLabel->setText(found ? member.Memo : QString());
    MemberClassLabel->setText(found ? FModules.Members().GetMemberClassName(member.MemberClass) : QString());
    // An age of -1 stands for no member or no valid birth date and leaves the label empty and
    // unpainted. An age of 19 gets a yellow background, 20 a white one.
    const int age = found && member.Birth.isValid() ? CalcAge(member.Birth) : -1;
    MemberAgeLabel->setText(age >= 0 ? QString::number(age) : QString());
    MemberAgeLabel->setStyleSheet(age < 0 ? QString() : age < 20 ? u"background: yellow;"_s : u"background: white;"_s);
    // Points need both a member and a point unit in use; otherwise the labels are greyed and show
    // only their captions.
    const bool points = found && FModules.Points().PointUnit != puNone;
    SeisanPointLabel->setEnabled(points);
    RaitenPointLabel->setEnabled(points);
    SeisanPointLabel->setText(points ? u"精算P %1"_s.arg(member.SeisanPoint) : u"精算P"_s);
    RaitenPointLabel->setText(points ? u"来店P %1"_s.arg(member.RaitenPoint) : u"来店P"_s);
}

// The cast count is asked for room pointers only; other pointers take the colours of a table
// without shared service.
void TOrderEntryScreen::ShowAibanColours()
{
    // Orange on white; white on orange while casts serve the table together.
    const bool none = !IsRoomPointer(FRptr) || FModules.Rooms().GetAibanCount(FRptr) == 0;
    const QColor orange(255, 128, 0), white(Qt::white);
    AibanButton->SetColours(none ? orange : white, none ? white : orange);
}

// Both lists are read from FEntry again, so row indexes taken before this call may no longer fit
// FBillRows and FPendingRows.
void TOrderEntryScreen::ReloadGrids()
{
    ShowBillLines();
    ShowPendingLines(FEntry->PendingLines());
}

void TOrderEntryScreen::ShowBillLines()
{
    // The check box decides whether equal items come as one row. The rows are kept because
    // DeleteClick and ShowPopup find the order by its grid row.
    FBillRows = FEntry->BillLines(CollectCheckBox->isChecked());
    OrderGrid->setRowCount(int(FBillRows.size()));
    for (int r = 0; r < int(FBillRows.size()); ++r) {
        const TBillOrderRow& row = FBillRows[size_t(r)];
        SetOrderRow(OrderGrid, r,
                    {QString::number(row.MenuCode), TUriageDataModule::OrderItemText(row.Name, row.CompanionName),
                     QString::number(row.Quantity), QLocale(QLocale::Japanese).toString(qlonglong(row.Amount.Round()))},
                    row.Tanto > 0);
    }
}

void TOrderEntryScreen::ShowPendingLines(std::vector<TPendingOrderLine> lines)
{
    FPendingRows = std::move(lines);
    TempGrid->setRowCount(int(FPendingRows.size()));
    for (int r = 0; r < int(FPendingRows.size()); ++r) {
        const TPendingOrderLine& l = FPendingRows[size_t(r)];
        // The touch variant shows plain digits, such as 12000, the by-code variant groups them as
        // 12,000.
        const qint64 amount = l.Amount().Round();
        SetOrderRow(TempGrid, r,
                    {QString::number(l.Code), TUriageDataModule::OrderItemText(l.Name, l.CompanionName),
                     QString::number(l.Quantity),
                     FVariant == oeTouch ? QString::number(amount) : QLocale(QLocale::Japanese).toString(qlonglong(amount))},
                    l.TantoCode > 0);
    }
    // The last line becomes the selected one, so repeated deletes work backwards from the end of
    // the list.
    if (!FPendingRows.empty()) TempGrid->selectRow(int(FPendingRows.size()) - 1);
}

// The read-only state set by CodeChanged doubles as the mark of an open-priced item; there is no
// separate flag.
bool TOrderEntryScreen::PriceEditable() const { return !PriceEdit->isReadOnly(); }

void TOrderEntryScreen::CodeChanged()
{
    const int code = int(CodeEdit->num());
    // A code outside 1 to 999 is looked up as 0, so 1000 is never passed to the menu.
    const TMyMenuItem& item = FModules.Menu().GetMenuItem(code >= 1 && code <= 999 ? code : 0);
    ItemNameLabel->setText(item.Name);
    // The price may be typed only for an existing item whose price is zero and which is not
    // flagged as free of charge. A free item also has no price to show but must keep its zero.
    const bool open = item.Code != 0 && item.Price == Currency() && !item.OptionFlag.Has(opChargeFree);
    PriceEdit->Setnum(item.Price.Round());
    PriceEdit->setReadOnly(!open);
    // StrongFocus lets Tab reach the price; ClickFocus makes Tab pass over a locked one.
    PriceEdit->setFocusPolicy(open ? Qt::StrongFocus : Qt::ClickFocus);
}

void TOrderEntryScreen::ProposeQuantity()
{
    QuantityEdit->Setnum(1);
    QuantityEdit->setFocus();
    // Typing replaces the proposed 1 also when the field kept the focus (an item touched
    // after another) or gets it only once the window is active again (after a message box).
    QuantityEdit->SelectAll();
}

void TOrderEntryScreen::TakeCode(int code)
{
    CodeEdit->Setnum(code);
    ProposeQuantity();
}

void TOrderEntryScreen::ClearFields()
{
    CodeEdit->Setnum(0);
    QuantityEdit->Setnum(0);
    PriceEdit->Setnum(0);
    // The values -1 and 0 mean that no companion is attached. Left over from a return, the old
    // values would go into the next line.
    DeleteCompanionCode = -1;
    DeleteCompanionRank = 0;
}

void TOrderEntryScreen::AddOrderLine()
{
    TOrderLineInput in;
    in.Code = int(CodeEdit->num());
    in.Quantity = int(QuantityEdit->num());
    in.Price = Currency(PriceEdit->num());
    in.DeleteCompanionCode = DeleteCompanionCode;
    in.DeleteCompanionRank = DeleteCompanionRank;
    // A missing quantity or code keeps the fields and only moves the focus to the gap. A refused
    // line empties the fields but leaves the grids alone, as nothing was added.
    switch (FEntry->AddOrderLine(in)) {
    case olNeedQuantity: QuantityEdit->setFocus(); return;
    case olNeedCode: CodeEdit->setFocus(); return;
    case olRefused: ClearFields(); CodeEdit->setFocus(); return;
    case olAdded: break;
    }
    ClearFields();
    ReloadGrids();
    CodeEdit->setFocus();
}

void TOrderEntryScreen::CodeEnter()
{
    if (CodeEdit->num() > 0) {
        ProposeQuantity();
    } else {
        // Enter on an empty code field signals the end of input: the focus goes to the entry
        // button, so that pressing it next commits.
        EntryButton->setFocus();
    }
}

void TOrderEntryScreen::QuantityEnter()
{
    const TMyMenuItem& item = FModules.Menu().GetMenuItem(int(CodeEdit->num()));
    // Warns for an item with back points when more than one is ordered, but does not stop the
    // entry. A quantity of 1 or a negative one passes without a message.
    if (item.BackPointList.Count() > 0 && QuantityEdit->num() > 1)
        Prompt().Warning(u"この商品はキャスト選択可能商品です\r数量を２以上するとキャストを指定できなくなります"_s);
    // An open-priced item still needs its price; Enter in that field then adds the line.
    if (PriceEditable()) {
        PriceEdit->setFocus();
        return;
    }
    // Without a code there is nothing to add, so the focus returns to the code field.
    if (CodeEdit->num() > 0) AddOrderLine();
    else CodeEdit->setFocus();
}

void TOrderEntryScreen::EntryClick()
{
    // The button has two roles. A filled entry is first turned into a pending line, and only a
    // press with nothing left to add commits, so the user sees the last line before it is booked.
    if (CodeEdit->num() > 0 && QuantityEdit->num() != 0) {
        AddOrderLine();
        // AddOrderLine leaves the focus in a field; moving it back here lets the next press
        // commit.
        EntryButton->setFocus();
        return;
    }
    // Disabled during the commit, so that a second press cannot start another one while a message
    // or dialog is open.
    EntryButton->setEnabled(false);
    const bool done = FEntry->Commit();
    EntryButton->setEnabled(true);
    // A failed commit was said; the screen stays as it was, with the lines still pending. A
    // screen that stays after its commit reads its lines again itself.
    if (done) Committed();
    else ReloadGrids();
}

void TOrderEntryScreen::DeleteClick()
{
    DeleteButton->setEnabled(false);
    // Pressing the button may move the focus off the grid, so the target is the grid that last had
    // it, as noted by eventFilter. Before either grid was focused, nothing is deleted.
    if (FLastGrid == TempGrid) {
        const int row = TempGrid->currentRow();
        // currentRow() is -1 when no row is current. The line is then deleted by its serial number
        // and not by its position.
        if (row >= 0 && row < int(FPendingRows.size())) {
            FEntry->DeletePending(FPendingRows[size_t(row)].SerialNo);
            ReloadGrids();
        }
    } else if (FLastGrid == OrderGrid) {
        const int row = OrderGrid->currentRow();
        TOrderLineInput in;
        // A booked line is not removed. PickReturn turns it into an input that goes through the
        // fields and AddOrderLine like a typed line, and if it declines, the fields are emptied.
        if (row >= 0 && row < int(FBillRows.size()) && FEntry->PickReturn(FBillRows[size_t(row)], in)) {
            CodeEdit->Setnum(in.Code);
            // Follows the code because CodeChanged sets the price and its lock; a fixed price
            // stays as the menu gave it.
            if (PriceEditable()) PriceEdit->Setnum(in.Price.Round());
            QuantityEdit->Setnum(in.Quantity);
            // Set right before AddOrderLine: the code field resets both when it gains the focus,
            // so no focus change may come between.
            DeleteCompanionCode = in.DeleteCompanionCode;
            DeleteCompanionRank = in.DeleteCompanionRank;
            AddOrderLine();
        } else {
            ClearFields();
        }
    }
    DeleteButton->setEnabled(true);
    CodeEdit->setFocus();
}

void TOrderEntryScreen::AibanClick()
{
    if (!IsRoomPointer(FRptr)) return;
    AibanButton->setEnabled(false);
    TSelectCompanionForm picker(FModules.Menu(), FModules.Rooms(), this);
    // The colours depend on the number of casts at the table, so they are read again only when the
    // picker was confirmed.
    if (picker.AibanExecute(FRptr) == mrOk) ShowAibanColours();
    AibanButton->setEnabled(true);
}

void TOrderEntryScreen::ShowPopup(QTableWidget* grid, const QPoint& at)
{
    // rowAt gives -1 for a click below the last row, which must not be used as an index into the
    // row lists.
    const int row = grid->rowAt(at.y());
    if (row < 0) return;
    const bool bill = grid == OrderGrid;
    const int cast = bill ? FBillRows[size_t(row)].Tanto : FPendingRows[size_t(row)].TantoCode;
    QMenu menu(this);
    menu.setObjectName(u"OrderPopupMenu"_s);
    const QString castName = cast > 0 ? FModules.Menu().GetCompanionName(cast) : QString();
    if (!castName.isEmpty()) menu.addAction(u"指名:"_s + castName);
    // The back details belong to one order key. With equal items gathered, a row can stand for
    // several orders, so the submenu is left out.
    if (bill && !CollectCheckBox->isChecked()) {
        const TQueryRows backs = FModules.Uriage().MeisaiOrderBackQuery2(FBillRows[size_t(row)].KeyNo);
        if (backs.Count() > 0) {
            QMenu* sub = menu.addMenu(u"オーダーバック..."_s);
            for (int i = 0; i < backs.Count(); ++i)
                sub->addAction(backs.Field(i, u"CompanionName"_s).AsString() + u",  バックP : "_s
                               + backs.Field(i, u"BackPoint"_s).AsCurrency().ToString() + u",  バック金額 : "_s
                               + backs.Field(i, u"BackCharge"_s).AsCurrency().ToString() + u",  Other1 : "_s
                               + backs.Field(i, u"Sales"_s).AsCurrency().ToString() + u",  Other2 : "_s
                               + backs.Field(i, u"FreePoint"_s).AsCurrency().ToString());
        }
    }
    // A row without a cast or back details produces no menu at all. The position is relative to
    // the viewport and is mapped from there.
    if (!menu.isEmpty()) menu.exec(grid->viewport()->mapToGlobal(at));
}

void TOrderEntryScreen::done(int result)
{
    // Listeners are told on cancel as well as on OK, because the casts can be changed by
    // AibanClick without any order being committed. Pointers that are not rooms send nothing.
    if (FEntry && IsRoomPointer(FRptr)) {
        TFloorEvents& events = FModules.Rooms().Events();
        emit events.CastNameListChanged(FRptr);
        emit events.RoomChanged(FRptr);
    }
    TBaseForm::done(result);
}

// Watches the number fields and both grids. It notes focus changes for deleting and barcode input,
// then handles the keys that move between fields; what it does not consume goes on to the base
// form.
bool TOrderEntryScreen::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && (watched == OrderGrid || watched == TempGrid))
        FLastGrid = static_cast<QTableWidget*>(watched);
    if (watched == CodeEdit && e->type() == QEvent::FocusIn) {
        FBarcode.clear();
        // Fresh typing starts here, so a companion left from a return cannot attach itself to the
        // new line.
        DeleteCompanionCode = -1;
        DeleteCompanionRank = 0;
    }
    if (watched == CodeEdit && e->type() == QEvent::FocusOut) {
        const TMyMenuItem* item = nullptr;
        // More digits than a three-digit item code has are taken as a barcode: 4901234567894 is
        // looked up and, if found, replaced by the item's code, while 12 stays as typed. The check
        // runs on leaving the field, when the input is complete.
        if (FBarcode.size() > 3 && FModules.Menu().GetMenuItem(FBarcode, item) && item && item->Code > 0)
            CodeEdit->Setnum(item->Code);
        FBarcode.clear();
    }
    if (e->type() != QEvent::KeyPress) return TBaseForm::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == CodeEdit) {
        // The digits are only copied, and the event still reaches the field. The copy is needed
        // because the field is set up for 3 figures.
        if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) FBarcode += QChar(u'0' + (key->key() - Qt::Key_0));
        if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) && !FBarcode.isEmpty()) FBarcode.chop(1);
        // Moving the focus from CodeEnter triggers the FocusOut branch above, so a scanned code
        // followed by Enter is resolved at that moment.
        if (enter) { CodeEnter(); return true; }
        if (key->key() == Qt::Key_Down) { QuantityEdit->setFocus(); return true; }
    } else if (watched == QuantityEdit) {
        if (enter) { QuantityEnter(); return true; }
        if (key->key() == Qt::Key_Up) { CodeEdit->setFocus(); return true; }
    } else if (watched == PriceEdit) {
        if (enter) { AddOrderLine(); return true; }
        if (key->key() == Qt::Key_Up) { QuantityEdit->setFocus(); return true; }
    } else if (watched == TempGrid && key->key() == Qt::Key_Delete) {
        // Names the grid explicitly and then uses the button, so the Delete key follows the same
        // path as a click and is ignored while the button is disabled.
        FLastGrid = TempGrid;
        DeleteButton->click();
        return true;
    }
    return TBaseForm::eventFilter(watched, e);
}
