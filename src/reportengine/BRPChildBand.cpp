#include "reportengine/BRPChildBand.h"

#include "reportengine/BRPBandReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/PublishedProp.h"

#include <cmath>

namespace {
const QString RowSpaceName = QStringLiteral("RowSpace");
}

TBRPChildBand::TBRPChildBand(TCustomBandReport& Report) : TBRChildBand(Report)
{
    BeforePrint = [this](TBRCustomBand& Sender, bool& PrintBand) { BandBeforePrint(Sender, PrintBand); };
}

void TBRPChildBand::SetBeforePrint(std::function<void(TBRCustomBand& Sender, bool& PrintBand)> Handler)
{
    FOldBeforePrint = std::move(Handler);
}

bool TBRPChildBand::EvaluateExpression()
{
    if (Expression.isEmpty())
        return true;
    TBREvaluator evaluator;
    evaluator.SetDataSets(&FParentReport.RunDataSets());
    evaluator.Prepare(Expression);
    const TBREvResult result = evaluator.Value();
    evaluator.UnPrepare();
    return result.Kind != resBool || result.booResult;
}

void TBRPChildBand::BandBeforePrint(TBRCustomBand& Sender, bool& PrintBand)
{
    PrintBand = EvaluateExpression();
    if (!PrintBand)
        return;
    const int page = FParentReport.PageCount();
    if (LastPage == page) {
        ++FPagePrints;
    } else {
        FPagePrints = 1;
        LastPage = page;
    }
    auto* report = dynamic_cast<TBRPBandReport*>(&FParentReport);
    if (Name() == RowSpaceName && ParentBand() && report) {
        const TBRPage& p = report->Page();
        const double height = Size().NativeHeight();
        const int rows = int(std::lround((p.NativeLength() - p.NativeTopMargin() - p.NativeBottomMargin() + height)
                                         / (height + ParentBand()->Size().NativeHeight())));
        const int printed = page == 1 ? FPagePrints + report->LabelSettings.FirstLabel - 1 : FPagePrints;
        PrintBand = rows < 1 || printed % rows != 0;
    }
    if (FOldBeforePrint)
        FOldBeforePrint(*this, PrintBand);
}

void TBRPChildBand::SetHeightPixels(int Height)
{
    const bool nested = InSetBounds;
    const int oldHeight = int(std::lround(Size().NativeHeight() * BRScreenPixelsPerNative));
    InSetBounds = true;
    Size().SetNativeHeight(Height / BRScreenPixelsPerNative);
    const int d = Height - oldHeight;
    if (!nested && d != 0) {
        for (const auto& control : Printables()) {
            TBRPrintableSize& s = control->Size();
            if (BoolPublishedProp(control.get(), QStringLiteral("FixBottomPosition")))
                s.SetNativeTop(std::max(0, control->PixelTop() + d) / BRScreenPixelsPerNative);
            if (BoolPublishedProp(control.get(), QStringLiteral("StretchHeightWithBand")))
                s.SetNativeHeight(std::max(0, control->PixelHeight() + d) / BRScreenPixelsPerNative);
        }
    }
    InSetBounds = nested;
}
