/*
 * Prints one band at the report's current position and moves that position down. PrintContents
 * runs the whole sequence: the BeforePrint event, the child before, a forced break or the space
 * test of MakeSpace, the background, the printables, the advance, AfterPrint and the child after.
 * PrintPrintables repeats over new columns until its printables are finished. The position, page
 * and controller belong to the parent report, and the BreakFlag of its run context is shared by
 * all bands, so each step that sets it must leave it right for the next. FExpanded carries the
 * growth of the printables over to AdvanceCurrentY.
 */
#include "reportengine/BRBand.h"

#include "reportengine/BRGroup.h"
#include "reportengine/BRLog.h"
#include "reportengine/BandReport.h"
#include "reportengine/ExportFilter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

struct TBandTypeText {
    const char16_t* Caption;
    const char16_t* Prefix;
};
// Indexed by the number of the TBRBandType value, so the rows must keep the order of that enum:
// rbDetail is 2 and finds "Detail".
constexpr TBandTypeText BandTypeTexts[] = {
    {u"Title", u"TitleBand"}, {u"Page Header", u"PageHeaderBand"}, {u"Detail", u"DetailBand"},
    {u"Page Footer", u"PageFooterBand"}, {u"Summary", u"SummaryBand"}, {u"Group Header", u"GroupHeaderBand"},
    {u"Group Footer", u"GroupFooterBand"}, {u"Sub Detail", u"SubDetailBand"}, {u"Column Header", u"ColumnHeaderBand"},
    {u"Overlay", u"OverlayBand"}, {u"Wild", u"WildBand"}, {u"Child", u"ChildBand"},
};

// The types for which PrintContents tests a forced break in its later branches. Plain details are
// absent because they have a branch of their own there.
bool OneOfTheBreakingSix(TBRBandType Type)
{
    using enum TBRBandType;
    return Type == rbSummary || Type == rbGroupHeader || Type == rbGroupFooter || Type == rbSubDetail || Type == rbWild
        || Type == rbChild;
}

} // namespace

TBRCustomBand::TBRCustomBand(TCustomBandReport& Report) : FParentReport(Report)
{
    FSize.SetParentReport(&Report);
    // The starting height is 40 screen pixels, turned into native units.
    FSize.SetNativeHeight(40 / BRScreenPixelsPerNative);
    Font = Report.Font;
}

TBRCustomBand::~TBRCustomBand() = default;

QString TBRCustomBand::BandTypeCaption() const { return QString::fromUtf16(BandTypeTexts[int(FBRBandType)].Caption); }
QString TBRCustomBand::BandTypeNamePrefix() const { return QString::fromUtf16(BandTypeTexts[int(FBRBandType)].Prefix); }

void TBRCustomBand::SetBandType(TBRBandType Value)
{
    FBRBandType = Value;
    FParentReport.RebuildBandList();
}

// A loop in the chain would make RequiredHeight call itself without end, so the chain is walked
// from Value before it is stored. A null Value ends the link.
void TBRCustomBand::SetLinkBand(TBRCustomBand* Value)
{
    for (TBRCustomBand* b = Value; b; b = b->FLinkBand)
        if (b == this)
            return;
    FLinkBand = Value;
}

// The link is stored in the child alone, so the parent finds it by searching the report's bands;
// with several children the first in the list counts.
TBRChildBand* TBRCustomBand::ChildBand() const
{
    for (TBRCustomBand* band : FParentReport.BandList())
        if (auto* child = dynamic_cast<TBRChildBand*>(band); child && child->ParentBand() == this)
            return child;
    return nullptr;
}

void TBRCustomBand::SetHasChild(bool Value)
{
    TBRChildBand* child = ChildBand();
    if (Value && !child) {
        FParentReport.CreateBandOf<TBRChildBand>().SetParentBand(this);
    } else if (!Value && child) {
        // The grandchild is moved up before the child goes, so that it does not keep a pointer to
        // a removed band: A, B, C becomes A, C.
        if (TBRChildBand* grandChild = child->ChildBand())
            grandChild->SetParentBand(this);
        FParentReport.RemoveBand(*child);
    }
}

