/*
 * Breaks a text into lines that fit a control and prints those lines, continuing over several
 * prints when the text is stretched. Setting a text stores it, and FormatLines fills
 * FFormattedLines, measuring in screen pixels; PrintAt formats again, paints the background, then
 * sends line after line through NextLineFits and OutputLine, working in native units. FCurrentLine
 * and FPrintFinished carry the position from one print to the next, while FExpansion and FPrintBox
 * describe only the print in progress. Formatting needs a parent report, and printing needs a
 * printer as well.
 */
#include "reportengine/BRLabel.h"

#include "reportengine/BRBand.h"
#include "reportengine/BRLog.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/BRXDocumentFilter.h"
#include "reportengine/BandReport.h"
#include "reportengine/ExportFilter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

TBRCustomLabel::TBRCustomLabel() { SetTransparent(false); }

void TBRCustomLabel::SetCaption(const QString& Value)
{
    FCaption = Value;
    SetPrintCaption(Value);
}

void TBRCustomLabel::SetPrintCaption(const QString& Value)
{
    FPrintCaption = Value;
    DoneFormat = false;
    FormatLines();
}

void TBRCustomLabel::SetLines(const QStringList& Value)
{
    // Unlike a caption, these lines are not broken here; they wait for the next FormatLines, which
    // PrintAt calls in any case.
    FLines = Value;
    DoneFormat = false;
}

void TBRCustomLabel::SetParent(TBRCustomBand* Band, TCustomBandReport* Report)
{
    TBRPrintable::SetParent(Band, Report);
    // Without a report FormatLines breaks nothing, so a text stored before the label had one gets
    // its lines here.
    FormatLines();
}

int TBRCustomLabel::MeasureText(const QString& Text) const
{
    // The report's measure is scaled by the zoom, so a text 200 pixels wide counts as 100 at a
    // zoom of 50. Without a report the font's own metrics are used, unscaled.
    if (FParentReport)
        return int(std::lround(FParentReport->TextWidth(Font, Text) * Size().Zoom() / 100.0));
    return int(std::lround(QFontMetricsF(Font).horizontalAdvance(Text)));
}

int TBRCustomLabel::LineHeightPixels(const QString& Sample) const
{
    return FParentReport ? FParentReport->TextHeight(Font, Sample) * Size().Zoom() / 100 : 0;
}

void TBRCustomLabel::EmitLine(QString& Line)
{
    FFormattedLines.append(Line);
    // Clearing the caller's string lets it carry on collecting the next line in the same variable.
    Line.clear();
}

void TBRCustomLabel::LogLoss(const QString& Lost) const
{
    qCWarning(lcReport).noquote() << QStringLiteral("Report \"%1\": %2 is too narrow; \"%3\" is not printed")
                                         .arg(FParentReport ? FParentReport->ReportTitle : QString(), Name(), Lost);
}

void TBRCustomLabel::FormatLines()
{
    if (!FParentReport) {
        DoneFormat = true;
        return;
    }
    FFormattedLines.clear();
    if (IsCaptionBased()) {
        FormatText(FPrintCaption);
        // A caption control grows to at least one line's height even without AutoSize; it is never
        // shrunk here.
        const int minimum = LineHeightPixels(QStringLiteral("Wp")) + 1;
        if (!UpdatingBounds && PixelHeight() < minimum)
            SetPixelHeight(minimum);
    } else if (AutoSize) {
        FFormattedLines = FLines;
    } else {
        for (const QString& line : FLines)
            FormatText(line);
    }
    // While UpdatingBounds is set, a FormatLines call that arrives during the resizing skips it,
    // so size changes cannot lead back into this block.
    if (AutoSize && !UpdatingBounds) {
        UpdatingBounds = true;
        int width = 0;
        for (const QString& line : FFormattedLines)
            width = std::max(width, MeasureText(line));
        width += (Frame.DrawLeft ? Frame.Width : 0) + (Frame.DrawRight ? Frame.Width : 0);
        // The aligned edge stays where it is.
        const int shift = PixelWidth() - width;
        // With a width of 100 and text of 60, shift is 40: a right-aligned label moves 40 to the
        // right and keeps its right edge, a centred one moves 20 and keeps its middle. The shift
        // must be taken before the new width is set.
        if (Alignment() == TAlignment::taRightJustify)
            SetPixelLeft(PixelLeft() + shift);
        else if (Alignment() == TAlignment::taCenter)
            SetPixelLeft(PixelLeft() + shift / 2);
        SetPixelWidth(width);
        const int minimum = LineHeightPixels(QStringLiteral("W")) + 1;
        if (PixelHeight() < minimum)
            SetPixelHeight(minimum);
        UpdatingBounds = false;
    }
    DoneFormat = true;
}

