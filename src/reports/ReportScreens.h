#pragma once
// The registry of the report screens, by key (ReportKeys.h): the start-up owns one and hands it
// to each library's registration (RegisterDailyReportScreens, RegisterMonthlyReportScreens,
// RegisterMemberScreens …) and to the report menus, which enable a button only when its screen
// is registered. Each entry opens its screen modally, with the report data module it needs
// made for that one showing.
//
//     reports[rsTatekaekinNippou] = ReportScreen(modules, [&modules] { return TatekaekinNippouReport(modules.Database()); });

#include "reports/ReportKeys.h"

#include <array>
#include <functional>

class QWidget;
struct TMainScreenServices;

using TReportScreenOpen = std::function<void(QWidget* owner)>;

class TReportScreens {
public:
    TReportScreens() = default;
    // The menus and the registered entries hold it by reference.
    TReportScreens(const TReportScreens&) = delete;
    TReportScreens& operator=(const TReportScreens&) = delete;

    // Key's entry, to register its screen in.
    TReportScreenOpen& operator[](TReportKey key) { return FScreens[size_t(key)]; }
    // The screen registered for key, or nullptr; an empty entry counts as none.
    const TReportScreenOpen* Find(TReportKey key) const
    {
        const TReportScreenOpen& open = FScreens[size_t(key)];
        return open ? &open : nullptr;
    }

private:
    std::array<TReportScreenOpen, ReportKeyCount> FScreens;
};

// The report and member menu on F11 (MemberMenu) in the screen registry, over reports.
void RegisterReportMenus(TMainScreenServices& screens, const TReportScreens& reports);
