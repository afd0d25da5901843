/*
 * Ties each controller band to a controller of its own and to a master, which is the report until
 * another is set. Changes to the master, the header, the footer or the print order end in
 * RebuildBandList, so that the report's band list follows the new links.
 */
#include "reportengine/BRSubDetail.h"

#include "reportengine/BandReport.h"

TBRControllerBand::TBRControllerBand(TCustomBandReport& Report)
    : TBRCustomBand(Report), FController(std::make_unique<TBRController>(&Report, this)), FMaster(&Report)
{
    FController->Detail = this;
    FController->SetMaster(&Report);
}

TBRControllerBand::~TBRControllerBand() = default;

void TBRControllerBand::SetMaster(QObject* Value)
{
    if (Value == this)
        return;
    // Walks up from the proposed master. If B already hangs under A, giving A the master B meets A
    // on the way and changes nothing.
    for (auto* band = dynamic_cast<TBRControllerBand*>(Value); band; band = dynamic_cast<TBRControllerBand*>(band->FMaster))
        if (band == this)
            return;
    // Null puts the band back directly under the report.
    FMaster = Value ? Value : &ParentReport();
    FController->SetMaster(FMaster);
    ParentReport().RebuildBandList();
}

TBRSubDetail::TBRSubDetail(TCustomBandReport& Report) : TBRControllerBand(Report)
{
    SetBandType(TBRBandType::rbSubDetail);
}

void TBRSubDetail::SetHeaderBand(TBRCustomBand* Value)
{
    Controller().Header = Value;
    if (Value)
        Value->SetBandType(TBRBandType::rbGroupHeader);
    ParentReport().RebuildBandList();
}

void TBRSubDetail::SetFooterBand(TBRCustomBand* Value)
{
    Controller().Footer = Value;
    if (Value)
        Value->SetBandType(TBRBandType::rbGroupFooter);
    ParentReport().RebuildBandList();
}

void TBRSubDetail::SetPrintBefore(bool Value)
{
    if (Value == PrintBefore())
        return;
    Controller().SetPrintBefore(Value);
    ParentReport().RebuildBandList();
}

void TBRSubDetail::SetHasHeader(bool Value)
{
    if (Value && !HasHeader()) {
        SetHeaderBand(&ParentReport().CreateBand(TBRBandType::rbGroupHeader));
    } else if (!Value && HasHeader()) {
        TBRCustomBand* header = HeaderBand();
        // Unlinked before removal, so the controller no longer refers to the band when the report
        // takes it out.
        Controller().Header = nullptr;
        ParentReport().RemoveBand(*header);
    }
}

void TBRSubDetail::SetHasFooter(bool Value)
{
    if (Value && !HasFooter()) {
        SetFooterBand(&ParentReport().CreateBand(TBRBandType::rbGroupFooter));
    } else if (!Value && HasFooter()) {
        TBRCustomBand* footer = FooterBand();
        Controller().Footer = nullptr;
        ParentReport().RemoveBand(*footer);
    }
}
