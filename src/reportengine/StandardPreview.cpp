/*
 * Shows the pages of a TBRPrinter in a dialog with a tool bar, thumbnails, search results and a
 * status bar. The constructor builds the widgets, takes its options from the report or its
 * controller, and then follows the page notices of BRPreview, which fill the thumbnails and enable
 * the buttons. Buttons, keys and search results turn pages through SelectPage, which moves the
 * thumbnail selection along under a guard. File, print and cancel actions are first offered to the
 * report through Handled. Install makes this window the preview that TBRPrinter opens.
 */
#include "reportengine/StandardPreview.h"

#include "app/PromptService.h"
#include "reportengine/BRError.h"
#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BRPageList.h"
#include "reportengine/BRPreview.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/MetafilePlayer.h"
#include "reportengine/PageInfoList.h"
#include "reportengine/PageTextSearch.h"
#include "reportengine/SearchDlg.h"
#include "reportengine/ThumbDelegate.h"
#include "reportengine/ZoomMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <sys/file.h>

Q_LOGGING_CATEGORY(lcPreview, "orvan.reportengine.preview")

namespace {

const QString BRPExtension = QStringLiteral("BRP");
constexpr int WheelStep = 40;

// Qt's file-dialog filters from the "description|pattern|..." list of the filter library.
QStringList DialogFilters(const QString& FilterString)
{
    QStringList filters;
    const QStringList parts = FilterString.split(QLatin1Char('|'));
    // The parts come in pairs and the pattern is dropped: "A (*.a)|*.a|B (*.b)|*.b" gives "A
    // (*.a)" and "B (*.b)". Qt takes the pattern from the brackets in the description, and
    // SaveClick searches there too. A last part without a partner is left out.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters;
}

} // namespace

TBRStandardPreview::TBRStandardPreview(QWidget* Owner, TBRPrinter* ABRPrinter) : QDialog(Owner)
{
    // The window deletes itself once it has closed, so it must be created with new, and a pointer
    // to it is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    // Comes before everything that follows, because the controller setup, the zoom and the page
    // notices use the widgets made here.
    BuildForm();
    CancelButton->setEnabled(false);
    ZoomPickButton->setEnabled(true);
    pageSelected = false;

    FBRPrinter = ABRPrinter;
    BRPreview->SetBRPrinter(ABRPrinter);
    // Screen resolution relative to 96 dpi: 1.0 at 96, 1.5 at 144. PreviewMouse needs it to turn
    // mouse positions into page positions.
    udpifact = logicalDpiX() / 96.0;

    int zoom = 100;
    // Null when there is no printer or its parent report is of another class. The window then
    // opens maximized, and actions that need the report do nothing or fall back to the stored
    // pages.
    FReport = ABRPrinter ? dynamic_cast<TBRPreviewReport*>(ABRPrinter->ParentReport()) : nullptr;
    // The report goes with its printer object.
    if (ABRPrinter)
        connect(ABRPrinter, &QObject::destroyed, this, [this] { FReport = nullptr; });
    if (FReport) {
        FTitle = FReport->ReportTitle();
        ABRPrinter->SetTitle(FTitle);
        FReportOrientation = FReport->PageOrientation();
        // A controller replaces the report's own preview options altogether; the Prev options of
        // the report are read only without one.
        if (const TBRPreviewController* controller = FReport->PreviewController()) {
            SetupFromController(*controller);
        } else {
            setWindowFlag(Qt::WindowStaysOnTopHint, FReport->PrevStayOnTop());
            ShowThumbs = FReport->PrevShowThumbs();
            ShowSearch = FReport->PrevShowSearch();
            InitZoom = FReport->PrevInitialZoom();
            SetInitialState(FReport->PreviewInitialState());
            if (FReport->PreviewInitialState() != Qt::WindowMaximized)
                setGeometry(FReport->PreviewGeometry());
        }
        // Used only when InitZoom asks for neither fit nor width.
        zoom = FReport->Zoom();
        FReport->StandPrevEvent(this, TStandPrevEventType::spOpen, QStringLiteral("Open"));
    } else {
        SetInitialState(Qt::WindowMaximized);
    }
    if (ABRPrinter) {
        ABRPrinter->SetOrientation(FReportOrientation);
        if (!ABRPrinter->Title().isEmpty())
            setWindowTitle(tr("Report Preview : ") + ABRPrinter->Title());
    }

    ThumbGrid->setRowCount(1);
    Tabs->setVisible(ShowThumbs || ShowSearch);
    ThumbGrid->setRowCount(PageCount());
    Tabs->setTabVisible(Tabs->indexOf(TabThumbs), ShowThumbs);
    SetButtonVisible(FindButton, ShowSearch);
    Tabs->setTabVisible(Tabs->indexOf(TabSearchResult), ShowSearch);

    switch (InitZoom) {
    case TBRZoomState::brZoomToFit:
        BRPreview->ZoomToFit();
        FPanels[2]->setText(tr("Zoom %1%").arg(BRPreview->Zoom()));
        break;
    case TBRZoomState::brZoomToWidth:
        BRPreview->ZoomToWidth();
        ZoomToWidth->setChecked(true);
        break;
    default:
        BRPreview->SetZoom(zoom);
        BRPreview->UpdateZoom();
        Zoom100->setChecked(true);
    }
    // For a report that is already finished the page handler is called by hand, so that the
    // thumbnails are sized, the first page is selected and the buttons disabled by BuildForm are
    // enabled.
    if (Finished())
        BRPreviewPageAvailable(PageCount());
}

TBRStandardPreview::~TBRStandardPreview() = default;