void TBRCustomBand::InsertPrintable(std::unique_ptr<TBRPrintable> Printable)
{
    // Left 1 pixel, or 10 pixels right of the right-most printable already there.
    double left = 1 / BRScreenPixelsPerNative;
    // With one printable at 20 pixels and 50 wide, the new one starts at 80. Widths count even
    // when the printable is disabled.
    for (const auto& p : FPrintables)
        left = std::max(left, p->Size().NativeLeft() + p->Size().NativeWidth() + 10 / BRScreenPixelsPerNative);
    Printable->Font = Font;
    FParentReport.NameNewPrintable(*Printable);
    Printable->SetParent(this, &FParentReport);
    Printable->Size().SetNativeLeft(left);
    FPrintables.push_back(std::move(Printable));
}

// With links, heights of 30, 20 and 10 reserve 60, so a linked chain is moved to the next column
// together. The recursion ends because SetLinkBand refuses loops.
double TBRCustomBand::RequiredHeight(bool WithLinks) const
{
    double height = FSize.NativeHeight();
    // The linked chain is reserved whole: each linked band's design height once.
    if (WithLinks && FLinkBand)
        height += FLinkBand->RequiredHeight(true);
    return height;
}

// Returns true if the band fits where the report stands. Otherwise it normally starts a new column
// and returns false; the band is then printed at the new position, which PrintContents relies on
// without looking at the result.
bool TBRCustomBand::MakeSpace()
{
    TCustomBandReport& report = FParentReport;
    const int h = int(std::lround(RequiredHeight(true)));
    const double printable = report.Page().NativeLength() - (report.Page().NativeTopMargin() + report.Page().NativeBottomMargin());
    // A band taller than a whole page fits at the top of a column only: printed there it is
    // cut off at the page's end, and the bands after it go on in the next column.
    const bool taller = h > printable;
    const bool atColumnTop = report.FCurrentY <= report.FColumnBodyTop;
    // Before the first page nothing fits, which makes the first band begin page 1. After that a
    // page footer is let through without a space test. With 300 units left, a band of 400 fails on
    // a page of 1000, but one of 1200 passes if it stands at the column top.
    const bool fits = report.PageCount() > 0
        && (FBRBandType == TBRBandType::rbPageFooter || (!taller && report.AvailableSpace() >= h) || (taller && atColumnTop));
    if (taller && report.PageCount() > 0)
        qCWarning(lcReport).noquote() << QStringLiteral("Report \"%1\": %2 is taller than the page and is cut off")
                                             .arg(report.ReportTitle, Name());
    if (fits) {
        if (FBRBandType == TBRBandType::rbDetail)
            FParentReport.RunContext().BreakFlag = false;
        return true;
    }
    // Set before NewColumn, so that the flag is already in force for whatever is printed during
    // the change of column.
    FParentReport.RunContext().BreakFlag = FBRBandType == TBRBandType::rbDetail;
    // A continuous page that has begun is not broken; the band simply goes on at the current
    // position.
    if (!(report.Page().Continuous && report.PageCount() > 0))
        report.NewColumn();
    return false;
}

// The sum is rounded once: 50.4 and a growth of 10.3 move the position by 61, where rounding each
// would give 60.
void TBRCustomBand::AdvanceCurrentY() { FParentReport.FCurrentY += int(std::lround(FSize.NativeHeight() + FExpanded)); }

// Measures how high the band will become without printing it. The lowest bottom edge of the
// enabled, expanding printables decides, and the space that printable had below it in the design
// is added again. At one pixel per unit, a band of 100 with a printable at 20, designed 30 high
// and needing 120, gives 140 plus a gap of 51, so 191.
void TBRCustomBand::ExpandedHeight(double& NewHeight)
{
    FExpandedHeight = FSize.NativeHeight();
    double gap = 0;
    const double bandPixels = FSize.NativeHeight() * BRScreenPixelsPerNative;
    for (const auto& p : FPrintables) {
        if (!p->Enabled || !p->ExpandsBand())
            continue;
        double needed = p->PixelHeight();
        p->GetExpandedHeight(needed);
        const double bottom = (p->PixelTop() + needed) / BRScreenPixelsPerNative;
        if (bottom > FExpandedHeight) {
            FExpandedHeight = bottom;
            gap = (bandPixels + 1 - p->PixelTop() - p->PixelHeight()) / BRScreenPixelsPerNative;
        }
    }
    NewHeight = FExpandedHeight + (gap > 0 ? gap : 0);
}

