/*
 * Lets the user choose one cell from a table with the rows and columns of the terminal's floor
 * layout. Execute numbers the cells, preselects the present position, runs the dialog and turns
 * the chosen row and column back into one number. The caller's variable is written only after
 * mrOk. Cell and font sizes are worked out from the viewport, again at each resize.
 */
#include "masters/SelectDisplayPointerForm.h"

#include "floor/FloorLayout.h"
#include "app/SystemPreset.h"
#include "app/forms/FormScaling.h"
#include "platform/JapaneseText.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {
constexpr int PointerDesignWidth = 960, PointerDesignHeight = 640;
}

TSelectDisplayPointerForm::TSelectDisplayPointerForm(QWidget* parent)
    : TBaseForm(u"SelectDisplayPointerForm"_s, parent)
{
    setWindowTitle(u"表示位置選択"_s);
    resize(PointerDesignWidth, PointerDesignHeight);
    Label1 = new QLabel(this);
    Label1->setObjectName(u"Label1"_s);
    QFont big = Label1->font();
    big.setPixelSize(20);
    Label1->setFont(big);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(u"StringGrid1"_s);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are sized to fit the viewport; a scroll bar would take away part of the area they
    // are calculated from.
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport is watched rather than the table, because its size is the one that FitCells
    // divides up.
    StringGrid1->viewport()->installEventFilter(this);
    ExecButton = new QPushButton(u"決定"_s, this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setAutoDefault(false);
    ExecButton->setMinimumSize(120, 48);
    CloseButton()->setMinimumSize(120, 48);
    connect(ExecButton, &QPushButton::clicked, this, [this] {
        if (StringGrid1->currentIndex().isValid()) done(mrOk);
    });
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { ExecButton->setEnabled(row >= 0 && column >= 0); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(StringGrid1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ExecButton);
    buttons->addWidget(CloseButton());
    layout->addLayout(buttons);
}

void TSelectDisplayPointerForm::FitToScreen()
{
    ScaleCentred(DesignScale(ScreenRect().size(), size()));
}

bool TSelectDisplayPointerForm::eventFilter(QObject* watched, QEvent* e)
{
    if (StringGrid1 && watched == StringGrid1->viewport() && e->type() == QEvent::Resize) FitCells();
    return TBaseForm::eventFilter(watched, e);
}

void TSelectDisplayPointerForm::FitCells()
{
    // Before Execute sets the layout the table has no rows or columns; counting at least one
    // avoids a division by zero.
    const int rows = std::max(1, StringGrid1->rowCount()), columns = std::max(1, StringGrid1->columnCount());
    const QSize area = StringGrid1->viewport()->size();
    // One pixel per cell is held back so that the rows do not outgrow the area. A height of 500
    // with 8 rows gives 62 - 1 = 61 pixels, and a font of 30.
    const int cellHeight = std::max(4, area.height() / rows - 1);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(std::max(4, area.width() / columns - 1));
    StringGrid1->verticalHeader()->setDefaultSectionSize(cellHeight);
    QFont f = StringGrid1->font();
    f.setPixelSize(std::max(6, cellHeight / 2));
    StringGrid1->setFont(f);
}

int TSelectDisplayPointerForm::Execute(int tableNo, int& displayPointer)
{
    Label1->setText(u"テーブル"_s + ToZenkaku(QString::number(tableNo)) + u"の表示位置を選択してください"_s);
    const TFloorGrid grid = RoomLayoutGrid(LocalPreset.RoomLayout);
    StringGrid1->setRowCount(grid.Rows);
    StringGrid1->setColumnCount(grid.Columns);
    // New row and column counts need not resize the viewport, so the event filter cannot be relied
    // on to do this.
    FitCells();
    for (int r = 0; r < grid.Rows; ++r)
        for (int c = 0; c < grid.Columns; ++c) {
            // With 16 columns, row 2 and column 3 give 3 + 2 × 16 = 35; the preselection below
            // reverses it with 35 / 16 = 2 and 35 % 16 = 3.
            auto* cell = new QTableWidgetItem(QString::number(c + r * grid.Columns));
            cell->setTextAlignment(Qt::AlignCenter);
            StringGrid1->setItem(r, c, cell);
        }
    if (grid.Contains(displayPointer))
        StringGrid1->setCurrentCell(displayPointer / grid.Columns, displayPointer % grid.Columns);
    else
        StringGrid1->setCurrentCell(-1, -1);
    // Set directly as well, since currentCellChanged is not emitted when the current cell stays
    // the same.
    ExecButton->setEnabled(StringGrid1->currentIndex().isValid());
    StringGrid1->setFocus();
    const int result = exec();
    if (result == mrOk) displayPointer = StringGrid1->currentRow() * grid.Columns + StringGrid1->currentColumn();
    return result;
}
