#pragma once
// Run controllers: the record loop of a report or of a sub-detail. A controller walks its
// dataset (or asks OnNeedData), prints its header, group headers, the controllers that run
// before and after each detail, the detail band and group footers, and its footer.
#include <QObject>
#include <functional>
#include <vector>

class TBRCustomBand;
class TBRDataSet;
class TBRGroup;
class TBRPrintable;
class TCustomBandReport;

// Sender, var MoreData.
using TBROnNeedDataEvent = std::function<void(QObject* Sender, bool& MoreData)>;

class TBRCustomController {
public:
    // SelfCheck: what other bands name as their master to attach to this controller.
    TBRCustomController(TCustomBandReport* ParentReport, QObject* SelfCheck);
    virtual ~TBRCustomController();
    TBRCustomController(const TBRCustomController&) = delete;
    TBRCustomController& operator=(const TBRCustomController&) = delete;

    TCustomBandReport* ParentReport() const { return FParentReport; }
    void SetParentReport(TCustomBandReport* Value) { FParentReport = Value; }
    QObject* SelfCheck() const { return FSelfCheck; }
    QObject* Master() const { return FMaster; }
    void SetMaster(QObject* Value) { FMaster = Value; }
    bool PrintBefore() const { return FPrintBefore; }
    void SetPrintBefore(bool Value) { FPrintBefore = Value; }
    bool PrintIfEmpty = true;

    virtual void CollectControllers();
    virtual void Execute();
    virtual void PrepareRun();
    virtual void UnprepareRun();
    void ExecuteAfterControllers();
    void ExecuteBeforeControllers();
    virtual void PrintEmpty();
    // Appends the controller's bands to the report's band list, in printing order.
    virtual void RegisterBands(std::vector<TBRCustomBand*>& List);
    // The datasets this controller and the ones below it read.
    virtual void RegisterDataSets(std::vector<const TBRDataSet*>& List);

    void AddNotifyClient(TBRPrintable* Value) { NotifyList.push_back(Value); }
    void NotifyClients(int Operation);
    bool CheckGroups();
    void PrintGroupHeaders();
    void PrintGroupFooters();
    void FlipGroupChanges();

    int DetailNumber() const { return FDetailNumber; }
    // The repeated headers: the column header band, then the groups reprinted on a new page.
    const std::vector<TBRCustomBand*>& ColHeaders() const { return FColHeaders; }
    bool IsColHeader(const TBRCustomBand* Band) const;
    const std::vector<TBRGroup*>& GroupList() const { return FGroupList; }

protected:
    QObject* FMaster = nullptr;
    std::vector<TBRCustomController*> PrintAfterList, PrintBeforeList;
    std::vector<TBRGroup*> FGroupList;
    QObject* FSelfCheck;
    TCustomBandReport* FParentReport;
    bool FPrintBefore = false;
    std::vector<TBRPrintable*> NotifyList;
    std::vector<TBRCustomBand*> FColHeaders;
    int FDetailNumber = 0;
};

// The data controller: a dataset or OnNeedData, with header, detail and footer bands.
class TBRController : public TBRCustomController {
public:
    using TBRCustomController::TBRCustomController;

    TBRDataSet* DataSet = nullptr;
    TBRCustomBand* Detail = nullptr;
    TBRCustomBand* Header = nullptr;
    TBRCustomBand* Footer = nullptr;
    TBROnNeedDataEvent OnNeedData;

    void Execute() override;
    void PrintEmpty() override;
    void RegisterBands(std::vector<TBRCustomBand*>& List) override;
    void RegisterDataSets(std::vector<const TBRDataSet*>& List) override;

private:
    bool ActiveDataSet() const;
    void BuildColHeaders();
    int CountRecords();
};