// With a null Click the button is left unconnected, for a caller that wires it otherwise:
// ZoomPickButton gets a menu and ExitButton closes the window. The button has no parent until the
// tool bar takes it.
QToolButton* TBRStandardPreview::AddButton(const QString& Name, const QString& Caption, const QString& Hint,
                                           void (TBRStandardPreview::*Click)())
{
    // A short caption that fits the button, the hint as its tooltip; at least 32 x 32.
    auto* button = new QToolButton;
    button->setObjectName(Name);
    button->setToolTip(Hint);
    button->setText(Caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(32, 32);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (Click)
        connect(button, &QToolButton::clicked, this, [this, Click] { (this->*Click)(); });
    return button;
}

void TBRStandardPreview::SetButtonVisible(QToolButton* Button, bool Visible)
{
    // A widget on a tool bar is shown and hidden through the bar's action that holds it.
    for (QAction* action : ToolBar->actions())
        if (ToolBar->widgetForAction(action) == Button)
            action->setVisible(Visible);
}

// Widgets created here without a parent get one from the layout, tool bar, splitter or tab widget
// they are added to, and so go with the window. Each must be added somewhere, or nothing would own
// it.
void TBRStandardPreview::BuildForm()
{
    setWindowTitle(tr("Report Preview : "));
    resize(951, 669);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolBar = ToolBar = new QToolBar;
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setIconSize(QSize(32, 32));
    ZoomFit = AddButton(QStringLiteral("ZoomFit"), tr("Fit"), tr("Zoom to fit"), &TBRStandardPreview::ZoomFitClick);
    ZoomToWidth = AddButton(QStringLiteral("ZoomToWidth"), tr("Width"), tr("Zoom to width"), &TBRStandardPreview::ZoomToWidthClick);
    Zoom100 = AddButton(QStringLiteral("Zoom100"), tr("100%"), tr("100% Size"), &TBRStandardPreview::Zoom100Click);
    // Auto-exclusive works among buttons with the same parent. These three end up on the tool bar,
    // so checking one unchecks the other two.
    for (QToolButton* b : {ZoomFit, ZoomToWidth, Zoom100})
        b->setCheckable(true), b->setAutoExclusive(true);
    ZoomPickButton = AddButton(QStringLiteral("ZoomPickButton"), tr("Zoom"), tr("Set Display Zoom"), nullptr);
    Zoommenu = AddZoomMenu(this, ZoomPickButton, [this](const QString& name) { ZoomMenuClick(name); });
    FirstPage = AddButton(QStringLiteral("FirstPage"), tr("|<"), tr("First page"), &TBRStandardPreview::FirstPageClick);
    PreviousPage = AddButton(QStringLiteral("PreviousPage"), tr("<"), tr("Previous page"), &TBRStandardPreview::PreviousPageClick);
    NextPage = AddButton(QStringLiteral("nextPage"), tr(">"), tr("Next page"), &TBRStandardPreview::NextPageClick);
    LastPage = AddButton(QStringLiteral("LastPage"), tr(">|"), tr("Last page"), &TBRStandardPreview::LastPageClick);
    GotoPageButton = AddButton(QStringLiteral("GotoPageButton"), tr("Go to"), tr("Select a Page"), &TBRStandardPreview::GotoPageButtonClick);
    FindButton = AddButton(QStringLiteral("FindButton"), tr("Find"), tr("Search for Text"), &TBRStandardPreview::FindButtonClick);
    CopyButton = AddButton(QStringLiteral("copybutton"), tr("Copy"), tr("Copy page to clipboard"), &TBRStandardPreview::CopyButtonClick);
    PrintSetup = AddButton(QStringLiteral("PrintSetup"), tr("Setup"), tr("Printer setup"), &TBRStandardPreview::PrintSetupClick);
    Print = AddButton(QStringLiteral("Print"), tr("Print"), tr("Print"), &TBRStandardPreview::PrintClick);
    LoadReport = AddButton(QStringLiteral("LoadReport"), tr("Load"), tr("Load report"), &TBRStandardPreview::LoadClick);
    SaveReport = AddButton(QStringLiteral("SaveReport"), tr("Save"), tr("Save report"), &TBRStandardPreview::SaveClick);
    CancelButton = AddButton(QStringLiteral("CancelButton"), tr("Cancel"), tr("Cancel the report"), &TBRStandardPreview::CancelButtonClick);
    ExitButton = AddButton(QStringLiteral("ExitButton"), tr("Close"), tr("Close Preview"), nullptr);
    ExitButton->setText(tr("&Close"));
    ExitButton->setMinimumWidth(67);
    QFont exitFont(QStringLiteral("Arial"));
    exitFont.setPixelSize(15);
    ExitButton->setFont(exitFont);
    connect(ExitButton, &QToolButton::clicked, this, &QDialog::close);
    const std::initializer_list<QToolButton*> groups[] = {
        {ZoomFit, ZoomToWidth, Zoom100, ZoomPickButton}, {FirstPage, PreviousPage, NextPage, LastPage},
        {GotoPageButton, FindButton}, {CopyButton, PrintSetup, Print, LoadReport, SaveReport}, {CancelButton, ExitButton}};
    for (const auto& group : groups) {
        // The first group is recognised by the address of its list, so that no separator stands at
        // the start of the bar.
        if (group.begin() != groups[0].begin())
            toolBar->addSeparator();
        for (QToolButton* b : group)
            toolBar->addWidget(b);
    }
    // Navigation waits for the first page, the file and print buttons for the finished report.
    for (QToolButton* b : {FirstPage, PreviousPage, NextPage, LastPage, CopyButton, PrintSetup, Print, LoadReport,
                           SaveReport, FindButton, GotoPageButton})
        b->setEnabled(false);
    layout->addWidget(toolBar);

    auto* splitter = new QSplitter(Qt::Horizontal);
    Tabs = new QTabWidget;
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->setFixedWidth(193);
    TabThumbs = new QWidget;
    TabThumbs->setObjectName(QStringLiteral("TabThumbs"));
    ThumbGrid = new QTableWidget(1, 1);
    ThumbGrid->setObjectName(QStringLiteral("ThumbGrid"));
    ThumbGrid->horizontalHeader()->hide();
    ThumbGrid->verticalHeader()->hide();
    ThumbGrid->setShowGrid(false);
    ThumbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ThumbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ThumbGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid holds no items: a page is fetched and drawn when its cell is painted, so a repaint
    // of the viewport is enough to show new pages.
    ThumbGrid->setItemDelegate(new TThumbDelegate(
        ThumbGrid, [this](QPainter& p, const QRect& cell, int row) { ThumbGridDrawCell(p, cell, row); }));
    connect(ThumbGrid, &QTableWidget::currentCellChanged, this, [this](int row) { ThumbGridSelectCell(row); });
    auto* thumbLayout = new QVBoxLayout(TabThumbs);
    thumbLayout->setContentsMargins(0, 0, 0, 0);
    thumbLayout->addWidget(ThumbGrid);
    TabSearchResult = new QWidget;
    TabSearchResult->setObjectName(QStringLiteral("TabSearchResult"));
    auto* group = new QGroupBox(tr("Search Text"));
    group->setObjectName(QStringLiteral("GroupBox1"));
    SearchTextLabel = new QLabel;
    SearchTextLabel->setObjectName(QStringLiteral("SearchTextLabel"));
    (new QVBoxLayout(group))->addWidget(SearchTextLabel);
    SearchResultBox = new QListWidget;
    SearchResultBox->setObjectName(QStringLiteral("SearchResultBox"));
    connect(SearchResultBox, &QListWidget::itemClicked, this, [this] { SearchResultBoxClick(); });
    auto* searchLayout = new QVBoxLayout(TabSearchResult);
    searchLayout->addWidget(group);
    searchLayout->addWidget(SearchResultBox);
    Tabs->addTab(TabThumbs, tr("ThumbNails"));
    Tabs->addTab(TabSearchResult, tr("Search Results"));
    splitter->addWidget(Tabs);
    BRPreview = new TBRPreview;
    BRPreview->setObjectName(QStringLiteral("BRPreview"));
    // The callbacks capture this without a check, which holds because BRPreview is a child of the
    // window and is deleted with it.
    BRPreview->OnPageAvailable = [this](int n) { BRPreviewPageAvailable(n); };
    BRPreview->OnProgressUpdate = [this](int p) { BRPreviewProgressUpdate(p); };
    splitter->addWidget(BRPreview);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto* statusBar = new QStatusBar;
    statusBar->setObjectName(QStringLiteral("StatusBar"));
    // Other methods address the panels by position: 0 progress, 1 page, 2 zoom, 3 title. The title
    // takes the remaining width.
    const int widths[] = {60, 120, 120, 50};
    const QString texts[] = {QStringLiteral("0%"), tr("Page"), tr("Zoom"), tr("Report")};
    for (int i = 0; i < 4; ++i) {
        FPanels[i] = new QLabel(texts[i]);
        FPanels[i]->setMinimumWidth(widths[i]);
        statusBar->addWidget(FPanels[i], i == 3 ? 1 : 0);
    }
    FPanels[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(statusBar);

    // The form sees the keys first; the preview's wheel and mouse come here too.
    for (QWidget* w : {static_cast<QWidget*>(BRPreview), BRPreview->viewport(), static_cast<QWidget*>(ThumbGrid),
                       static_cast<QWidget*>(SearchResultBox), static_cast<QWidget*>(Tabs)})
        w->installEventFilter(this);
    BRPreview->PreviewImage()->installEventFilter(this);
    // Without tracking, Qt reports mouse moves only while a button is held, and PreviewMouse would
    // miss the pointer passing over a link.
    BRPreview->PreviewImage()->setMouseTracking(true);
}

void TBRStandardPreview::Show()
{
    show();
    // The keys go to the page as it opens: a window manager would make the new window the
    // active one, and nothing does without one.
    activateWindow();
    UpdateInfo();
}

// The geometry is set before the state, so that the window covers the free screen area even where
// no window manager acts on the maximized state.
void TBRStandardPreview::SetInitialState(Qt::WindowState State)
{
    if (State == Qt::WindowMaximized)
        if (QScreen* Screen = screen())
            setGeometry(Screen->availableGeometry());
    setWindowState(State);
}

// Changing a window flag hides a window that is already visible, so this belongs in the
// constructor, before the window is shown.
void TBRStandardPreview::SetupFromController(const TBRPreviewController& Prevcon)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, Prevcon.PrevStayOnTop);
    ShowThumbs = Prevcon.ShowThumbs;
    // One option governs both the Find button and the search results tab, since the constructor
    // shows the tab by ShowSearch.
    ShowSearch = Prevcon.ShowFindButton;
    InitZoom = Prevcon.PrevInitZoom;
    SetInitialState(Prevcon.PrevInitState);
    if (Prevcon.PrevInitState != Qt::WindowMaximized)
        setGeometry(Prevcon.PrevInitLeft, Prevcon.PrevInitTop, Prevcon.prevInitWidth, Prevcon.prevInitHeight);
    const std::pair<QToolButton*, bool> shown[] = {
        {LoadReport, Prevcon.ShowLoadReportButton}, {SaveReport, Prevcon.ShowSaveReportButton},
        {CancelButton, Prevcon.ShowCancelButton}, {Print, Prevcon.ShowPrintButton},
        {PrintSetup, Prevcon.ShowPrintSetupButton}, {FindButton, Prevcon.ShowFindButton},
        {GotoPageButton, Prevcon.ShowGotoButton}, {ZoomPickButton, Prevcon.ShowZoomPickButton},
        {Zoom100, Prevcon.ShowZoom100Button}, {ZoomFit, Prevcon.ShowZoomFitButton},
        {ZoomToWidth, Prevcon.ShowZoomToWidthButton}, {CopyButton, Prevcon.ShowCopyButton},
        {FirstPage, Prevcon.ShowFirstButton}, {PreviousPage, Prevcon.ShowPrevButton},
        {NextPage, Prevcon.ShowNextButton}, {LastPage, Prevcon.ShowLastButton}};
    for (const auto& [button, visible] : shown)
        SetButtonVisible(button, visible);
    setWindowFlag(Qt::WindowMinimizeButtonHint, Prevcon.ShowMinimise);
    setWindowFlag(Qt::WindowMaximizeButtonHint, Prevcon.ShowMaximise);
    setWindowFlag(Qt::WindowSystemMenuHint, Prevcon.ShowSysMenu);
}

