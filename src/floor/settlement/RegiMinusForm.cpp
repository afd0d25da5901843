/*
 * Shows one recorded sale for correction or for viewing, with all figures taken from the
 * TRegiMinus it owns. Execute opens the sale named by ReceiptNo, fills the widgets and runs the
 * dialog, so ReceiptNo and, for viewing, SetDisplayOnly must come before it. The card handlers
 * change the correction first and then redraw lines and totals from it. ShowTotals is also the
 * place that decides whether the commit button may be pressed.
 */
#include "floor/settlement/RegiMinusForm.h"

#include "app/PromptService.h"
#include "app/controls/EditCurrency.h"
#include "devices/DataModules.h"
#include "floor/RowList.h"
#include "floor/ScreenAction.h"
#include "floor/settlement/CreditEntryForm.h"
#include "floor/settlement/PanelLabels.h"
#include "model/SalesRecordDataModule.h"
#include "platform/JapaneseText.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Safe to call again on a filled grid: setItem takes ownership of the new cell and deletes the one
// it replaces.
void FillLines(QTableWidget* grid, const std::vector<TRegiMinusLine>& lines)
{
    // The row count must be set first, because setItem ignores cells outside the table's current
    // size.
    grid->setRowCount(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
        grid->setItem(i, 0, PanelCell(lines[size_t(i)].Name));
        grid->setItem(i, 1, PanelCell(QString::number(lines[size_t(i)].Quantity), true));
        grid->setItem(i, 2, PanelCell(PanelYen(lines[size_t(i)].Price), true));
    }
}

// Lines that carry a cast stand out in the info-tip colour.
void FillOrders(QTableWidget* grid, const std::vector<TRegiMinusOrder>& orders)
{
    grid->setRowCount(int(orders.size()));
    // Taken from the grid's palette, so the highlight follows the colour scheme in use.
    const QBrush cast = grid->palette().brush(QPalette::ToolTipBase);
    for (int i = 0; i < int(orders.size()); ++i) {
        const TRegiMinusOrder& o = orders[size_t(i)];
        // The cells follow the grid's columns: number, name, quantity, amount. The menu code is
        // padded to four digits, so 12 shows as "0012".
        const QString cells[] = {AnsiFormat(u"%.4d"_s, {o.MenuCode}), o.ShownName(), QString::number(o.Quantity), PanelYen(o.Price)};
        for (int c = 0; c < 4; ++c) {
            QTableWidgetItem* item = PanelCell(cells[c], c >= 2);
            if (o.Tanto > 0) item->setBackground(cast);
            grid->setItem(i, c, item);
        }
    }
}

} // namespace

