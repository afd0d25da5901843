#pragma once
// The base of every control that puts something on a page: its place on the band in native
// units, its frame, its alignment to the band, and the printing protocol through which the
// report and its bands drive it (PreparePrinting, PrintAt per band print, ReceiveNotice,
// UnPreparePrinting).
#include "reportengine/BRFrame.h"
#include "reportengine/BRUnitBase.h"
#include "reportengine/ExportFilter.h"

#include <QFont>
#include <QObject>

class TBRCustomBand;
class TBRPrinter;
class TCustomBandReport;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// ReceiveNotice codes.
enum : int {
    BRNOTICE_DETAIL = 0,     // a detail record was printed
    BRNOTICE_REALIGN = 2,    // the band changed its size
};

class TBRPrintable : public QObject {
public:
    TBRPrintable();
    ~TBRPrintable() override;

    QString Name() const { return objectName(); }
    void SetName(const QString& Value) { setObjectName(Value); }

    bool Enabled = true;
    bool Visible = true;
    QColor Color = Qt::white;
    QFont Font;
    TBRFrame Frame;
    TBRPrintableSize& Size() { return FSize; }
    const TBRPrintableSize& Size() const { return FSize; }
    TExportType ExportAs = TExportType::exptText;
    int XLColumn = 0;
    TXLNumFormat XLNumFormat = TXLNumFormat::nfGeneral;
    bool ActiveInPreview = false;
    QString FAPriority, FAColumn, FAShrinkMode;

    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value);
    bool AlignToBand() const { return FAlignToBand; }
    void SetAlignToBand(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }

    // The band it is placed on (none when it sits directly on the report), and its report.
    TBRCustomBand* ParentBand() const { return FParentBand; }
    TCustomBandReport* ParentReport() const { return FParentReport; }
    // Called by the band or the report that takes the control.
    virtual void SetParent(TBRCustomBand* Band, TCustomBandReport* Report);
    void SetParentReport(TCustomBandReport* Report);

    // Screen pixels (96 per inch, at the control's zoom), as text is measured.
    int PixelLeft() const;
    int PixelWidth() const;
    int PixelHeight() const;
    int PixelTop() const;
    void SetPixelLeft(int Value);
    void SetPixelWidth(int Value);
    void SetPixelHeight(int Value);

    // False only for a disabled, visible control.
    virtual bool IsEnabled() const { return Enabled || !Visible; }
    virtual void RealignToBand();
    virtual void PreparePrinting();
    // Prints with the top-left corner at Size.Left + OfsX, Size.Top + OfsY (native units).
    virtual void PrintAt(int OfsX, int OfsY);
    virtual void ReceiveNotice(QObject* Sender, int Code);
    virtual void UnPreparePrinting();
    // The height (screen pixels) the control needs for its current content.
    virtual void GetExpandedHeight(double& NewHeight) {}
    // The text the control would print for the current record.
    virtual void GetFieldString(QString& DataStr) {}

    // Whether a band that computes its height ahead asks this control (data texts, pictures).
    virtual bool ExpandsBand() const { return false; }

    bool IsPrinting() const { return FIsPrinting; }
    bool PrintFinished() const { return FPrintFinished; }
    // Grows with everything PrintAt puts on a page: a band tells a control that continues on
    // the next column from one that cannot put anything even on an empty column.
    int OutputCount() const { return FOutputCount; }
    // Drops what is left of an unfinished print.
    virtual void ForceFinish() { FPrintFinished = true; }

protected:
    // Sets the size in screen pixels, as a newly placed control takes it.
    void SetPixelSize(int Width, int Height);
    // The report's printer of the run, captured by PreparePrinting.
    TBRPrinter* FBRPrinter = nullptr;
    TCustomBandReport* FParentReport = nullptr;
    TBRCustomBand* FParentBand = nullptr;
    bool FIsPrinting = false;
    // False after a PrintAt that left lines for the next page.
    bool FPrintFinished = true;
    int FOutputCount = 0;

private:
    bool AlignUpdating = false;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    bool FAlignToBand = false;
    bool FTransparent = true;
    TBRPrintableSize FSize;
};
