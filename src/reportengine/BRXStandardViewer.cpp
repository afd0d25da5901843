/*
 * Shows a report document page by page, with thumbnails, text search, zoom, printing and mouse
 * events passed to the report. SetDocument takes over the document's settings; NewPage and
 * ReportCompleted then enable the buttons as pages arrive. Page changes go through SelectPage,
 * which keeps the document, the status panels and the thumbnail grid on the same page. PageNumber
 * counts from 1, while the document's pages and the grid's rows count from 0. FZoomState remembers
 * whether a fit has to be repeated when the window changes size.
 */
#include "reportengine/BRXStandardViewer.h"

#include "app/PromptService.h"
#include "reportengine/BRError.h"
#include "reportengine/BRXDocument.h"
#include "reportengine/BRXSearchDlg.h"
#include "reportengine/BandReport.h"
#include "reportengine/PrintDialog.h"
#include "reportengine/PrinterDevice.h"
#include "reportengine/ThumbDelegate.h"
#include "reportengine/ZoomMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

TBRXStandardViewer::TBRXStandardViewer(QWidget* Owner) : QDialog(Owner)
{
    // Closing frees the window, so whoever keeps a pointer to it needs one that notices, as the
    // preview interface does with QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildForm();
    // These stay off until NewPage or ReportCompleted turns them on. Page selection, search and
    // close are not in the list and work from the start.
    for (QToolButton* b : {CancelButton, Print, SaveReport, PrintSetup, CopyButton, ZoomFit, Zoom100, ZoomToWidth,
                           ZoomPickButton, LoadReport, FirstPage, NextPage, LastPage, PreviousPage})
        b->setEnabled(false);
}

TBRXStandardViewer::~TBRXStandardViewer() = default;