// Builds the widgets at fixed positions for a 1366 x 768 layout; FitToScreen adapts it later. No
// sale is loaded yet, so the fields stay empty until Execute.
TRegiMinusForm::TRegiMinusForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"RegiMinusForm"_s, parent), FModules(modules), FCorrection(modules)
{
    setWindowTitle(u"精算修正"_s);
    resize(1366, 768);
    QFont big = font();
    big.setPixelSize(22);
    setFont(big);

    // ---- The table of the sale
    TableCaption = PanelCaption(this, u"テーブル"_s, {10, 8, 130, 40});
    TableCaption->setObjectName(u"TableCaption"_s);
    RoomNumberEdit = PanelField(this, u"RoomNumberEdit"_s, {140, 8, 80, 40});
    RoomNameEdit = PanelField(this, u"RoomNameEdit"_s, {225, 8, 170, 40}, false);
    InTimeCaption = PanelCaption(this, u"来店"_s, {410, 8, 60, 40});
    InTimeEdit = PanelField(this, u"InTimeEdit"_s, {470, 8, 90, 40});
    OutTimeCaption = PanelCaption(this, u"精算"_s, {575, 8, 60, 40});
    OutTimeEdit = PanelField(this, u"OutTimeEdit"_s, {635, 8, 90, 40});
    StayCaption = PanelCaption(this, u"滞在"_s, {740, 8, 60, 40});
    StayEdit = PanelField(this, u"StayEdit"_s, {800, 8, 90, 40});
    PanelCaption(this, u"精算時人数"_s, {905, 8, 120, 40});
    PersonEdit = PanelField(this, u"PersonEdit"_s, {1025, 8, 90, 40});

    // ---- The member
    PanelCaption(this, u"番号"_s, {10, 56, 60, 40});
    MemberNoEdit = PanelField(this, u"MemberNoEdit"_s, {70, 56, 130, 40});
    PanelCaption(this, u"年齢"_s, {210, 56, 60, 40});
    AgeEdit = PanelField(this, u"AgeEdit"_s, {270, 56, 60, 40});
    PanelCaption(this, u"氏名"_s, {340, 56, 60, 40});
    MemberNameEdit = PanelField(this, u"MemberNameEdit"_s, {400, 56, 250, 40}, false);
    MemberClassEdit = PanelField(this, u"MemberClassEdit"_s, {655, 56, 130, 40}, false);
    SeisanPointCaption = PanelCaption(this, u"精算P"_s, {795, 56, 70, 40});
    SeisanPointEdit = PanelField(this, u"SeisanPointEdit"_s, {865, 56, 100, 40});
    RaitenPointCaption = PanelCaption(this, u"来店P"_s, {975, 56, 70, 40});
    RaitenPointEdit = PanelField(this, u"RaitenPointEdit"_s, {1045, 56, 90, 40});
    MemberMemoEdit = PanelField(this, u"MemberMemoEdit"_s, {1140, 56, 216, 40}, false);

    // ---- Sales and payment lines
    DBGrid1 = NewRowList(this, u"DBGrid1"_s, {u"売上項目"_s, u"数量"_s, u"金  額"_s}, {10, 106, 450, 270});
    PanelCaption(this, u"売上合計"_s, {10, 382, 140, 44});
    UriageAmountEdit = PanelField(this, u"UriageAmountEdit"_s, {160, 382, 300, 44});
    DBGrid2 = NewRowList(this, u"DBGrid2"_s, {u"精算項目"_s, u"数量"_s, u"金  額"_s}, {10, 434, 450, 240});
    PanelCaption(this, u"精算合計"_s, {10, 680, 140, 44});
    SeisanAmountEdit = PanelField(this, u"SeisanAmountEdit"_s, {160, 680, 300, 44});

    // ---- Order and pending lines
    DBGrid3 = NewRowList(this, u"DBGrid3"_s, {u"No."_s, u"商品名"_s, u"数量"_s, u"金 額"_s}, {470, 106, 560, 470});
    // Has the same four columns as DBGrid3 directly above it, so its headings are left blank and
    // the header is hidden.
    DBGrid4 = NewRowList(this, u"DBGrid4"_s, {u""_s, u""_s, u""_s, u""_s}, {470, 582, 560, 142});
    DBGrid4->horizontalHeader()->hide();
    // The name column is the first in the sales and payment grids, but the second in the order
    // grids, where the menu number comes before it.
    for (QTableWidget* grid : {DBGrid1, DBGrid2}) FitNameColumn(grid, 0);
    for (QTableWidget* grid : {DBGrid3, DBGrid4}) FitNameColumn(grid, 1);
    // One menu serves both order grids. The form is its parent and deletes it.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    for (QTableWidget* grid : {DBGrid3, DBGrid4}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
            // The entries depend on the current rows, so the menu is rebuilt before each showing.
            // The position arrives in viewport coordinates, hence the mapping through the viewport
            // and not the grid.
            PopupMenu1Popup(grid);
            PopupMenu1->popup(grid->viewport()->mapToGlobal(at));
        });
    }

    // ---- Cash and the actions
    AzukariCaption = PanelCaption(this, u"お預かり"_s, {1040, 106, 120, 44});
    AzukariEdit = new TEditCurrency(this);
    AzukariEdit->setObjectName(u"AzukariEdit"_s);
    AzukariEdit->setGeometry(1160, 106, 196, 44);
    // Nothing is typed here: the field shows Azukari(), which is fixed at 0, and serves as the
    // resting place of the focus.
    AzukariEdit->setReadOnly(true);
    OturiCaption = PanelCaption(this, u"おつり"_s, {1040, 156, 120, 44});
    OturiEdit = PanelField(this, u"OturiEdit"_s, {1160, 156, 196, 44});
    const auto button = [this](const QString& name, const QString& caption, const QRect& at) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(at);
        // Otherwise a dialog lets Enter press a push button, and Enter in AzukariEdit is meant
        // only to move the focus on.
        b->setAutoDefault(false);
        return b;
    };
    CreditButton = button(u"CreditButton"_s, u"ｸﾚｼﾞｯﾄ"_s, {1040, 260, 316, 64});
    CardFeeButton = button(u"CardFeeButton"_s, u"C手数料OFF"_s, {1040, 334, 316, 64});
    CardFeeButton->setCheckable(true);
    RegiMinusButton = button(u"RegiMinusButton"_s, u"修正"_s, {1040, 580, 316, 64});
    // Stays disabled until ShowTotals finds that the opened sale can be committed.
    RegiMinusButton->setEnabled(false);
    BitBtn1 = button(u"BitBtn1"_s, u"取消"_s, {1040, 660, 316, 64});
    CloseButton()->hide();

    connect(CreditButton, &QPushButton::clicked, this, [this] { CreditButtonClick(); });
    // toggled passes the new state of the switch, and it also fires when code changes the state,
    // not just on a click.
    connect(CardFeeButton, &QPushButton::toggled, this, [this](bool down) { CardFeeButtonClick(down); });
    connect(RegiMinusButton, &QPushButton::clicked, this, [this] { RegiMinusButtonClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { reject(); });
    connect(AzukariEdit, &QLineEdit::returnPressed, this, [this] {
        // With Azukari at 0, change of 0 or more means the payments cover the sales. A difference
        // of -500 gives change of 500 and the focus moves on; a difference of 500 gives -500 and
        // it stays.
        if (FCorrection.Oturi() >= Currency()) RegiMinusButton->setFocus();
    });
}

