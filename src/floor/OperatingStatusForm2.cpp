/*
 * Shows the working state of the casts as a coloured table under a line of totals. The constructor
 * builds the widgets, then Fill gathers the figures into FHead and StatusList, and ShowBoard turns
 * them into text and cells. Grid row r stands for StatusList entry r, which the double click and
 * the wheel rely on. The headings above the grid are separate labels, so they are placed anew
 * whenever the columns or the viewport change size.
 */
#include "floor/OperatingStatusForm2.h"

#include "app/forms/WaitDialogForm.h"
#include "floor/OperationTimeTableForm.h"
#include "floor/ScreenAction.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWheelEvent>
#include <array>

using namespace Qt::StringLiterals;

namespace {
// The order is that of the grid's column pairs: the first heading belongs to columns 3 and 4, the
// last to 13 and 14.
const std::array<QString, 6> KindHeadings{u"同伴"_s, u"本指名"_s, u"延長指名"_s, u"場内指名"_s, u"場内延長"_s, u"その他"_s};
}

TOperatingStatusForm2::TOperatingStatusForm2(TRoomInfoDataModule& rooms, QWidget* parent)
    : TBaseForm(u"OperatingStatusForm2"_s, parent), FRooms(rooms)
{
    setWindowTitle(u"稼動状況"_s);
    resize(1366, 768);
    HeadLabel = new QLabel(this);
    HeadLabel->setObjectName(u"HeadLabel"_s);
    HeadLabel->setGeometry(8, 8, 1350, 40);
    QFont big = HeadLabel->font();
    big.setPixelSize(22);
    HeadLabel->setFont(big);
    KindPanel = new QWidget(this);
    KindPanel->setObjectName(u"KindPanel"_s);
    KindPanel->setGeometry(8, 54, 1350, 30);
    for (const QString& kind : KindHeadings) {
        auto* l = new QLabel(kind, KindPanel);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
    }
    StringGrid1 = new QTableWidget(0, CastStatusColumns, this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->setGeometry(8, 84, 1350, 610);
    QStringList headings = {QString(), u"キャスト"_s, QString()};
    // Three leading headings and six pairs make 15, which has to agree with CastStatusColumns.
    for (int i = 0; i < 6; ++i) headings << u"本数"_s << u"接客中"_s;
    StringGrid1->setHorizontalHeaderLabels(headings);
    StringGrid1->verticalHeader()->hide();
    // The name column takes the spare width, so its size changes with the grid and not through
    // LayoutColumns.
    StringGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceKindHeadings(); });
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette selected = StringGrid1->palette();
    selected.setColor(QPalette::Highlight, Qt::blue);
    selected.setColor(QPalette::HighlightedText, Qt::white);
    StringGrid1->setPalette(selected);
    QFont gridFont = StringGrid1->font();
    gridFont.setPixelSize(18);
    StringGrid1->setFont(gridFont);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // Only the first column opens the time table. The row is checked against StatusList
        // because it is used as an index into it.
        if (column != 0 || row < 0 || row >= StatusList.Count()) return;
        TOperationTimeTableForm(FRooms, this).Execute(StatusList.Get(row).CompanionCode);
    });
    CloseButton()->setGeometry(1238, 704, 120, 56);

    // The figures must be there before the board is drawn. Both happen during construction, so the
    // form is complete before it is shown.
    Fill();
    ShowBoard();
}

void TOperatingStatusForm2::Fill()
{
    // The wait dialog goes with this scope, on every path.
    TWaitDialog2Form wait(this);
    wait.setWindowTitle(u"稼動状況"_s);
    wait.Label1->setText(u"集計中"_s);
    wait.BitBtn1->setEnabled(false);
    wait.show();
    // Lets the wait dialog paint itself before the gathering below keeps the event loop from
    // running.
    QApplication::processEvents();
    // The board is a snapshot for the time read here; both results are filled in place.
    RunScreenAction(u"稼動状況"_s, [this] { FillCastStatusBoard(FRooms, TClock::Now(), FHead, StatusList); });
}

