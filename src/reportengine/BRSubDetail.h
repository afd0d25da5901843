#pragma once
// Bands that run a controller of their own under a master: a sub-detail prints a second
// dataset (or OnNeedData) once for every record of its master, with its own header and footer.
#include "reportengine/BRBand.h"
#include "reportengine/BRController.h"

#include <memory>

class TBRControllerBand : public TBRCustomBand {
public:
    explicit TBRControllerBand(TCustomBandReport& Report);
    ~TBRControllerBand() override;

    TBRController& Controller() const { return *FController; }
    QObject* Master() const { return FMaster; }
    // The report or another controller band; a chain that leads back to this band is refused.
    void SetMaster(QObject* Value);

private:
    std::unique_ptr<TBRController> FController;
    QObject* FMaster = nullptr;
};

class TBRSubDetail : public TBRControllerBand {
public:
    explicit TBRSubDetail(TCustomBandReport& Report);

    TBRDataSet* DataSet() const { return Controller().DataSet; }
    void SetDataSet(TBRDataSet* Value) { Controller().DataSet = Value; }
    void SetOnNeedData(TBROnNeedDataEvent Value) { Controller().OnNeedData = std::move(Value); }
    TBRCustomBand* HeaderBand() const { return Controller().Header; }
    void SetHeaderBand(TBRCustomBand* Value);
    TBRCustomBand* FooterBand() const { return Controller().Footer; }
    void SetFooterBand(TBRCustomBand* Value);
    // Before rather than after the master's detail band.
    bool PrintBefore() const { return Controller().PrintBefore(); }
    void SetPrintBefore(bool Value);
    bool PrintIfEmpty() const { return Controller().PrintIfEmpty; }
    void SetPrintIfEmpty(bool Value) { Controller().PrintIfEmpty = Value; }
    bool HasHeader() const { return HeaderBand() != nullptr; }
    void SetHasHeader(bool Value);
    bool HasFooter() const { return FooterBand() != nullptr; }
    void SetHasFooter(bool Value);
};