// Has to be called before Execute, which uses the flag for the first focus and, through
// ShowTotals, for the commit button. The card-fee switch remains visible.
void TRegiMinusForm::SetDisplayOnly()
{
    FDisplayOnly = true;
    for (QWidget* w : std::initializer_list<QWidget*>{CreditButton, RegiMinusButton, AzukariCaption, AzukariEdit,
                                                       OturiCaption, OturiEdit})
        w->hide();
    BitBtn1->setText(u"戻る"_s);
}

// Returns mrCancel without showing the dialog when the sale cannot be opened; otherwise returns
// the dialog's own result.
int TRegiMinusForm::Execute()
{
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors form a stack, so each set needs one restore. The destructor provides it
        // on the early returns too, and the inner block ends it before the dialog runs.
        struct TRestore {
            ~TRestore() { QApplication::restoreOverrideCursor(); }
        } restore;
        try {
            FCorrection.Open(ReceiptNo);
        } catch (const ESalesRecordError& e) {
            Prompt().Error(e.Message());
            return mrCancel;
        } catch (const std::exception& e) {
            Prompt().Error(QString::fromUtf8(e.what()));
            return mrCancel;
        }
        ShowAll();
    }
    // Comes after ShowAll because the columns are fitted to their contents: ShowLines skips that
    // step before the first fitting, and FitToScreen does it with the rows in place.
    FitBeforeShowing();
    // Looking at a sale starts on the way back, not on the card-fee switch: that one still
    // shows the bill without the fee, and records nothing here.
    (FDisplayOnly ? static_cast<QWidget*>(BitBtn1) : AzukariEdit)->setFocus();
    return exec();
}

// Used once, when the sale is opened. The handlers redraw only lines and totals, since a card
// entry does not change the table or the member.
void TRegiMinusForm::ShowAll()
{
    ShowTable();
    ShowMember();
    ShowLines();
    ShowTotals();
}

