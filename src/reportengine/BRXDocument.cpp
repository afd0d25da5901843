/*
 * Holds a paged report document as a DOM tree, and loads, saves, views and converts it. Files,
 * streams and newly made documents pass through Adopt, which checks the text and then rebuilds
 * FPages, the list of page elements inside the tree. A running report instead adds its pages one
 * at a time through acceptPage, which needs a document set up by InitialiseDoc or a load. The
 * viewing methods create FViewer, give it this document and release it at the end, while the PDF
 * methods walk the same pages and pass their texts to a filter.
 */
#include "reportengine/BRXDocument.h"

#include "reportengine/BRCompositeReport.h"
#include "reportengine/BRError.h"
#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BRXDocumentFilter.h"
#include "reportengine/BRXPreviewInterface.h"
#include "reportengine/BandReport.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <cmath>

namespace {

// Millimetres: larger than any paper a printer takes (A0 is 1189 long).
constexpr double LargestPaper = 5000;

// Applies the attribute defaults of the document's internal declaration to the elements that
// lack them, as a validating reader would.
void ApplyDeclaredDefaults(QDomDocument& Dom)
{
    // The captures are element name, attribute name and default value. Only CDATA attributes with
    // a default in double quotes match; other declarations are passed over.
    static const QRegularExpression Attlist(
        QStringLiteral("<!ATTLIST\\s+(\\w+)\\s+(\\w+)\\s+CDATA\\s+\"([^\"]*)\"\\s*>"));
    const QString subset = Dom.doctype().internalSubset();
    for (auto m = Attlist.globalMatch(subset); m.hasNext();) {
        const QRegularExpressionMatch d = m.next();
        const QDomNodeList elements = Dom.elementsByTagName(d.captured(1));
        for (int i = 0; i < elements.length(); ++i) {
            QDomElement e = elements.item(i).toElement();
            // A value written in the document wins over the declared default.
            if (!e.hasAttribute(d.captured(2)))
                e.setAttribute(d.captured(2), d.captured(3));
        }
    }
}

// Calls Replace on every text below Node.
template <class F>
void ForEachText(QDomNode Node, const F& Replace)
{
    for (QDomNode child = Node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() || child.isCDATASection())
            child.setNodeValue(Replace(child.nodeValue()));
        else
            ForEachText(child, Replace);
    }
}

// Looks only at the nodes beside the root element and takes the first stylesheet instruction. The
// result is empty when there is none or when it has no href in double quotes. SaveToFile hands the
// address back to the prologue, so it survives loading and saving.
QString StyleSheetOf(const QDomDocument& Dom)
{
    static const QRegularExpression Href(QStringLiteral("href\\s*=\\s*\"([^\"]*)\""));
    for (QDomNode n = Dom.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isProcessingInstruction() && n.toProcessingInstruction().target() == u"xml-stylesheet")
            return Href.match(n.toProcessingInstruction().data()).captured(1);
    return {};
}

} // namespace

TBRXDocument::TBRXDocument(QObject* Owner) : QObject(Owner) {}

TBRXDocument::~TBRXDocument() = default;

