/*
 * Ties the life of the output stream to the export run: it is opened before the base class starts
 * and released before the base class finishes. Derived filters do their page work in ProcessPage,
 * which runs before the base class ends the page.
 */
#include "reportengine/BRXAbstractExportFilter.h"

#include "reportengine/BRError.h"

#include <QFile>

TBRXAbstractExportFilter::TBRXAbstractExportFilter(const QString& FileName) : TBRExportFilter(FileName) {}
TBRXAbstractExportFilter::~TBRXAbstractExportFilter() = default;

void TBRXAbstractExportFilter::Start(int PaperWidth, int PaperHeight, const QFont& Font)
{
    CreateStream(Filename());
    TBRExportFilter::Start(PaperWidth, PaperHeight, Font);
}

void TBRXAbstractExportFilter::EndPage()
{
    ProcessPage();
    TBRExportFilter::EndPage();
}

void TBRXAbstractExportFilter::Finish()
{
    CloseStream();
    TBRExportFilter::Finish();
}

void TBRXAbstractExportFilter::CreateStream(const QString& FileName)
{
    auto file = std::make_unique<QFile>(FileName);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EBRError(QStringLiteral("The file %1 cannot be created: %2").arg(FileName, file->errorString()));
    // Handed over only once open, so a failed creation leaves FStream as it was.
    FStream = std::move(file);
}

void TBRXAbstractExportFilter::CloseStream() { FStream.reset(); }