// Builds the whole window in code: toolbar, then a splitter with the tabs on the left and the page
// picture on the right, then the status panels. It must run before anything else touches the
// widgets, since it fills the member pointers.
void TBRXStandardViewer::BuildForm()
{
    setObjectName(QStringLiteral("TBRXStandardViewer"));
    setWindowTitle(QStringLiteral("Report Preview : "));
    resize(828, 542);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar = new QToolBar;
    ToolBar->setObjectName(QStringLiteral("ToolBar1"));
    layout->addWidget(ToolBar);
    // Creates a tool button, stores it in the given member and appends it to the toolbar, so the
    // order of the calls is the order on screen. A null Click leaves the button unconnected, for
    // those that get a menu or another slot afterwards.
    auto add = [this](QToolButton*& Button, const char* Name, const char* Hint, void (TBRXStandardViewer::*Click)()) {
        Button = new QToolButton;
        Button->setObjectName(QString::fromLatin1(Name));
        Button->setToolTip(QString::fromLatin1(Hint));
        Button->setText(QString::fromLatin1(Hint));
        Button->setFixedSize(32, 32);
        if (Click)
            connect(Button, &QToolButton::clicked, this, [this, Click] { (this->*Click)(); });
        ToolBar->addWidget(Button);
    };
    add(ZoomFit, "ZoomFit", "Zoom to fit", &TBRXStandardViewer::ZoomFitClick);
    add(ZoomToWidth, "ZoomToWidth", "Zoom to width", &TBRXStandardViewer::ZoomToWidthClick);
    add(Zoom100, "Zoom100", "100% Size", &TBRXStandardViewer::Zoom100Click);
    add(ZoomPickButton, "ZoomPickButton", "Zoom", nullptr);
    Zoommenu = AddZoomMenu(this, ZoomPickButton, [this](const QString& name) { ZoomMenuClick(name); });
    ToolBar->addSeparator();
    add(FirstPage, "FirstPage", "First page", &TBRXStandardViewer::FirstPageClick);
    add(PreviousPage, "PreviousPage", "Previous page", &TBRXStandardViewer::PreviousPageClick);
    add(NextPage, "nextpage", "Next page", &TBRXStandardViewer::NextPageClick);
    add(LastPage, "LastPage", "Last page", &TBRXStandardViewer::LastPageClick);
    add(GotoPageButton, "GotoPageButton", "Select a Page", &TBRXStandardViewer::GotoPageButtonClick);
    add(FindButton, "FindButton", "Search for Text", &TBRXStandardViewer::FindButtonClick);
    ToolBar->addSeparator();
    add(PrintSetup, "PrintSetup", "Printer setup", &TBRXStandardViewer::PrintSetupClick);
    add(Print, "Print", "Print", &TBRXStandardViewer::PrintClick);
    ToolBar->addSeparator();
    add(SaveReport, "SaveReport", "Save report", &TBRXStandardViewer::SaveReportClick);
    add(LoadReport, "LoadReport", "Load report", &TBRXStandardViewer::LoadReportClick);
    ToolBar->addSeparator();
    add(CopyButton, "copybutton", "Copy page to clipboard", &TBRXStandardViewer::CopyButtonClick);
    add(CancelButton, "cancelbutton", "Cancel the report", &TBRXStandardViewer::CancelButtonClick);
    add(ExitButton, "ExitButton", "Close Preview", nullptr);
    ExitButton->setText(QStringLiteral("&Close"));
    ExitButton->setFixedWidth(69);
    ExitButton->setFont(QFont(QStringLiteral("Arial")));
    // Connected separately because close is inherited and returns a bool, so it does not fit the
    // Click parameter of add.
    connect(ExitButton, &QToolButton::clicked, this, &QDialog::close);

    auto* splitter = new QSplitter;
    layout->addWidget(splitter, 1);
    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->setMinimumWidth(144);
    TabThumbs = new QWidget;
    ThumbGrid = new QTableWidget(0, 1);
    ThumbGrid->setObjectName(QStringLiteral("ThumbGrid"));
    ThumbGrid->horizontalHeader()->hide();
    ThumbGrid->verticalHeader()->hide();
    ThumbGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ThumbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ThumbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The cells hold no items; the delegate calls back for each cell being painted, so a thumbnail
    // is rendered only when its row needs painting.
    ThumbGrid->setItemDelegate(new TThumbDelegate(ThumbGrid, [this](QPainter& p, const QRect& r, int row) {
        ThumbGridDrawCell(p, r, row);
    }));
    // This signal also comes when code sets the current cell, not just on a user's click.
    // SelectPage raises FThumbGuard against that.
    connect(ThumbGrid, &QTableWidget::currentCellChanged, this, [this](int row) { ThumbGridSelectCell(row); });
    (new QVBoxLayout(TabThumbs))->addWidget(ThumbGrid);
    TabSearchResult = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("Search Text"));
    group->setObjectName(QStringLiteral("GroupBox1"));
    SearchTextLabel = new QLabel;
    SearchTextLabel->setObjectName(QStringLiteral("SearchTextLabel"));
    (new QVBoxLayout(group))->addWidget(SearchTextLabel);
    SearchResultBox = new QListWidget;
    SearchResultBox->setObjectName(QStringLiteral("SearchResultBox"));
    SearchResultBox->setEnabled(false);
    connect(SearchResultBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { SearchResultClick(SearchResultBox->row(item)); });
    auto* searchLayout = new QVBoxLayout(TabSearchResult);
    searchLayout->addWidget(group);
    searchLayout->addWidget(SearchResultBox, 1);
    Tabs->addTab(TabThumbs, QStringLiteral("ThumbNails"));
    Tabs->addTab(TabSearchResult, QStringLiteral("Search Results"));
    splitter->addWidget(Tabs);
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    // Without tracking, move events would arrive only while a mouse button is held, and hints
    // would not follow the pointer.
    Image1->setMouseTracking(true);
    // The label's mouse events reach the viewer through eventFilter.
    Image1->installEventFilter(this);
    ScrollBox1->setWidget(Image1);
    splitter->addWidget(ScrollBox1);
    splitter->setStretchFactor(1, 1);

    auto* status = new QHBoxLayout;
    status->setContentsMargins(2, 0, 2, 0);
    // Panel 0 shows the zoom, 1 the page, 2 the title, 3 the hints and the count of unreadable
    // items. Only the last one stretches with the window.
    const int widths[] = {80, 120, 200, 200};
    for (int i = 0; i < 4; ++i) {
        FPanels[i] = new QLabel;
        FPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        FPanels[i]->setFrameShape(QFrame::Panel);
        FPanels[i]->setFrameShadow(QFrame::Sunken);
        FPanels[i]->setMinimumWidth(widths[i]);
        status->addWidget(FPanels[i], i == 3 ? 1 : 0);
    }
    FPanels[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(status);
}

