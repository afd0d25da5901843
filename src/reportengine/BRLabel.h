#pragma once
// Text controls: the base that breaks a text into lines that fit the control (two break
// modes, explicit line breaks, words cut that cannot fit) and prints them with alignment,
// background, frame, full justification and stretching over pages; and the fixed caption.
#include "reportengine/BRPrintable.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QStringList>
#include <optional>
#include <functional>

enum class TWrapStyle { BreakOnSpaces, BreakAnywhere };
enum class TTextLayout { tlTop, tlCenter, tlBottom };

// Sender, var Value: the text of this one print.
using TBRLabelOnPrintEvent = std::function<void(QObject* Sender, QString& Value)>;

class TBRCustomLabel : public TBRPrintable {
public:
    TBRCustomLabel();

    QString Caption() const { return FCaption; }
    // Stores the caption and the print text, and formats at once (an AutoSize label resizes).
    void SetCaption(const QString& Value);
    bool AutoSize = true;
    bool AutoStretch = false;
    bool WordWrap = true;
    TWrapStyle WrapStyle = TWrapStyle::BreakOnSpaces;
    TTextLayout VerticalAlignment = TTextLayout::tlTop;
    bool FullJustify = false;
    int MaxBreakChars = 5;
    bool RightToLeft = false;
    QColor FontColor = Qt::black;
    TBRLabelOnPrintEvent OnPrint;
    // The text when the control is not caption based (memo fields).
    void SetLines(const QStringList& Value);

    virtual bool IsCaptionBased() const { return FCaptionBased; }
    virtual void FormatLines();
    const QStringList& FormattedLines() const { return FFormattedLines; }
    QString PrintCaption() const { return FPrintCaption; }

    void SetParent(TBRCustomBand* Band, TCustomBandReport* Report) override;
    void PreparePrinting() override;
    void PrintAt(int OfsX, int OfsY) override;
    void ForceFinish() override;

protected:
    void SetPrintCaption(const QString& Value);
    // Width of a text in screen pixels at the control's zoom, as lines are broken.
    int MeasureText(const QString& Text) const;
    int LineHeightPixels(const QString& Sample) const;

    bool FCaptionBased = true;
    bool DoneFormat = false;
    QString FCaption;
    int FCurrentLine = 0;
    QString FPrintCaption;
    QStringList FFormattedLines;
    QStringList FLines;

private:
    void FormatText(const QString& Text);
    void AddWord(const QString& Word, QString& Line, bool& Finished);
    void EmitLine(QString& Line);
    void LogLoss(const QString& Lost) const;
    TAlignment EffectiveAlignment() const;
    bool NextLineFits(double L, double Y, double Height, double& B, double& y);
    void OutputLine(const QString& Line, double x, double& y, double L, TAlignment Align);
    void JustifiedLine(const QString& Line, double x, double& y, double L);
    void DrawText(const QString& Text, int DeviceX, double y, TAlignment Align);
    // The font's metrics on the printer's canvas, kept while font and resolution stay.
    const QFontMetricsF& DeviceMetrics();

    bool UpdatingBounds = false;
    // This print's growth of the band, and whether it grew it already.
    double FExpansion = 0;
    bool FBandExpanded = false;
    // Left edge of the control on the page during a print, for the strips a stretch adds.
    double FStripLeft = 0;
    // The control's box of this print in native units (left and top inside the frame), for the
    // document export.
    QRectF FPrintBox;
    std::optional<QFontMetricsF> FDeviceMetrics;
    QFont FDeviceFont;
    int FDeviceDpi = 0;
};

// A fixed caption.
class TBRLabel : public TBRCustomLabel {
public:
    void GetExpandedHeight(double& NewHeight) override;

    // A second designed text kept beside the caption; formatting and printing use the caption.
    QString Widecaption() const { return FWidecaption; }
    void SetWidecaption(const QString& Value);

private:
    QString FWidecaption;
    QString FWideprintcaption;
};