bool TBRCustomBand::CanExpand(double Value) const
{
    return std::lround(Value + FSize.NativeHeight() + FExpanded) <= FParentReport.AvailableSpace();
}

// Adds Value to the growth of the band if the column has room. Lack of room returns false and
// leaves NewExpanded and HasExpanded as they were. A first request smaller than the growth already
// reached returns true and adds nothing; growth itself returns false with HasExpanded set, so
// callers must look at both.
bool TBRCustomBand::ExpandBand(double Value, double& NewExpanded, bool& HasExpanded)
{
    if (!CanExpand(Value))
        return false;
    bool result = false;
    if (HasExpanded || Value >= FExpanded)
        FExpanded += Value;
    else
        result = true;
    NewExpanded = FExpanded;
    HasExpanded = true;
    return result;
}

void TBRCustomBand::PrintChild(bool Before)
{
    TBRChildBand* child = ChildBand();
    if (!child)
        return;
    const TCBPrintOrder order = child->PrintOrder;
    if (order != TCBPrintOrder::cboBeforeAndAfter && order != (Before ? TCBPrintOrder::cboBeforeParent : TCBPrintOrder::cboAfterParent))
        return;
    // The child prints as a footer where its parent is one, so that it keeps to the page foot.
    TBRBandType as = TBRBandType::rbChild;
    if (FBRBandType == TBRBandType::rbPageFooter || (!Before && FBRBandType == TBRBandType::rbGroupFooter))
        as = FBRBandType;
    // Set directly, because SetBandType would rebuild the report's band list in the middle of the
    // run. The type is put back after printing.
    child->FBRBandType = as;
    // With the flag still set from the parent, a child with ForceNewPage would not get its page
    // break in PrintContents.
    if (!Before)
        FParentReport.RunContext().BreakFlag = false;
    FParentReport.PrintBand(child);
    child->FBRBandType = TBRBandType::rbChild;
}

void TBRCustomBand::PaintBackground()
{
    TCustomBandReport& report = FParentReport;
    TBRPrinter* printer = report.BRPrinter();
    double height = FSize.NativeHeight();
    // The background is painted before the printables have grown, so their final height must be
    // measured beforehand if the colour is to cover it; otherwise the design height is used.
    if (PreCaluculateBandHeight)
        ExpandedHeight(height);
    // QRect takes its bottom right corner as inside the rectangle, hence the 1 taken off on both
    // axes.
    BandFrameRect = QRect(QPoint(printer->XPos(report.FCurrentX), printer->YPos(report.FCurrentY)),
                          QPoint(printer->XPos(report.FCurrentX + FSize.NativeWidth()) - 1,
                                 printer->YPos(report.FCurrentY + height) - 1));
    if (report.Exporting())
        report.ExportRectangle(QRectF(report.FCurrentX, report.FCurrentY, FSize.NativeWidth(), height), Color);
    if (report.FinalPass() && printer->Canvas() && std::lround(FSize.NativeHeight() * BRScreenPixelsPerNative) != 0)
        printer->Canvas()->fillRect(BandFrameRect, Color);
}

