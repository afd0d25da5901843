#pragma once
// The standard preview window: a toolbar, a status bar, thumbnails and search results on the
// left and the preview control filling the rest. The user pages, zooms, searches, copies,
// prints, sets up the printer, cancels a running report, saves the pages to a saved-page
// file, loads one and closes. It shows a printer object's pages while the report runs and
// after it has finished, and frees itself when it closes.
#include "reportengine/BRPreviewReport.h"
#include "reportengine/PreviewParts.h"

#include <QDialog>
#include <QPointer>

class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class QWheelEvent;
class TBRPreview;
class TBRPrinter;

class TBRStandardPreview : public QDialog, private TPreviewParts {
    Q_OBJECT
public:
    // Builds the window for a printer object (not owned).
    TBRStandardPreview(QWidget* Owner, TBRPrinter* ABRPrinter);
    ~TBRStandardPreview() override;

    // Shows the window without waiting.
    void Show();
    void SetupFromController(const TBRPreviewController& Prevcon);
    void UpdateInfo();
    void SelectPage(int APageNumber);
    void ResizeThumb();

    // The user's actions, as the buttons and keys call them.
    void FirstPageClick();
    void PreviousPageClick();
    void NextPageClick();
    void LastPageClick();
    void GotoPageButtonClick();
    void ZoomFitClick();
    void ZoomToWidthClick();
    void Zoom100Click();
    void ZoomMenuClick(const QString& ItemName);
    void FindButtonClick();
    void SearchResultBoxClick();
    void CopyButtonClick();
    void PrintClick();
    void PrintSetupClick();
    void CancelButtonClick();
    void SaveClick();
    void LoadClick();
    void BRPreviewPageAvailable(int PageNum);
    void BRPreviewProgressUpdate(int Progress);

    TBRPreview* Preview() const { return BRPreview; }
    TBRPrinter* BRPrinter() const { return FBRPrinter; }
    QString PanelText(int Panel) const;
    QString ShownTitle() const { return FTitle; }

protected:
    void closeEvent(QCloseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildForm();
    // The window's first state; maximized, it also takes the screen's working area, which a
    // window manager would give it and nothing gives it without one.
    void SetInitialState(Qt::WindowState State);
    QToolButton* AddButton(const QString& Name, const QString& Caption, const QString& Hint, void (TBRStandardPreview::*Click)());
    void SetButtonVisible(QToolButton* Button, bool Visible);
    // Fires the report's preview event; true when the report handled the action.
    bool Handled(TStandPrevEventType Type, const QString& Name);
    // A key the form handles before its controls; false when it is not one of them.
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
    void WheelScroll(QWheelEvent* Event);
    void ScrollUp();
    void ScrollDown();
    void ThumbGridDrawCell(QPainter& Painter, const QRect& Cell, int Row);
    void ThumbGridSelectCell(int Row);
    void PreviewMouse(QEvent* Event);
    bool GetTextSearch(bool& MatchCase, QString& AText);
    int PageCount() const;
    bool Finished() const;

    QPointer<TBRPrinter> FBRPrinter;
    TBRPreviewReport* FReport = nullptr;
    TPrinterOrientation FReportOrientation = TPrinterOrientation::poPortrait;
    QString FTitle;
    int LastProgress = 0;
    int ShownPage = 0;
    int ThumbFontHeight = 0, ThumbDrawHeight = 0, ThumbDrawWidth = 0, ThumbTopMargin = 0, ThumbLeftMargin = 0;
    bool ShowThumbs = true;
    bool ShowSearch = true;
    bool pageSelected = false;
    bool FThumbGuard = false;
    bool FNavigationGuard = false;
    TBRZoomState InitZoom = TBRZoomState::brZoomOther;
    double udpifact = 1;

    QLabel* FPanels[4] = {};
    TBRPreview* BRPreview = nullptr;
};

// Opens the standard preview for a printer object that has no preview handler of its own.
class TBRStandardPreviewInterface {
public:
    static TBRStandardPreview* Show(TBRPrinter& ABRPrinter);
    // Returns after the window has closed.
    static void ShowModal(TBRPrinter& ABRPrinter);
    // Makes printer objects open this window, and offers PDF in its Save.
    static void Install();
};
