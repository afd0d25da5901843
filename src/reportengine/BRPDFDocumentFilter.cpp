#include "reportengine/BRPDFDocumentFilter.h"

#include "platform/Clock.h"
#include "reportengine/BRError.h"
#include "reportengine/BRImage.h"
#include "reportengine/BRShape.h"
#include "reportengine/BandReport.h"
#include "reportengine/LZW.h"
#include "reportengine/PDFFontSubset.h"
#include "reportengine/TextGlyphs.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Texts are laid out at this pixel size, so that positions are in thousandths of an em.
constexpr int LayoutSize = 1000;
const QByteArray Eol("\r\n");

QByteArray Num(double Value) { return QByteArray::number(std::abs(Value) < 0.005 ? 0.0 : Value, 'f', 2); }

QByteArray Colour(const QColor& C)
{
    return QByteArray::number(C.redF(), 'f', 2) + ' ' + QByteArray::number(C.greenF(), 'f', 2) + ' '
        + QByteArray::number(C.blueF(), 'f', 2);
}

// A PDF text string: ASCII in a literal string with its delimiters escaped, anything else as
// UTF-16 with a byte-order mark, in hexadecimal.
QByteArray TextString(const QString& Text)
{
    bool ascii = true;
    for (QChar c : Text)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (ascii) {
        QByteArray out("(");
        for (QChar c : Text) {
            if (c == u'\\' || c == u'(' || c == u')')
                out.append('\\');
            out.append(char(c.unicode()));
        }
        return out + ')';
    }
    QByteArray out("<FEFF");
    for (QChar c : Text)
        out.append(QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper());
    return out + '>';
}

// The dash pattern of a pen style, in units of the line width.
QByteArray Dash(Qt::PenStyle Style, double Width)
{
    const double w = std::max(Width, 0.75);
    switch (Style) {
    case Qt::DotLine: return "[" + Num(w) + ' ' + Num(2 * w) + "] 0 d";
    case Qt::DashLine: return "[" + Num(4 * w) + ' ' + Num(2 * w) + "] 0 d";
    case Qt::DashDotLine: return "[" + Num(4 * w) + ' ' + Num(2 * w) + ' ' + Num(w) + ' ' + Num(2 * w) + "] 0 d";
    case Qt::DashDotDotLine:
        return "[" + Num(4 * w) + ' ' + Num(2 * w) + ' ' + Num(w) + ' ' + Num(2 * w) + ' ' + Num(w) + ' ' + Num(2 * w) + "] 0 d";
    default: return {};
    }
}

TPDFShapeType ShapeKind(TBRShapeType Type)
{
    switch (Type) {
    case TBRShapeType::brsRectangle:
    case TBRShapeType::brsRoundRect: return TPDFShapeType::S_BOX;
    case TBRShapeType::brsCircle: return TPDFShapeType::S_CIRCLE;
    case TBRShapeType::brsVertLine: return TPDFShapeType::S_VLINE;
    case TBRShapeType::brsHorLine: return TPDFShapeType::S_HLINE;
    case TBRShapeType::brsTopAndBottom: return TPDFShapeType::S_TOPBOTTOM;
    case TBRShapeType::brsRightAndLeft: return TPDFShapeType::S_LEFTRIGHT;
    case TBRShapeType::brsLeftDiagonal: return TPDFShapeType::S_LEFTDIAG;
    case TBRShapeType::brsRightDiagonal: return TPDFShapeType::S_RIGHTDIAG;
    }
    return TPDFShapeType::S_BOX;
}

QByteArray StreamObject(const QByteArray& Dictionary, const QByteArray& Data)
{
    return "<< " + Dictionary + " /Length " + QByteArray::number(Data.size()) + " >>" + Eol + "stream" + Eol + Data + Eol
        + "endstream";
}

QByteArray Deflated(const QByteArray& Data)
{
    // qCompress puts the length in front of the zlib stream.
    return qCompress(Data, 9).mid(4);
}

} // namespace

