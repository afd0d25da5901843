/*
 * Turns the calls of a report run into lines of XML collected in finalDoc, a list inherited from
 * the base filter. Start writes the prologue and header, NewPage opens a page, and the text,
 * graphic, band and vector methods append items to it; then either EndPage hands the page's lines
 * to the report document, or Finish joins the whole list and writes it. Positions arrive in tenths
 * of a millimetre for text and in screen pixels for graphics, and both leave as millimetres.
 * FPagenumber links the page methods, and properties that go into the header must be set before
 * Start.
 */
#include "reportengine/BRXDocumentFilter.h"

#include "platform/Clock.h"
#include "reportengine/BRDataSet.h"
#include "reportengine/BRError.h"
#include "reportengine/BRImage.h"
#include "reportengine/BRShape.h"
#include "reportengine/BRXDocument.h"
#include "reportengine/BandReport.h"
#include "reportengine/LZW.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace {

// Millimetres per pixel of the screen the reports are laid out for.
constexpr double MMPerScreenPixel = 25.4 / BRScreenResolution;

QString Mm(double Value) { return BRXNumber(Value, 2); }

} // namespace

// The document date is fixed here, when the filter is created, not when the run starts, and is
// spelled in the default locale's short format.
TBRXDocumentFilter::TBRXDocumentFilter(const QString& FileName)
    : TBRXAbstractExportFilter(FileName), FDocDate(QLocale().toString(TClock::Today(), QLocale::ShortFormat))
{
}

// FStream owns the buffer and FMemory only points into it, so the pointer is taken before the move
// empties the local one. CloseStream does nothing in this class, which lets StreamData still read
// the buffer after the run. The file name plays no part here; WriteDocument deals with it.
void TBRXDocumentFilter::CreateStream(const QString& FileName)
{
    auto memory = std::make_unique<QBuffer>();
    memory->open(QIODevice::ReadWrite);
    FMemory = memory.get();
    FStream = std::move(memory);
}

// Empty lines are dropped, so an item with an empty text is just its opening tag followed by its
// closing tag.
void TBRXDocumentFilter::Append(const QString& Line)
{
    if (!Line.isEmpty())
        finalDoc.append(Line);
}

void TBRXDocumentFilter::AppendLines(const QStringList& Lines)
{
    for (const QString& line : Lines)
        Append(line);
}

TBRXHeader TBRXDocumentFilter::Header(double Width, double Height) const
{
    return {Width, Height, FTitle, FDocType, FCreator, FAuthor, FDocDate, FCopyright, FOrientation};
}

// Call this before Start or NewDocument: both copy the values into the header lines at once, and a
// later change does not reach lines already made.
void TBRXDocumentFilter::SetDocumentProperties(const QString& Author, const QString& Title, const QString& Copyright)
{
    FAuthor = Author;
    FTitle = Title;
    FCopyright = Copyright;
}

void TBRXDocumentFilter::LoadDTD(QStringList& dlist) const { dlist.append(BRXPrologueLines(FXLStyleURL)); }

// Builds into the caller's list and leaves finalDoc alone, so it can be used apart from a run. The
// sizes go into the header unscaled, unlike those of Start.
void TBRXDocumentFilter::NewDocument(QStringList& doclist, double PaperWidth, double PaperHeight,
                                     const QString& Papername, const QString& orient) const
{
    LoadDTD(doclist);
    doclist.append(QStringLiteral("<QXDocument>"));
    doclist.append(BRXHeaderLines(Header(PaperWidth, PaperHeight)));
    doclist.append(QStringLiteral("</QXDocument>"));
}

void TBRXDocumentFilter::Start(int PaperWidth, int PaperHeight, const QFont& Font)
{
    TBRXAbstractExportFilter::Start(PaperWidth, PaperHeight, Font);
    // In single-page mode the page goes to a document that has its own header, so the lines
    // collected here must hold nothing but the page.
    if (FSinglePageMode)
        return;
    QStringList lines;
    LoadDTD(lines);
    lines.append(QStringLiteral("<QXDocument>"));
    // Start gets tenths of a millimetre and the header holds millimetres: 2100 by 2970 becomes 210
    // by 297.
    lines.append(BRXHeaderLines(Header(PaperWidth * 0.1, PaperHeight * 0.1)));
    AppendLines(lines);
}

