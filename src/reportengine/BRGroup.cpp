/*
 * Watches the value of a group expression and reports when it changes, while the parent report
 * prints the header and footer bands. PrepareGroup comes before CheckGroup and Restart, which both
 * read the evaluator and store the value that later checks compare with.
 */
#include "reportengine/BRGroup.h"

#include "reportengine/BandReport.h"

namespace {

bool SameValue(const TBREvResult& A, const TBREvResult& B)
{
    // An integer 1 and a double 1.0 differ in kind and so count as a change. Two errors count as
    // equal, whatever their messages.
    if (A.Kind != B.Kind)
        return false;
    switch (A.Kind) {
    case resInt: return A.intResult == B.intResult;
    case resDouble: return A.dblResult == B.dblResult;
    case resBool: return A.booResult == B.booResult;
    case resString: return A.StringVal == B.StringVal;
    case resError: break;
    }
    return true;
}

} // namespace

TBRGroup::TBRGroup(TCustomBandReport& Report) : TBRCustomBand(Report)
{
    FMaster = &Report;
    SetBandType(TBRBandType::rbGroupHeader);
}

TBRGroup::~TBRGroup() = default;

void TBRGroup::SetFooterBand(TBRCustomBand* Value)
{
    FFooterBand = Value;
    if (Value)
        Value->SetBandType(TBRBandType::rbGroupFooter);
    ParentReport().RebuildBandList();
}

void TBRGroup::SetMaster(QObject* Value)
{
    // Null makes the report itself the master again.
    FMaster = Value ? Value : &ParentReport();
    ParentReport().RebuildBandList();
}

void TBRGroup::PrepareGroup()
{
    Evaluator.SetDataSets(&ParentReport().RunDataSets());
    Evaluator.SetEnvironment(&ParentReport().Functions());
    Evaluator.Prepare(Expression);
    // Makes the first CheckGroup report a new group whatever the value is.
    HasResult = false;
}

void TBRGroup::UnprepareGroup() { Evaluator.UnPrepare(); }

bool TBRGroup::CheckGroup()
{
    FReprint = false;
    const TBREvResult value = Evaluator.Value();
    if (!HasResult) {
        FGroupValue = value;
        HasResult = true;
        FReprint = true;
    } else if (!SameValue(value, FGroupValue)) {
        FGroupValue = value;
        FReprint = true;
    }
    return FReprint;
}

void TBRGroup::Restart()
{
    // The current value becomes the base, so a following CheckGroup on the same value returns
    // false.
    FGroupValue = Evaluator.Value();
    HasResult = true;
    FReprint = true;
}

void TBRGroup::PrintGroupHeader()
{
    ParentReport().PrintBand(this);
    FInGroup = true;
}

void TBRGroup::PrintGroupFooter() { ParentReport().PrintBand(FFooterBand); }