TBRPDFDocumentFilter::TBRPDFDocumentFilter(const QString& FileName) : TBRPAbstractExportFilter(FileName)
{
    if (!FileName.isEmpty())
        FFile.setFileName(FileName);
}

TBRPDFDocumentFilter::~TBRPDFDocumentFilter() = default;

void TBRPDFDocumentFilter::SetDocumentInfo(const QString& Creator, const QString& Author, const QString& Title, const QString& Subject)
{
    FDocCreator = Creator;
    FDocAuthor = Author;
    FDocTitle = Title;
    FDocSubject = Subject;
}

void TBRPDFDocumentFilter::SetMargins(int TopMarg, int LeftMarg)
{
    FTopMargin = TopMarg;
    FLeftMargin = LeftMarg;
}

void TBRPDFDocumentFilter::Start(int PaperWidth, int PaperHeight, const QFont& Font)
{
    TBRPAbstractExportFilter::Start(PaperWidth, PaperHeight, Font);
    if (auto* report = dynamic_cast<TCustomBandReport*>(Owner())) {
        PDFFirstPage = report->PrinterSettings().FirstPage;
        PDFLastPage = report->PrinterSettings().LastPage;
    }
    if (FWriting)
        return;
    if (!Filename().isEmpty() && !FFile.open(QIODevice::WriteOnly))
        throw EBRError(QStringLiteral("Cannot create file \"%1\". %2").arg(Filename(), FFile.errorString()));
    FWriting = true;
    FStream.clear();
    FWritten = 0;
    Write("%PDF-1.3" + Eol + "%\xC5\xAD\x6F\x81" + Eol);
}

void TBRPDFDocumentFilter::Write(const QByteArray& Bytes)
{
    if (Filename().isEmpty()) {
        FStream.append(Bytes);
    } else if (FFile.write(Bytes) != Bytes.size()) {
        const QString error = FFile.errorString();
        FFile.cancelWriting();
        throw EBRError(QStringLiteral("Cannot write file \"%1\". %2").arg(Filename(), error));
    }
    FWritten += Bytes.size();
}

void TBRPDFDocumentFilter::WriteObject(int Number, const QByteArray& Body)
{
    FOffsets[Number] = FWritten;
    Write(QByteArray::number(Number) + " 0 obj" + Eol + Body + Eol + "endobj" + Eol);
}

bool TBRPDFDocumentFilter::PageInRange() const
{
    if (PDFFirstPage == 0 || PDFLastPage == 0 || FReportFinished)
        return true;
    const auto* report = dynamic_cast<const TCustomBandReport*>(Owner());
    return !report || (report->PageCount() >= PDFFirstPage && report->PageCount() <= PDFLastPage);
}

double TBRPDFDocumentFilter::DeviceFactor() const
{
    const auto* report = dynamic_cast<const TCustomBandReport*>(Owner());
    const double factor = report && report->BRPrinter() ? report->BRPrinter()->XFactor() : 0;
    return factor >= 0.1 ? factor : TBRPrinter::DefaultFactor;
}

void TBRPDFDocumentFilter::BeginPage()
{
    FPages.push_back({NativeToPoints(std::round(FPaperWidth)), NativeToPoints(std::round(FPaperHeight))});
    FGraphics.clear();
    FText.clear();
    FPageOpen = true;
    FPageProcessed = false;
}

void TBRPDFDocumentFilter::NewPage()
{
    if (!PageInRange())
        return;
    if (FPageOpen)
        ProcessPage();
    BeginPage();
}

void TBRPDFDocumentFilter::StorePage()
{
    if (!FPageOpen)
        return;
    FPageOpen = false;
    const int i = int(FPages.size()) - 1;
    const TPage& page = FPages.back();
    WriteObject(2 * i + 4, "<<" + Eol + "/Type /Page" + Eol + "/Parent 3 0 R" + Eol + "/Contents " + QByteArray::number(2 * i + 5)
                               + " 0 R" + Eol + "/MediaBox [0 0 " + Num(page.Width) + ' ' + Num(page.Height) + "]" + Eol + ">>");
    const QByteArray text = FText.isEmpty() ? QByteArray() : "BT" + Eol + FText + "ET" + Eol;
    const QByteArray content = TextOnTop ? text + FGraphics : FGraphics + text;
    WriteObject(2 * i + 5, StreamObject({}, content));
    FGraphics.clear();
    FText.clear();
}