int TBRStandardPreview::PageCount() const { return FBRPrinter ? FBRPrinter->PageCount() : 0; }

bool TBRStandardPreview::Finished() const { return FBRPrinter && FBRPrinter->Status() == TBRPrinterStatus::mpFinished; }

QString TBRStandardPreview::PanelText(int Panel) const { return FPanels[Panel]->text(); }

// True means that the report has dealt with the action itself and the caller must stop. Without a
// report the answer is false, and the built-in action runs.
bool TBRStandardPreview::Handled(TStandPrevEventType Type, const QString& Name)
{
    return FReport && FReport->StandPrevEvent(this, Type, Name);
}

void TBRStandardPreview::UpdateInfo()
{
    ShownPage = BRPreview->PageNumber();
    FPanels[1]->setText(tr("Page %1 of %2").arg(ShownPage).arg(PageCount()));
    FPanels[3]->setText(FTitle);
    FPanels[2]->setText(tr("Zoom %1%").arg(BRPreview->Zoom()));
    // A cancelled report replaces the texts set just above: the page panel carries the notice and
    // the others are blanked. SetUserCancel does not refresh the panels, so a caller that wants
    // the notice at once calls UpdateInfo after it.
    if (FReport && FReport->UserCancel()) {
        FPanels[1]->setText(tr("Report Cancelled"));
        for (int i : {3, 2, 0})
            FPanels[i]->setText(QStringLiteral(" "));
    }
}

