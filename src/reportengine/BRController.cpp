/*
 * Runs the record loop of a report and of the sub-details nested in it. CollectControllers builds
 * the tree from the bands that name a controller as master, PrepareRun readies it, and Execute
 * walks the records, with nested controllers executed around each detail band. CheckGroups marks
 * the groups that changed; the group footers and the next record's group headers both go by those
 * marks, so it has to run before either. Lists hold plain pointers to bands and controllers and do
 * not own them.
 */
#include "reportengine/BRController.h"

#include "reportengine/BRDataSet.h"
#include "reportengine/BRGroup.h"
#include "reportengine/BRSubDetail.h"
#include "reportengine/BandReport.h"

#include <QCoreApplication>
#include <algorithm>

TBRCustomController::TBRCustomController(TCustomBandReport* ParentReport, QObject* SelfCheck)
    : FSelfCheck(SelfCheck), FParentReport(ParentReport)
{
}

TBRCustomController::~TBRCustomController() = default;

void TBRCustomController::CollectControllers()
{
    // The lists are rebuilt from nothing, so collecting again adds no duplicates.
    PrintAfterList.clear();
    PrintBeforeList.clear();
    FGroupList.clear();
    if (!FParentReport)
        return;
    for (TBRCustomBand* band : FParentReport->OwnedBands()) {
        if (auto* controllerBand = dynamic_cast<TBRControllerBand*>(band); controllerBand && controllerBand->Master() == FSelfCheck) {
            TBRCustomController& controller = controllerBand->Controller();
            // The report is handed down before the recursion, because a controller without one
            // collects nothing.
            controller.SetParentReport(FParentReport);
            (controller.PrintBefore() ? PrintBeforeList : PrintAfterList).push_back(&controller);
            controller.CollectControllers();
        } else if (auto* group = dynamic_cast<TBRGroup*>(band); group && group->Master() == FSelfCheck) {
            // Groups nest in the order of the report's bands: index 0 is the outermost.
            group->SetGroupIndex(int(FGroupList.size()));
            FGroupList.push_back(group);
        }
    }
}

void TBRCustomController::RegisterDataSets(std::vector<const TBRDataSet*>& List)
{
    for (TBRCustomController* c : PrintBeforeList)
        c->RegisterDataSets(List);
    for (TBRCustomController* c : PrintAfterList)
        c->RegisterDataSets(List);
}

void TBRCustomController::RegisterBands(std::vector<TBRCustomBand*>& List)
{
    for (TBRCustomController* c : PrintBeforeList)
        c->RegisterBands(List);
    for (TBRCustomController* c : PrintAfterList)
        c->RegisterBands(List);
}

void TBRCustomController::Execute()
{
    if (PrintIfEmpty)
        PrintEmpty();
}

// Notify clients added before this call are dropped, so they have to register after it.
void TBRCustomController::PrepareRun()
{
    NotifyList.clear();
    for (TBRCustomController* c : PrintBeforeList)
        c->PrepareRun();
    for (TBRCustomController* c : PrintAfterList)
        c->PrepareRun();
    for (TBRGroup* g : FGroupList)
        g->PrepareGroup();
}

void TBRCustomController::UnprepareRun()
{
    for (TBRCustomController* c : PrintBeforeList)
        c->UnprepareRun();
    for (TBRCustomController* c : PrintAfterList)
        c->UnprepareRun();
    for (TBRGroup* g : FGroupList)
        g->UnprepareGroup();
}

void TBRCustomController::ExecuteAfterControllers()
{
    for (TBRCustomController* c : PrintAfterList)
        c->Execute();
}

void TBRCustomController::ExecuteBeforeControllers()
{
    for (TBRCustomController* c : PrintBeforeList)
        c->Execute();
}

void TBRCustomController::PrintEmpty()
{
    ExecuteBeforeControllers();
    ExecuteAfterControllers();
}

void TBRCustomController::NotifyClients(int Operation)
{
    for (TBRPrintable* p : NotifyList)
        p->ReceiveNotice(nullptr, Operation);
}

bool TBRCustomController::IsColHeader(const TBRCustomBand* Band) const
{
    return std::find(FColHeaders.begin(), FColHeaders.end(), Band) != FColHeaders.end();
}