void TBRCustomLabel::FormatText(const QString& Source)
{
    QString text = Source;
    // Line feeds go first, so a carriage return with a line feed counts as one break. A line feed
    // alone breaks nothing, and the texts on both sides of it join.
    text.remove(u'\n');
    if (text.contains(u'\r')) {
        // The pieces hold no carriage return any more, so the recursion goes one level deep.
        for (const QString& piece : text.split(u'\r'))
            FormatText(piece);
        return;
    }
    if (AutoSize) {
        FFormattedLines.append(text);
        return;
    }
    QString line;
    const int width = PixelWidth();
    if (WrapStyle == TWrapStyle::BreakAnywhere) {
        for (const QChar c : text) {
            if (MeasureText(line + c) > width)
                EmitLine(line);
            line += c;
        }
        // Leftover blanks make no line, so an empty paragraph takes no space in this mode, while
        // breaking on spaces gives it an empty line.
        if (!line.trimmed().isEmpty())
            EmitLine(line);
        return;
    }
    bool finished = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u' ' || text[i] == u'-' || i == text.size() - 1) {
            // Each word keeps the space or hyphen that ends it: "well-known fact" is passed on as
            // "well-", "known " and "fact". The test for the last index picks up a final word that
            // has no such ending.
            AddWord(text.mid(start, i - start + 1), line, finished);
            start = i + 1;
        }
    // An empty paragraph is an empty line; a paragraph whose last word was cut away leaves no
    // empty line behind.
    if (!finished && (!line.isEmpty() || text.isEmpty()))
        EmitLine(line);
}

void TBRCustomLabel::AddWord(const QString& Word, QString& Line, bool& Finished)
{
    const int width = PixelWidth();
    // The trailing space is measured too, so a word that would fit without it can still move to
    // the next line.
    if (MeasureText(Line + Word) <= width) {
        Line += Word;
        return;
    }
    QString rest = Word;
    QString lost;
    if (Line.isEmpty()) {
        // A word wider than the control at the start of a line keeps what fits strictly.
        qsizetype n = 0;
        while (n < rest.size() && MeasureText(rest.left(n + 1)) < width)
            ++n;
        Line = rest.left(n);
        lost = rest.mid(n);
        rest.clear();
        EmitLine(Line);
    } else {
        EmitLine(Line);
        // The word did not fit behind the previous text and is too wide even for a line of its
        // own. What fits is emitted at once, here including a cut that measures exactly the width,
        // and the remainder is lost, not carried on.
        if (MeasureText(rest) > width) {
            qsizetype n = rest.size();
            while (n > 0 && MeasureText(rest.left(n)) > width)
                --n;
            lost = rest.mid(n);
            QString cut = rest.left(n);
            EmitLine(cut);
            rest.clear();
        }
        // A word that fits alone starts the next line and shares it with the words after it.
    }
    // Only text that a run prints is worth a log line, not a caption set while designing.
    if (FIsPrinting && !lost.trimmed().isEmpty())
        LogLoss(lost);
    if (!WordWrap && (Line.isEmpty() || !rest.isEmpty())) {
        rest.clear();
        Finished = true;
    }
    Line += rest;
}

void TBRCustomLabel::PreparePrinting()
{
    TBRPrintable::PreparePrinting();
    FPrintFinished = true;
    FCurrentLine = 0;
    // Setting the caption again puts the print text back to the designed one and formats it, so a
    // run does not start with a text left from earlier prints.
    SetCaption(FCaption);
}

void TBRCustomLabel::ForceFinish()
{
    TBRPrintable::ForceFinish();
    // An abandoned text must not resume in the middle, so the next print begins at its first line.
    FCurrentLine = 0;
}

