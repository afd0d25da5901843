/*
 * Shows the charge sets of one table as a grid of ranks and amounts beside a drawing of each
 * guest's stay, and lets a rank be picked from a popup menu. Every edit goes to the working copy
 * held in FCheck; FillGrid then rebuilds the grid from it and repaints the bars, which read the
 * same copy. ShowPopup records which set and guests were clicked, and RankItemClick applies the
 * choice to them later. The visibility of SaveButton is the form's record of an unsaved change:
 * RankItemClick shows it, SaveAndClose hides it and reject reads it.
 */
#include "floor/CheckChargeSetForm.h"

#include "app/PromptService.h"
#include "floor/ScreenAction.h"
#include "model/ChargePresetDataModule.h"
#include "platform/Clock.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
// The grid starts at 20 and is BarsLeft - 30 = 770 wide, so it ends at 790, ten pixels before the
// bars.
constexpr int FormWidth = 1300, FormHeight = 640;
constexpr int ChargeSetGridTop = 20, GridHeight = 470, BarsLeft = 800;
constexpr int RankCount = 20;
const QColor EvenSetColour(192, 220, 192);
} // namespace

// One row per guest set under a header row: the bar of the guest's stay from the table's
// check-in (left edge) to now (right edge), hatched, with a dotted line at each charge period.
class TChargeTimeBars : public QWidget {
public:
    // The check is held by reference and read afresh at each paint, so after a change an update()
    // is enough.
    TChargeTimeBars(const TChargeSetCheck& check, QWidget* parent) : QWidget(parent), FCheck(check) {}
    // FillGrid overwrites this with the grid's row height, so that bars and grid rows keep the
    // same pitch.
    int RowHeight = 24;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int w = width() - 1;
        p.fillRect(QRect(0, 0, width(), RowHeight), palette().button());
        p.drawText(QRect(2, 0, w - 4, RowHeight), Qt::AlignLeft | Qt::AlignVCenter, u"<最初の来店時刻"_s);
        p.drawText(QRect(2, 0, w - 4, RowHeight), Qt::AlignRight | Qt::AlignVCenter, u"現在時刻>"_s);
        const QDateTime now = TClock::Now(), in = FCheck.Room().CheckInTime;
        // At least a minute, so that a table checked in this very second does not divide by zero.
        const double span = std::max<qint64>(in.secsTo(now), 60);
        // Maps a time to a pixel, held within the widget. With check-in at 18:00 and now 20:00 the
        // span is 7200 seconds, so 19:00 gives 3600 / 7200 and lands halfway across.
        const auto x = [&](const QDateTime& t) { return int(w * std::clamp(in.secsTo(t) / span, 0.0, 1.0)); };
        for (int i = 0; i < FCheck.Guests().Count(); ++i) {
            const TLateInEarlyOut& guest = *FCheck.Guests().Get(i);
            // Row 0 is the header, so guest 0 is drawn in row 1.
            const int top = (i + 1) * RowHeight;
            const int left = guest.CheckInTime.isValid() ? x(guest.CheckInTime) : 0;
            // A guest set without a check-out is still staying, and its bar runs to the right
            // edge.
            const int right = guest.CheckOutTime.isValid() ? x(guest.CheckOutTime) : w;
            // One pixel at the least keeps a guest who has only just arrived visible.
            const QRect bar(left, top + 3, std::max(right - left, 1), RowHeight - 6);
            p.setPen(Qt::magenta);
            p.setBrush(QBrush(Qt::magenta, Qt::DiagCrossPattern));
            p.drawRect(bar);
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            for (const int minute : FCheck.Ticks(i, now)) {
                // Ticks are minutes from the table's check-in, not the guest's own, so they are
                // added to the table's time.
                const int tx = x(in.addSecs(qint64(minute) * 60));
                p.drawLine(tx, top, tx, top + RowHeight - 1);
            }
            p.setPen(Qt::lightGray);
            p.drawLine(0, top, w, top);
        }
    }

private:
    const TChargeSetCheck& FCheck;
};