// Each turn of the loop fills one column. The first asks every enabled printable to print, later
// ones just those that are unfinished, and between turns the report moves to a new column.
void TBRCustomBand::PrintPrintables()
{
    TCustomBandReport& report = FParentReport;
    TBRPrinter* printer = report.BRPrinter();
    const double designHeight = FSize.NativeHeight();
    bool firstPass = true;
    bool freshColumn = false;
    for (;;) {
        FExpanded = 0;
        double largest = 0;
        bool allFinished = true;
        for (const auto& p : FPrintables) {
            if (!p->Enabled)
                continue;
            // Each printable starts from zero growth, so that they grow side by side and do not
            // add up: growths of 10, 25 and 0 leave the band 25 higher.
            FExpanded = 0;
            if (firstPass || !p->PrintFinished()) {
                const int before = p->OutputCount();
                p->PrintAt(report.FCurrentX, report.FCurrentY);
                if (report.UsePreviewLinks) {
                    const TBRPrintableSize& size = p->Size();
                    report.AddPageLink(*p, QRect(printer->XPos(report.FCurrentX + size.NativeLeft()),
                                                 printer->YPos(report.FCurrentY + size.NativeTop()),
                                                 printer->XSize(size.NativeWidth()), printer->YSize(size.NativeHeight())));
                }
                // A control that had a whole fresh column and still put nothing there never
                // finishes: it is finished by force instead of starting page after page.
                if (freshColumn && !p->PrintFinished() && p->OutputCount() == before) {
                    qCWarning(lcReport).noquote() << QStringLiteral("Report \"%1\": %2 on %3 does not fit on an empty column; the rest is dropped")
                                                .arg(report.ReportTitle, p->Name(), Name());
                    p->ForceFinish();
                }
            }
            allFinished = allFinished && p->PrintFinished();
            largest = std::max(largest, FExpanded);
        }
        FExpanded = largest;
        // The frame is drawn after the printables, because its lower edge depends on how far they
        // have grown in this column.
        if ((report.FinalPass() || report.Exporting()) && Frame.AnyFrame() && printer->Canvas()) {
            BandFrameRect = QRect(QPoint(printer->XPos(report.FCurrentX), printer->YPos(report.FCurrentY)),
                                  QPoint(printer->XPos(report.FCurrentX + FSize.NativeWidth()) - 1,
                                         printer->YPos(report.FCurrentY + FSize.NativeHeight() + FExpanded + 1) - 1));
            Frame.DrawFrame(*printer->Canvas(), BandFrameRect, printer->XFactor(), printer->YFactor());
        }
        if (allFinished || report.Cancelled())
            return;
        // A band printed while the flag is set does not take the ForceNewPage branch in
        // PrintContents that tests it.
        FParentReport.RunContext().BreakFlag = true;
        report.NewColumn();
        FParentReport.RunContext().BreakFlag = false;
        // The rest begins in the new column with the design height and no growth, so
        // AdvanceCurrentY later counts the last column's share alone.
        FSize.SetNativeHeight(designHeight);
        FExpanded = 0;
        firstPass = false;
        freshColumn = true;
    }
}