// Adapts the top row to the kind of sale. Fields are hidden here and not shown again, so a form
// instance should serve one sale.
void TRegiMinusForm::ShowTable()
{
    const TRegiMinus& c = FCorrection;
    if (c.FrontSale()) {
        for (QWidget* w : std::initializer_list<QWidget*>{RoomNumberEdit, RoomNameEdit, InTimeEdit, OutTimeEdit, StayEdit,
                                                           InTimeCaption, OutTimeCaption, StayCaption})
            w->hide();
        TableCaption->setText(u"フロント販売"_s);
        TableCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else if (c.Lounge()) {
        RoomNameEdit->hide();
        TableCaption->setText(u"バインダ"_s);
    }
    // The texts are set for hidden fields too, which saves a separate path for each kind of sale.
    RoomNumberEdit->setText(AnsiFormat(u"%4d"_s, {c.Info().RoomNumber}));
    RoomNameEdit->setText(c.Info().RoomName);
    InTimeEdit->setText(c.InTimeText());
    OutTimeEdit->setText(c.OutTimeText());
    StayEdit->setText(c.StayText());
    PersonEdit->setText(AnsiFormat(u"%3d名"_s, {c.CurrentPersons()}));
}

void TRegiMinusForm::ShowMember()
{
    const TRegiMinus& c = FCorrection;
    MemberNoEdit->setText(QString::number(c.Info().MemberNumber));
    QPalette age = AgeEdit->palette();
    // Starts from white on every call, so the yellow of an under-age member does not carry over.
    age.setColor(QPalette::Window, Qt::white);
    if (c.HasMember()) {
        MemberNameEdit->setText(c.Member().Name);
        MemberMemoEdit->setText(c.Member().Memo);
        MemberClassEdit->setText(c.MemberClassName());
        AgeEdit->setText(c.AgeText());
        if (!c.OfAge()) age.setColor(QPalette::Window, Qt::yellow);
        SeisanPointEdit->setText(QString::number(c.Member().SeisanPoint));
        RaitenPointEdit->setText(QString::number(c.Member().RaitenPoint));
    } else {
        MemberNameEdit->setText(u"会員以外"_s);
        // Without a member these fields are emptied, so that nothing from an earlier filling
        // remains; the number field then shows 0.
        for (QLabel* l : {MemberMemoEdit, MemberClassEdit, AgeEdit, SeisanPointEdit, RaitenPointEdit}) l->clear();
    }
    AgeEdit->setPalette(age);
    // Without a point unit the points are drawn in the field's own colour: there, but unseen.
    const bool points = c.HasMember() && c.ShowPoints();
    SeisanPointCaption->setEnabled(points);
    RaitenPointCaption->setEnabled(points);
    for (QLabel* l : {SeisanPointEdit, RaitenPointEdit}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, points ? QColor(Qt::black) : p.color(QPalette::Window));
        l->setPalette(p);
    }
}

void TRegiMinusForm::ShowLines()
{
    FillLines(DBGrid1, FCorrection.Charges());
    FillLines(DBGrid2, FCorrection.Payments());
    FillOrders(DBGrid3, FCorrection.Orders());
    FillOrders(DBGrid4, FCorrection.Pending());
    // Selects the first row. In an empty grid, row -1 leaves no current cell.
    DBGrid1->setCurrentCell(DBGrid1->rowCount() ? 0 : -1, 0);
    // Until the screen is fitted the columns wait for the scale, which changes the fonts.
    if (Fitted()) FitGridColumns();
}

void TRegiMinusForm::FitGridColumns()
{
    for (QTableWidget* grid : {DBGrid1, DBGrid2, DBGrid3, DBGrid4}) FitColumns(grid);
}

void TRegiMinusForm::FitToScreen()
{
    // The base class scales first, because column widths measured before the fonts change would no
    // longer fit.
    TBaseForm::FitToScreen();
    FitGridColumns();
}

// Called after each change to the correction and after a failed commit.
void TRegiMinusForm::ShowTotals()
{
    const TRegiMinus& c = FCorrection;
    UriageAmountEdit->setText(PanelYen(c.UriageAmount()));
    SeisanAmountEdit->setText(PanelYen(c.SeisanAmount()));
    AzukariEdit->SetValue(c.Azukari());
    OturiEdit->setText(PanelYen(c.Oturi()));
    // Worked out afresh each time, so it also undoes the disabling done by RegiMinusButtonClick
    // when a retry is allowed.
    RegiMinusButton->setEnabled(!FDisplayOnly && c.CanCommit());
}

