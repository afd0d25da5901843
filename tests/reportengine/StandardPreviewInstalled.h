#pragma once
// The standard preview window installed as the program installs it at start-up (every preview
// opens it, and its Save offers PDF), for the scope of a test: afterwards the report printer
// has no preview window and the export filter library is as before, so that later tests of the
// binary meet neither.
#include "reportengine/BRPDFDocumentFilter.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/ExportFilter.h"
#include "reportengine/StandardPreview.h"

class TStandardPreviewInstalled {
public:
    TStandardPreviewInstalled() { TBRStandardPreviewInterface::Install(); }
    ~TStandardPreviewInstalled()
    {
        TBRPrinter::PreviewInterface = nullptr;
        ExportFilterLibrary().RemoveFilter(ExportFilterClassOf<TBRPDFDocumentFilter>(QStringLiteral("TBRPDFDocumentFilter")));
    }
    TStandardPreviewInstalled(const TStandardPreviewInstalled&) = delete;
    TStandardPreviewInstalled& operator=(const TStandardPreviewInstalled&) = delete;
};