void TBRStandardPreview::BRPreviewPageAvailable(int PageNum)
{
    CancelButton->setEnabled(true);
    UpdateInfo();
    const int count = PageCount();
    // The rows must exist before SelectPage below, which moves the thumbnail selection only within
    // the grid's row count.
    ThumbGrid->setRowCount(count);
    ResizeThumb();
    ThumbGrid->viewport()->update();
    // The first page is selected once, when the first pages arrive. Selecting it on each notice
    // would pull the reader back to page 1 while the report is still running.
    if (count > 0 && !pageSelected) {
        SelectPage(1);
        pageSelected = true;
    }
    // FirstPage stands for its whole group, so the group is enabled just once.
    if (count > 0 && !FirstPage->isEnabled())
        for (QToolButton* b : {FirstPage, NextPage, PreviousPage, LastPage, CopyButton, ZoomPickButton})
            b->setEnabled(true);
    // Saving, printing, searching and loading wait for the complete report, and Cancel goes off
    // because there is nothing left to stop.
    if (Finished()) {
        for (QToolButton* b : {PrintSetup, Print, SaveReport, LoadReport, FindButton, GotoPageButton})
            b->setEnabled(true);
        CancelButton->setEnabled(false);
    }
    // The notice carries the count it was posted with: by the time it arrives the run may
    // have begun further pages, so the limit is reached once the count is at or past it.
    if (FReport && FReport->PagesInPreview() != 0 && PageNum >= FReport->PagesInPreview()) {
        // A limit of 0 means no limit. With a limit of 10, a notice for page 10 or 12 stops the
        // report. The second UpdateInfo is needed because the first ran before the cancel flag was
        // set.
        FReport->SetUserCancel(true);
        UpdateInfo();
    }
}

void TBRStandardPreview::BRPreviewProgressUpdate(int Progress)
{
    // Steps of less than 5 are skipped to spare the label: after 10, a value of 14 changes nothing
    // and 15 is shown.
    if (Progress < LastProgress + 5)
        return;
    FPanels[0]->setText(QStringLiteral("%1%").arg(Progress));
    LastProgress = Progress;
}

// The number goes to the preview as given: PreviousPageClick on page 1 passes 0. UpdateInfo then
// asks the preview for its page number, so the panel shows what the preview settled on. Only the
// thumbnail selection is range-checked here.
void TBRStandardPreview::SelectPage(int APageNumber)
{
    BRPreview->SetPageNumber(APageNumber);
    UpdateInfo();
    if (APageNumber >= 1 && APageNumber <= PageCount() && APageNumber <= ThumbGrid->rowCount()) {
        // setCurrentCell emits currentCellChanged at once, which calls ThumbGridSelectCell. The
        // guard makes that call return, or the page would be set a second time from within this
        // method.
        FThumbGuard = true;
        ThumbGrid->setCurrentCell(APageNumber - 1, 0);
        FThumbGuard = false;
    }
}

void TBRStandardPreview::FirstPageClick() { SelectPage(1); }
void TBRStandardPreview::PreviousPageClick() { SelectPage(BRPreview->PageNumber() - 1); }
void TBRStandardPreview::NextPageClick() { SelectPage(BRPreview->PageNumber() + 1); }
// While the report runs, this goes to the last page but one, as the newest may still be filling:
// with 8 pages so far it selects 7, and 8 once finished.
void TBRStandardPreview::LastPageClick() { SelectPage(Finished() ? PageCount() : PageCount() - 1); }

void TBRStandardPreview::GotoPageButtonClick()
{
    const QString answer = QInputDialog::getText(this, tr("Select a page from 1 to %1").arg(PageCount()),
                                                 tr("Enter page number"), QLineEdit::Normal,
                                                 QString::number(BRPreview->PageNumber()));
    bool ok = false;
    int page = answer.trimmed().toInt(&ok);
    // Text that is no number, or a number outside the range, such as 0 or 12 in a report of 10
    // pages, leads to page 1.
    if (!ok || page < 1 || page > PageCount())
        page = 1;
    SelectPage(page);
}

