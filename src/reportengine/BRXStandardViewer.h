#pragma once
// The report document viewer: a thin window over a report document. The toolbar pages,
// zooms, searches, prints, sets up the printer, copies the page, loads a document file and
// cancels a running report; the left tabs hold the thumbnails and the search results; the
// status bar shows the zoom, the page, the title and the hint of the control under the
// mouse. Drawing, searching and hit tests belong to the document; the window only shows,
// collects and calls. It frees itself when it closes.
#include "reportengine/BRPreviewReport.h"
#include "reportengine/BRXPagePainter.h"
#include "reportengine/PreviewParts.h"
#include "reportengine/PrinterSettings.h"

#include <QDialog>
#include <QPointer>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;
class TBRXDocument;

class TBRXStandardViewer : public QDialog, private TPreviewParts {
    Q_OBJECT
public:
    explicit TBRXStandardViewer(QWidget* Owner = nullptr);
    ~TBRXStandardViewer() override;

    void SetDocument(TBRXDocument* aDoc);
    void NewPage(int pnum);
    void ReportCompleted(int pnum);
    QLabel* GetImage() const { return Image1; }
    void UpdateInfo();
    void SelectPage(int aPageNumber);
    void ResizeThumb();
    bool GetTextSearch(bool& MatchCase, QString& AText);
    void ApplyPrinterSettings();

    // The user's actions, as the buttons and keys call them.
    void ZoomFitClick();
    void ZoomToWidthClick();
    void Zoom100Click();
    void ZoomMenuClick(const QString& ItemName);
    void FirstPageClick();
    void PreviousPageClick();
    void NextPageClick();
    void LastPageClick();
    void GotoPageButtonClick();
    void FindButtonClick();
    void SearchResultClick(int Row);
    void PrintClick();
    void PrintSetupClick();
    void SaveReportClick();
    void LoadReportClick();
    void CopyButtonClick();
    void CancelButtonClick();
    void ImageMouseDown(QPoint At);
    void ImageMouseMove(QPoint At);

    int PageNumber = 1;
    TBRXDocument* Document() const;
    TBRZoomState ZoomState() const { return FZoomState; }
    QString PanelText(int Panel) const;
    const std::vector<TPageItem>& SearchResults() const { return FResults; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildForm();
    void ThumbGridDrawCell(QPainter& Painter, const QRect& Cell, int Row);
    void ThumbGridSelectCell(int Row);
    void Zoomed(TBRZoomState State);
    int PageCount() const;

    QPointer<TBRXDocument> FBRXDocument;
    TBRZoomState FZoomState = TBRZoomState::brZoomToFit;
    TPrinterOrientation FReportOrientation = TPrinterOrientation::poPortrait;
    int ThumbDrawHeight = 0, ThumbDrawWidth = 0;
    bool ShowThumbs = false, ShowSearch = false;
    QString FTitle;
    bool doneActivate = false;
    int FInitTop = 0, FInitLeft = 0;
    bool reportFinished = false;
    bool FThumbGuard = false;
    // Copies of the hits, valid after the index is rebuilt.
    std::vector<TPageItem> FResults;

    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* FPanels[4] = {};
};