TPDFFontSubset& TBRPDFDocumentFilter::FontFor(const QGlyphRun& Run, int& Index)
{
    const QString key = TPDFFontSubset::FaceKey(Run.rawFont());
    auto it = FFontIndex.find(key);
    if (it == FFontIndex.end()) {
        FFonts.push_back(std::make_unique<TPDFFontSubset>(Run.rawFont()));
        it = FFontIndex.emplace(key, int(FFonts.size()) - 1).first;
    }
    Index = it->second;
    return *FFonts[size_t(Index)];
}

void TBRPDFDocumentFilter::TextOut(double X, double Y, const QFont& Font, const QColor& BGColor, Qt::Alignment Alignment,
                                   const QString& Text)
{
    if (!PageInRange() || Text.isEmpty())
        return;
    if (!FPageOpen)
        BeginPage();
    const double size = Font.pointSizeF() > 0 ? Font.pointSizeF() : Font.pixelSize() * 72.0 / 96.0;
    QFont layoutFont = Font;
    layoutFont.setPixelSize(LayoutSize);
    layoutFont.setHintingPreference(QFont::PreferNoHinting);
    layoutFont.setUnderline(false);
    layoutFont.setStrikeOut(false);
    const TTextGlyphs glyphs = TextGlyphs(Text, layoutFont);
    const double scale = size / LayoutSize;
    const double width = glyphs.Width * scale;
    double x = NativeToPoints(X) + FLeftMargin;
    if (Alignment & Qt::AlignRight)
        x -= width;
    else if (Alignment & Qt::AlignHCenter)
        x -= width / 2;
    const double top = NativeToPoints(Y) + FTopMargin;
    const double baseline = FPages.back().Height - (top + glyphs.Ascent * scale);
    for (const TTextGlyphRun& run : glyphs.Runs) {
        const QList<quint32> ids = run.Run.glyphIndexes();
        const QList<QPointF> positions = run.Run.positions();
        if (ids.isEmpty())
            continue;
        int index = 0;
        TPDFFontSubset& font = FontFor(run.Run, index);
        QByteArray shown("[<");
        for (qsizetype g = 0; g < ids.size(); ++g) {
            if (ids[g] == 0)
                throw EBRError(QStringLiteral("The font \"%1\" has no glyph for \"%2\" in \"%3\"").arg(Font.family(), run.Chars[g], Text));
            const int cid = font.Cid(ids[g], run.Chars[g]);
            if (g > 0) {
                // Where the reader's advance of the previous glyph and the layout differ (kerning).
                const double drift = positions[g].x() - positions[g - 1].x() - font.Width(font.Cid(ids[g - 1], {}));
                if (std::abs(drift) > 0.5)
                    shown.append("> " + QByteArray::number(-drift, 'f', 0) + " <");
            }
            shown.append(QByteArray::number(cid, 16).rightJustified(4, '0').toUpper());
        }
        shown.append(">] TJ");
        const double runX = x + positions.front().x() * scale;
        FText.append(Colour(FTextColor) + " rg" + Eol + "/F" + QByteArray::number(index).rightJustified(2, '0') + ' ' + Num(size)
                     + " Tf" + Eol + "1 0 0 1 " + Num(runX) + ' ' + Num(baseline) + " Tm " + shown + Eol);
    }
    // Underline and strike-out as lines in the text colour.
    for (const auto& [on, at] : {std::pair{Font.underline(), glyphs.Ascent * scale + size / 10},
                                 std::pair{Font.strikeOut(), glyphs.Ascent * scale - size / 3}}) {
        if (!on)
            continue;
        TPDFItemRec rule;
        rule.ItemType = TPDFItemType::IT_GRAPHIC;
        rule.Shape = TPDFShapeType::S_HLINE;
        rule.XPos = x;
        rule.YPos = top + at;
        rule.Width = width;
        rule.thickness = std::max(0.5, size / 14);
        rule.RGBStrokeColor = FTextColor;
        Render(rule);
    }
}