void TBRStandardPreview::ZoomFitClick()
{
    // Pending resize and layout events are handled first, so that the fit is worked out from the
    // size the view really has.
    QApplication::processEvents();
    BRPreview->ZoomToFit();
    ZoomFit->setChecked(true);
    FPanels[2]->setText(tr("Zoom %1%").arg(BRPreview->Zoom()));
}

void TBRStandardPreview::ZoomToWidthClick()
{
    QApplication::processEvents();
    BRPreview->ZoomToWidth();
    ZoomToWidth->setChecked(true);
    FPanels[2]->setText(tr("Zoom %1%").arg(BRPreview->Zoom()));
}

void TBRStandardPreview::Zoom100Click()
{
    QApplication::processEvents();
    BRPreview->SetZoom(100);
    Zoom100->setChecked(true);
    FPanels[2]->setText(tr("Zoom %1%").arg(BRPreview->Zoom()));
}

void TBRStandardPreview::ZoomMenuClick(const QString& ItemName)
{
    bool ok = false;
    // The item name carries its percentage after one leading character, so a name such as "x150"
    // gives 150. A name without a number there leaves the zoom alone and just refreshes the
    // panels.
    const int zoom = ItemName.mid(1).toInt(&ok);
    if (ok)
        BRPreview->SetZoom(zoom);
    UpdateInfo();
}

void TBRStandardPreview::ResizeThumb()
{
    if (!FBRPrinter)
        return;
    ThumbFontHeight = ThumbGrid->fontMetrics().boundingRect(QStringLiteral("P")).height();
    const int columnWidth = ThumbGrid->viewport()->width() - 4;
    ThumbGrid->setColumnWidth(0, columnWidth);
    ThumbDrawWidth = columnWidth - 20;
    const double width = FBRPrinter->PrinterSettings().PaperWidth();
    const double length = FBRPrinter->PrinterSettings().PaperLength();
    // An unknown paper size would mean dividing by zero, so the earlier row height stays.
    if (width <= 0 || length <= 0)
        return;
    // PaperWidth and PaperLength ignore orientation, so the sides are swapped here. A column of
    // 170 gives a drawing width of 150; A4 (2100 by 2970) with a font height of 12 then gives a
    // height of 200 in portrait and 94 in landscape.
    const bool portrait = FReportOrientation == TPrinterOrientation::poPortrait;
    ThumbDrawHeight = int(std::lround(portrait ? ThumbDrawWidth / width * length - ThumbFontHeight
                                               : ThumbDrawWidth / length * width - ThumbFontHeight));
    // In a very narrow grid the font height can exceed the page height and make the result
    // negative; a row keeps at least one pixel.
    const int rowHeight = std::max(1, ThumbDrawHeight);
    ThumbGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
    ThumbLeftMargin = int(std::lround((columnWidth - ThumbDrawWidth) / 2.0));
    ThumbTopMargin = int(std::lround((rowHeight - ThumbDrawHeight) / 2.0));
}

void TBRStandardPreview::ThumbGridDrawCell(QPainter& Painter, const QRect& Cell, int Row)
{
    if (!FBRPrinter)
        return;
    // Rows count from 0 and pages from 1. A page that cannot be had yet leaves its cell with the
    // number alone.
    if (const std::optional<TMetafile> page = FBRPrinter->GetPage(Row + 1)) {
        const QRect target(QPoint(Cell.left() + ThumbLeftMargin, Cell.top() + 10), QPoint(Cell.right() - 30, Cell.bottom() - 10));
        TBRPreviewImage::PaintPage(Painter, &*page, target, true);
    }
    Painter.save();
    Painter.setPen(Qt::black);
    Painter.drawText(Cell.topLeft() + QPoint(2, Painter.fontMetrics().ascent()), QString::number(Row + 1));
    Painter.restore();
}

void TBRStandardPreview::ThumbGridSelectCell(int Row)
{
    // Row is -1 when the grid loses its current cell. FThumbGuard marks a move made by SelectPage,
    // and FNavigationGuard stops this method from being entered again while it changes the page.
    if (FThumbGuard || FNavigationGuard || Row < 0)
        return;
    FNavigationGuard = true;
    if (Row + 1 != BRPreview->PageNumber())
        BRPreview->SetPageNumber(Row + 1);
    UpdateInfo();
    FNavigationGuard = false;
}

bool TBRStandardPreview::GetTextSearch(bool& MatchCase, QString& AText)
{
    TSearchDlg dialog(this);
    return dialog.Ask(AText, MatchCase);
}

void TBRStandardPreview::FindButtonClick()
{
    // The pages of a running report are not complete, so searching waits until the printer is no
    // longer busy.
    if (!FBRPrinter || FBRPrinter->Status() == TBRPrinterStatus::mpBusy)
        return;
    // One search at a time: a second one is refused, not queued behind the first.
    std::optional<TBRPageTextSearch> search;
    try {
        // Held in an optional declared outside the try block, so that the search lives until this
        // method returns, including the time the dialog is open.
        search.emplace();
    } catch (const EBRError& e) {
        Prompt().Warning(e.Message());
        return;
    }
    bool matchCase = false;
    QString text;
    if (GetTextSearch(matchCase, text)) {
        // An earlier search without a match left the list disabled.
        SearchResultBox->setEnabled(true);
        SearchTextLabel->setText(text);
        SearchResultBox->clear();
        for (int n = 1; n <= PageCount(); ++n) {
            const std::optional<TMetafile> page = FBRPrinter->GetPage(n);
            if (page && search->Contains(text, *page, matchCase)) {
                auto* line = new QListWidgetItem(tr("Page %1").arg(n), SearchResultBox);
                // The page number travels with the line, so that SearchResultBoxClick need not
                // read it back from the translated text.
                line->setData(Qt::UserRole, n);
            }
        }
        if (SearchResultBox->count() == 0) {
            SearchResultBox->addItem(tr("No matching text"));
            // The notice line carries no page number. Disabling the list keeps a click on it from
            // being taken for page 1.
            SearchResultBox->setEnabled(false);
        }
    }
    Tabs->setCurrentWidget(TabSearchResult);
}