const QFontMetricsF& TBRCustomLabel::DeviceMetrics()
{
    const QPaintDevice* device = FBRPrinter->Canvas()->device();
    const int dpi = device->logicalDpiY();
    // Metrics are rebuilt only when the font or the device's vertical resolution differs from the
    // kept ones. The device is reached through the canvas, so callers must have checked that there
    // is one.
    if (!FDeviceMetrics || FDeviceFont != Font || FDeviceDpi != dpi) {
        FDeviceMetrics.emplace(Font, device);
        FDeviceFont = Font;
        FDeviceDpi = dpi;
    }
    return *FDeviceMetrics;
}

TAlignment TBRCustomLabel::EffectiveAlignment() const
{
    // Right-to-left swaps the left and right alignments and leaves centred text as it is.
    if (!RightToLeft || Alignment() == TAlignment::taCenter)
        return Alignment();
    return Alignment() == TAlignment::taLeftJustify ? TAlignment::taRightJustify : TAlignment::taLeftJustify;
}

void TBRCustomLabel::DrawText(const QString& Text, int DeviceX, double y, TAlignment Align)
{
    QPainter* canvas = FBRPrinter->Canvas();
    if (!canvas)
        return;
    canvas->setFont(Font);
    canvas->setPen(FontColor);
    const QFontMetricsF& metrics = DeviceMetrics();
    double left = DeviceX;
    if (Align != TAlignment::taLeftJustify) {
        const double width = metrics.horizontalAdvance(Text);
        // DeviceX is the anchor of the alignment, not always the left edge: at 500 with a text 80
        // wide, right alignment starts at 420 and centring at 460.
        left -= Align == TAlignment::taRightJustify ? width : width / 2;
    }
    // Painting at a point expects the baseline, while y is the top of the line, hence the added
    // ascent.
    canvas->drawText(QPointF(left, FBRPrinter->YPos(y) + metrics.ascent()), Text);
}

void TBRCustomLabel::JustifiedLine(const QString& Line, double x, double& y, double L)
{
    if (!FBRPrinter->Canvas())
        return;
    const bool exporting = FParentReport->Exporting() && FParentReport->ExportFilter();
    QStringList words;
    for (const QString& piece : Line.split(u' '))
        if (!piece.trimmed().isEmpty())
            words.append(piece.trimmed());
    const QFontMetricsF& metrics = DeviceMetrics();
    double total = 0;
    for (const QString& w : words)
        total += metrics.horizontalAdvance(w);
    const double blank = metrics.horizontalAdvance(u' ');
    // Converts the control's width from screen pixels to native units and on to printer pixels,
    // the unit the words are measured in.
    const double available = PixelWidth() * FBRPrinter->XFactor() / BRScreenPixelsPerNative;
    double gap = blank;
    // The free space is shared between the gaps: three words of 240 in all on 300 pixels get gaps
    // of 30.
    if (words.size() >= 2 && total < available)
        gap = (available - total) / (words.size() - 1);
    // Keeps a short last line from being torn apart. With a blank of 5 pixels, a gap of 30 is 6
    // blanks, over the default limit of 5, so the line falls back to single blanks.
    if (blank > 0 && gap / blank > MaxBreakChars)
        gap = blank;
    // The position stays fractional and is rounded for each word only, so rounding errors do not
    // add up along the line.
    double position = FBRPrinter->XPos(x);
    for (const QString& w : words) {
        if (exporting)
            FParentReport->ExportFilter()->TextOut(std::round(position / FBRPrinter->XFactor()), y, Font, Color,
                                                   Qt::AlignLeft, w);
        else
            DrawText(w, int(std::lround(position)), y, TAlignment::taLeftJustify);
        position += metrics.horizontalAdvance(w) + gap;
    }
    if (!exporting)
        y += L;
}