void TBRPDFDocumentFilter::ShapeItem(TPDFItemRec Item, double Xoff, double Yoff)
{
    Item.ItemType = TPDFItemType::IT_GRAPHIC;
    Item.XPos = PixelsToPoints(Xoff, DeviceFactor()) + FLeftMargin;
    Item.YPos = PixelsToPoints(Yoff, DeviceFactor()) + FTopMargin;
    if (Item.Filled)
        Render(Item);
    if (Item.PenStyle != Qt::NoPen) {
        Item.Filled = false;
        Render(Item);
    }
}

void TBRPDFDocumentFilter::AcceptGraphic(double Xoff, double Yoff, QObject* GControl)
{
    if (!PageInRange() || !GControl)
        return;
    if (!FPageOpen)
        BeginPage();
    auto* control = dynamic_cast<TBRPrintable*>(GControl);
    if (!control)
        return;
    TPDFItemRec item;
    item.Width = NativeToPoints(control->Size().NativeWidth()) * BGHFactor;
    item.Height = NativeToPoints(control->Size().NativeHeight());
    if (auto* shape = dynamic_cast<TBRCustomShape*>(control)) {
        // Pens are in screen pixels, as the preview draws them.
        item.thickness = shape->Pen.widthF() * 72.0 / 96.0;
        item.PenStyle = shape->Pen.style();
        item.RGBStrokeColor = shape->Pen.color();
        item.RGBFColor = shape->Brush.color();
        item.Filled = shape->Brush.style() != Qt::NoBrush;
        if (dynamic_cast<TBRHRule*>(shape)) {
            item.Shape = TPDFShapeType::S_HLINE;
            item.Filled = false;
        } else if (auto* s = dynamic_cast<TBRShape*>(shape)) {
            item.Shape = ShapeKind(s->Shape);
        } else if (auto* pdf = dynamic_cast<TBRPDFShape*>(shape)) {
            item.Shape = ShapeKind(pdf->ShapeType);
        }
        if (item.Shape != TPDFShapeType::S_BOX && item.Shape != TPDFShapeType::S_CIRCLE)
            item.Filled = false;
        ShapeItem(item, Xoff, Yoff);
    } else if (auto* image = dynamic_cast<TBRCustomImage*>(control)) {
        bool unreadable = false;
        const QImage picture = image->ExportedPicture(unreadable);
        if (unreadable)
            throw EBRError(QStringLiteral("The picture of %1 cannot be read; the export was not written").arg(control->Name()));
        if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
            return;
        item.ItemType = TPDFItemType::IT_IMAGE;
        item.XPos = PixelsToPoints(Xoff, DeviceFactor()) + FLeftMargin;
        item.YPos = PixelsToPoints(Yoff, DeviceFactor()) + FTopMargin;
        item.Picture = picture;
        if (!image->Stretch) {
            // At its own size (its pixels taken at screen resolution), clipped to the control.
            item.Clip = QRectF(item.XPos, item.YPos, item.Width, item.Height);
            const double w = picture.width() * 72.0 / 96.0, h = picture.height() * 72.0 / 96.0;
            if (image->Center) {
                item.XPos += (item.Width - w) / 2;
                item.YPos += (item.Height - h) / 2;
            }
            item.Width = w;
            item.Height = h;
        }
        RenderImage(item);
    }
}