// Tests from the outermost group inwards and stops at the first change. With three groups, a
// change in group 1 leaves group 0 alone and restarts group 2 without comparing its value.
bool TBRCustomController::CheckGroups()
{
    for (size_t i = 0; i < FGroupList.size(); ++i) {
        if (!FGroupList[i]->CheckGroup())
            continue;
        // An outer group's change restarts every inner one, changed or not.
        for (size_t j = i + 1; j < FGroupList.size(); ++j)
            FGroupList[j]->Restart();
        return true;
    }
    return false;
}

void TBRCustomController::PrintGroupHeaders()
{
    for (TBRGroup* g : FGroupList) {
        if (!g->Changed())
            continue;
        // A group whose header is already out skips it once; the flag is then cleared so that the
        // next change prints it again.
        if (!g->FPrintedInHeader)
            g->PrintGroupHeader();
        g->FPrintedInHeader = false;
        g->SetInGroup(true);
    }
}

// Runs from the innermost group outwards, the reverse of the headers, so that an inner group
// closes before the one around it.
void TBRCustomController::PrintGroupFooters()
{
    for (auto it = FGroupList.rbegin(); it != FGroupList.rend(); ++it) {
        TBRGroup* g = *it;
        if (!g->Changed())
            continue;
        g->PrintGroupFooter();
        g->SetInGroup(false);
        g->FPrintedInHeader = false;
    }
}

void TBRCustomController::FlipGroupChanges()
{
    for (TBRGroup* g : FGroupList)
        g->FlipChanged();
}

bool TBRController::ActiveDataSet() const { return DataSet && DataSet->Active(); }

// A dataset shared by several controllers is listed once, and an inactive one not at all.
void TBRController::RegisterDataSets(std::vector<const TBRDataSet*>& List)
{
    if (ActiveDataSet() && std::find(List.begin(), List.end(), DataSet) == List.end())
        List.push_back(DataSet);
    TBRCustomController::RegisterDataSets(List);
}

// Follows the order in which Execute prints; group footers are therefore listed in reverse.
void TBRController::RegisterBands(std::vector<TBRCustomBand*>& List)
{
    FParentReport->RegisterBand(Header, List);
    for (TBRGroup* g : FGroupList)
        FParentReport->RegisterBand(g, List);
    for (TBRCustomController* c : PrintBeforeList)
        c->RegisterBands(List);
    FParentReport->RegisterBand(Detail, List);
    for (TBRCustomController* c : PrintAfterList)
        c->RegisterBands(List);
    for (auto it = FGroupList.rbegin(); it != FGroupList.rend(); ++it)
        FParentReport->RegisterBand((*it)->FooterBand(), List);
    FParentReport->RegisterBand(Footer, List);
}

// Prints the bands once without a record; group headers and footers are left out.
void TBRController::PrintEmpty()
{
    FParentReport->PrintBand(Header);
    ExecuteBeforeControllers();
    FParentReport->PrintBand(Detail);
    ExecuteAfterControllers();
    FParentReport->PrintBand(Footer);
}

void TBRController::BuildColHeaders()
{
    FColHeaders.clear();
    // Only the report's own controller repeats the column header; a sub-detail repeats just its
    // groups.
    if (&FParentReport->Controller() == this)
        if (TBRCustomBand* header = FParentReport->FindBand(TBRBandType::rbColumnHeader); header && header->Enabled)
            FColHeaders.push_back(header);
    for (TBRGroup* g : FGroupList) {
        if (g->ReprintOnNewPage)
            FColHeaders.push_back(g);
        // Done for every group, reprinted or not, and at each Execute, so a sub-detail's groups
        // start anew for each master record.
        g->ForgetValue();
    }
}

// Needs an active dataset. Only the report's main dataset is counted, by going to its end and back
// to the first record, where the loop has to start. For others the 1 returned is a placeholder
// that the progress code does not use.
int TBRController::CountRecords()
{
    auto* report = dynamic_cast<TBandReport*>(FParentReport);
    if (!report || report->DataSet() != DataSet)
        return 1;
    DataSet->Last();
    const int count = DataSet->RecordCount();
    DataSet->First();
    report->CountRecords(count);
    return count;
}

