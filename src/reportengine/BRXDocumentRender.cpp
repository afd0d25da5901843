// Drawing, printing, hit tests and the text search of the report document.
#include "reportengine/BRXDocument.h"

#include "reportengine/BRError.h"
#include "reportengine/BRXHtmlWriter.h"
#include "reportengine/BandReport.h"
#include "reportengine/PrinterDevice.h"

#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <cmath>

namespace {

// A white image of Size at Dpi pixels per inch, so that text measured on it measures as drawn.
QImage BlankPage(QSize Size, int Dpi)
{
    // Even a page scaled down to nothing gets one pixel, because an image of zero size is null and
    // a QPainter cannot begin on it.
    QImage image(Size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // QImage holds its resolution in dots per metre: 96 pixels per inch is 96 / 0.0254 = 3779.5,
    // stored as 3780.
    image.setDotsPerMeterX(int(std::lround(Dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(Dpi / 0.0254)));
    image.fill(Qt::white);
    return image;
}

} // namespace

// Screen, thumbnail, bitmap, metafile and printer output all pass through here. Each call works
// with a fresh page painter, so the lists and the count handed back replace the caller's and never
// add to them; a null pointer means that the result is not wanted.
void TBRXDocument::PaintPage(QPainter& Painter, int pagenum, const TBRXDrawing& Drawing, std::vector<TPageItem>* Items,
                             std::vector<TPageItem>* Bands, int* Skipped) const
{
    TBRXPagePainter painter(Painter, Drawing);
    painter.DrawPage(GetPage(pagenum));
    if (Items)
        *Items = std::move(painter.Items);
    if (Bands)
        *Bands = std::move(painter.Bands);
    if (Skipped)
        *Skipped = painter.Skipped;
}

void TBRXDocument::SetImageControl(QLabel* iCont) { FImageControl = iCont; }

// Draws the page at the current zoom and replaces the hit-test lists along with the picture, so
// both describe the same page and zoom. With no document or a page number out of range, the last
// picture and its lists stay as they are.
void TBRXDocument::RenderPage(int pagenum)
{
    if (!FDocumentLoaded || pagenum < 0 || pagenum >= Pagecount())
        return;
    // The page is rounded to whole pixels at 100 % first and the zoom is applied to that: 794
    // pixels at 50 % give 397.
    const int W0 = int(std::lround(FPagewidth * ScreenPixelsPerMM)), H0 = int(std::lround(FPageheight * ScreenPixelsPerMM));
    QImage image = BlankPage(QSize(int(std::lround(FZoomfactor / 100 * W0)), int(std::lround(FZoomfactor / 100 * H0))), 96);
    {
        // The inner block ends the painter before the image is shared with FPageImage and the
        // pixmap.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // An outline one pixel wide reaches one pixel past the rectangle's width and height, so
        // one is taken off to keep the right and bottom edges inside the image.
        painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
        TBRXDrawing drawing;
        drawing.Zoom = FZoomfactor;
        drawing.SearchText = FSearchText;
        PaintPage(painter, pagenum, drawing, &FPageItems, &FPageBands, &FSkippedItems);
    }
    FPageImage = image;
    if (FImageControl) {
        FImageControl->setPixmap(QPixmap::fromImage(image));
        FImageControl->resize(image.size());
    }
}

QImage TBRXDocument::RenderThumbnail(int pagenum, const QRect& thumbRect) const
{
    // Pages 0 to 5 can be had while the report is still being built; later ones give a null image
    // until FDisplayFinished is set.
    if (!FDocumentLoaded || pagenum < 0 || pagenum >= Pagecount() || (pagenum > 5 && !FDisplayFinished))
        return {};
    const double W0 = std::round(FPagewidth * ScreenPixelsPerMM), H0 = std::round(FPageheight * ScreenPixelsPerMM);
    TBRXDrawing drawing;
    // The page fills 80 % of the rectangle's width: 100 pixels for a page 800 wide give a zoom of
    // 10 and an image 80 pixels wide. The height follows from the page's proportions and not from
    // thumbRect.
    drawing.Zoom = thumbRect.width() * 80 / W0;
    drawing.DrawImages = ShowImagesInThumbs;
    drawing.ImagePlaceholders = !ShowImagesInThumbs;
    QImage image = BlankPage(QSize(int(std::lround(drawing.Zoom / 100 * W0)), int(std::lround(drawing.Zoom / 100 * H0))), 96);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    // Thumbnail items are not hit-tested: the lists belong to the page in the view.
    PaintPage(painter, pagenum, drawing, nullptr, nullptr, nullptr);
    return image;
}

// The size comes from the resolution and not from the view's zoom: at 300 dots per inch a page 210
// mm wide becomes 2480 pixels. Vector items are left out.
QImage TBRXDocument::RenderPageToBM(int pagenum, int Dpi) const
{
    if (!FDocumentLoaded || pagenum < 0 || pagenum >= Pagecount())
        return {};
    const double ppm = Dpi / 25.4;
    QImage image = BlankPage(QSize(int(std::lround(FPagewidth * ppm)), int(std::lround(FPageheight * ppm))), Dpi);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    TBRXDrawing drawing;
    drawing.PixelsPerMM = ppm;
    drawing.DrawVectors = false;
    PaintPage(painter, pagenum, drawing, nullptr, nullptr, nullptr);
    return image;
}

void TBRXDocument::RenderPageToMetafile(QPainter& metacanvas, int pagenum, int Dpi) const
{
    if (!FDocumentLoaded || pagenum < 0 || pagenum >= Pagecount())
        return;
    TBRXDrawing drawing;
    drawing.PixelsPerMM = Dpi / 25.4;
    drawing.DrawVectors = false;
    // The sheet is drawn between save and restore, so its pen and white brush do not stay set on
    // the caller's painter.
    metacanvas.save();
    metacanvas.setPen(Qt::black);
    metacanvas.setBrush(Qt::white);
    metacanvas.drawRect(QRectF(0, 0, FPagewidth * drawing.PixelsPerMM, FPageheight * drawing.PixelsPerMM));
    metacanvas.restore();
    PaintPage(metacanvas, pagenum, drawing, nullptr, nullptr, nullptr);
}

bool TBRXDocument::Print(TPrinterDevice& aprinter)
{
    if (!FDocumentLoaded)
        return false;
    const QSize ppi = aprinter.PixelsPerInch();
    TBRXDrawing drawing;
    // At 600 dots per inch this is 23.62 pixels per millimetre, and an unprintable edge of 100
    // dots gives an offset of -4.23 mm.
    drawing.PixelsPerMM = ppi.width() / 25.4;
    // The printer's canvas starts at its printable area; the page's positions are from the paper's edge.
    drawing.OffsetX = -aprinter.PhysicalOffset().x() * 25.4 / std::max(1, ppi.width());
    // The orientation is set before BeginDoc, ahead of the job's first page. A printer that gives
    // no device mode keeps its own setting.
    if (std::optional<TDeviceMode> mode = aprinter.GetDeviceMode()) {
        mode->Orientation = Landscape() ? 2 : 1;
        aprinter.SetDeviceMode(*mode);
    }
    FZoomfactor = 100;
    int first = FirstPage, last = LastPage;
    // The page range of the current report takes precedence once its last page is set; otherwise
    // the document's own range holds.
    if (FCurrentBR && FCurrentBR->PrinterSettings().LastPage > 0) {
        first = FCurrentBR->PrinterSettings().FirstPage;
        last = FCurrentBR->PrinterSettings().LastPage;
    }
    aprinter.SetTitle(FTitle);
    if (!aprinter.BeginDoc() || !aprinter.Printing())
        return false;
    for (int i = 0; i < Pagecount(); ++i) {
        // The range counts from 1 and includes both ends: pages 2 to 3 are the indexes 1 and 2.
        if (i < first - 1 || i > last - 1)
            continue;
        PaintPage(*aprinter.Canvas(), i, drawing, nullptr, nullptr, nullptr);
        // A new page is begun between two printed pages and not after the last one, which would
        // feed an empty sheet. The second test covers a range that ends beyond the document, such
        // as a last page of 9 among 5.
        if (i < last - 1 && i < Pagecount() - 1)
            aprinter.NewPage();
    }
    // The job is ended only while the printer still reports one; the result is true either way.
    if (aprinter.Printing())
        aprinter.EndDoc();
    return true;
}

// The page is drawn again at once, which also renews the hit-test lists, as their positions are in
// zoomed pixels.
void TBRXDocument::SetZoomFactor(double Value)
{
    FZoomfactor = Value;
    RenderPage(FCurrentPage);
}

void TBRXDocument::ZoomToWidth(double reqWidth)
{
    // For a page 800 pixels wide at 100 %, a wanted width of 600 gives a zoom of 75. The test
    // keeps a document without a page size from dividing by zero.
    if (FPagewidth > 0)
        SetZoomFactor(reqWidth * 100 / (FPagewidth * ScreenPixelsPerMM));
}

void TBRXDocument::ZoomToHeight(double reqHeight)
{
    if (FPageheight > 0)
        SetZoomFactor(reqHeight * 100 / (FPageheight * ScreenPixelsPerMM));
}

void TBRXDocument::SetCurrentPage(int Value)
{
    // RenderPage gets the new number as its argument, as FCurrentPage changes only afterwards.
    // Choosing the current page again draws nothing.
    if (Value != FCurrentPage)
        RenderPage(Value);
    FCurrentPage = Value;
}

// x and y are pixels of the page as last rendered. The list is in drawing order, so the walk from
// its end meets the topmost item first; a point on the very edge of a box is no hit.
QString TBRXDocument::GetControlFromPosition(int x, int y, QString& cText, int& DBRecordNum) const
{
    for (size_t i = FPageItems.size(); i-- > 0;) {
        const TPageItem& hit = FPageItems[i];
        if (!(hit.xpos < x && x < hit.xpos + hit.width && hit.ypos < y && y < hit.ypos + hit.height))
            continue;
        // Of the items drawn at the same place, the first that names a control answers.
        for (size_t j = i; j < FPageItems.size(); ++j) {
            const TPageItem& item = FPageItems[j];
            if (item.xpos != hit.xpos || item.ypos != hit.ypos)
                continue;
            // Both values are set before the name is tested, so when no item at this place names a
            // control they are left from the last one looked at. A point that hits nothing leaves
            // them untouched.
            cText = item.cText;
            DBRecordNum = item.DBRecord;
            if (!item.controlID.trimmed().isEmpty())
                return item.controlID;
        }
        return {};
    }
    return {};
}

QString TBRXDocument::GetBandFromPosition(int x, int y, QString& cText, int& DBRecordNum) const
{
    for (size_t i = FPageBands.size(); i-- > 0;) {
        // A band with ypos 300 and height 50 answers for y from 251 to 299.
        const TPageItem& band = FPageBands[i];
        // A band's ypos is its lower edge.
        if (band.xpos < x && x < band.xpos + band.width && band.ypos - band.height < y && y < band.ypos) {
            cText = QStringLiteral("band");
            DBRecordNum = band.DBRecord;
            return band.controlID;
        }
    }
    return {};
}

// FindText searches this index and not the pages, so it has to be built again after the pages
// change. The entries are in page order and, within a page, in document order.
void TBRXDocument::MakeTextIndex()
{
    FTextindex.clear();
    for (int p = 0; p < Pagecount(); ++p)
        IndexOnePage(p);
}

void TBRXDocument::IndexOnePage(int pn)
{
    const QDomElement page = GetPage(pn);
    for (QDomElement e = page.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (BRXItemType(e) != u"text")
            continue;
        const std::optional<double> X = BRXAttribute(e, QStringLiteral("X")), Y = BRXAttribute(e, QStringLiteral("Y"));
        if (!X || !Y)
            continue;
        // In an index entry DBRecord holds the page number, counted from 0, and the position is in
        // screen pixels at 100 %, whatever the zoom of the view.
        TPageItem entry;
        entry.cText = BRXItemText(e);
        entry.DBRecord = pn;
        entry.xpos = int(std::nearbyint(*X * ScreenPixelsPerMM));
        entry.ypos = int(std::nearbyint(*Y * ScreenPixelsPerMM));
        entry.controlID = e.attribute(QStringLiteral("CID"));
        FTextindex.push_back(entry);
    }
}

void TBRXDocument::FindText(const QString& cText, bool matchCase, std::vector<TPageItem>& resList) const
{
    // An empty text is contained in every string and would return the whole index. Matches are
    // added to resList, which is not cleared first.
    if (cText.isEmpty())
        return;
    for (const TPageItem& entry : FTextindex)
        if (entry.cText.contains(cText, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive))
            resList.push_back(entry);
}

// A stream has no folder of its own, so the pictures go into the current directory.
void TBRXDocument::SaveAsHTMLStream(QIODevice& htmstream) { TBRXHtmlWriter(*this, htmstream, QStringLiteral(".")).Write(); }

void TBRXDocument::SaveAsHTMLFile(const QString& htmfile)
{
    // QSaveFile writes to a temporary file and replaces the target in commit, so an exception on
    // the way leaves an existing page as it was. Failed writes also surface in commit, since Line
    // does not check them.
    QSaveFile file(htmfile);
    if (!file.open(QIODevice::WriteOnly))
        throw EBRError(QStringLiteral("%1 cannot be created: %2").arg(htmfile, file.errorString()));
    // The pictures go beside the page.
    TBRXHtmlWriter(*this, file, QFileInfo(htmfile).absolutePath()).Write();
    if (!file.commit())
        throw EBRError(QStringLiteral("%1 could not be written: %2").arg(htmfile, file.errorString()));
}
