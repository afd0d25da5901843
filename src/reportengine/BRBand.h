#pragma once
// A band: a horizontal strip of the report printed as a whole (title, page header, one detail
// per record, footers ...), holding its printables. Printing a band at the report's current
// position (PrintContents) is the centre of a report run: its events, forced page and column
// breaks, the space test, child bands and the stretching of its printables.
#include "reportengine/BRBasePanel.h"
#include "reportengine/BRPrintable.h"

#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class TBRChildBand;
class TBRCustomController;
class TCustomBandReport;

enum class TBRBandType {
    rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbSummary, rbGroupHeader, rbGroupFooter, rbSubDetail,
    rbColumnHeader, rbOverlay, rbWild, rbChild
};
enum class TCBPrintOrder { cboBeforeParent, cboAfterParent, cboBeforeAndAfter };

class TBRCustomBand : public TBRBasePanel {
public:
    explicit TBRCustomBand(TCustomBandReport& Report);
    ~TBRCustomBand() override;

    TBRBandType BandType() const { return FBRBandType; }
    void SetBandType(TBRBandType Value);
    virtual QString BandTypeCaption() const;
    virtual QString BandTypeNamePrefix() const;
    TBRBandSize& Size() { return FSize; }
    const TBRBandSize& Size() const { return FSize; }
    TCustomBandReport& ParentReport() const { return FParentReport; }

    bool Enabled = true;
    bool AlignToBottom = false;
    bool TransparentBand = false;
    bool ForceNewColumn = false;
    bool ForceNewPage = false;
    bool KeepOnOnePage = false;
    bool PreCaluculateBandHeight = false;
    // Sender, var PrintBand (starts as Enabled).
    std::function<void(TBRCustomBand& Sender, bool& PrintBand)> BeforePrint;
    std::function<void(TBRCustomBand& Sender, bool BandPrinted)> AfterPrint;

    TBRCustomBand* LinkBand() const { return FLinkBand; }
    // A value that leads back to this band is refused.
    void SetLinkBand(TBRCustomBand* Value);
    TBRChildBand* ChildBand() const;
    bool HasChild() const { return ChildBand() != nullptr; }
    void SetHasChild(bool Value);

    // Creates a printable on the band, right of the printables already there.
    template <class T>
    T& AddPrintable()
    {
        auto printable = std::make_unique<T>();
        T& result = *printable;
        InsertPrintable(std::move(printable));
        return result;
    }
    void InsertPrintable(std::unique_ptr<TBRPrintable> Printable);
    const std::vector<std::unique_ptr<TBRPrintable>>& Printables() const { return FPrintables; }

    // The run.
    void PrintContents();
    bool MakeSpace();
    void AdvanceCurrentY();
    double RequiredHeight(bool WithLinks) const;
    void ExpandedHeight(double& NewHeight);
    bool CanExpand(double Value) const;
    bool ExpandBand(double Value, double& NewExpanded, bool& HasExpanded);
    double Expanded() const { return FExpanded; }
    void ResetPrinting() { FPrintedInHeader = false; suppressBeforePrint = false; }

    QRect BandFrameRect;
    // The controller whose printables hear of each printed detail (the detail band's).
    TBRCustomController* FNotifyController = nullptr;
    bool FPrintedInHeader = false;
    bool suppressBeforePrint = false;

protected:
    TCustomBandReport& FParentReport;

private:
    void PrintChild(bool Before);
    void PrintPrintables();
    void PaintBackground();

    double FExpandedHeight = 0;
    double FExpanded = 0;
    TBRCustomBand* FLinkBand = nullptr;
    TBRBandType FBRBandType = TBRBandType::rbDetail;
    TBRBandSize FSize;
    std::vector<std::unique_ptr<TBRPrintable>> FPrintables;
};

// The ordinary band.
class TBRBand : public TBRCustomBand {
public:
    using TBRCustomBand::TBRCustomBand;
};

// A band printed with its parent band, before it, after it, or both.
class TBRChildBand : public TBRCustomBand {
public:
    explicit TBRChildBand(TCustomBandReport& Report);
    TBRCustomBand* ParentBand() const { return FParentBand; }
    // A value that leads back to this band through the parents' chain is refused.
    void SetParentBand(TBRCustomBand* Value);
    TCBPrintOrder PrintOrder = TCBPrintOrder::cboAfterParent;

private:
    TBRCustomBand* FParentBand = nullptr;
};