// Checks Text completely in local variables before it touches the current document. On failure it
// returns false with the reason in FLoadError, and the document loaded before stays in use. Source
// is only the name used in the messages.
bool TBRXDocument::Adopt(const QByteArray& Text, const QString& Source)
{
    QDomDocument dom;
    QString message;
    int line = 0, column = 0;
    if (!dom.setContent(Text, &message, &line, &column)) {
        FLoadError = QStringLiteral("%1 is not a readable report document: %2 (line %3, column %4).")
                         .arg(Source, message)
                         .arg(line)
                         .arg(column);
        return false;
    }
    // Comes before the header checks, so a page size given only as a declared default is accepted
    // too.
    ApplyDeclaredDefaults(dom);
    const QDomElement header = dom.documentElement().firstChildElement(QStringLiteral("Header"));
    if (dom.documentElement().tagName() != u"QXDocument" || header.isNull()) {
        FLoadError = QStringLiteral("%1 is not a report document: it has no document header.").arg(Source);
        return false;
    }
    std::optional<double> size[2];
    const char* const names[] = {"Pagewidth", "Pageheight"};
    const char* const missing[] = {"page width missing", "page height missing"};
    for (int i = 0; i < 2; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        if (!header.hasAttribute(name)) {
            FLoadError = QStringLiteral("%1 is not a report document: %2.").arg(Source, QString::fromLatin1(missing[i]));
            return false;
        }
        size[i] = BRXReadNumber(header.attribute(name));
        // A width of 210 passes; 0, a negative number, 5001 or text that is no number is refused.
        if (!size[i] || *size[i] <= 0 || *size[i] > LargestPaper) {
            FLoadError = QStringLiteral("%1 is not a report document: the %2 \"%3\" is no paper size in millimetres.")
                             .arg(Source, name, header.attribute(name));
            return false;
        }
    }
    FDomDocument = dom;
    FStyleSheet = StyleSheetOf(dom);
    FPagewidth = *size[0];
    FPageheight = *size[1];
    const QDomNodeList orientation = dom.documentElement().elementsByTagName(QStringLiteral("Orientation"));
    // Any text other than "portrait", in whatever case, counts as landscape (1). Without the
    // element the earlier value stays.
    if (orientation.length() > 0)
        FOrientation = orientation.item(0).toElement().text().trimmed().toLower() == u"portrait" ? 0 : 1;
    RefreshPages();
    FDocumentLoaded = true;
    FLoadError.clear();
    FirstPage = 1;
    LastPage = Pagecount();
    // The viewing position survives a reload where it can: index 7 becomes 2 in a document of
    // three pages, and 0 in one without pages.
    FCurrentPage = std::clamp(FCurrentPage, 0, std::max(0, Pagecount() - 1));
    FPageItems.clear();
    FPageBands.clear();
    FTextindex.clear();
    return true;
}

// The elements are handles on nodes of FDomDocument, not copies: a change made through FPages
// changes the document. The list must be rebuilt whenever FDomDocument is replaced, or it would
// still refer to the old tree.
void TBRXDocument::RefreshPages()
{
    FPages.clear();
    const QDomNodeList pages = FDomDocument.elementsByTagName(QStringLiteral("Page"));
    FPages.reserve(pages.length());
    for (int i = 0; i < pages.length(); ++i)
        FPages.push_back(pages.item(i).toElement());
}

bool TBRXDocument::LoadFromFile(const QString& filename)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly)) {
        FLoadError = QStringLiteral("%1 cannot be opened: %2").arg(filename, file.errorString());
        return false;
    }
    if (!Adopt(file.readAll(), filename))
        return false;
    // Set only after a successful load, so it keeps naming the file of the document in use.
    CurrentFile = filename;
    return true;
}

bool TBRXDocument::ExternalLoadFromFile(const QString& filename)
{
    if (!LoadFromFile(filename))
        return false;
    // A document opened without a running report gets an empty one, owned here, to act as the
    // current report.
    FOwnReport = std::make_unique<TBandReport>();
    FCurrentBR = FOwnReport.get();
    return true;
}

bool TBRXDocument::LoadFromStream(QIODevice& instream)
{
    if (!instream.isOpen() && !instream.open(QIODevice::ReadOnly)) {
        FLoadError = QStringLiteral("The report document stream cannot be read.");
        return false;
    }
    // The stream is read from its start, wherever the caller left its position. One that is not
    // open yet is opened here, which SaveReportAsXML and ViewCompositeReport rely on.
    instream.seek(0);
    return Adopt(instream.readAll(), QStringLiteral("The report document"));
}

// Writes the root element only. SaveToFile puts the prologue in front of it; SaveToStream sends it
// as it is.
QByteArray TBRXDocument::Markup() const
{
    QString markup;
    QTextStream stream(&markup);
    FDomDocument.documentElement().save(stream, 1);
    return markup.toUtf8();
}

void TBRXDocument::SaveToFile(const QString& filename) const
{
    if (!FDocumentLoaded)
        return;
    const QByteArray bytes = BRXPrologueLines(FStyleSheet).join(QStringLiteral("\r\n")).toUtf8() + "\r\n" + Markup();
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
    // untouched.
    QSaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EBRError(QStringLiteral("The report document %1 could not be written: %2").arg(filename, file.errorString()));
}

void TBRXDocument::SaveToStream(QIODevice& outstr) const
{
    if (FDocumentLoaded)
        outstr.write(Markup());
}

// Pagenum counts from 0; a number out of range gives a null element.
QDomElement TBRXDocument::GetPage(int Pagenum) const
{
    if (Pagenum < 0 || Pagenum >= Pagecount())
        return {};
    return FPages[size_t(Pagenum)];
}

