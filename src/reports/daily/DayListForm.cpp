/*
 * Builds a fixed-layout form for one day's list: the two buttons sit in a row above the grid, and
 * printing goes through the replaceable Output function, which starts as the preview.
 */
#include "reports/daily/DayListForm.h"

#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "app/forms/FormScaling.h"
#include "reports/ReportGrid.h"
#include "reports/RowsReport.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int DayListWidth = 900, DayListHeight = 640;
}

TDayListForm::TDayListForm(const QString& name, const QString& title, QWidget* parent) : TNippouBaseForm(name, parent)
{
    setWindowTitle(title);
    resize(DayListWidth, DayListHeight);
    PrintButton = NamedButton(u"印刷"_s, "PrintButton", QRect{8, 48, 110, 40}, this);
    CloseButton()->setGeometry(DayListWidth - 118, 48, 110, 40);
    DBGrid1 = new TReportGrid(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // The margins are 8 on each side: 900 - 16 leaves a grid 884 wide, and 640 - 104 makes it 536
    // high, ending at 632.
    DBGrid1->setGeometry(8, 96, DayListWidth - 16, DayListHeight - 104);
    setTabOrder(Day(), PrintButton);
    setTabOrder(PrintButton, CloseButton());
    Output = [](TRowsReport& report) { report.Output(TRowsReport::Preview); };
}

void TDayListForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }
