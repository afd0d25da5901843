#pragma once
// A group: the detail records of its master's controller broken into runs that share the
// value of an expression. The group band is the run's header; its footer band follows the
// run's last record.
#include "reportengine/BRBand.h"
#include "reportengine/Evaluator.h"

class TBRGroup : public TBRCustomBand {
public:
    explicit TBRGroup(TCustomBandReport& Report);
    ~TBRGroup() override;

    QString Expression;
    bool ReprintOnNewPage = false;
    TBRCustomBand* FooterBand() const { return FFooterBand; }
    // The band becomes a group footer.
    void SetFooterBand(TBRCustomBand* Value);
    // The report or a controller band (a sub-detail) whose records the group breaks.
    QObject* Master() const { return FMaster; }
    void SetMaster(QObject* Value);

    // The controller loop.
    void PrepareGroup();
    void UnprepareGroup();
    // Evaluates the expression; true when the run changed (always for the first record).
    bool CheckGroup();
    // An outer group changed: this one starts a new run whatever its value.
    void Restart();
    void ForgetValue() { HasResult = false; }
    void PrintGroupHeader();
    void PrintGroupFooter();
    bool Changed() const { return FReprint; }
    void FlipChanged() { FReprint = !FReprint; }
    bool InGroup() const { return FInGroup; }
    void SetInGroup(bool Value) { FInGroup = Value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value) { FGroupIndex = Value; }
    const TBREvResult& GroupValue() const { return FGroupValue; }

private:
    TBREvaluator Evaluator;
    TBRCustomBand* FFooterBand = nullptr;
    QObject* FMaster = nullptr;
    bool FReprint = false;
    TBREvResult FGroupValue;
    bool HasResult = false;
    bool FInGroup = false;
    int FGroupIndex = 0;
};