void TBRXDocument::AddPage(const QDomElement& pagenode)
{
    // pagenode may belong to another document, so a deep copy is imported first. FPages gets the
    // copy that now stands in this tree, not the caller's node.
    FPages.push_back(FDomDocument.documentElement().appendChild(FDomDocument.importNode(pagenode, true)).toElement());
    LastPage = Pagecount();
}

// Builds the text of a document without pages and sends it through Adopt, so it meets the same
// rules as a loaded one and replaces the current document. Sizes are in millimetres; one that
// Adopt refuses ends in an exception.
void TBRXDocument::InitialiseDoc(const QString& title, double pagewidth, double pageheight, const QString& papername,
                                 const QString& orient, const QString& stylesheetURI)
{
    TBRXHeader header;
    header.Pagewidth = pagewidth;
    header.Pageheight = pageheight;
    header.Title = title;
    header.Creator = QStringLiteral("BRXDocumentFilter");
    header.Orientation = QStringLiteral("Portrait");
    QStringList lines = BRXPrologueLines(stylesheetURI);
    lines.append(QStringLiteral("<QXDocument>"));
    lines.append(BRXHeaderLines(header));
    lines.append(QStringLiteral("</QXDocument>"));
    if (!Adopt(lines.join(QStringLiteral("\r\n")).toUtf8(), QStringLiteral("The new report document")))
        throw EBRError(FLoadError);
}

void TBRXDocument::ReplaceToken(const QString& token, const QString& replacement)
{
    if (!FDocumentLoaded || token.isEmpty())
        return;
    // In the texts only: a replacement holding markup characters stays text.
    ForEachText(FDomDocument.documentElement(), [&](QString text) { return text.replace(token, replacement); });
}

// Writes page numbers counted from 1 and the total into the texts of the pages present now; pages
// added later keep their tokens. The page token is replaced first, so it must not occur inside the
// count token: with "#P" and "#PC", page 2 would turn "#PC" into "2C". An empty token is skipped.
void TBRXDocument::ReNumberpages(const QString& pagetoken, const QString& counttoken)
{
    const QString count = QString::number(Pagecount());
    for (int k = 0; k < Pagecount(); ++k) {
        const QString number = QString::number(k + 1);
        ForEachText(FPages[size_t(k)], [&](QString text) {
            if (!pagetoken.isEmpty())
                text.replace(pagetoken, number);
            if (!counttoken.isEmpty())
                text.replace(counttoken, count);
            return text;
        });
    }
}

void TBRXDocument::AddHint(const QString& controlName, const QString& hintText) { FHintlist.push_back({controlName, hintText}); }

// When a control was given several hints, the first one added is returned; an unknown name gives
// an empty text.
QString TBRXDocument::GetHint(const QString& cName) const
{
    for (const THintItem& item : FHintlist)
        if (item.controlID == cName)
            return item.hint;
    return {};
}

// Does nothing when there is no current report or it has no handler.
void TBRXDocument::FireEvent(TPrevEventType eventNum, const QString& cName, const QString& CText, int rec)
{
    if (FCurrentBR && FCurrentBR->OnPrevXEvent)
        FCurrentBR->OnPrevXEvent(this, eventNum, cName, CText, rec);
}

TCustomBandReport* TBRXDocument::Report() const { return FCurrentBR; }

void TBRXDocument::SetReport(TCustomBandReport* Value)
{
    if (!Value)
        throw EBRError(QStringLiteral("Cannot assign a nil BandReport property"));
    FCurrentBR = Value;
}

void TBRXDocument::SetOrientation(TPrinterOrientation Value)
{
    FPOrientation = Value;
    FOrientation = Value == TPrinterOrientation::poPortrait ? 0 : 1;
}

void TBRXDocument::SetDocumentFile(const QString& Value)
{
    if (LoadFromFile(Value))
        RenderPage(FCurrentPage);
    FDocumentFile = Value;
}

void TBRXDocument::BeginViewing()
{
    // With no factory registered, the base class itself is created, so the calls that follow have
    // an object to work on.
    FViewer = BRXMLPreviewInterfaceClass ? BRXMLPreviewInterfaceClass() : std::make_unique<TBRXMLPreviewInterface>();
    FSearchText.clear();
    SetImageControl(FViewer->GetImageControl());
}

void TBRXDocument::EndViewing() { FViewer.reset(); }

void TBRXDocument::ViewReport(TCustomBandReport& BReport) { RunIntoViewer(BReport, false); }