void TBRPDFDocumentFilter::Render(const TPDFItemRec& Item)
{
    if (Item.ItemType == TPDFItemType::IT_INVALID)
        throw EBRError(QStringLiteral("Internal error: IT_INVALID"));
    if (Item.ItemType == TPDFItemType::IT_NEWPAGE) {
        NewPage();
        return;
    }
    if (Item.ItemType == TPDFItemType::IT_IMAGE) {
        RenderImage(Item);
        return;
    }
    if (Item.ItemType != TPDFItemType::IT_GRAPHIC)
        return;
    const double pageHeight = FPages.back().Height;
    const double x = Item.XPos, y = pageHeight - Item.YPos, w = Item.Width, h = Item.Height;
    QByteArray& out = FGraphics;
    out.append(Num(Item.thickness) + " w" + Eol);
    const QByteArray dash = Item.Filled ? QByteArray() : Dash(Item.PenStyle, Item.thickness);
    if (!dash.isEmpty())
        out.append(dash + Eol);
    const QByteArray colour = Item.Filled ? Colour(Item.RGBFColor) + " rg" : Colour(Item.RGBStrokeColor) + " RG";
    auto line = [&](double X1, double Y1, double X2, double Y2) {
        out.append(Num(X1) + ' ' + Num(Y1) + " m " + Num(X2) + ' ' + Num(Y2) + " l S" + Eol);
    };
    switch (Item.Shape) {
    case TPDFShapeType::S_BOX:
        out.append(colour + Eol + Num(x) + ' ' + Num(y - h) + ' ' + Num(w) + ' ' + Num(h) + " re " + (Item.Filled ? "f" : "S") + Eol);
        break;
    case TPDFShapeType::S_CIRCLE: {
        // Four quarter arcs clockwise from the top centre, the controls at 0.55229 of the radius.
        const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y - ry, k = 0.55229;
        out.append(colour + Eol + Num(cx) + ' ' + Num(y) + " m" + Eol);
        const double pts[4][6] = {{cx + k * rx, y, x + w, cy + k * ry, x + w, cy},
                                  {x + w, cy - k * ry, cx + k * rx, y - h, cx, y - h},
                                  {cx - k * rx, y - h, x, cy - k * ry, x, cy},
                                  {x, cy + k * ry, cx - k * rx, y, cx, y}};
        for (const auto& p : pts)
            out.append(Num(p[0]) + ' ' + Num(p[1]) + ' ' + Num(p[2]) + ' ' + Num(p[3]) + ' ' + Num(p[4]) + ' ' + Num(p[5]) + " c" + Eol);
        out.append(QByteArray(Item.Filled ? "f" : "s") + Eol);
        break;
    }
    case TPDFShapeType::S_HLINE:
        out.append(colour + Eol);
        line(x, y - h / 2, x + w, y - h / 2);
        break;
    case TPDFShapeType::S_VLINE:
        out.append(colour + Eol);
        line(x + w / 2, y - h, x + w / 2, y);
        break;
    case TPDFShapeType::S_TOPBOTTOM:
        out.append(colour + Eol);
        line(x, y, x + w, y);
        line(x, y - h, x + w, y - h);
        break;
    case TPDFShapeType::S_LEFTRIGHT:
        out.append(colour + Eol);
        line(x, y - h, x, y);
        line(x + w, y - h, x + w, y);
        break;
    case TPDFShapeType::S_RIGHTDIAG:
        out.append(colour + Eol);
        line(x, y, x + w, y - h);
        break;
    case TPDFShapeType::S_LEFTDIAG:
        out.append(colour + Eol);
        line(x, y - h, x + w, y);
        break;
    case TPDFShapeType::S_OBLIQUE:
        break;
    }
    if (!dash.isEmpty())
        out.append("[] 0 d" + Eol);
}