// FPagenumber is the number the next page will get, so a value above 1 means that a page has been
// opened. In complete mode each page is closed by the NewPage after it, the last one by Finish:
// the first call writes page 1 and leaves 2, the second closes page 1 and opens page 2. In
// single-page mode EndPage has already closed it.
void TBRXDocumentFilter::NewPage()
{
    if (!FSinglePageMode && FPagenumber > 1)
        Append(QStringLiteral("</Page>"));
    Append(QStringLiteral("<Page Number=\"%1\">").arg(FPagenumber));
    ++FPagenumber;
}

void TBRXDocumentFilter::EndPage()
{
    TBRXAbstractExportFilter::EndPage();
    if (!FSinglePageMode)
        return;
    // True as soon as NewPage has run once, since that call raises the number from 1 to 2.
    if (FPagenumber > 1)
        Append(QStringLiteral("</Page>"));
    if (!finalDoc.isEmpty() && FBRXDocument)
        FBRXDocument->acceptPage(finalDoc);
    // Cleared even when there is no document to take the page; otherwise the next page would be
    // handed over with this one still in front of it.
    finalDoc.clear();
}

void TBRXDocumentFilter::Finish()
{
    // The pages have already been handed over one by one, so only the end of the run is reported
    // and nothing is written.
    if (FSinglePageMode) {
        if (FBRXDocument)
            FBRXDocument->FinishReport();
        return;
    }
    // A run that produced no page leaves no page to close.
    if (FPagenumber > 1)
        Append(QStringLiteral("</Page>"));
    Append(QStringLiteral("</QXDocument>"));
    // The text starts with the UTF-8 byte order mark. join puts line ends only between the lines,
    // so the last one is added by hand.
    WriteDocument(QByteArray("\xEF\xBB\xBF") + finalDoc.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
}

void TBRXDocumentFilter::WriteDocument(const QByteArray& Bytes)
{
    if (Filename().isEmpty()) {
        if (!FMemory)
            CreateStream(QString());
        // The bytes are replaced through buffer() because QBuffer refuses setData while it is
        // open. Going back to 0 lets a reader of the stream begin at the start of the document.
        FMemory->buffer() = Bytes;
        FMemory->seek(0);
        return;
    }
    // Written aside and moved into place, so that a failed write leaves no half document.
    QSaveFile file(Filename());
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes) != Bytes.size() || !file.commit())
        throw EBRError(QStringLiteral("The report document %1 could not be written: %2").arg(Filename(), file.errorString()));
}

// Works in device pixels and converts back at the end, so the result carries the same rounding as
// the drawn text. With a factor of 0.5 and no printer, X = 1000 is pixel 500; a text 50 pixels
// wide then starts at 450 when right aligned, giving 450 * 0.1 / 0.5 = 90 mm, and at 475 when
// centred, giving 95 mm. Spaces at either end of the text do not count towards its width.
double TBRXDocumentFilter::AlignedLeft(double X, const QFont& Font, const QString& Text, bool Centred) const
{
    // Measured as the preview draws it: on the canvas of the run's printer when it has one.
    const auto* report = dynamic_cast<TCustomBandReport*>(Owner());
    const TBRPrinter* printer = report ? report->BRPrinter() : nullptr;
    const double factor = printer ? printer->XFactor() : BRScreenPixelsPerNative;
    const QPaintDevice* device = printer && printer->Canvas() ? printer->Canvas()->device() : nullptr;
    const double width = (device ? QFontMetricsF(Font, device) : QFontMetricsF(Font)).horizontalAdvance(Text.trimmed());
    const double right = printer ? printer->XPos(X) : std::round(X * factor);
    const double left = std::round(right - (Centred ? width / 2 : width));
    return left * 0.1 / factor;
}

