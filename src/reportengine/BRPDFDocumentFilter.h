#pragma once
// The PDF writer: report pages as a PDF file. Texts come through TextOut and shapes and
// pictures through AcceptGraphic, in native units and printer pixels of the report's page
// printer; every page becomes a page object and a content stream (graphics, then text) written
// to the file as soon as the page is done, so that a long report does not grow in memory.
// Each font face used becomes a composite font (Type0 over a CID font, Identity-H) with an
// embedded subset and a ToUnicode map, so Japanese text is drawn by the file's own font and can
// be searched and copied. The file is written beside its target and put in place by Finish;
// an export that fails leaves no file.
#include "reportengine/BRPAbstractExportFilter.h"
#include "reportengine/PDFConst.h"

#include <QDateTime>
#include <QSaveFile>
#include <map>
#include <memory>
#include <vector>

class QGlyphRun;
class TPDFFontSubset;

class TBRPDFDocumentFilter : public TBRPAbstractExportFilter {
public:
    // An empty file name writes into Stream() instead.
    explicit TBRPDFDocumentFilter(const QString& FileName);
    ~TBRPDFDocumentFilter() override;

    QString Name() const override { return QStringLiteral("PDF document"); }
    QString Description() const override { return QStringLiteral("PDF document filter"); }
    QString FileExtension() const override { return QStringLiteral("PDF"); }

    void Start(int PaperWidth, int PaperHeight, const QFont& Font) override;
    void NewPage() override;
    void EndPage() override {}
    void TextOut(double X, double Y, const QFont& Font, const QColor& BGColor, Qt::Alignment Alignment, const QString& Text) override;
    void AcceptGraphic(double Xoff, double Yoff, QObject* GControl) override;
    void Finish() override;
    // Ends a document whose Finish was held back while several reports went into it.
    void EndConcat();

    void SetDocumentInfo(const QString& Creator, const QString& Author, const QString& Title, const QString& Subject);
    void SetMargins(int TopMarg, int LeftMarg);
    // The colour of the texts that follow (the report's text controls set their font colour).
    void SetTextColor(const QColor& Value) { FTextColor = Value; }
    bool CompressionOn = true;
    // While set, Finish leaves the document open for the next report.
    bool Concatenating = false;
    // Text before graphics in each content stream.
    bool TextOnTop = false;
    // The page range, 0 meaning every page.
    int PDFFirstPage = 0, PDFLastPage = 0;
    // The document written without a file name.
    const QByteArray& Stream() const { return FStream; }
    int PageCount() const { return int(FPages.size()); }

    // The points of a page printer's pixels; the factor is the printer's pixels per native unit.
    static double PixelsToPoints(double Pixels, double Factor) { return Pixels / (Factor * 10) * 72 / 25.4; }
    static double NativeToPoints(double Native) { return Native * 0.1 * 72 / 25.4; }

protected:
    void StorePage() override;

private:
    struct TPage {
        double Width = 0, Height = 0;
    };
    bool PageInRange() const;
    void BeginPage();
    void Render(const TPDFItemRec& Item);
    void RenderImage(const TPDFItemRec& Item);
    void ShapeItem(TPDFItemRec Item, double Xoff, double Yoff);
    // The device factor of the report's page printer (pixels per native unit).
    double DeviceFactor() const;
    TPDFFontSubset& FontFor(const QGlyphRun& Run, int& Index);
    // Writes an object's bytes at the next position and notes its offset.
    void WriteObject(int Number, const QByteArray& Body);
    void Write(const QByteArray& Bytes);
    QByteArray InfoObject() const;

    QSaveFile FFile;
    QByteArray FStream;
    qint64 FWritten = 0;
    std::map<int, qint64> FOffsets;
    std::vector<TPage> FPages;
    QByteArray FGraphics, FText;
    bool FPageOpen = false;
    bool FReportFinished = false;
    bool FWriting = false;
    QColor FTextColor = Qt::black;
    QString FDocCreator = QStringLiteral("Brevants"), FDocAuthor, FDocTitle, FDocSubject;
    int FTopMargin = 0, FLeftMargin = 0;
    std::vector<std::unique_ptr<TPDFFontSubset>> FFonts;
    std::map<QString, int> FFontIndex;
};