void TBRPDFDocumentFilter::RenderImage(const TPDFItemRec& Item)
{
    // The pixels over white, row by row from the top, three bytes each.
    QImage rgb(Item.Picture.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(0, 0, Item.Picture);
    }
    QByteArray pixels;
    pixels.reserve(rgb.width() * rgb.height() * 3);
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    QByteArray coded;
    if (CompressionOn)
        LZWEncode(pixels, coded);
    else
        coded = pixels;
    const double pageHeight = FPages.back().Height;
    QByteArray& out = FGraphics;
    out.append("q" + Eol);
    if (!Item.Clip.isNull())
        out.append(Num(Item.Clip.left()) + ' ' + Num(pageHeight - Item.Clip.bottom()) + ' ' + Num(Item.Clip.width()) + ' '
                   + Num(Item.Clip.height()) + " re W n" + Eol);
    out.append(Num(Item.Width) + " 0 0 " + Num(Item.Height) + ' ' + Num(Item.XPos) + ' ' + Num(pageHeight - Item.YPos - Item.Height)
               + " cm" + Eol + "BI" + Eol + "/Width " + QByteArray::number(rgb.width()) + Eol + "/Height "
               + QByteArray::number(rgb.height()) + Eol + "/BitsPerComponent 8" + Eol + "/ColorSpace /DeviceRGB" + Eol + "/Filter ["
               + (CompressionOn ? "/ASCII85Decode /LZWDecode" : "/ASCII85Decode") + "]" + Eol + "ID" + Eol + ASCII85Encode(coded)
               + Eol + "EI" + Eol + "Q" + Eol);
}

QByteArray TBRPDFDocumentFilter::InfoObject() const
{
    QByteArray info("<<" + Eol);
    if (!SuppressDateTime)
        info.append("/CreationDate " + TextString(TClock::Now().toString(QStringLiteral("'D:'yyyyMMddHHmmss"))) + Eol);
    info.append("/Producer " + TextString(QStringLiteral("Brevants PDF Export")) + Eol);
    info.append("/Subject " + TextString(FDocSubject) + Eol);
    info.append("/Creator " + TextString(FDocCreator) + Eol);
    info.append("/Title " + TextString(FDocTitle) + Eol);
    info.append("/Author " + TextString(FDocAuthor) + Eol);
    for (const QString& entry : MetaData) {
        const QStringList parts = entry.split(QLatin1Char(','));
        if (parts.size() != 2)
            continue;
        // A key is a name: only its plain characters are kept.
        QByteArray key;
        for (QChar c : parts[0].trimmed())
            if (c.isLetterOrNumber() && c.unicode() < 128)
                key.append(char(c.unicode()));
        if (!key.isEmpty())
            info.append("/" + key + ' ' + TextString(parts[1].trimmed()) + Eol);
    }
    return info + ">>";
}