TBRXDocument* TBRXStandardViewer::Document() const { return FBRXDocument; }

int TBRXStandardViewer::PageCount() const { return FBRXDocument ? FBRXDocument->Pagecount() : 0; }

// Panel must be 0 to 3; it is used as an index unchecked.
QString TBRXStandardViewer::PanelText(int Panel) const { return FPanels[Panel]->text(); }

// Takes over a document: its visible parts, title, window size, zoom and orientation, ending on
// page 1. It is called again with the same document after another file was loaded into it. Null
// only detaches the document and leaves the window as it looks.
void TBRXStandardViewer::SetDocument(TBRXDocument* aDoc)
{
    FBRXDocument = aDoc;
    if (!aDoc)
        return;
    ShowThumbs = aDoc->Showthumbs;
    ShowSearch = aDoc->ShowSearch;
    Tabs->setVisible(ShowThumbs || ShowSearch);
    // isVisibleTo also answers for a window not shown yet, where isVisible would be false and the
    // grid would get no rows.
    if (Tabs->isVisibleTo(this)) {
        ThumbGrid->setRowCount(PageCount());
        Tabs->setTabVisible(Tabs->indexOf(TabThumbs), ShowThumbs);
    }
    Tabs->setTabVisible(Tabs->indexOf(TabSearchResult), ShowSearch);
    FindButton->setVisible(ShowSearch);
    if (ShowSearch)
        aDoc->MakeTextIndex();
    FTitle = aDoc->ReportTitle();
    setWindowTitle(FTitle);
    TCustomBandReport* report = aDoc->Report();
    // The report's page setting wins; a document without a report supplies its own orientation.
    // ResizeThumb needs it for the row height.
    FReportOrientation = report ? report->Page().Orientation() : aDoc->Orientation();
    ToolBar->setVisible(aDoc->ShowToolbar);
    Print->setVisible(aDoc->ShowPrintButtons);
    PrintSetup->setVisible(aDoc->ShowPrintButtons);
    LoadReport->setVisible(aDoc->ShowLoadButton);
    SaveReport->setVisible(aDoc->ShowSaveButton);
    // The size is set before the zoom is chosen, because both fits are computed from the size of
    // the scroll area.
    resize(aDoc->InitViewerWidth, aDoc->InitViewerHeight);
    setWindowState(aDoc->InitViewerState);
    // Only kept here; showEvent moves the window on its first showing.
    FInitTop = aDoc->InitViewerTop;
    FInitLeft = aDoc->InitViewerLeft;
    switch (aDoc->InitViewerZoomState) {
    case TBRZoomState::brZoomToFit: ZoomFitClick(); break;
    case TBRZoomState::brZoomToWidth: ZoomToWidthClick(); break;
    case TBRZoomState::brZoom100: Zoom100Click(); break;
    case TBRZoomState::brZoomOther:
        // The document's own zoom is shown as it was set.
        FZoomState = TBRZoomState::brZoomOther;
        aDoc->SetZoomFactor(aDoc->InitViewerZoom);
        break;
    }
    // Must come before ResizeThumb, which may select PageNumber again.
    PageNumber = 1;
    ResizeThumb();
    UpdateInfo();
}