TCheckChargeSetForm::TCheckChargeSetForm(TDatabase& db, TRoomInfoDataModule& rooms, TChargePresetDataModule& charges,
                                         QWidget* parent)
    : TBaseForm(u"CheckChargeSetForm"_s, parent), FCheck(db, rooms, charges)
{
    setWindowTitle(u"セット料金詳細"_s);
    resize(FormWidth, FormHeight);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(20, ChargeSetGridTop, BarsLeft - 30, GridHeight);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid has no selection of its own; ShowPopup marks cells by their background, and the new
    // items made by FillGrid remove the mark.
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, &TCheckChargeSetForm::ShowPopup);

    DrawGrid1 = new TChargeTimeBars(FCheck, this);
    DrawGrid1->setObjectName(u"DrawGrid1"_s);
    DrawGrid1->setGeometry(BarsLeft, ChargeSetGridTop, FormWidth - BarsLeft - 20, GridHeight);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(u"PopupMenu"_s);
    auto* ranks = new QActionGroup(PopupMenu);
    ranks->setExclusive(true);
    // This title entry must stay the first action, because ShowPopup writes its heading into
    // actions().first().
    PopupMenu->addSection(QString());
    // A menu left without a choice leaves no cell marked.
    connect(PopupMenu, &QMenu::aboutToHide, this, &TCheckChargeSetForm::FillGrid);
    for (int rank = 1; rank <= RankCount; ++rank) {
        QAction* item = PopupMenu->addAction(charges.GetChargeRankName(rank));
        // ShowPopup finds the items again by this name.
        item->setObjectName(u"RankItem%1"_s.arg(rank));
        item->setCheckable(true);
        ranks->addAction(item);
        connect(item, &QAction::triggered, this, [this, rank] { RankItemClick(rank); });
    }

    int y = ChargeSetGridTop + GridHeight + 10;
    for (const QString& hint : {u"料金ランク部分を右クリックして料金ランクを変更できます。"_s,
                                u"見出し部分を右クリックするとそのセットを一括変更できます。"_s,
                                u"最後のセットを変更すると予定時間も変更されます。"_s}) {
        auto* label = new QLabel(hint, this);
        label->setGeometry(20, y, 740, 26);
        y += 30;
    }
    SaveButton = new QPushButton(u"変更を保存"_s, this);
    SaveButton->setObjectName(u"SaveButton"_s);
    SaveButton->setGeometry(FormWidth - 360, FormHeight - 80, 160, 60);
    // Shown only once a rank has really changed.
    SaveButton->hide();
    CloseButton()->setText(u"閉じる"_s);
    CloseButton()->setGeometry(FormWidth - 180, FormHeight - 80, 160, 60);
    // Without this, Enter could press one of these buttons.
    for (QPushButton* b : {SaveButton, CloseButton()}) b->setAutoDefault(false);
    connect(SaveButton, &QPushButton::clicked, this, &TCheckChargeSetForm::SaveAndClose);
}

// The table is read before the form appears; if that fails, the form is never shown and the result
// is mrCancel.
int TCheckChargeSetForm::Execute(int Rptr)
{
    if (!RunScreenAction(windowTitle(), [&] { FCheck.Open(Rptr); })) return mrCancel;
    FillGrid();
    return exec();
}

