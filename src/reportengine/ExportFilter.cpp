/*
 * Gives export filters a base whose drawing calls discard their content, and keeps the registry
 * where filters are found. Registration builds a throwaway filter to read its name and extension;
 * lookup and the save dialog text then use those stored copies, in registration order. Of the base
 * run calls only Start and Finish act, switching the active flag.
 */
#include "reportengine/ExportFilter.h"

QString SaveTypeExtension(TPrevSaveType Type)
{
    // Indexed by the enum's value, so the order must follow TPrevSaveType: stXL is 2 and gives
    // ".XLS". A new save type needs its text at the same position.
    static const char* const Extensions[] = {".BRP", ".PDF", ".XLS", ".HTML", ".RTF", ".CSV", ".TXT", ".XML", ".XLSX"};
    return QString::fromLatin1(Extensions[int(Type)]);
}

TBRExportFilter::TBRExportFilter(const QString& FileName) : FFilename(FileName) {}
TBRExportFilter::~TBRExportFilter() = default;

QString TBRExportFilter::Description() const { return QStringLiteral("Abstract non-working export filter"); }
QString TBRExportFilter::FileExtension() const { return {}; }
QString TBRExportFilter::Name() const { return QStringLiteral("Abstract filter"); }
QString TBRExportFilter::Vendor() const { return QStringLiteral("Orvan"); }
bool TBRExportFilter::Streaming() const { return false; }
void TBRExportFilter::Start(int PaperWidth, int PaperHeight, const QFont& Font) { FActive = true; }
void TBRExportFilter::EndPage() {}
void TBRExportFilter::Finish() { FActive = false; }
void TBRExportFilter::NewPage() {}
void TBRExportFilter::AcceptGraphic(double Xoff, double Yoff, QObject* GControl) {}
void TBRExportFilter::AcceptTextControl(double Xoff, double Yoff, QObject* GControl) {}
void TBRExportFilter::AcceptBand(QObject* Band, double Xoff, double Yoff, double Expanded) {}
void TBRExportFilter::TextOut(double X, double Y, const QFont& Font, const QColor& BGColor, Qt::Alignment Alignment, const QString& Text) {}
void TBRExportFilter::TextOutRec(const TExportInfoRec& ExportInfo) {}

void TBRExportFilterLibrary::AddFilter(const TBRExportFilterClass& Filter)
{
    for (const TBRExportFilterLibraryEntry& entry : FFilterList)
        if (entry.ExportFilterClass.ClassName == Filter.ClassName)
            return;
    // The probe gets an empty file name, so a filter's constructor must accept one.
    const std::unique_ptr<TBRExportFilter> probe = Filter.Create(QString());
    FFilterList.push_back({Filter, probe->Name(), probe->FileExtension(), 0});
}

void TBRExportFilterLibrary::RemoveFilter(const TBRExportFilterClass& Filter)
{
    const QString name = Filter.Create(QString())->Name();
    const auto it = std::find_if(FFilterList.begin(), FFilterList.end(), [&](const auto& e) { return e.FilterName == name; });
    if (it != FFilterList.end())
        FFilterList.erase(it);
}

const TBRExportFilterLibraryEntry* TBRExportFilterLibrary::GetFilterByExtension(const QString& Extension) const
{
    // The first match wins, ignoring case. The returned pointer points into the vector, so adding
    // or removing a filter can invalidate it.
    for (const TBRExportFilterLibraryEntry& entry : FFilterList)
        if (entry.Extension.compare(Extension, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

QString TBRExportFilterLibrary::SaveDialogFilterString() const
{
    QString result = QStringLiteral("Brevant file(*.BRP)|*.BRP");
    // A filter named "Table" with extension "CSV" adds "|Table (*.CSV)|*.CSV", so extensions are
    // expected without a leading dot.
    for (const TBRExportFilterLibraryEntry& entry : FFilterList)
        result += QStringLiteral("|%1 (*.%2)|*.%2").arg(entry.FilterName, entry.Extension);
    return result;
}

TBRExportFilterLibrary& ExportFilterLibrary()
{
    static TBRExportFilterLibrary library;
    return library;
}