// Called as pages come in. pnum is the number of pages so far and becomes the number of thumbnail
// rows. From the first page on, the user can turn pages and cancel.
void TBRXStandardViewer::NewPage(int pnum)
{
    UpdateInfo();
    ThumbGrid->setRowCount(pnum);
    for (QToolButton* b : {CancelButton, FirstPage, NextPage, LastPage, PreviousPage})
        b->setEnabled(true);
    // Only the first page is rendered on arrival, so there is something to see early; later pages
    // leave the view alone. The panels are filled again because rendering can change what they
    // report.
    if (pnum == 1 && FBRXDocument) {
        FBRXDocument->RenderPage(0);
        UpdateInfo();
    }
}

// Switches from the running to the finished state: cancelling ends, while printing, zooming,
// copying and loading become possible.
void TBRXStandardViewer::ReportCompleted(int pnum)
{
    CancelButton->setEnabled(false);
    for (QToolButton* b : {Print, PrintSetup, CopyButton, ZoomFit, Zoom100, ZoomToWidth, ZoomPickButton, LoadReport})
        b->setEnabled(true);
    // A document that came from a file cannot be saved again from here. Its page buttons are
    // enabled at this point, as they otherwise are by NewPage.
    const bool fromFile = FBRXDocument && FBRXDocument->LoadedFromFile();
    SaveReport->setEnabled(!fromFile);
    if (fromFile)
        for (QToolButton* b : {FirstPage, NextPage, LastPage, PreviousPage})
            b->setEnabled(true);
    // PrintSetupClick does nothing until this is set, as it offers the final page count as its
    // range.
    reportFinished = true;
    if (FBRXDocument && FBRXDocument->Report()) {
        // The print range starts as the whole report, until the printer setup narrows it.
        FBRXDocument->Report()->PrinterSettings().FirstPage = 1;
        FBRXDocument->Report()->PrinterSettings().LastPage = PageCount();
    }
    ThumbGrid->viewport()->update();
}

void TBRXStandardViewer::UpdateInfo()
{
    FPanels[1]->setText(QStringLiteral("Page: %1 of %2").arg(PageNumber).arg(PageCount()));
    FPanels[2]->setText(FTitle);
    // Rounded to a whole number and padded on the right to four characters, so 75 takes as much
    // room as 1000. Without a document it reads 100.
    FPanels[0]->setText(QStringLiteral("Zoom: %1 %").arg(QString::number(FBRXDocument ? FBRXDocument->GetZoom() : 100, 'f', 0), -4));
    // Panel 3 is shared with the hints from ImageMouseMove, so it is left alone when nothing was
    // skipped.
    if (FBRXDocument && FBRXDocument->SkippedItems() > 0)
        FPanels[3]->setText(QStringLiteral("%1 items of this page could not be read and are not shown")
                                .arg(FBRXDocument->SkippedItems()));
}

// Every zoom command except the document's initial own zoom ends here, after the new factor is
// set, so that the panel shows the result. The state decides whether resizeEvent repeats the
// command.
void TBRXStandardViewer::Zoomed(TBRZoomState State)
{
    FZoomState = State;
    UpdateInfo();
}

void TBRXStandardViewer::ZoomFitClick()
{
    // The page is fitted to slightly less than the scroll area: a height of 530 asks for 500.
    if (FBRXDocument)
        FBRXDocument->ZoomToHeight(ScrollBox1->height() - 30);
    Zoomed(TBRZoomState::brZoomToFit);
}

void TBRXStandardViewer::ZoomToWidthClick()
{
    if (FBRXDocument)
        FBRXDocument->ZoomToWidth(ScrollBox1->width() - 25);
    Zoomed(TBRZoomState::brZoomToWidth);
}

void TBRXStandardViewer::Zoom100Click()
{
    if (FBRXDocument)
        FBRXDocument->SetZoomFactor(100);
    Zoomed(TBRZoomState::brZoom100);
}

// The item name is one leading character followed by the percentage, so the part after the first
// character of "x150" gives 150. A name with no number there changes nothing.
void TBRXStandardViewer::ZoomMenuClick(const QString& ItemName)
{
    bool ok = false;
    const int zoom = ItemName.mid(1).toInt(&ok);
    if (!ok || !FBRXDocument)
        return;
    FBRXDocument->SetZoomFactor(zoom);
    Zoomed(TBRZoomState::brZoomOther);
}