void TOperatingStatusForm2::ShowBoard()
{
    HeadLabel->setText(u"滞在客数 %1　出勤数 %2　差 %3　指名客数 %4　フリー客数 %5　警告 %6"_s.arg(FHead.Guests)
                           .arg(FHead.OnDuty)
                           .arg(FHead.Difference())
                           .arg(FHead.Nominated)
                           .arg(FHead.Free())
                           .arg(FHead.Warnings));
    StringGrid1->setRowCount(StatusList.Count());
    for (int r = 0; r < StatusList.Count(); ++r) {
        for (int c = 0; c < CastStatusColumns; ++c) {
            const TCastStatusCell cell = CastStatusCell(StatusList.Get(r), c);
            auto* item = new QTableWidgetItem(cell.Text);
            item->setTextAlignment(cell.Align);
            // An invalid colour means the cell has none of its own, and the grid's palette stays
            // in effect.
            if (cell.Background.isValid()) item->setBackground(cell.Background);
            if (cell.Ink.isValid()) item->setForeground(cell.Ink);
            StringGrid1->setItem(r, c, item);
        }
    }
    LayoutColumns();
}

// Derives the sizes from the grid's font, so it has to run again when that font changes. Columns 0
// and 2 become as wide as a row is high, which makes their cells square.
void TOperatingStatusForm2::LayoutColumns()
{
    const QFontMetrics metrics(StringGrid1->font());
    const int rowHeight = metrics.height() + 4;
    StringGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The counters must hold their heading "接客中"; the name takes what is left.
    const int counter = metrics.horizontalAdvance(u"接客中"_s) + 12;
    StringGrid1->setColumnWidth(0, rowHeight);
    StringGrid1->setColumnWidth(2, rowHeight);
    for (int c = 3; c < CastStatusColumns; ++c) StringGrid1->setColumnWidth(c, counter);
}

void TOperatingStatusForm2::PlaceKindHeadings()
{
    // Each kind's heading spans its two columns.
    const QList<QLabel*> kinds = KindPanel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    int column = 3;
    for (QLabel* l : kinds) {
        // Converts a column position from the grid's viewport into the panel's coordinates. Both
        // start at 8, so normally only the frame width is added; the viewport position already
        // includes horizontal scrolling.
        const int x = StringGrid1->geometry().left() - KindPanel->geometry().left() + StringGrid1->frameWidth()
                    + StringGrid1->columnViewportPosition(column);
        l->setGeometry(x, 0, StringGrid1->columnWidth(column) + StringGrid1->columnWidth(column + 1), KindPanel->height());
        column += 2;
    }
}

void TOperatingStatusForm2::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // Measured again at this point, with the font the grid has when it appears.
    LayoutColumns();
    // Starts on the first cast's name, so the keys work at once; an empty board gets no selection.
    if (StatusList.Count() > 0) {
        StringGrid1->setCurrentCell(0, 1);
        StringGrid1->setFocus();
    }
}

bool TOperatingStatusForm2::eventFilter(QObject* watched, QEvent* e)
{
    // The base form watches every object of the program (also while this screen is built);
    // the grid's viewport is this screen's.
    if (!StringGrid1) return TBaseForm::eventFilter(watched, e);
    // The count check also protects the clamp, whose upper bound would be -1 for an empty list.
    if (watched == StringGrid1->viewport() && e->type() == QEvent::Wheel && StatusList.Count() > 0) {
        // A turn moves the selection one row, within the grid; the wheel goes on as usual.
        const int step = static_cast<QWheelEvent*>(e)->angleDelta().y() > 0 ? -1 : 1;
        const int row = std::clamp(StringGrid1->currentRow() + step, 0, StatusList.Count() - 1);
        // The current column is -1 while no cell is selected, hence the lower bound of 0.
        StringGrid1->setCurrentCell(row, std::max(StringGrid1->currentColumn(), 0));
    } else if (watched == StringGrid1->viewport() && e->type() == QEvent::Resize) {
        PlaceKindHeadings();
    }
    return TBaseForm::eventFilter(watched, e);
}