void TBRCustomLabel::OutputLine(const QString& Line, double x, double& y, double L, TAlignment Align)
{
    ++FOutputCount;
    if (FParentReport->FinalPass()) {
        // An empty line draws nothing, but y still moves down by L at the end, which keeps the gap
        // between paragraphs.
        if (Line.isEmpty()) {
        } else if (FullJustify) {
            JustifiedLine(Line, x, y, L);
            return;
        } else if (Visible) {
            DrawText(Line, FBRPrinter->XPos(x), y, Align);
        }
    } else if (FParentReport->Exporting() && FParentReport->ExportFilter()) {
        if (FullJustify) {
            JustifiedLine(Line, x, y, L);
        } else {
            const Qt::Alignment a = Align == TAlignment::taRightJustify ? Qt::AlignRight
                                  : Align == TAlignment::taCenter       ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft;
            TBRExportFilter& filter = *FParentReport->ExportFilter();
            if (filter.Name() == TBRXDocumentFilter::FilterName) {
                TExportInfoRec info;
                info.Xpos = x;
                info.Ypos = y;
                info.Font = Font;
                info.BGColor = Color;
                info.Alignment = a;
                info.Text = Line;
                info.Column = XLColumn;
                info.ExportAs = ExportAs;
                info.ControlName = Name();
                info.ControlWidth = FPrintBox.width();
                info.controlHeight = FPrintBox.height();
                info.controlLeft = FPrintBox.left();
                info.controlTop = FPrintBox.top();
                info.XLNumFormat = XLNumFormat;
                info.VAlignment = VerticalAlignment == TTextLayout::tlCenter ? Qt::AlignVCenter
                                : VerticalAlignment == TTextLayout::tlBottom ? Qt::AlignBottom
                                                                              : Qt::AlignTop;
                info.FontColor = FontColor;
                filter.TextOutRec(info);
            } else {
                filter.TextOut(x, y, Font, Color, a, Line);
            }
        }
    }
    y += L;
}

bool TBRCustomLabel::NextLineFits(double L, double Y, double Height, double& B, double& y)
{
    if (y + L <= B)
        return true;
    if (!AutoStretch || !FParentBand || !FParentBand->CanExpand(L))
        return false;
    const double before = FExpansion;
    // The band grows by one line at a time, and the limit is then recomputed from FExpansion. With
    // Y 100, Height 50 and L 20, B is 151: lines at 100 and 120 fit, the one at 140 does not, and
    // an FExpansion of 20 raises B to 171.
    FParentBand->ExpandBand(L, FExpansion, FBandExpanded);
    B = Y + Height + 1 + FExpansion;
    // Only the newly added strip is filled. Filling the whole box again would paint over the lines
    // already drawn in this print.
    if (FParentReport->FinalPass() && !Transparent() && FBRPrinter->Canvas() && FExpansion > before)
        FBRPrinter->Canvas()->fillRect(QRect(QPoint(FBRPrinter->XPos(FStripLeft), FBRPrinter->YPos(Y + Height + before)),
                                             QPoint(FBRPrinter->XPos(FStripLeft + Size().NativeWidth()) - 1,
                                                    FBRPrinter->YPos(Y + Height + FExpansion) - 1)),
                                       Color);
    return true;
}