// The common way to a page, numbered from 1. The document is set first, then the panels, then the
// matching thumbnail row if thumbnails are shown and the page exists.
void TBRXStandardViewer::SelectPage(int aPageNumber)
{
    if (FBRXDocument)
        FBRXDocument->SetCurrentPage(aPageNumber - 1);
    PageNumber = aPageNumber;
    UpdateInfo();
    if (aPageNumber >= 1 && aPageNumber <= PageCount() && ShowThumbs) {
        // Setting the cell emits currentCellChanged, which would lead through ThumbGridSelectCell
        // back into this method. The guard breaks that loop and must be lowered right after.
        FThumbGuard = true;
        ThumbGrid->setCurrentCell(aPageNumber - 1, 0);
        FThumbGuard = false;
    }
}

void TBRXStandardViewer::FirstPageClick() { SelectPage(1); }
void TBRXStandardViewer::PreviousPageClick() { SelectPage(std::max(1, PageNumber - 1)); }
// Stops at the end: on page 5 of 5, min(5, 6) stays at 5.
void TBRXStandardViewer::NextPageClick() { SelectPage(std::min(PageCount(), std::max(1, PageNumber) + 1)); }
void TBRXStandardViewer::LastPageClick() { SelectPage(PageCount()); }

void TBRXStandardViewer::GotoPageButtonClick()
{
    bool ok = false;
    const QString answer = QInputDialog::getText(this, QStringLiteral("Select Page"), QStringLiteral("Go to page >>"),
                                                 QLineEdit::Normal, QString::number(PageNumber), &ok);
    if (!ok)
        return;
    bool number = false;
    const int page = answer.trimmed().toInt(&number);
    // Anything that is not an existing page leads to page 1: with 5 pages, " 3 " goes to 3, while
    // "9" or "abc" goes to 1. Cancelling the question keeps the current page.
    SelectPage(number && page >= 1 && page <= PageCount() ? page : 1);
}

void TBRXStandardViewer::ThumbGridSelectCell(int Row)
{
    // The row is -1 when the grid loses its current cell, for instance when its rows are removed.
    if (FThumbGuard || Row < 0)
        return;
    PageNumber = Row + 1;
    SelectPage(Row + 1);
}

// Paints one thumbnail for the delegate. The picture is asked for 10 pixels smaller than the cell
// and drawn 5 pixels in, which leaves a margin all round. A null picture leaves the cell empty.
void TBRXStandardViewer::ThumbGridDrawCell(QPainter& Painter, const QRect& Cell, int Row)
{
    if (!FBRXDocument)
        return;
    const QImage thumb = FBRXDocument->RenderThumbnail(Row, Cell.adjusted(0, 0, -10, -10));
    if (!thumb.isNull())
        Painter.drawImage(Cell.topLeft() + QPoint(5, 5), thumb);
}

// Fits the thumbnail column to the grid and the row height to the page's proportions, then applies
// the current zoom again. It needs the page size, so it does nothing before a document is loaded.
void TBRXStandardViewer::ResizeThumb()
{
    if (!FBRXDocument || !FBRXDocument->DocumentLoaded())
        return;
    ThumbGrid->setColumnWidth(0, std::max(40, ThumbGrid->width() - 4));
    ThumbDrawWidth = ThumbGrid->columnWidth(0) - 20;
    const double w = FBRXDocument->Pagewidth(), h = FBRXDocument->Pageheight();
    // Landscape swaps the two measures. With a grid 144 wide the column is 140 and the drawing
    // width 120; for a Pagewidth of 210 and a Pageheight of 297 that gives a height of 170 in
    // portrait and 85 in landscape.
    ThumbDrawHeight = int(std::lround(FReportOrientation == TPrinterOrientation::poPortrait ? ThumbDrawWidth / w * h
                                                                                             : ThumbDrawWidth / h * w));
    ThumbGrid->verticalHeader()->setDefaultSectionSize(std::max(1, ThumbDrawHeight));
    if (FZoomState == TBRZoomState::brZoomToFit)
        ZoomFitClick();
    else if (FZoomState == TBRZoomState::brZoomToWidth)
        ZoomToWidthClick();
    else
        SelectPage(PageNumber);
}