void TBRStandardPreview::SearchResultBoxClick()
{
    const QListWidgetItem* line = SearchResultBox->currentItem();
    const int page = line ? line->data(Qt::UserRole).toInt() : 0;
    // The results can outlive the pages they came from, for example after LoadClick has brought in
    // a shorter report, so the number is checked against the present count. A line without a
    // number reads as 0 and also gives page 1.
    SelectPage(page >= 1 && page <= PageCount() ? page : 1);
}

void TBRStandardPreview::CopyButtonClick()
{
    if (Handled(TStandPrevEventType::spCopy, QStringLiteral("Copy")))
        return;
    const std::optional<TMetafile>& page = BRPreview->PreviewImage()->Metafile();
    if (!page)
        return;
    // The metafile itself for the engine, and a picture for any other program.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/x-emf"), page->Bytes());
    data->setImageData(TMetafilePlayer::Render(*page, page->Size()));
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
}

void TBRStandardPreview::PrintClick()
{
    // The disabled button doubles as a flag: closeEvent refuses to close while it is off, so the
    // window cannot go away under a print in progress. It must be enabled again on each way out.
    ExitButton->setEnabled(false);
    if (!Handled(TStandPrevEventType::spPrint, QStringLiteral("Print"))) {
        try {
            // Pages loaded from a file have no run behind them, so after LoadClick the stored
            // pages are printed instead of running the report.
            if (!PrintStoredPages && FReport) {
                FReport->Print();
                // If the view has lost its printer during the run, it gets it back here so that it
                // can go on showing pages.
                if (!BRPreview->BRPrinter() && FBRPrinter)
                    BRPreview->SetBRPrinter(FBRPrinter);
            } else if (FBRPrinter) {
                FBRPrinter->Print();
            }
        } catch (const std::exception& e) {
            // Caught here so that the method still reaches the line that enables ExitButton again.
            qCWarning(lcPreview) << "printing failed:" << e.what();
            Prompt().Error(QString::fromStdString(e.what()));
        }
    }
    ExitButton->setEnabled(true);
}

void TBRStandardPreview::PrintSetupClick()
{
    if (Handled(TStandPrevEventType::spPrintSetup, QStringLiteral("PrintSetup")) || !FReport || !FBRPrinter)
        return;
    if (!FReport->PrinterSetup())
        return;
    TBRPrinterSettings& user = FReport->UserPrinterSettings();
    TBRPrinterSettings& stored = FReport->PrinterSettings();
    TPrinterSettings& device = FBRPrinter->PrinterSettings();
    // The index comes from the stored settings and the other values from the user's. It is set
    // first, since a read-back for another printer would overwrite the device values that follow.
    FBRPrinter->SetPrinterIndex(stored.PrinterIndex);
    FBRPrinter->SetOutputBin(user.OutputBin);
    device.UseCustomBinCode = user.UseCustomBinCode;
    device.CustomBinCode = user.CustomBinCode;
    device.Collate = user.Collate;
    device.ColorOption = user.ColorOption;
    device.PrintQuality = user.PrintQuality;
    FBRPrinter->SetCopies(user.Copies);
    FBRPrinter->SetDuplex(user.Duplex);
    FBRPrinter->SetLastPage(user.LastPage);
    FBRPrinter->SetFirstPage(user.FirstPage);
    device.ExtendedDuplex = user.ExtendedDuplex;
    // Code 0 leaves duplex to the plain flag and 1 is one-sided, so neither counts as extended; 2
    // and 3 do.
    user.UseExtendedDuplex = device.UseExtendedDuplex = user.ExtendedDuplex > 1;
    // The user's choices become the report's settings for its next run, except for the three
    // values saved around the assignment. Loaded pages are not run again, so their report's
    // settings stay as they were.
    if (!PrintStoredPages) {
        const int index = stored.PrinterIndex;
        const bool standard = stored.UseStandardPrinter;
        const int memory = stored.MemoryLimit;
        stored = user;
        stored.PrinterIndex = index;
        stored.UseStandardPrinter = standard;
        stored.MemoryLimit = memory;
    }
    if (FReport->PrintAfterSetup())
        PrintClick();
}

void TBRStandardPreview::CancelButtonClick()
{
    if (Handled(TStandPrevEventType::spCancel, QStringLiteral("Cancel")) || !FReport)
        return;
    // This raises a flag and does not stop anything by itself; the window stays open with the
    // pages made so far.
    FReport->SetUserCancel(true);
}

