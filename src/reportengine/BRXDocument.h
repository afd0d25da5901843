#pragma once
// The report document: finished report pages kept as XML (see BRXDocumentText.h for the
// text), which can be loaded, saved, drawn, searched, printed and converted to HTML without
// running the report again. It holds the parsed document, the page size from its header, the
// lists the viewer's hit tests use, the text index of the search, and the viewer's settings;
// it runs a report into itself page by page and opens the viewer on it.
//
// A load that fails keeps the document that was loaded before and says why (LoadError).
#include "reportengine/BRPreviewReport.h"
#include "reportengine/BRXPagePainter.h"
#include "reportengine/BRXPreviewEvent.h"
#include "reportengine/PrinterSettings.h"

#include <QDomDocument>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QIODevice;
class QLabel;
class TBRCompositeReport;
class TBRPDFDocumentFilter;
class TBRXMLPreviewInterface;
class TCustomBandReport;
class TPrinterDevice;

struct THintItem {
    QString controlID;
    QString hint;
};

class TBRXDocument : public QObject {
    Q_OBJECT
public:
    explicit TBRXDocument(QObject* Owner = nullptr);
    ~TBRXDocument() override;

    // Loading and saving. A load returns false and keeps the document shown before when the
    // text is no report document; LoadError() then tells why.
    bool LoadFromFile(const QString& filename);
    // LoadFromFile, then an empty report of the document's own for printing and events.
    bool ExternalLoadFromFile(const QString& filename);
    bool LoadFromStream(QIODevice& instream);
    QString LoadError() const { return FLoadError; }
    // The whole document; throws EBRError when the file cannot be written. Nothing without a document.
    void SaveToFile(const QString& filename) const;
    // The document element's markup alone, as UTF-8.
    void SaveToStream(QIODevice& outstr) const;

    // Pages, from 0.
    int Pagecount() const { return int(FPages.size()); }
    QDomElement GetPage(int Pagenum) const;
    void AddPage(const QDomElement& pagenode);
    // An empty document with the title and the page size in millimetres.
    void InitialiseDoc(const QString& title, double pagewidth, double pageheight, const QString& papername,
                       const QString& orient, const QString& stylesheetURI);
    // Replaces token by replacement in the texts of the document (never in its markup).
    void ReplaceToken(const QString& token, const QString& replacement);
    // Every pagetoken in a page's texts becomes its page number, every counttoken the page count.
    void ReNumberpages(const QString& pagetoken, const QString& counttoken);
    const QDomDocument& Dom() const { return FDomDocument; }

    void AddHint(const QString& controlName, const QString& hintText);
    QString GetHint(const QString& cName) const;
    void FireEvent(TPrevEventType eventNum, const QString& cName, const QString& CText, int rec);

    TCustomBandReport* Report() const;
    // None is refused with EBRError.
    void SetReport(TCustomBandReport* Value);

    // Viewing: run a report into the document page by page while the viewer shows it, show
    // the document, load and show a file, or save a report's document.
    void ViewReport(TCustomBandReport& BReport);
    void ViewReportModal(TCustomBandReport& BReport);
    // Runs every report of the composite into one complete document, then shows it; false
    // when nothing could be made (the composite ran no report).
    bool ViewCompositeReport(TBRCompositeReport& CReport);
    void ViewDocument(bool modal);
    // From inStream when given, else from the file; false when nothing could be loaded.
    bool LoadAndViewXML(const QString& filename, QIODevice* inStream, bool modal);
    // Throws EBRError when the file cannot be written.
    bool SaveReportAsXML(TCustomBandReport& BReport, const QString& fileName);
    // One finished page from the export filter, and the end of its run.
    void acceptPage(const QStringList& plist);
    void FinishReport();
    bool DisplayFinished() const { return FDisplayFinished; }
    bool LoadedFromFile() const { return FLoadedFromFile; }
    TBRXMLPreviewInterface* Viewer() const { return FViewer.get(); }

    // Drawing. The page for the screen goes to the image control (and PageImage).
    void SetImageControl(QLabel* iCont);
    void RenderPage(int pagenum);
    const QImage& PageImage() const { return FPageImage; }
    // Items of the last drawn page that could not be read and were left out.
    int SkippedItems() const { return FSkippedItems; }
    // A thumbnail 80 % as wide as thumbRect; a null image when there is none to draw.
    QImage RenderThumbnail(int pagenum, const QRect& thumbRect) const;
    // The page at 100 % on a new image of Dpi pixels per inch.
    QImage RenderPageToBM(int pagenum, int Dpi = 96) const;
    // The page at 100 % on a painter of a paint device of Dpi pixels per inch (a metafile canvas).
    void RenderPageToMetafile(QPainter& metacanvas, int pagenum, int Dpi = 96) const;
    // Prints the page range of the report's printer settings (the whole document without a
    // report); false when nothing is loaded or the printer does not start.
    bool Print(TPrinterDevice& aprinter);
    double GetZoom() const { return FZoomfactor; }
    void SetZoomFactor(double Value);
    void ZoomToWidth(double reqWidth);
    void ZoomToHeight(double reqHeight);
    int CurrentPage() const { return FCurrentPage; }
    void SetCurrentPage(int Value);