bool TBRXStandardViewer::GetTextSearch(bool& MatchCase, QString& AText)
{
    TBRXSearchDlg dialog(this);
    return dialog.Ask(AText, MatchCase);
}

// Asks for a text, lists the hits and jumps to the first. Cancelling the dialog keeps the earlier
// results, because nothing is cleared before the answer.
void TBRXStandardViewer::FindButtonClick()
{
    if (!FBRXDocument)
        return;
    FBRXDocument->MakeTextIndex();
    Tabs->setCurrentWidget(TabSearchResult);
    bool matchCase = false;
    QString text;
    if (!GetTextSearch(matchCase, text))
        return;
    SearchResultBox->setEnabled(true);
    SearchResultBox->clear();
    FResults.clear();
    SearchTextLabel->setText(text);
    FBRXDocument->SetSearchText(text);
    FBRXDocument->FindText(text, matchCase, FResults);
    // List rows and FResults share their index, which SearchResultClick relies on.
    for (const TPageItem& hit : FResults)
        SearchResultBox->addItem(hit.cText);
    if (FResults.empty()) {
        // This row has no entry in FResults, so SearchResultClick would ignore it even if the list
        // were enabled.
        SearchResultBox->addItem(QStringLiteral("No matching text"));
        SearchResultBox->setEnabled(false);
    } else {
        SearchResultBox->setCurrentRow(0);
        // Selecting a row in code does not emit itemClicked, so the jump is made directly.
        SearchResultClick(0);
    }
    // Rendered again even without a hit, since the search text has changed for the page on show.
    FBRXDocument->RenderPage(FBRXDocument->CurrentPage());
    ThumbGrid->viewport()->update();
}

void TBRXStandardViewer::SearchResultClick(int Row)
{
    if (Row < 0 || size_t(Row) >= FResults.size())
        return;
    const TPageItem hit = FResults[size_t(Row)];
    // In the text index DBRecord holds the page index from 0, hence the 1 added.
    SelectPage(hit.DBRecord + 1);
    // The hit's position is in pixels at 100 %.
    const int top = int(std::lround(hit.ypos * FBRXDocument->GetZoom() / 100));
    // Puts the hit a third of the way down the view. At 150 % a position of 600 becomes 900; in a
    // view 600 high the bar goes to 700. Hits near the top stop at 0.
    ScrollBox1->verticalScrollBar()->setValue(std::max(0, top - ScrollBox1->viewport()->height() / 3));
}

// Reports a click on the control at the point, or, only if there is none, on the band. At is in
// pixels of the shown picture. The record goes out as record + 1 for a control and unchanged for a
// band.
void TBRXStandardViewer::ImageMouseDown(QPoint At)
{
    if (!FBRXDocument)
        return;
    QString text;
    int record = 0;
    const QString name = FBRXDocument->GetControlFromPosition(At.x(), At.y(), text, record);
    if (!name.trimmed().isEmpty()) {
        FBRXDocument->FireEvent(TPrevEventType::etControlClick, name, text, record + 1);
        return;
    }
    const QString band = FBRXDocument->GetBandFromPosition(At.x(), At.y(), text, record);
    if (!band.isEmpty())
        FBRXDocument->FireEvent(TPrevEventType::etBandClick, band, QStringLiteral("band"), record);
}

