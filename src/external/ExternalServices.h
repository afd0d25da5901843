#pragma once
// The external reporting's entries in the program's registry: the web reporting posts (the
// schedule of the minute tick, the day's posts of the closing and the settings, attendance,
// payout kinds and time zones), the report mails (the sales report on the minute tick, as the
// settings' test and at the closing; the casts' order-back mails), the sales data transfer of
// the closing and the operations menu, and the program download of the settings screen. The
// modules and the transfers' workers live as long as the entries; registering sends what an
// earlier run left undelivered, and the entries' end waits a few seconds in all for the
// transfers under way, keeping the rest for the next start.
//
//     RegisterExternalServices(MainScreenServices(), modules);

#include <QString>
#include <functional>

struct TMainScreenServices;
class TDataModules;

// The long-lived modules it makes, the report mails' and then the web reporting's, each named
// to creating ("TSendReportDataModule", "TServerApiModule") as it is made: the start-up's
// splash counts them among its steps.
constexpr int ExternalModuleCount = 2;

void RegisterExternalServices(TMainScreenServices& screens, TDataModules& modules,
                              const std::function<void(const QString& className)>& creating = {});