void TBRController::Execute()
{
    TCustomBandReport& report = *FParentReport;
    BuildColHeaders();
    if (!ActiveDataSet() && !OnNeedData) {
        if (PrintIfEmpty)
            PrintEmpty();
        return;
    }
    bool moreData = true;
    const bool useDataSet = ActiveDataSet();
    int recordCount = 1;
    if (useDataSet) {
        DataSet->First();
        moreData = !DataSet->Eof();
        recordCount = CountRecords();
        if (!moreData && PrintIfEmpty)
            PrintEmpty();
    } else {
        // moreData goes in as true, so a handler that leaves it alone gets at least one detail.
        OnNeedData(FSelfCheck, moreData);
    }
    FDetailNumber = 0;
    // Set at each Execute, so the detail band refers to the controller that is printing it now.
    if (Detail)
        Detail->FNotifyController = this;
    if (!moreData)
        return;
    // Handles waiting events first, so that a cancel among them is seen by the test below.
    QCoreApplication::processEvents();
    if (report.Cancelled())
        return;
    report.PrintBand(Header);
    // In a single report this is done only up to page 1. A composite numbers its pages on, so a
    // later report may well start on page 5 and still need its headers here.
    if (&report.Controller() == this && (report.PageCount() <= 1 || report.RunContext().Composite))
        report.PrintRepeatedHeaders();
    // The result is not needed: the call marks the groups for the first record, and
    // PrintGroupHeaders prints only marked ones.
    CheckGroups();
    report.UserCancel = false;
    // Only the controller on the report's main dataset moves the progress; a sub-detail on another
    // dataset would make it jump.
    const bool drivesProgress = useDataSet && dynamic_cast<TBandReport*>(&report)
        && static_cast<TBandReport&>(report).DataSet() == DataSet;
    while (moreData) {
        QCoreApplication::processEvents();
        if (!report.BRPrinter() || report.BRPrinter()->Cancelled())
            break;
        // CurrentDetail counts from 0 and FDetailNumber from 1: the first record has 0 and 1.
        report.RunContext().CurrentDetail = FDetailNumber;
        ++FDetailNumber;
        PrintGroupHeaders();
        ExecuteBeforeControllers();
        report.PrintBand(Detail);
        ExecuteAfterControllers();
        if (useDataSet) {
            DataSet->Next();
            moreData = !DataSet->Eof();
        } else {
            // Cleared before each further call, so the handler must set it to true to get another
            // detail.
            moreData = false;
            OnNeedData(FSelfCheck, moreData);
        }
        if (CheckGroups()) {
            // Footers show the values of the group's last record.
            if (useDataSet)
                DataSet->Prior();
            PrintGroupFooters();
            // Returns to the record that opened the new group; its header is printed at the top of
            // the next pass.
            if (useDataSet)
                DataSet->Next();
        }
        // Whole percent, rounded down: record 1 of 3 gives 33. The test for 0 guards the division.
        if (drivesProgress && recordCount != 0)
            report.BRPrinter()->SetProgress(FDetailNumber * 100 / recordCount);
        // UserCancel ends only the loop: the closing group footers and the footer band are still
        // printed.
        moreData = moreData && !report.UserCancel;
        // With a limit of 3, printing goes on through page 3 and stops after the record that
        // reaches page 4. A limit of 0 or less means no limit.
        if (report.PagesInPreview > 0)
            moreData = moreData && report.BRPrinter()->PageNumber() <= report.PagesInPreview;
    }
    // The loop leaves the dataset past its last record: the closing footers and the summary
    // show the last record's values, as the group footers inside the loop do.
    if (useDataSet && DataSet->Eof() && FDetailNumber > 0)
        DataSet->Prior();
    // PrintGroupFooters skips groups not marked as changed, so the marks left by the loop's last
    // check are flipped before the closing footers.
    FlipGroupChanges();
    PrintGroupFooters();
    if (drivesProgress)
        report.BRPrinter()->SetProgress(100);
    if (!Footer)
        return;
    // If no band has opened a page yet, one is started before the space left is measured.
    if (report.PageCount() == 0)
        report.NewPage(true);
    if (Footer->Size().NativeHeight() > report.AvailableSpace())
        report.NewColumn();
    report.PrintBand(Footer);
}