void TBRStandardPreview::SaveClick()
{
    if (Handled(TStandPrevEventType::spSave, QStringLiteral("Save")) || !FBRPrinter)
        return;
    TBRExportFilterLibrary& library = ExportFilterLibrary();
    const QStringList filters = DialogFilters(library.SaveDialogFilterString());
    QFileDialog dialog(this, tr("Save report"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // The extension is expected with its leading dot: "*" in front of it makes the pattern to look
    // for in the filters, and mid(1) further down takes the dot off.
    const QString preferred = SaveTypeExtension(FReport ? FReport->PreviewDefaultSaveType() : TPrevSaveType::stBRP);
    for (const QString& filter : filters)
        if (filter.contains(QStringLiteral("*") + preferred, Qt::CaseInsensitive))
            dialog.selectNameFilter(filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString fileName = dialog.selectedFiles().constFirst();
    if (QFile::exists(fileName)) {
        // Read-only, or locked by whoever has it open: not ours to overwrite.
        QFile probe(fileName);
        // Opening for reading and writing does not truncate the file, so the probe leaves its
        // contents alone. The lock is tried without waiting and is given up when probe leaves the
        // block, before the file is written. It notices only programs that use flock themselves.
        if (!probe.open(QIODevice::ReadWrite) || flock(probe.handle(), LOCK_EX | LOCK_NB) != 0) {
            Prompt().Error(tr("The file is read-only or in use - save abandoned."));
            return;
        }
    }
    QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension.isEmpty()) {
        // The position of the chosen filter, counted from 1, gives the type of a name typed
        // without a suffix. The first is the saved-page file and the rest follow the library's
        // order, so the third filter takes Filters()[1]. That order must match
        // SaveDialogFilterString.
        const int type = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
        if (type <= 1)
            extension = BRPExtension;
        else if (type - 2 < int(library.Filters().size()))
            extension = library.Filters()[size_t(type - 2)].Extension;
        else
            extension = preferred.mid(1);
        fileName += QLatin1Char('.') + extension;
    }
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    // Brings a typed suffix and a library extension to one form for the comparisons below. Four
    // characters are kept: "xlsx" becomes XLSX, while "backup" is cut to BACK.
    extension = extension.left(4).trimmed().toUpper();
    try {
        // The saved-page format is written straight from the pages held by the printer, so it
        // needs neither a report nor an export filter.
        if (extension == BRPExtension) {
            FBRPrinter->Save(fileName);
            return;
        }
        const TBRExportFilterLibraryEntry* entry = library.GetFilterByExtension(extension);
        // Pages loaded from a file have no report to run again: they go out as they are.
        if (entry && extension == QStringLiteral("PDF") && (!FReport || FBRPrinter->ReportLoaded())) {
            FBRPrinter->ExportMetafile(fileName, 1, PageCount());
            return;
        }
        if (!entry || !FReport) {
            Prompt().Error(tr("Saving as .%1 is not available - save abandoned.").arg(extension));
            return;
        }
        const QString target = extension == QStringLiteral("XLSX") ? QStringLiteral("+++") + fileName : fileName;
        // The other formats are exported by the report itself rather than from the pages on view.
        // The filter is owned here and is destroyed when the export returns or throws.
        std::unique_ptr<TBRExportFilter> filter = entry->ExportFilterClass.Create(target);
        FReport->ExportToFilter(*filter);
    } catch (const std::exception& e) {
        qCWarning(lcPreview) << "saving" << fileName << "failed:" << e.what();
        Prompt().Error(tr("The report could not be saved: ") + QString::fromStdString(e.what()));
    }
}

void TBRStandardPreview::LoadClick()
{
    if (Handled(TStandPrevEventType::spLoad, QStringLiteral("Load")) || !FBRPrinter)
        return;
    QFileDialog dialog(this, tr("Load report"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // This mode also accepts a typed name that does not exist, hence the check after the dialog.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Brevant file (*.%1)").arg(BRPExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    if (!QFile::exists(fileName)) {
        Prompt().Error(tr("File does not exist"));
        return;
    }
    // Checked aside first, so that a wrong file leaves the pages shown as they are.
    try {
        TBRPageList probe;
        probe.LoadFromFile(fileName);
    } catch (const EBRError& e) {
        qCWarning(lcPreview) << "not a saved-page file:" << fileName << e.Message();
        Prompt().Error(tr("%1 is not a saved report file - load abandoned.").arg(QFileInfo(fileName).fileName()));
        return;
    }
    FBRPrinter->Load(fileName);
    FTitle = fileName;
    BRPreview->ShowFirstPage();
    // Taken from the loaded pages before ResizeThumb, which chooses the shape of the thumbnails by
    // it.
    FReportOrientation = FBRPrinter->Orientation();
    if (FReport)
        FReport->SetPagePaper(FBRPrinter->PaperSize(), FBRPrinter->Orientation());
    BRPreview->UpdateZoom();
    ResizeThumb();
    // Called by hand to fit the thumbnail rows and buttons to the new pages. It does not select
    // page 1 again if one was selected before, so ShowFirstPage and the setCurrentCell below see
    // to that.
    BRPreviewPageAvailable(1);
    ThumbGrid->setCurrentCell(0, 0);
    // From here on PrintClick prints these pages instead of running the report, and
    // PrintSetupClick leaves the report's stored settings alone.
    PrintStoredPages = true;
    Print->setEnabled(true);
}

void TBRStandardPreview::closeEvent(QCloseEvent* Event)
{
    const bool running = FBRPrinter && FBRPrinter->Status() == TBRPrinterStatus::mpBusy;
    // Closing deletes the window, and a running report or export still works with it, so the event
    // is refused until the work is done.
    if ((FReport && FReport->Exporting()) || running) {
        Prompt().Info(tr("The report is still executing"));
        Event->ignore();
        return;
    }
    // PrintClick disables the button for as long as it prints.
    if (!ExitButton->isEnabled()) {
        Event->ignore();
        return;
    }
    Handled(TStandPrevEventType::spClose, QStringLiteral("Close"));
    if (FBRPrinter) {
        // The view lets go of the printer before the printer is told that its preview is closing,
        // so that it does not draw from it afterwards.
        BRPreview->SetBRPrinter(nullptr);
        FBRPrinter->ClosePreview();
    }
    QApplication::processEvents();
    Event->accept();
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
}

// Returns true when the key was used. It serves the window's own keys, those caught by eventFilter
// and the wheel at the edge of a page, so a change here affects all three.
bool TBRStandardPreview::FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers)
{
    if (Key == Qt::Key_Escape) {
        // close goes through closeEvent, so Escape is refused during a run just as the Close
        // button is.
        close();
        return true;
    }
    // With the focus in the thumbnails, keys other than Escape are left to the grid, which moves
    // its own selection with them.
    if (ThumbGrid->hasFocus())
        return false;
    const bool ctrl = Modifiers & Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_PageUp:
        ctrl ? FirstPageClick() : PreviousPageClick();
        return true;
    case Qt::Key_PageDown:
        ctrl ? LastPageClick() : NextPageClick();
        return true;
    case Qt::Key_End:
        LastPageClick();
        return true;
    case Qt::Key_Home:
        FirstPageClick();
        return true;
    case Qt::Key_Up:
        ScrollUp();
        return true;
    case Qt::Key_Down:
        ScrollDown();
        return true;
    default:
        return false;
    }
}

void TBRStandardPreview::ScrollUp()
{
    QScrollBar* bar = BRPreview->verticalScrollBar();
    const int step = bar->singleStep();
    // With a step of 20, a position of 50 moves to 30, but 20 already turns to the previous page,
    // since the result must stay above 0.
    if (bar->value() - step > 0) {
        bar->setValue(bar->value() - step);
    } else if (BRPreview->PageNumber() > 1) {
        PreviousPageClick();
        // The previous page opens one step short of its end, so that reading continues upwards:
        // with a maximum of 400 the bar stands at 380. The bound of 0 covers a page shorter than a
        // step.
        bar->setValue(std::max(0, bar->maximum() - step));
    } else {
        bar->setValue(0);
    }
}

void TBRStandardPreview::ScrollDown()
{
    QScrollBar* bar = BRPreview->verticalScrollBar();
    const int step = bar->singleStep();
    // With a maximum of 400 and a step of 20, 370 moves to 390, while 380 would reach the end and
    // turns the page. A page that fits the view has a maximum of 0, so each press turns it.
    if (bar->value() + step < bar->maximum())
        bar->setValue(bar->value() + step);
    else
        NextPageClick();
}

void TBRStandardPreview::WheelScroll(QWheelEvent* Event)
{
    QScrollBar* bar = BRPreview->verticalScrollBar();
    const int before = bar->value();
    // Only the direction of the wheel counts, not its amount; a purely sideways movement does
    // nothing.
    if (Event->angleDelta().y() < 0) {
        bar->setValue(before + WheelStep);
        // The bar did not move, so it was already at the end. The Down key's path then turns the
        // page, since no further step fits.
        if (bar->value() == before)
            FormKeyDown(Qt::Key_Down, Qt::NoModifier);
    } else if (Event->angleDelta().y() > 0) {
        bar->setValue(before - WheelStep);
        // Reaching the top pages back at once, as the wheel down pages on at the bottom.
        if (bar->value() <= 0)
            FormKeyDown(Qt::Key_Up, Qt::NoModifier);
    }
}

void TBRStandardPreview::PreviewMouse(QEvent* Event)
{
    const TBRPageInfoList* links = FReport ? FReport->PreviewLinks() : nullptr;
    // A page record can only come from the report's links, so past the next test FReport is known
    // to be set.
    const TBRLinkPage* page = links ? links->getPageRec(BRPreview->PageNumber()) : nullptr;
    if (!page || !FReport->HasStandPrevMouseEvent())
        return;
    const QPointF at = static_cast<QMouseEvent*>(Event)->position();
    // View pixels per page unit: zoom 150 at 96 dpi gives 1.5, so a pointer at 300 is tested at
    // 200 on the page.
    const double scale = BRPreview->Zoom() * udpifact / 100.0;
    // Null when the pointer is over no item. A click is still reported then, with a null item, and
    // each move off the items is reported as meMouseOut.
    const TPageItemRec* item = page->HitTest(int(std::lround(at.x() / scale)), int(std::lround(at.y() / scale)));
    if (Event->type() == QEvent::MouseButtonPress)
        FReport->StandPrevMouseEvent(this, TStandPrevMouseEventType::meMouseClick, item);
    else
        FReport->StandPrevMouseEvent(this, item ? TStandPrevMouseEventType::meMouseOver : TStandPrevMouseEventType::meMouseOut, item);
}

void TBRStandardPreview::keyPressEvent(QKeyEvent* Event)
{
    if (!FormKeyDown(Event->key(), Event->modifiers()))
        QDialog::keyPressEvent(Event);
}

bool TBRStandardPreview::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(Event);
        // False lets the key go on to the watched widget; true ends it here.
        return FormKeyDown(key->key(), key->modifiers());
    }
    case QEvent::Wheel:
        // Only the page view's wheel is taken over; the thumbnails and the result list scroll by
        // themselves.
        if (Watched == BRPreview->viewport()) {
            WheelScroll(static_cast<QWheelEvent*>(Event));
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
        if (Watched == BRPreview->PreviewImage()) {
            // A click on the page takes the focus from the thumbnails, where FormKeyDown would
            // leave the paging keys to the grid.
            if (Event->type() == QEvent::MouseButtonPress)
                BRPreview->setFocus();
            PreviewMouse(Event);
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(Watched, Event);
}

TBRStandardPreview* TBRStandardPreviewInterface::Show(TBRPrinter& ABRPrinter)
{
    // A report screen that is itself modal waits until its preview closes: the preview is
    // owned by that screen, or the screen's modality would keep every click and key from it
    // and nothing could ever close it.
    auto* window = new TBRStandardPreview(QApplication::activeModalWidget(), &ABRPrinter);
    window->Show();
    return window;
}

void TBRStandardPreviewInterface::ShowModal(TBRPrinter& ABRPrinter)
{
    // exec returns once the window is closed, and by then the window has deleted itself, so it
    // must not be touched after that call.
    auto* window = new TBRStandardPreview(nullptr, &ABRPrinter);
    // This way does not go through the window's own Show, so the panels are filled here.
    window->UpdateInfo();
    window->exec();
}

void TBRStandardPreviewInterface::Install()
{
    // The window's Save offers PDF beside the saved-page file.
    ExportFilterLibrary().AddFilter(ExportFilterClassOf<TBRPDFDocumentFilter>(QStringLiteral("TBRPDFDocumentFilter")));
    // A modal preview has already closed and deleted itself when the call returns, so there is no
    // window to hand back. The other kind returns the open window at once.
    TBRPrinter::PreviewInterface = [](TBRPrinter& Printer, bool Modal) -> QObject* {
        if (!Modal)
            return Show(Printer);
        ShowModal(Printer);
        return nullptr;
    };
}