    // Hit tests on the page drawn last (pixels of the drawn picture).
    QString GetControlFromPosition(int x, int y, QString& cText, int& DBRecordNum) const;
    QString GetBandFromPosition(int x, int y, QString& cText, int& DBRecordNum) const;

    // Search. Results are copies of index entries (DBRecord is the page index, xpos and ypos
    // pixels at 100 %), so they stay valid when the index is rebuilt.
    void MakeTextIndex();
    void IndexOnePage(int pn);
    void FindText(const QString& cText, bool matchCase, std::vector<TPageItem>& resList) const;
    QString SearchText() const { return FSearchText; }
    void SetSearchText(const QString& Value) { FSearchText = Value; }

    // Conversion to one HTML page with its pictures as JPEG files beside it.
    void SaveAsHTMLStream(QIODevice& htmstream);
    void SaveAsHTMLFile(const QString& htmfile);
    // Conversion to PDF through the PDF writer: the texts of every page, each page a page of
    // its own at the document's paper size. The file is written whole or not at all
    // (EBRError says why).
    void SaveAsPDFStream(QIODevice& pdfstream);
    void SaveAsPDFFile(const QString& pdffile);

    // Header values.
    bool DocumentLoaded() const { return FDocumentLoaded; }
    double Pagewidth() const { return FPagewidth; }
    double Pageheight() const { return FPageheight; }
    bool Landscape() const { return FOrientation == 1; }
    TPrinterOrientation Orientation() const { return FPOrientation; }
    void SetOrientation(TPrinterOrientation Value);
    QString ReportTitle() const { return FTitle; }
    void SetReportTitle(const QString& Value) { FTitle = Value; }
    QString DocumentFile() const { return FDocumentFile; }
    void SetDocumentFile(const QString& Value);
    // Pixels per millimetre of the screen.
    static constexpr double ScreenPixelsPerMM = 96 / 25.4;

    int FirstPage = 1;
    int LastPage = 0;
    // The file last loaded.
    QString CurrentFile;

    // The viewer's settings.
    bool ShowImagesInThumbs = true;
    bool ShowSaveButton = true, ShowLoadButton = true, ShowPrintButtons = true, ShowToolbar = true;
    bool Showthumbs = false, ShowSearch = false;
    bool ShowProgress = true;
    int InitViewerWidth = 700, InitViewerHeight = 650, InitViewerTop = 50, InitViewerLeft = 50;
    double InitViewerZoom = 100;
    TBRZoomState InitViewerZoomState = TBRZoomState::brZoomOther;
    Qt::WindowState InitViewerState = Qt::WindowNoState;

private:
    // Parses and checks a whole document; on success it replaces the one held.
    bool Adopt(const QByteArray& Text, const QString& Source);
    void RefreshPages();
    void BeginViewing();
    void RunIntoViewer(TCustomBandReport& BReport, bool Modal);
    void EndViewing();
    void PaintPage(QPainter& Painter, int pagenum, const TBRXDrawing& Drawing, std::vector<TPageItem>* Items,
                   std::vector<TPageItem>* Bands, int* Skipped) const;
    QByteArray Markup() const;
    void SaveAsPDF(TBRPDFDocumentFilter& Filter);
    void PDFOnePage(TBRPDFDocumentFilter& Filter, int pagenum);
    void PDFText(TBRPDFDocumentFilter& Filter, const QDomElement& Item);

    QDomDocument FDomDocument;
    std::vector<QDomElement> FPages;
    QString FStyleSheet;
    QPointer<TCustomBandReport> FCurrentBR;
    std::unique_ptr<TCustomBandReport> FOwnReport;
    QString FDocumentFile;
    int FCurrentPage = 0;
    double FPagewidth = 0, FPageheight = 0;
    QPointer<QLabel> FImageControl;
    QImage FPageImage;
    int FSkippedItems = 0;
    std::vector<TPageItem> FPageItems, FPageBands;
    double FZoomfactor = 100;
    bool FDocumentLoaded = false;
    QString FLoadError;
    QString FTitle;
    std::vector<THintItem> FHintlist;
    std::vector<TPageItem> FTextindex;
    QString FSearchText;
    int FOrientation = 0;
    TPrinterOrientation FPOrientation = TPrinterOrientation::poPortrait;
    bool FDisplayFinished = false;
    bool FLoadedFromFile = false;
    std::unique_ptr<TBRXMLPreviewInterface> FViewer;
};
