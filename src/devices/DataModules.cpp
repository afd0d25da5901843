/*
 * Releases the modules in reverse order of arrival and raises the errors for a module that is
 * absent or added twice. Add, in the header, fills a module's typed slot and appends its release
 * function to FCreated; the destructor runs these from the back, and Release runs one out of turn.
 * The includes make the module classes complete, which destroying FModules needs.
 */
#include "devices/DataModules.h"

#include "app/AuthorityDataModule.h"
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "devices/CustomerDisplayModule.h"
#include "devices/OrderReceiptModule.h"
#include "devices/PointCardModule.h"
#include "devices/ReceiptModule.h"
#include "devices/DeviceHost.h"
#include "devices/FingerPrintModule.h"
#include "devices/SuitouDataModule.h"
#include "devices/VeinPatternForm.h"
#include "model/CalendarPreset.h"
#include "model/ChargePresetDataModule.h"
#include "model/DIODataModule.h"
#include "model/KadouDataModule.h"
#include "model/KinkenDataModule.h"
#include "model/MemberDataModule.h"
#include "model/MenuItemDataModule.h"
#include "model/PointDataModule.h"
#include "model/ReserveDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "model/RoomPresetDataModule.h"
#include "model/SalesRecordDataModule.h"
#include "model/StockControlDataModule.h"
#include "model/TaxDataModule.h"
#include "model/TenpoInfo.h"
#include "model/TicketDataModule.h"
#include "model/UriageDataModule.h"

#include <stdexcept>

TDataModules::TDataModules(TDatabase& database, TDataModulesSettings settings)
    : FDatabase(database), FSettings(std::move(settings))
{
}

TDataModules::~TDataModules()
{
    while (!FCreated.empty()) {
        // The function is moved out and its entry removed before it runs, so a release that calls
        // back into Release finds a consistent list.
        const std::function<void()> release = std::move(FCreated.back().Release);
        FCreated.pop_back();
        release();
    }
}

void TDataModules::Missing(const char* className)
{
    throw std::runtime_error(std::string(className) + " does not exist");
}

void TDataModules::Twice()
{
    throw std::logic_error("a data module was created twice");
}

void TDataModules::Release(const void* module)
{
    for (auto created = FCreated.begin(); created != FCreated.end(); ++created) {
        // A module that is not in the list is passed over silently.
        if (created->Module != module) continue;
        const std::function<void()> release = std::move(created->Release);
        FCreated.erase(created);
        release();
        return;
    }
}