// The pages arrive while the window is open; a modal window waits for the user once the
// report has finished.
void TBRXDocument::ViewReportModal(TCustomBandReport& BReport) { RunIntoViewer(BReport, true); }

// Shows the report while it runs: the filter works page by page and hands its finished pages to
// this document. The document must be initialised before the export starts, because acceptPage
// drops pages while none is loaded.
void TBRXDocument::RunIntoViewer(TCustomBandReport& BReport, bool Modal)
{
    FLoadedFromFile = false;
    FDisplayFinished = false;
    SetReport(&BReport);
    FTitle = BReport.ReportTitle;
    BeginViewing();
    TBRXDocumentFilter filter{QString()};
    filter.FBRXDocument = this;
    filter.FCompressImages = true;
    const TBRPage& page = BReport.Page();
    try {
        // The page measures in tenths of a millimetre, the document in millimetres: 2100 becomes
        // 210.
        InitialiseDoc(BReport.ReportTitle, page.NativeWidth() / 10, page.NativeLength() / 10, QStringLiteral("paper"),
                      QStringLiteral("portrait"), QString());
        FViewer->SetDocument(this);
        FViewer->Show();
        filter.FSinglePageMode = true;
        BReport.SetShowProgress(ShowProgress);
        BReport.ExportToFilter(filter);
        if (Modal)
            FViewer->ShowModal();
    } catch (...) {
        // Releases the viewer before passing the exception on, so that no later page or event
        // reaches a window of a failed run.
        EndViewing();
        throw;
    }
    EndViewing();
}

// Unlike RunIntoViewer, exports everything into memory first and loads the result as one document,
// so the window opens on a complete set of pages. Returns false when there is no first report or
// the result cannot be loaded.
bool TBRXDocument::ViewCompositeReport(TBRCompositeReport& CReport)
{
    FLoadedFromFile = false;
    FTitle = CReport.ReportTitle;
    TBRXDocumentFilter filter{QString()};
    filter.FCompressImages = true;
    CReport.ExportToFilter(filter);
    // The window reads the first report's settings.
    if (!CReport.FirstReport())
        return false;
    SetReport(CReport.FirstReport());
    // QBuffer works on this array without copying it, so the array has to outlive the buffer.
    QByteArray data = filter.StreamData();
    QBuffer stream(&data);
    if (!LoadFromStream(stream))
        return false;
    FTitle = CReport.ReportTitle;
    FDisplayFinished = true;
    BeginViewing();
    FViewer->SetDocument(this);
    RenderPage(FCurrentPage);
    FViewer->ReportCompleted(Pagecount());
    FViewer->Show();
    EndViewing();
    return true;
}

void TBRXDocument::ViewDocument(bool modal)
{
    if (!FDocumentLoaded)
        return;
    BeginViewing();
    FViewer->SetDocument(this);
    RenderPage(FCurrentPage);
    if (modal)
        FViewer->ShowModal();
    else
        FViewer->Show();
    EndViewing();
}

// A stream takes precedence over the file name, which is then ignored. On false, FLoadError holds
// the reason and no viewer has been created.
bool TBRXDocument::LoadAndViewXML(const QString& filename, QIODevice* inStream, bool modal)
{
    bool loaded = false;
    if (inStream)
        loaded = LoadFromStream(*inStream);
    else if (QFile::exists(filename))
        loaded = LoadFromFile(filename);
    else
        FLoadError = QStringLiteral("%1 does not exist.").arg(filename);
    if (!loaded)
        return false;
    BeginViewing();
    // True only while the viewer is in use, also when the document came from a stream.
    FLoadedFromFile = true;
    FDisplayFinished = true;
    FViewer->SetDocument(this);
    RenderPage(FCurrentPage);
    FViewer->ReportCompleted(Pagecount());
    if (modal)
        FViewer->ShowModal();
    else
        FViewer->Show();
    FLoadedFromFile = false;
    EndViewing();
    return true;
}

// The exported report is loaded here before it is saved, so it replaces the current document. A
// result that cannot be loaded returns false; a file that cannot be written throws.
bool TBRXDocument::SaveReportAsXML(TCustomBandReport& BReport, const QString& fileName)
{
    TBRXDocumentFilter filter{QString()};
    filter.FCompressImages = true;
    BReport.SetShowProgress(ShowProgress);
    BReport.ExportToFilter(filter);
    QByteArray data = filter.StreamData();
    QBuffer stream(&data);
    if (!LoadFromStream(stream))
        return false;
    SaveToFile(fileName);
    return true;
}