void TBRXDocumentFilter::TextOut(double X, double Y, const QFont& Font, const QColor& BGColor, Qt::Alignment Alignment,
                                 const QString& Text)
{
    // The X written is the left edge of the text for every alignment; HA records which alignment
    // it was worked out from.
    QString HA = QStringLiteral("L");
    double x = X / 10 + LeftMarginAdjust;
    if (Alignment & Qt::AlignRight) {
        x = AlignedLeft(X, Font, Text, false);
        HA = QStringLiteral("R");
    } else if (Alignment & Qt::AlignHCenter) {
        x = AlignedLeft(X, Font, Text, true);
        HA = QStringLiteral("C");
    }
    const QString VA = FVAlignment & Qt::AlignVCenter ? QStringLiteral("C")
                     : FVAlignment & Qt::AlignBottom  ? QStringLiteral("B")
                                                      : QStringLiteral("T");
    const QString dec = QStringLiteral("%1 %2 %3")
                            .arg(Font.italic() ? QStringLiteral("Italic") : QStringLiteral("none"),
                                 Font.underline() ? QStringLiteral("Underline") : QStringLiteral("none"),
                                 Font.strikeOut() ? QStringLiteral("Strike") : QString());
    // A font set in pixels still has a size in points on the screen the report is laid out for.
    const int points = Font.pointSize() > 0 ? Font.pointSize() : int(std::lround(Font.pixelSize() * 72.0 / BRScreenResolution));
    // Each arg call fills the lowest place numbers still open: nine strings take 1 to 9, the
    // record number takes 10 and the last six strings take 11 to 16. A new attribute therefore
    // needs its value at the matching place in this chain.
    Append(QStringLiteral("<Item Type=\"Text\" LY=\"0\" Font=\"%1\" X=\"%2\" Y=\"%3\" Height=\"%4\" Color=\"%5\" FR=\"%6\" "
                          "FW=\"%7\" Dec=\"%8\" CID=\"%9\" DBR=\"%10\" HA=\"%11\" VA=\"%12\" OX=\"%13\" OY=\"%14\" "
                          "IW=\"%15\" IH=\"%16\">")
               .arg(BRXEscape(Font.family()), Mm(x), Mm(Y / 10), QString::number(points), BRXColorString(FFontColor),
                    QStringLiteral("%1").arg(0, 3), Font.bold() ? QStringLiteral("Bold") : QStringLiteral("normal"), dec,
                    BRXEscape(Run().PrintingControl))
               .arg(Run().CurrentDetail)
               .arg(HA, VA, Mm(FOX), Mm(FOY), Mm(FIW), Mm(FIH)));
    Append(BRXEscape(Text));
    Append(QStringLiteral("</Item>"));
}

// Stores what TextOut has no parameters for, then calls it. The values stay set, so a direct call
// of TextOut writes the control box, vertical alignment and font colour of the record before it.
void TBRXDocumentFilter::TextOutRec(const TExportInfoRec& ExportInfo)
{
    FOX = ExportInfo.controlLeft / 10;
    FOY = ExportInfo.controlTop / 10;
    FIW = ExportInfo.ControlWidth;
    FIH = ExportInfo.controlHeight;
    FVAlignment = ExportInfo.VAlignment;
    FFontColor = ExportInfo.FontColor;
    TextOut(ExportInfo.Xpos, ExportInfo.Ypos, ExportInfo.Font, ExportInfo.BGColor, ExportInfo.Alignment, ExportInfo.Text);
}

// Offsets are screen pixels. Whatever is not a shape is written as a picture, even a null control,
// which ends up as a single white pixel.
void TBRXDocumentFilter::AcceptGraphic(double Xoff, double Yoff, QObject* GControl)
{
    const double x = Xoff * MMPerScreenPixel + LeftMarginAdjust;
    const double y = Yoff * MMPerScreenPixel;
    if (dynamic_cast<TBRCustomShape*>(GControl))
        AcceptShape(x + HorizLineAdjust, y + VertLineAdjust, GControl);
    else
        AcceptImage(x, y, GControl);
}