// Shows the control's hint and tells the report what the pointer is over. No earlier position is
// remembered, so the over event repeats with every move on a control and the out event with every
// move beside one.
void TBRXStandardViewer::ImageMouseMove(QPoint At)
{
    if (!FBRXDocument)
        return;
    QString text;
    int record = 0;
    const QString name = FBRXDocument->GetControlFromPosition(At.x(), At.y(), text, record);
    if (!name.isEmpty()) {
        FPanels[3]->setText(FBRXDocument->GetHint(name));
        FBRXDocument->FireEvent(TPrevEventType::etMouseOver, name, text, record + 1);
    } else {
        FPanels[3]->clear();
        FBRXDocument->FireEvent(TPrevEventType::etMouseOut, QString(), text, record);
    }
}

void TBRXStandardViewer::PrintClick()
{
    if (!FBRXDocument)
        return;
    // Fired before the report is looked for, so a handler hears of the button even when the
    // document has no report and nothing is printed here.
    FBRXDocument->FireEvent(TPrevEventType::etPrintButton, QString(), QString(), 0);
    TCustomBandReport* report = FBRXDocument->Report();
    if (!report)
        return;
    ApplyPrinterSettings();
    if (!FBRXDocument->Print(*report->PrinterDevice()))
        Prompt().Error(QStringLiteral("The printer did not start printing."));
}

// Carries the stored settings over to the printer device just before printing. Without a device, a
// printer or a readable device mode, it leaves the mode as it is.
void TBRXStandardViewer::ApplyPrinterSettings()
{
    TCustomBandReport* report = FBRXDocument ? FBRXDocument->Report() : nullptr;
    TPrinterDevice* device = report ? report->PrinterDevice() : nullptr;
    if (!device || device->Printers().isEmpty())
        return;
    const TBRPrinterSettings& settings = report->PrinterSettings();
    // The printer must be chosen before its mode is read, or the changes would start from another
    // printer's values.
    device->SetPrinterIndex(settings.PrinterIndex);
    std::optional<TDeviceMode> mode = device->GetDeviceMode();
    if (!mode)
        return;
    mode->PaperWidth = int(std::lround(report->Page().NativeWidth()));
    mode->PaperLength = int(std::lround(report->Page().NativeLength()));
    mode->Copies = settings.Copies;
    mode->Orientation = settings.Orientation == TPrinterOrientation::poLandscape ? 2 : 1;
    // This and the following settings are written only if the mode lists the field. A nonzero
    // ExtendedDuplex wins; otherwise Duplex gives 3 when on and 1 when off.
    if (mode->Lists(TDeviceMode::dmDuplex))
        mode->Duplex = settings.ExtendedDuplex ? settings.ExtendedDuplex : settings.Duplex ? 3 : 1;
    if (mode->Lists(TDeviceMode::dmCollate))
        mode->Collate = settings.Collate;
    if (mode->Lists(TDeviceMode::dmPrintQuality))
        mode->PrintQuality = settings.PrintQuality;
    if (mode->Lists(TDeviceMode::dmColor))
        mode->Color = settings.ColorOption;
    // The mode was a copy up to here; without this call none of the changes would reach the
    // device.
    device->SetDeviceMode(*mode);
}

// Lets the user change the report's printer settings; nothing is printed. The event goes out
// before the dialog opens, so a handler can still change the copies and the orientation it starts
// with.
void TBRXStandardViewer::PrintSetupClick()
{
    TCustomBandReport* report = FBRXDocument ? FBRXDocument->Report() : nullptr;
    if (!report || !reportFinished)
        return;
    FBRXDocument->FireEvent(TPrevEventType::etPrintSetup, QString(), QString(), 0);
    TBRPrintDialog dialog(report->PrinterDevice(), this);
    TBRPrinterSettings& settings = report->PrinterSettings();
    dialog.MinPage = 1;
    dialog.MaxPage = PageCount();
    dialog.FromPage = 1;
    dialog.ToPage = PageCount();
    dialog.Options = poPageNums | poWarning;
    dialog.Orientation = report->Page().Orientation() == TPrinterOrientation::poLandscape ? 2 : 1;
    dialog.SetCopies(settings.Copies);
    // On cancel the stored settings stay untouched. The outcome is left in the Tag property: 1 for
    // cancelled, 0 for accepted.
    if (!dialog.Execute()) {
        setProperty("Tag", 1);
        return;
    }
    settings.Copies = dialog.Copies();
    settings.Collate = dialog.Collate;
    settings.ColorOption = dialog.ColorOption;
    settings.PrintQuality = dialog.PrintQuality;
    settings.ExtendedDuplex = dialog.DuplexCode;
    settings.Duplex = dialog.Duplex;
    settings.Orientation = dialog.Orientation == 2 ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
    // The page gets the orientation as well, because ApplyPrinterSettings takes the paper size
    // from the page and the orientation from the settings.
    report->Page().SetOrientation(settings.Orientation);
    settings.FirstPage = dialog.FromPage;
    settings.LastPage = dialog.ToPage;
    setProperty("Tag", 0);
}

