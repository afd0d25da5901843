#include "reportengine/BRPAbstractExportFilter.h"

void TBRPAbstractExportFilter::Start(int PaperWidth, int PaperHeight, const QFont& Font)
{
    TBRExportFilter::Start(PaperWidth, PaperHeight, Font);
    FPaperWidth = PaperWidth;
    FPaperHeight = PaperHeight;
}

void TBRPAbstractExportFilter::ProcessPage()
{
    FPageProcessed = true;
    StorePage();
}