void TBRPDFDocumentFilter::Finish()
{
    FReportFinished = true;
    if (Concatenating)
        return;
    if (!FWriting)
        Start(int(FPaperWidth), int(FPaperHeight), QFont());
    if (FPages.empty())
        BeginPage();
    ProcessPage();

    const int n = int(FPages.size());
    const int firstFont = 2 * n + 4;
    const int info = firstFont + 5 * int(FFonts.size());
    const int procSet = info + 1;
    QByteArray fontResources;
    for (size_t k = 0; k < FFonts.size(); ++k) {
        const TPDFFontSubset& font = *FFonts[k];
        const int base = firstFont + 5 * int(k);
        const QByteArray name = font.SubsetName().toLatin1();
        const TTFontrec rec = font.FontRec();
        const QByteArray file = font.FontFile();
        fontResources.append("  /F" + QByteArray::number(int(k)).rightJustified(2, '0') + ' ' + QByteArray::number(base) + " 0 R" + Eol);
        WriteObject(base, "<<" + Eol + "/Type /Font" + Eol + "/Subtype /Type0" + Eol + "/BaseFont /" + name + Eol
                              + "/Encoding /Identity-H" + Eol + "/DescendantFonts [" + QByteArray::number(base + 1) + " 0 R]" + Eol
                              + "/ToUnicode " + QByteArray::number(base + 4) + " 0 R" + Eol + ">>");
        WriteObject(base + 1, "<<" + Eol + "/Type /Font" + Eol + "/Subtype /CIDFontType2" + Eol + "/BaseFont /" + name + Eol
                                  + "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>" + Eol
                                  + "/FontDescriptor " + QByteArray::number(base + 2) + " 0 R" + Eol + "/DW 1000" + Eol + "/W "
                                  + font.WidthArray() + Eol + "/CIDToGIDMap /Identity" + Eol + ">>");
        WriteObject(base + 2, "<<" + Eol + "/Type /FontDescriptor" + Eol + "/FontName /" + name + Eol + "/Flags "
                                  + QByteArray::number(rec.Flags) + Eol + "/FontBBox [" + QByteArray::number(rec.BBox[0]) + ' '
                                  + QByteArray::number(rec.BBox[1]) + ' ' + QByteArray::number(rec.BBox[2]) + ' '
                                  + QByteArray::number(rec.BBox[3]) + "]" + Eol + "/ItalicAngle " + QByteArray::number(rec.ItalicA)
                                  + Eol + "/Ascent " + QByteArray::number(rec.Ascent) + Eol + "/Descent "
                                  + QByteArray::number(rec.Descent) + Eol + "/CapHeight " + QByteArray::number(rec.CapHeight) + Eol
                                  + "/StemV " + QByteArray::number(rec.StemV) + Eol + "/FontFile2 " + QByteArray::number(base + 3)
                                  + " 0 R" + Eol + ">>");
        WriteObject(base + 3, StreamObject("/Filter /FlateDecode /Length1 " + QByteArray::number(file.size()), Deflated(file)));
        WriteObject(base + 4, StreamObject({}, font.ToUnicode()));
    }
    WriteObject(info, InfoObject());
    WriteObject(procSet, "[/PDF /Text /ImageC]");
    QByteArray kids;
    for (int i = 0; i < n; ++i)
        kids.append(QByteArray::number(2 * i + 4) + " 0 R" + (i + 1 < n ? " " : ""));
    WriteObject(1, "<<" + Eol + "/Type /Catalog" + Eol + "/Pages 3 0 R" + Eol + "/Outlines 2 0 R" + Eol
                       + "/ViewerPreferences << /HideToolbar false /FitWindow true >>" + Eol + ">>");
    WriteObject(2, "<<" + Eol + "/Type /Outlines" + Eol + "/Count 0" + Eol + ">>");
    WriteObject(3, "<<" + Eol + "/Type /Pages" + Eol + "/Count " + QByteArray::number(n) + Eol + "/Kids [" + kids + "]" + Eol
                       + "/MediaBox [0 0 " + Num(FPages.front().Width) + ' ' + Num(FPages.front().Height) + "]" + Eol
                       + "/Resources << " + Eol + "/Font << " + Eol + fontResources + "  >>" + Eol + "/ProcSet "
                       + QByteArray::number(procSet) + " 0 R" + Eol + ">>" + Eol + ">>");

    const qint64 xref = FWritten;
    QByteArray table("xref" + Eol + "0 " + QByteArray::number(procSet + 1) + Eol + "0000000000 65535 f" + Eol);
    for (int object = 1; object <= procSet; ++object)
        table.append(QByteArray::number(FOffsets.at(object)).rightJustified(10, '0') + " 00000 n" + Eol);
    table.append("trailer" + Eol + "<<" + Eol + "/Size " + QByteArray::number(procSet + 1) + Eol + "/Root 1 0 R" + Eol + "/Info "
                 + QByteArray::number(info) + " 0 R" + Eol + ">>" + Eol + "startxref" + Eol + QByteArray::number(xref) + Eol + "%%EOF" + Eol);
    Write(table);
    if (!Filename().isEmpty() && !FFile.commit())
        throw EBRError(QStringLiteral("Cannot write file \"%1\". %2").arg(Filename(), FFile.errorString()));
    FWriting = false;
    TBRPAbstractExportFilter::Finish();
}

void TBRPDFDocumentFilter::EndConcat()
{
    Concatenating = false;
    Finish();
}