void TBRXDocumentFilter::AcceptShape(double X, double Y, QObject* GControl)
{
    // The cast to a reference throws std::bad_cast for anything but a shape; AcceptGraphic has
    // tested for that before calling.
    const auto& shape = dynamic_cast<const TBRCustomShape&>(*GControl);
    TBRShapeType kind = TBRShapeType::brsHorLine;
    if (const auto* s = dynamic_cast<const TBRShape*>(GControl))
        kind = s->Shape;
    else if (const auto* p = dynamic_cast<const TBRPDFShape*>(GControl))
        kind = p->ShapeType;
    // Only rectangles and circles can be filled: a brush alone gives Fill, brush and pen together
    // give SF. A shape with neither, and a line whatever its brush, stays Out.
    QString FT = QStringLiteral("Out"), LY = QStringLiteral("1");
    if (kind == TBRShapeType::brsRectangle || kind == TBRShapeType::brsCircle) {
        const bool brush = shape.Brush.style() != Qt::NoBrush, pen = shape.Pen.style() != Qt::NoPen;
        if (brush && !pen) {
            FT = QStringLiteral("Fill");
            LY = QStringLiteral("2");
        } else if (brush && pen) {
            FT = QStringLiteral("SF");
            LY = QStringLiteral("2");
        }
    }
    // Lines have fixed numbers in the document, while other kinds are written as their enum value,
    // so reordering TBRShapeType would change what saved documents mean.
    int SP = int(kind);
    if (kind == TBRShapeType::brsVertLine)
        SP = 3;
    else if (kind == TBRShapeType::brsHorLine)
        SP = 2;
    // Keeps thin lines from vanishing: at 96 pixels per inch a control one pixel high is about
    // 0.26 mm and is written as 0.5.
    const double width = std::max(0.5, shape.PixelWidth() * MMPerScreenPixel);
    const double height = std::max(0.5, shape.PixelHeight() * MMPerScreenPixel);
    Append(QStringLiteral("<Item Type=\"Graphic\" LY=\"%1\" X=\"%2\" Y=\"%3\" LW=\"%4\" SP=\"%5\" Width=\"%6\" Height=\"%7\" "
                          "Color=\"%8\" BC=\"%9\" FT=\"%10\" CID=\"%11\" DBR=\"%12\">")
               .arg(LY, Mm(X), Mm(Y), Mm(shape.Pen.widthF() * MMPerScreenPixel), QString::number(SP), Mm(width), Mm(height),
                    BRXColorString(shape.Pen.color()), BRXColorString(shape.Brush.color()))
               .arg(FT, BRXEscape(shape.Name()))
               .arg(Run().CurrentDetail));
    Append(QStringLiteral("</Item>"));
}

const TBRRunContext& TBRXDocumentFilter::Run() const
{
    // Static because a reference is returned; it has to outlive the call when the owner is no band
    // report.
    static const TBRRunContext Idle;
    const auto* report = dynamic_cast<const TCustomBandReport*>(Owner());
    return report ? report->RunContext() : Idle;
}