void TRegiMinusForm::CreditButtonClick()
{
    // Disabled for the duration, so a second press cannot open another card dialog over the first.
    CreditButton->setEnabled(false);
    RunScreenAction(u"クレジット"_s, [this] {
        // The dialog works directly on the slot's rows and blocks until it is closed. It gets the
        // total without the cash discount and the current state of the card-fee switch.
        const int result = TCreditEntryForm(FModules, this)
                               .ExecCreditEntry(RegiMinusPointer, FCorrection.CardBase(), FCorrection.WithCardFee(),
                                                CardFeeButton->isChecked());
        // Any result but mrOk counts as unchanged: the slot is then only read again, with no
        // rebalancing of discount, tax and cash.
        FCorrection.CardEntered(result == mrOk);
    });
    CreditButton->setEnabled(true);
    ShowLines();
    ShowTotals();
    // From here Enter leads to the commit button once the payments cover the sales.
    AzukariEdit->setFocus();
}

// Applies the card-fee switch and, if this removed card payments, goes straight on to entering
// them again.
void TRegiMinusForm::CardFeeButtonClick(bool down)
{
    QFont f = CardFeeButton->font();
    f.setBold(down);
    CardFeeButton->setFont(f);
    // Stays false unless SetCardFeeOff reports removed payments, so the card dialog does not open
    // without a reason.
    bool again = false;
    RunScreenAction(u"C手数料OFF"_s, [&] { again = FCorrection.SetCardFeeOff(down); });
    // Redrawn before the card dialog opens, so the screen behind it already shows the slot without
    // the card and fee lines.
    ShowLines();
    ShowTotals();
    if (again) CreditButtonClick();
}

void TRegiMinusForm::RegiMinusButtonClick()
{
    // Blocks a second press while the commit and the printing run.
    RegiMinusButton->setEnabled(false);
    if (FCorrection.Commit()) {
        accept();
        return;
    }
    // Commit has already told the user why it failed. The screen stays open, and this enables the
    // button again if the figures still allow a commit.
    ShowTotals();
}

// Refills the shared menu for the grid it was opened on. Row numbers index the vectors directly,
// because FillOrders puts the lines into the grid in the same order.
void TRegiMinusForm::PopupMenu1Popup(QTableWidget* grid)
{
    PopupMenu1->clear();
    const auto& orders = FCorrection.Orders();
    const auto& pending = FCorrection.Pending();
    const int orderRow = DBGrid3->currentRow();
    const int pendingRow = DBGrid4->currentRow();
    // 0 means no cast. It remains if the grid has no valid current row, and CompanionName then
    // returns an empty text, which hides the entry below.
    int cast = 0;
    if (grid == DBGrid3 && orderRow >= 0 && orderRow < int(orders.size())) cast = orders[size_t(orderRow)].Tanto;
    if (grid == DBGrid4 && pendingRow >= 0 && pendingRow < int(pending.size())) cast = pending[size_t(pendingRow)].Tanto;
    const QString name = FCorrection.CompanionName(cast);
    QAction* companion = PopupMenu1->addAction(name);
    companion->setObjectName(u"MICompanionName"_s);
    companion->setVisible(!name.isEmpty());
    // The order-back entries are those of the order line, wherever the menu was opened.
    const std::vector<TRegiMinusOrderBack> backs =
        orderRow >= 0 && orderRow < int(orders.size()) ? FCorrection.OrderBacks(orders[size_t(orderRow)].Key)
                                                        : std::vector<TRegiMinusOrderBack>{};
    QMenu* sub = PopupMenu1->addMenu(u"オーダーバック..."_s);
    sub->menuAction()->setObjectName(u"MIOrderBack"_s);
    sub->menuAction()->setVisible(!backs.empty());
    for (const TRegiMinusOrderBack& b : backs) sub->addAction(b.Caption());
}