void TBRCustomBand::PrintContents()
{
    TCustomBandReport& report = FParentReport;
    TBRPrinter* printer = report.BRPrinter();
    // A cancelled run stops here if it goes straight to the printer; with another destination the
    // band is still worked through.
    if (!printer || (printer->Cancelled() && printer->Destination() == TBRPrinterDestination::brdPrinter))
        return;
    const double heightBefore = FSize.NativeHeight();
    bool printIt = Enabled;
    if (Enabled && BeforePrint && !suppressBeforePrint)
        BeforePrint(*this, printIt);
    // The suppression holds for one call. It is set around the forced breaks below, so that a
    // break which prints this same band does not fire BeforePrint for it again.
    suppressBeforePrint = false;
    if (printIt) {
        const TBRPage& page = report.Page();
        // On a page with columns the summary takes the width of one column. A page 2100 wide with
        // margins of 100, a space of 50 and two columns gives 925, and the second column starts at
        // 100 + 925 + 50 = 1075. Aligned to the bottom, it takes a new page instead.
        if (FBRBandType == TBRBandType::rbSummary && page.Columns() > 1) {
            if (!AlignToBottom) {
                const double width = (page.NativeWidth() - (page.NativeLeftMargin() + page.NativeRightMargin())
                                      - page.NativeColumnSpace() * (page.Columns() - 1)) / page.Columns();
                FSize.SetNativeWidth(width);
                const int column = report.CurrentColumn() - 1;
                report.FCurrentX = int(std::lround(page.NativeLeftMargin() + column * width)) + int(std::lround(page.NativeColumnSpace() * column));
            } else {
                report.NewPage(true);
            }
        }
        PrintChild(true);

        const TBRCustomController& controller = report.Controller();
        const bool noHeaders = controller.ColHeaders().empty() && report.PageCount() == 0;
        const bool earlyRows = !controller.ColHeaders().empty() && controller.DetailNumber() < 2;
        const bool isDetail = FBRBandType == TBRBandType::rbDetail || FBRBandType == TBRBandType::rbSubDetail;
        bool stop = false;
        // The first record gets no forced break, as that would leave an empty page or column
        // before it. Without column headers this is told by the page count being 0, with them by a
        // detail number below 2.
        if ((ForceNewPage || ForceNewColumn) && isDetail && !noHeaders && !earlyRows) {
            if (ForceNewPage)
                report.NewPage(true);
            else
                report.NewColumn();
        } else if (ForceNewPage && !FParentReport.RunContext().BreakFlag && OneOfTheBreakingSix(FBRBandType) && controller.DetailNumber() > 1) {
            auto* group = dynamic_cast<TBRGroup*>(this);
            if (!(group && group->InGroup())) {
                suppressBeforePrint = true;
                report.NewPage(true);
                suppressBeforePrint = false;
                FParentReport.RunContext().BreakFlag = false;
                stop = controller.IsColHeader(this);
            }
        } else if (ForceNewColumn && OneOfTheBreakingSix(FBRBandType) && report.PageCount() > 0) {
            suppressBeforePrint = true;
            report.NewColumn();
            suppressBeforePrint = false;
            stop = controller.IsColHeader(this);
        } else {
            MakeSpace();
            // A group header already marked as printed in the page header must not appear twice,
            // so it ends here.
            stop = (FBRBandType == TBRBandType::rbGroupHeader && FPrintedInHeader) || report.Cancelled();
        }
        // This return leaves out AfterPrint and the child after the band as well as the printing.
        if (stop) {
            FParentReport.RunContext().BreakFlag = false;
            return;
        }
        // The clients are told before the printables print, so what they work out for this record
        // is ready for them.
        if (FNotifyController && report.Controller().DetailNumber() >= 1)
            FNotifyController->NotifyClients(BRNOTICE_DETAIL);
        // MakeSpace tested the design height; this tests the grown one. A band designed 50 high
        // that grows to 120 passes with 80 left, and moves to a new column here.
        if (KeepOnOnePage) {
            double needed = 0;
            ExpandedHeight(needed);
            if (needed > report.AvailableSpace())
                report.NewColumn();
        }
        // A band taller than the page is cut off at the foot of the page's band area.
        const bool clip = RequiredHeight(true) > page.NativeLength() - page.NativeTopMargin() - page.NativeBottomMargin()
            && printer->Canvas();
        if (clip) {
            printer->Canvas()->save();
            printer->Canvas()->setClipRect(QRect(QPoint(0, 0), QPoint(printer->XSize(page.NativeWidth()) - 1,
                                                                      printer->YPos(report.AvailableSpace() + report.FCurrentY) - 1)));
        }
        if (!TransparentBand)
            PaintBackground();
        PrintPrintables();
        if (clip)
            printer->Canvas()->restore();
        // The position must advance before the height from the start is put back, since
        // AdvanceCurrentY reads the height in force during printing.
        AdvanceCurrentY();
        FSize.SetNativeHeight(heightBefore);
    } else if (FNotifyController && !Enabled) {
        FNotifyController->NotifyClients(BRNOTICE_DETAIL);
    }
    // AfterPrint and the child after run even if the band itself was not printed; printIt tells
    // the handler which it was.
    if (AfterPrint)
        AfterPrint(*this, printIt);
    PrintChild(false);
    FParentReport.RunContext().BreakFlag = false;
}

TBRChildBand::TBRChildBand(TCustomBandReport& Report) : TBRCustomBand(Report)
{
    SetBandType(TBRBandType::rbChild);
}

// Goes up the parents from Value, stopping at the first band that is not a child. A loop would
// have the bands print each other without end. Null detaches the band.
void TBRChildBand::SetParentBand(TBRCustomBand* Value)
{
    for (TBRCustomBand* b = Value; b; b = dynamic_cast<TBRChildBand*>(b) ? static_cast<TBRChildBand*>(b)->FParentBand : nullptr)
        if (b == this)
            return;
    FParentBand = Value;
    ParentReport().RebuildBandList();
}
