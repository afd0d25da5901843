#pragma once
// The export filter that turns a report run into a report document. Complete mode collects
// the whole document (prologue, header, every page) as lines and writes it at the end, as
// UTF-8, to the file named at creation or to a memory stream the filter keeps for its caller.
// Single-page mode hands each finished page to a report document, which shows it while the
// report still runs.
#include "reportengine/BRXAbstractExportFilter.h"
#include "reportengine/BRXDocumentText.h"

#include <QBuffer>
#include <functional>

class QImage;
struct TBRRunContext;

// Sender, the picture control, var ImageURL, var IncludeByRef.
using TBRXImageURLNeeded = std::function<void(QObject* Sender, QObject* ImageCtrl, QString& ImageURL, bool& IncludeByRef)>;

class TBRXDocumentFilter : public TBRXAbstractExportFilter {
public:
    explicit TBRXDocumentFilter(const QString& FileName);

    static inline const QString FilterName = QStringLiteral("BRX document (XML)");

    QString Description() const override { return FilterName; }
    QString Name() const override { return FilterName; }
    QString FileExtension() const override { return QStringLiteral("BRX"); }
    bool Streaming() const override { return false; }
    void Start(int PaperWidth, int PaperHeight, const QFont& Font) override;
    void EndPage() override;
    void Finish() override;
    void NewPage() override;
    void AcceptGraphic(double Xoff, double Yoff, QObject* GControl) override;
    void AcceptBand(QObject* Band, double Xoff, double Yoff, double Expanded) override;
    void TextOut(double X, double Y, const QFont& Font, const QColor& BGColor, Qt::Alignment Alignment,
                 const QString& Text) override;
    void TextOutRec(const TExportInfoRec& ExportInfo) override;

    void SetDocumentProperties(const QString& Author, const QString& Title, const QString& Copyright);
    // The prologue lines of a document.
    void LoadDTD(QStringList& dlist) const;
    // A whole document without pages; the paper size is taken as millimetres.
    void NewDocument(QStringList& doclist, double PaperWidth, double PaperHeight, const QString& Papername,
                     const QString& orient) const;
    void AddToStream(const QStringList& xmlInlist);
    void EndConcat() { Finish(); }
    // One Vector item from drawing commands.
    void AcceptVector(const QStringList& comms);

    // What Finish wrote when the filter was created without a file name.
    QByteArray StreamData() const { return FMemory ? FMemory->data() : QByteArray(); }

    QString FDocType, FCreator = QStringLiteral("BRXDocumentFilter"), FTitle, FAuthor, FDocDate, FCopyright;
    QString FOrientation = QStringLiteral("Portrait");
    QString FXLStyleURL;
    bool FCompressImages = true;
    bool FDoImages = true;
    TBRXImageURLNeeded FOnImageURLNeeded;
    // Millimetres added to positions.
    double VertLineAdjust = 0, HorizLineAdjust = 0, LeftMarginAdjust = 0;

protected:
    void CreateStream(const QString& FileName) override;
    void CloseStream() override {}
    void ProcessPage() override { PageProcessed(); }

private:
    void Append(const QString& Line);
    void AppendLines(const QStringList& Lines);
    TBRXHeader Header(double Width, double Height) const;
    void AcceptShape(double X, double Y, QObject* GControl);
    void AcceptImage(double X, double Y, QObject* GControl);
    // The picture of an image control as the control prints it; Size is the printed size in
    // pixels (it may be smaller than the picture for a data picture fitted to its control).
    QImage ControlPicture(QObject* GControl, QSize& Size) const;
    // The run of the report exporting (control names and record numbers), or an idle one.
    const TBRRunContext& Run() const;
    // Left edge in millimetres of text that ends (right) or is centred at X native units.
    double AlignedLeft(double X, const QFont& Font, const QString& Text, bool Centred) const;
    void WriteDocument(const QByteArray& Bytes);

    int FPagenumber = 1;
    QBuffer* FMemory = nullptr;
    // From the last TextOutRec.
    double FOX = 0, FOY = 0, FIW = 0, FIH = 0;
    Qt::Alignment FVAlignment = Qt::AlignTop;
    QColor FFontColor = Qt::black;
};