// Only fires the event; the saving itself is up to the handler.
void TBRXStandardViewer::SaveReportClick()
{
    if (FBRXDocument)
        FBRXDocument->FireEvent(TPrevEventType::etSaveButton, QString(), QString(), 0);
}

void TBRXStandardViewer::LoadReportClick()
{
    if (!FBRXDocument)
        return;
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("XML and BRX files (*.xml *.brx)"));
    if (file.isEmpty())
        return;
    // A file that cannot be read leaves the document shown before.
    if (!FBRXDocument->ExternalLoadFromFile(file)) {
        Prompt().Error(FBRXDocument->LoadError());
        return;
    }
    // The document object is the same but its content is new, so the title, the row count, the
    // zoom and the page number are set up afresh.
    SetDocument(FBRXDocument);
}

void TBRXStandardViewer::CopyButtonClick()
{
    if (FBRXDocument)
        QApplication::clipboard()->setImage(FBRXDocument->RenderPageToBM(FBRXDocument->CurrentPage()));
}

// Stops the report that is producing the pages. A document without a report has nothing to cancel.
void TBRXStandardViewer::CancelButtonClick()
{
    if (FBRXDocument && FBRXDocument->Report())
        FBRXDocument->Report()->Cancel();
}

void TBRXStandardViewer::keyPressEvent(QKeyEvent* Event)
{
    // True only for Ctrl alone, so Ctrl+Shift+PageUp goes one page back like plain PageUp, not to
    // the first page.
    const bool ctrlOnly = Event->modifiers() == Qt::ControlModifier;
    switch (Event->key()) {
    case Qt::Key_Escape: close(); return;
    case Qt::Key_PageUp: ctrlOnly ? FirstPageClick() : PreviousPageClick(); return;
    case Qt::Key_PageDown: ctrlOnly ? LastPageClick() : NextPageClick(); return;
    case Qt::Key_Home: FirstPageClick(); return;
    case Qt::Key_End: LastPageClick(); return;
    default: QDialog::keyPressEvent(Event);
    }
}

// Repeats a fit to the new size; a fixed percentage is kept as it is.
void TBRXStandardViewer::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    if (FZoomState == TBRZoomState::brZoomToFit)
        ZoomFitClick();
    else if (FZoomState == TBRZoomState::brZoomToWidth)
        ZoomToWidthClick();
}

void TBRXStandardViewer::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Only the first showing places the window, so a later one keeps where the user moved it. A
    // maximized window is not moved. The base class runs first, as it may choose a position of its
    // own.
    if (!doneActivate && !(windowState() & Qt::WindowMaximized))
        move(FInitLeft, FInitTop);
    doneActivate = true;
}

// Watches presses and moves on the page picture, with positions relative to the label. The events
// are not swallowed: the base class decides the result.
bool TBRXStandardViewer::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Image1) {
        if (Event->type() == QEvent::MouseButtonPress)
            ImageMouseDown(static_cast<QMouseEvent*>(Event)->position().toPoint());
        else if (Event->type() == QEvent::MouseMove)
            ImageMouseMove(static_cast<QMouseEvent*>(Event)->position().toPoint());
    }
    return QDialog::eventFilter(Watched, Event);
}