// Takes one page as lines of markup. A declaration is put in front so that the lines parse as a
// small document of their own; lines that do not parse or hold no page are dropped without a
// message.
void TBRXDocument::acceptPage(const QStringList& plist)
{
    QDomDocument fragment;
    if (!fragment.setContent(QStringLiteral("<?xml version=\"1.0\"?>\r\n").append(plist.join(QStringLiteral("\r\n")))))
        return;
    const QDomElement page = fragment.elementsByTagName(QStringLiteral("Page")).item(0).toElement();
    if (page.isNull() || !FDocumentLoaded)
        return;
    AddPage(page);
    // The viewer counts pages from 1 and the index from 0: for the third page they get 3 and 2.
    if (FViewer)
        FViewer->newpage(Pagecount());
    IndexOnePage(Pagecount() - 1);
}

void TBRXDocument::FinishReport()
{
    if (FViewer)
        FViewer->ReportCompleted(-1);
    FDisplayFinished = true;
}

// PDF conversion ----------------------------------------------------------------------------

void TBRXDocument::SaveAsPDFStream(QIODevice& pdfstream)
{
    // With no file name, the PDF is taken from the filter's own buffer once SaveAsPDF has finished
    // it. A short write counts as a failure.
    TBRPDFDocumentFilter filter{QString()};
    SaveAsPDF(filter);
    if (pdfstream.write(filter.Stream()) != filter.Stream().size())
        throw EBRError(QStringLiteral("The PDF could not be written. %1").arg(pdfstream.errorString()));
}

void TBRXDocument::SaveAsPDFFile(const QString& pdffile)
{
    TBRPDFDocumentFilter filter(pdffile);
    SaveAsPDF(filter);
}

// The filter expects this order: owner and document information, Start, then NewPage ahead of each
// page's items, and Finish last. The pages share the one size from the document header.
void TBRXDocument::SaveAsPDF(TBRPDFDocumentFilter& Filter)
{
    if (!FDocumentLoaded)
        throw EBRError(QStringLiteral("No document is loaded."));
    Filter.SetOwner(this);
    Filter.SetDocumentInfo(QStringLiteral("Orvan4"), QString(), FTitle, QString());
    // The filter takes tenths of a millimetre; the document holds millimetres.
    Filter.Start(int(std::lround(FPagewidth * 10)), int(std::lround(FPageheight * 10)), QFont());
    for (int p = 0; p < Pagecount(); ++p) {
        Filter.NewPage();
        PDFOnePage(Filter, p);
    }
    Filter.Finish();
}

void TBRXDocument::PDFOnePage(TBRPDFDocumentFilter& Filter, int pagenum)
{
    int skipped = 0;
    for (const QDomElement& item : BRXLayeredItems(GetPage(pagenum), skipped))
        if (BRXItemType(item) == u"text")
            PDFText(Filter, item);
}

void TBRXDocument::PDFText(TBRPDFDocumentFilter& Filter, const QDomElement& Item)
{
    const std::optional<double> X = BRXAttribute(Item, QStringLiteral("X")), Y = BRXAttribute(Item, QStringLiteral("Y")),
                                H = BRXAttribute(Item, QStringLiteral("Height"));
    // A missing colour is read as black; one that is present but unreadable makes the item drop
    // out below.
    const std::optional<QColor> color = BRXReadColor(Item.attribute(QStringLiteral("Color"), QStringLiteral("#000000")));
    // An item that cannot be read is left out.
    if (!X || !Y || !H || !color || *H <= 0)
        return;
    QFont font(Item.attribute(QStringLiteral("Font")).trimmed());
    // The item's height serves as the point size, in whole points and at least 1: 11.6 becomes 12
    // and 0.3 becomes 1.
    font.setPointSizeF(std::max(1.0, std::round(*H)));
    font.setBold(Item.attribute(QStringLiteral("FW")).toLower() == u"bold");
    font.setItalic(Item.attribute(QStringLiteral("Dec")).toLower().contains(u"italic"));
    Filter.SetTextColor(*color);
    // Positions go from millimetres to the filter's tenths: 25.4 becomes 254.
    Filter.TextOut(*X * 10, *Y * 10, font, QColor(Qt::black), Qt::AlignLeft, BRXItemText(Item));
}