void TBRCustomLabel::PrintAt(int OfsX, int OfsY)
{
    if (!IsEnabled())
        return;
    // A label printed without preparation prepares itself here; if there is still no printer after
    // that, nothing is printed.
    if (!FBRPrinter)
        PreparePrinting();
    if (!FBRPrinter || !FParentReport)
        return;
    TBRPrinter& printer = *FBRPrinter;
    QPainter* canvas = printer.Canvas();
    double X = Size().NativeLeft() + OfsX;
    double Y = Size().NativeTop() + OfsY;
    // Both ways give native units: the canvas metrics are divided by the printer factor, the
    // report's screen height by the pixels per unit.
    auto lineHeight = [&] {
        if (canvas)
            return DeviceMetrics().height() / printer.YFactor();
        return FParentReport->TextHeight(Font, QStringLiteral("W")) / BRScreenPixelsPerNative;
    };
    double L = lineHeight();
    QString replaced;
    bool restore = false;
    if (OnPrint) {
        QString value = FPrintCaption;
        OnPrint(this, value);
        // Measured again because the handler may have changed the font.
        L = lineHeight();
        if (value != FPrintCaption) {
            replaced = FPrintCaption;
            restore = true;
            SetPrintCaption(value);
        }
    }
    const double W0 = Size().NativeWidth();
    FormatLines();
    const double width = Size().NativeWidth();
    const double height = Size().NativeHeight();
    const TAlignment align = EffectiveAlignment();

    if (FParentReport->FinalPass() && !Transparent() && canvas) {
        double left = X, right = X + width;
        // Right-aligned text gets a background only behind itself, at most as wide as the control:
        // with W0 100 and text 60 it runs from X + 40 to X + 100.
        if (align == TAlignment::taRightJustify) {
            const double textWidth = DeviceMetrics().horizontalAdvance(FPrintCaption) / printer.XFactor();
            left = std::max(X, X + W0 - textWidth);
            right = X + W0;
        }
        canvas->fillRect(QRect(QPoint(printer.XPos(left), printer.YPos(Y)),
                               QPoint(printer.XPos(right) - 1, printer.YPos(Y + height) - 1)), Color);
    }
    // From here on X and Y lie inside the frame. The background above was painted from the outer
    // edge, so the order matters.
    const int f = Frame.NativeWidth();
    if (Frame.DrawTop)
        Y += f;
    if (Frame.DrawLeft)
        X += f;
    FStripLeft = X;
    FPrintBox = QRectF(X, Y, width, height);
    if (ParentReport())
        ParentReport()->RunContext().PrintingControl = Name();
    double B = Y + height + 1;
    double y = Y;
    double x = X;
    // X dates from before FormatLines, which may have resized the label, so the aligned edge is
    // worked out again. If W0 is 100 and the new width 160, right alignment gives X - 60, and
    // adding the width below leads to X + 100, the old right edge.
    if (AutoSize) {
        if (Alignment() == TAlignment::taRightJustify)
            x = X - (width - W0);
        else if (Alignment() == TAlignment::taCenter)
            x = X - (width - W0) / 2;
    }
    if (align == TAlignment::taRightJustify)
        x += width;
    else if (align == TAlignment::taCenter)
        x += width / 2;
    // Vertical alignment applies to a single line only; several lines start at the top. A height
    // of 100 units at a YFactor of 2 and a font of 40 pixels leave 80 units free, so centring
    // moves down 40 and bottom alignment 80.
    if (FFormattedLines.size() == 1 && canvas) {
        const double H = DeviceMetrics().height();
        const double free = (height * printer.YFactor() - H) / printer.YFactor();
        if (VerticalAlignment == TTextLayout::tlCenter)
            y += free / 2;
        else if (VerticalAlignment == TTextLayout::tlBottom)
            y += free;
    }
    FExpansion = 0;
    FBandExpanded = false;
    // After an unfinished print FCurrentLine is kept, so the text goes on with the first line not
    // yet printed.
    if (FPrintFinished)
        FCurrentLine = 0;
    while (FCurrentLine < FFormattedLines.size() && NextLineFits(L, Y, height, B, y)) {
        OutputLine(FFormattedLines[FCurrentLine], x, y, L, align);
        ++FCurrentLine;
    }
    // Leftover lines keep the label unfinished only with AutoStretch; otherwise they are dropped
    // and the next print starts from the top.
    FPrintFinished = !(FCurrentLine < FFormattedLines.size() && AutoStretch);
    // The frame comes after the lines because its bottom edge depends on how far they stretched
    // the band.
    if ((FParentReport->FinalPass() || FParentReport->Exporting()) && Frame.AnyFrame() && canvas) {
        const double left = X - (Frame.DrawLeft ? f : 0), top = Y - (Frame.DrawTop ? f : 0);
        const QRect rect(QPoint(printer.XPos(left), printer.YPos(top)),
                         QPoint(printer.XPos(X + width) - 1, printer.YPos(Y + height + FExpansion) - 1));
        Frame.DrawFrame(*canvas, rect, printer.XFactor(), printer.YFactor());
    }
    if (restore) {
        // The handler's text holds for one print only. The lines built from it stay in
        // FFormattedLines until the next FormatLines.
        FPrintCaption = replaced;
        DoneFormat = false;
    }
}

void TBRLabel::GetExpandedHeight(double& NewHeight)
{
    // Formatting first makes the line count match the control's present width and text.
    FormatLines();
    NewHeight = FFormattedLines.size() * std::lround(LineHeightPixels(QStringLiteral("W")));
}

void TBRLabel::SetWidecaption(const QString& Value)
{
    FWidecaption = FWideprintcaption = Value;
    DoneFormat = false;
    FormatLines();
}