// Starts from a white image of the control's size, at least 1 by 1, so a control with no picture,
// a missing field or a field that is no blob still yields a valid image.
QImage TBRXDocumentFilter::ControlPicture(QObject* GControl, QSize& Size) const
{
    const auto* control = dynamic_cast<const TBRPrintable*>(GControl);
    const QSize box = control ? QSize(std::max(1, control->PixelWidth()), std::max(1, control->PixelHeight())) : QSize(1, 1);
    Size = box;
    QImage bitmap(box, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QImage picture;
    bool stretch = false, centre = false;
    if (const auto* image = dynamic_cast<const TBRImage*>(GControl)) {
        picture = image->Picture();
        stretch = image->Stretch;
        centre = image->Center;
    } else if (const auto* db = dynamic_cast<const TBRDBImage*>(GControl)) {
        const int field = db->DataSet ? db->DataSet->FindField(db->DataField) : -1;
        if (field >= 0 && db->DataSet->FieldType(field) == TBRFieldType::ftBlob)
            picture = TBRCustomImage::DecodePicture(db->DataSet->FieldValue(field).toByteArray(), db->Name());
        if (!picture.isNull() && !db->Stretch) {
            // Kept in proportion inside the control, as the preview shows it.
            Size = picture.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
            return picture.scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
        }
        stretch = true;
    }
    if (!picture.isNull()) {
        QPainter painter(&bitmap);
        if (stretch)
            painter.drawImage(QRect(QPoint(0, 0), box), picture);
        else if (centre)
            painter.drawImage(QPoint((box.width() - picture.width()) / 2, (box.height() - picture.height()) / 2), picture);
        else
            painter.drawImage(QPoint(0, 0), picture);
    }
    return bitmap;
}

void TBRXDocumentFilter::AcceptImage(double X, double Y, QObject* GControl)
{
    QSize printed;
    const QImage bitmap = ControlPicture(GControl, printed);
    const auto* control = dynamic_cast<const TBRPrintable*>(GControl);
    const QString name = control ? control->Name() : QString();
    // Millimetres per pixel of the written picture.
    const double fx = printed.width() * MMPerScreenPixel / bitmap.width();
    const double fy = printed.height() * MMPerScreenPixel / bitmap.height();
    const QString cmp = FCompressImages ? QStringLiteral("lzw") : QStringLiteral("None");
    const QString start = QStringLiteral("<Item Type=\"Image\" X=\"%1\" Y=\"%2\" Width=\"%3\" Height=\"%4\" LY=\"1\" "
                                         "XS=\"%5\" YS=\"%6\" Cmp=\"%7\" ")
                              .arg(Mm(X), Mm(Y), QString::number(bitmap.width()), QString::number(bitmap.height()),
                                   BRXNumber(fx, 3, 6), BRXNumber(fy, 3, 6), cmp);
    QString url;
    bool byRef = false;
    // The handler may replace the picture by a reference. The address it gives is used only when
    // it also sets byRef, and such an item carries neither control name, record number nor picture
    // data.
    if (FOnImageURLNeeded)
        FOnImageURLNeeded(Owner(), GControl, url, byRef);
    if (byRef) {
        Append(start + QStringLiteral("ImageFile=\"%1\">").arg(BRXEscape(url)));
    } else {
        Append(start + QStringLiteral("CID=\"%1\" DBR=\"%2\">").arg(BRXEscape(name)).arg(Run().CurrentDetail));
        // Without FDoImages the item keeps its place and size but has no data lines. With it, the
        // picture is made a BMP in memory, packed if asked for, and written as hexadecimal text.
        if (FDoImages) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            bitmap.save(&buffer, "BMP");
            QByteArray coded;
            if (FCompressImages)
                LZWEncode(bytes, coded);
            else
                coded = bytes;
            AppendLines(BRXHexLines(coded));
        }
    }
    Append(QStringLiteral("</Item>"));
}

void TBRXDocumentFilter::AcceptBand(QObject* Band, double Xoff, double Yoff, double Expanded)
{
    const auto* band = dynamic_cast<const TBRCustomBand*>(Band);
    if (!band)
        return;
    const int width = int(std::lround(band->Size().NativeWidth() * BRScreenPixelsPerNative));
    // Expanded is added after the conversion to pixels, so it is itself in pixels, and it makes
    // the band taller but never wider.
    const int height = int(std::lround(band->Size().NativeHeight() * BRScreenPixelsPerNative + Expanded));
    Append(QStringLiteral("<Item Type=\"Band\" X=\"%1\" Y=\"%2\" Width=\"%3\" Height=\"%4\" LY=\"1\" XS=\"%5\" YS=\"%5\" "
                          "Cmp=\"none\" CID=\"%6\" DBR=\"%7\"></Item>")
               .arg(Mm(Xoff), Mm(Yoff), QString::number(width), QString::number(height), BRXNumber(1, 3, 6),
                    BRXEscape(band->Name()))
               .arg(Run().CurrentDetail));
}

void TBRXDocumentFilter::AcceptVector(const QStringList& comms)
{
    Append(QStringLiteral("<Item Type=\"Vector\">"));
    // All commands share one line, parted by exclamation marks. The leading space also keeps the
    // line from being empty, so Append does not drop it when there are no commands.
    Append(u' ' + BRXEscape(comms.join(u'!')));
    Append(QStringLiteral("</Item>"));
}

// The lines go in unescaped, so the caller must pass finished markup that fits at the current
// place in the document.
void TBRXDocumentFilter::AddToStream(const QStringList& xmlInlist) { AppendLines(xmlInlist); }