// Rebuilds the whole grid. Column 0 is the guest number, then each set takes two columns: set s
// (from 0) has its rank in column 2s + 1 and its amount in 2s + 2.
void TCheckChargeSetForm::FillGrid()
{
    const QStringList header = FCheck.Header();
    const std::vector<QStringList> rows = FCheck.Rows();
    StringGrid1->clear();
    StringGrid1->setColumnCount(int(header.size()));
    // The built-in headers are hidden, so the header texts take a row of their own.
    StringGrid1->setRowCount(int(rows.size()) + 1);
    const QFontMetrics fm(StringGrid1->font());
    const int rowHeight = fm.height() + 4 + 8;
    StringGrid1->setColumnWidth(0, fm.horizontalAdvance(u"No."_s) + 4 + 8);
    for (int c = 1; c < header.size(); ++c)
        StringGrid1->setColumnWidth(c, c % 2 ? fm.horizontalAdvance(u"SET99ランク"_s) + 2 + 8
                                             : fm.horizontalAdvance(u"SET99金額"_s) + 4 + 8);
    const auto cell = [&](int r, int c, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        const bool fixed = r == 0 || c == 0;
        // (c + 1) / 2 is the set number from 1: columns 1 and 2 give 1 and stay white, columns 3
        // and 4 give 2 and are tinted.
        const bool evenSet = c > 0 && ((c + 1) / 2) % 2 == 0;
        item->setBackground(fixed ? palette().button() : evenSet ? QBrush(EvenSetColour) : QBrush(Qt::white));
        item->setTextAlignment(fixed ? Qt::AlignCenter : (c % 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        StringGrid1->setItem(r, c, item);
    };
    for (int c = 0; c < header.size(); ++c) cell(0, c, header[c]);
    // Shorter rows are padded with empty texts, so that every cell has an item to carry a
    // background.
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < header.size(); ++c) cell(int(r) + 1, c, c < rows[r].size() ? rows[r][c] : QString());
    for (int r = 0; r < StringGrid1->rowCount(); ++r) StringGrid1->setRowHeight(r, rowHeight);
    DrawGrid1->RowHeight = rowHeight;
    DrawGrid1->update();
}

// Works out from the clicked cell which set and which guests the menu is for, marks those cells
// and opens the menu.
void TCheckChargeSetForm::ShowPopup(const QPoint& pos)
{
    const int row = StringGrid1->rowAt(pos.y()), column = StringGrid1->columnAt(pos.x());
    // Only a rank cell has a menu.
    if (row < 0 || column <= 0 || column % 2 == 0) return;
    // Column 3, for example, gives (3 - 1) / 2 = 1, the second set.
    const int set = (column - 1) / 2;
    const TLateInEarlyOutList& guests = FCheck.Guests();
    std::vector<int> selected;
    QString title;
    // 0 matches no rank item, so the menu of a header cell opens with nothing checked.
    int current = 0;
    if (row == 0) {
        title = u"%1セット目一括"_s.arg(set + 1);
        for (int i = 0; i < guests.Count(); ++i) selected.push_back(i);
    } else {
        const int guest = row - 1;
        // The padded cells of a guest with fewer sets have no rank to change.
        if (guest >= guests.Count() || set >= guests.Get(guest)->SetChargeRankList.Count()) return;
        title = u"%1人目 %2セット目"_s.arg(row).arg(set + 1);
        selected.push_back(guest);
        current = guests.Get(guest)->SetChargeRankList.Get(set)->ChargeRank;
    }
    // Kept in members because popup() returns at once and the choice arrives later in
    // RankItemClick.
    FSelectedSet = set;
    FSelectedGuests = selected;
    PopupMenu->actions().first()->setText(title);
    for (int rank = 1; rank <= RankCount; ++rank)
        PopupMenu->findChild<QAction*>(u"RankItem%1"_s.arg(rank))->setChecked(rank == current);
    StringGrid1->clearSelection();
    for (int r = 1; r < StringGrid1->rowCount(); ++r)
        for (int c = 1; c < StringGrid1->columnCount(); ++c) {
            const bool chosen = c == column && (row == 0 || r == row);
            if (QTableWidgetItem* item = StringGrid1->item(r, c); item && chosen) {
                item->setBackground(Qt::blue);
                item->setForeground(Qt::white);
            }
        }
    PopupMenu->popup(StringGrid1->viewport()->mapToGlobal(pos));
}

void TCheckChargeSetForm::RankItemClick(int rank)
{
    // Hiding the menu refills the grid before the change is made, hence the second FillGrid below.
    PopupMenu->hide();
    bool changed = false;
    if (!RunScreenAction(windowTitle(), [&] { changed = FCheck.ChangeRank(FSelectedGuests, FSelectedSet, rank); }))
        return;
    FillGrid();
    // Choosing the rank a set already has does not offer a save, but a button already shown stays.
    if (changed) SaveButton->show();
}

void TCheckChargeSetForm::SaveAndClose()
{
    // Hidden first, so that it cannot be pressed again during the save. After a failure it returns
    // and the form stays open with the working copy intact.
    SaveButton->hide();
    if (RunScreenAction(windowTitle(), [&] { FCheck.Save(); })) done(mrSaved);
    else SaveButton->show();
}

void TCheckChargeSetForm::reject()
{
    // With nothing to save, or without the authority, the form closes without asking.
    if (!SaveButton->isVisible() || !AuthorityOK()) {
        TBaseForm::reject();
        return;
    }
    // Cancel matches neither branch below and leaves the form open, as does a save that fails
    // after Yes.
    const int answer = Prompt().Confirm(u"変更を保存しますか？"_s, mbYesNoCancel);
    if (answer == idYes) SaveAndClose();
    else if (answer == idNo) TBaseForm::reject();
}
