#pragma once
// The base of every export filter, the registry of filter classes by file extension, and
// the small types a filter is handed. A report in an export run calls Start once, then per
// page EndPage and NewPage (EndPage also before the first page), passes its content through
// AcceptGraphic, TextOut or TextOutRec, and ends with EndPage and Finish.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TBRPrinter;

enum class TExportType { exptText, exptNumeric, exptFormula };
enum class TXLNumFormat {
    nfGeneral, nfInteger, nfDec2, nfIntRound, nfCurrencyNS, nfCurrency, nfCurrency2, nfCurrencyDec,
    nfCurrencyDec2, nfPercent, nfPercentDec2, nfFraction, nfFraction2, nfDate1, nfDate2, nfDate3, nfDate4,
    nfTime1, nfTime2, nfTime3, nfTime4, nfDateTime
};
enum class TTextEncoding {
    AnsiEncoding, ASCIIEncoding, BigEndianUnicodeEncoding, DefaultEncoding, UnicodeEncoding, UTF7Encoding, UTF8Encoding
};
// The save types a report can prefer in the preview's Save.
enum class TPrevSaveType { stBRP, stPDF, stXL, stHTML, stRTF, stCSV, stASCII, stXML, stXLSX };
QString SaveTypeExtension(TPrevSaveType Type);

struct TExportInfoRec {
    double Xpos = 0, Ypos = 0;
    QFont Font;
    QColor BGColor;
    Qt::Alignment Alignment = Qt::AlignLeft;
    QString Text;
    int Column = 0;
    TExportType ExportAs = TExportType::exptText;
    QString ControlName;
    double ControlWidth = 0, controlHeight = 0, controlLeft = 0, controlTop = 0;
    TXLNumFormat XLNumFormat = TXLNumFormat::nfGeneral;
    Qt::Alignment VAlignment = Qt::AlignTop;
    // The text's own colour (a font here carries none).
    QColor FontColor = Qt::black;
};

class TBRExportFilter {
public:
    explicit TBRExportFilter(const QString& FileName);
    virtual ~TBRExportFilter();

    virtual QString Description() const;
    virtual QString FileExtension() const;
    virtual QString Name() const;
    virtual QString Vendor() const;
    virtual bool Streaming() const;
    virtual void Start(int PaperWidth, int PaperHeight, const QFont& Font);
    virtual void EndPage();
    virtual void Finish();
    virtual void NewPage();
    virtual void AcceptGraphic(double Xoff, double Yoff, QObject* GControl);
    virtual void AcceptTextControl(double Xoff, double Yoff, QObject* GControl);
    virtual void AcceptBand(QObject* Band, double Xoff, double Yoff, double Expanded);
    virtual void TextOut(double X, double Y, const QFont& Font, const QColor& BGColor, Qt::Alignment Alignment, const QString& Text);
    virtual void TextOutRec(const TExportInfoRec& ExportInfo);

    bool Active() const { return FActive; }
    void SetActive(bool Value) { FActive = Value; }
    QString Filename() const { return FFilename; }
    QObject* Owner() const { return FOwner; }
    void SetOwner(QObject* Value) { FOwner = Value; }
    TBRPrinter* OriginalBRPrinter() const { return FOriginalBRPrinter; }
    void SetOriginalBRPrinter(TBRPrinter* Value) { FOriginalBRPrinter = Value; }

    // The line buffer in which text-based filters build their document.
    QStringList finalDoc;

private:
    TBRPrinter* FOriginalBRPrinter = nullptr;
    bool FActive = false;
    QString FFilename;
    QObject* FOwner = nullptr;
};

// A filter class: its name and how to make one for a file name.
struct TBRExportFilterClass {
    QString ClassName;
    std::function<std::unique_ptr<TBRExportFilter>(const QString& FileName)> Create;
};

template <class T>
TBRExportFilterClass ExportFilterClassOf(const QString& ClassName)
{
    return {ClassName, [](const QString& FileName) { return std::make_unique<T>(FileName); }};
}

struct TBRExportFilterLibraryEntry {
    TBRExportFilterClass ExportFilterClass;
    QString FilterName;
    QString Extension;
    int XLSXMargin = 0;
};

class TBRExportFilterLibrary {
public:
    void AddFilter(const TBRExportFilterClass& Filter);
    void RemoveFilter(const TBRExportFilterClass& Filter);
    const TBRExportFilterLibraryEntry* GetFilterByExtension(const QString& Extension) const;
    QString SaveDialogFilterString() const;
    const std::vector<TBRExportFilterLibraryEntry>& Filters() const { return FFilterList; }

private:
    std::vector<TBRExportFilterLibraryEntry> FFilterList;
};

// The one library of the program; empty unless a filter is registered.
TBRExportFilterLibrary& ExportFilterLibrary();

// A text encoding that answers size questions only.
class TBRTextEncoding {
public:
    int GetMaxByteCount(int CharCount) const { return 0; }
    int GetMaxCharCount(int ByteCount) const { return ByteCount; }
    QByteArray GetPreamble() const { return {}; }
};
