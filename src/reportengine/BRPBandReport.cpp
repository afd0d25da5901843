#include "reportengine/BRPBandReport.h"

#include "reportengine/BRGroup.h"
#include "reportengine/BRPChildBand.h"

#include <QGuiApplication>
#include <cmath>

TBRCustomBand* TBRPBandReport::FindBandNamed(const QString& Name) const
{
    for (TBRCustomBand* band : OwnedBands())
        if (band->Name() == Name)
            return band;
    return nullptr;
}

bool TBRPBandReport::PrepareReportPrint()
{
    if (ReportPrintPrepared)
        return true;
    ReportPrintPrepared = true;
    TBRCustomBand* label = FindBandNamed(QStringLiteral("LabelBand"));
    if (!label)
        label = FindBandNamed(QStringLiteral("DetailBand"));
    DetailBand = label;
    if (LabelSettings.FirstLabel > 1 && label) {
        SkipLabelsBand1 = &CreateBandOf<TBRGroup>();
        SkipLabelsBand2 = &CreateBandOf<TBRPChildBand>();
        SkipLabelsBand3 = &CreateBandOf<TBRPChildBand>();
        SkipLabelsBand1->Size().SetNativeHeight(0);
        SkipLabelsBand2->Size().SetNativeHeight(0);
        SkipLabelsBand2->SetParentBand(SkipLabelsBand1);
        SkipLabelsBand3->SetParentBand(SkipLabelsBand2);
        const TBRCustomBand* spacer = FindBandNamed(QStringLiteral("RowSpace"));
        const double spacing = spacer ? spacer->Size().NativeHeight() : 0;
        const double labelHeight = label->Size().NativeHeight();
        const TBRPage& page = Page();
        // Rows per column; at least one, so that a band taller than the page skips nothing.
        const int rows = std::max(1, int(std::lround((page.NativeLength() - page.NativeTopMargin() - page.NativeBottomMargin() + spacing)
                                                     / (labelHeight + spacing))));
        int skip = LabelSettings.FirstLabel - 1;
        // Whole columns skipped: one column break, taken by the empty band before the rows
        // (a second break on the band of rows would skip another column).
        if (skip >= rows) {
            skip %= rows;
            SkipLabelsBand2->ForceNewColumn = true;
        }
        SkipLabelsBand3->Size().SetNativeHeight(skip * (labelHeight + spacing));
    }
    if (PrepareAutomatically) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        struct TRestore {
            ~TRestore() { QGuiApplication::restoreOverrideCursor(); }
        } restore;
        TCustomBandReport::Prepare();
        TotalPageCount = BRPrinter() ? BRPrinter()->PageCount() : 0;
    }
    return true;
}

void TBRPBandReport::DoneReportPrint()
{
    if (!ReportPrintPrepared)
        return;
    ReportPrintPrepared = false;
    for (TBRCustomBand* band : {static_cast<TBRCustomBand*>(SkipLabelsBand3), static_cast<TBRCustomBand*>(SkipLabelsBand2),
                                static_cast<TBRCustomBand*>(SkipLabelsBand1)})
        if (band)
            RemoveBand(*band);
    SkipLabelsBand1 = nullptr;
    SkipLabelsBand2 = SkipLabelsBand3 = nullptr;
    DetailBand = nullptr;
    TotalPageCount = 0;
}

void TBRPBandReport::Around(const std::function<void()>& Operation)
{
    if (!PrepareReportPrint())
        return;
    struct TDone {
        TBRPBandReport& Report;
        ~TDone() { Report.DoneReportPrint(); }
    } done{*this};
    Operation();
}

void TBRPBandReport::Print() { Around([this] { TCustomBandReport::Print(); }); }
void TBRPBandReport::Preview() { Around([this] { TCustomBandReport::Preview(); }); }
void TBRPBandReport::PreviewModal() { Around([this] { TCustomBandReport::PreviewModal(); }); }
void TBRPBandReport::ExportToFilter(TBRExportFilter& Filter) { Around([&] { TCustomBandReport::ExportToFilter(Filter); }); }

void TBRPBandReport::Prepare()
{
    if (PrepareReportPrint())
        TCustomBandReport::Prepare();
}
