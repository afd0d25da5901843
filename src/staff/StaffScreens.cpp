/*
 * Connects the staff screens to the menus. The Register functions store callbacks in the tables of
 * screens and reports, and a callback builds its form or report when the user opens it.
 * Corrections, attendance and reports are stored only where the modules they test for are found.
 * The callbacks hold modules, and some of them screens, by reference, so both must outlive them.
 * What other libraries may register later is read when a screen opens, not at registration.
 */
#include "staff/StaffScreens.h"

#include "app/CommonProcedures.h"
#include "app/MainScreenServices.h"
#include "app/PromptService.h"
#include "app/ReigaiDataModule.h"
#include "app/SocketDataModule.h"
#include "app/SystemPresetDataModule.h"
#include "app/forms/SelectStaffCastForm.h"
#include "devices/DataModules.h"
#include "devices/FingerPrintModule.h"
#include "devices/KintaiAuthenticationForm.h"
#include "devices/VeinPatternForm.h"
#include "floor/SelectCompanionForm.h"
#include "model/MenuItemDataModule.h"
#include "model/RoomInfoDataModule.h"
#include "staff/AttendanceBoard.h"
#include "staff/CastAdjustForm.h"
#include "staff/CompanionEntryForm.h"
#include "staff/CompanionSalaryA.h"
#include "staff/CompanionSalaryC.h"
#include "staff/KintaiAdjustEntryForm.h"
#include "staff/NominateEditForm.h"
#include "staff/StaffEntryForm.h"
#include "staff/CompanionSalaryB.h"
#include "staff/StaffSalaryReports.h"
#include "staff/CompanionSalaryCompare.h"
#include "staff/KobetsuKintaiGeppou.h"
#include "staff/CompanionKintaiNippou.h"
#include "staff/HibaraiList.h"
#include "staff/CastResultReports.h"
#include "staff/OrderBackGeppou.h"
#include "app/NamedSettings.h"
#include "model/GeppouDataModule.h"
#include "model/JoshiRank.h"
#include "reports/ReportForm.h"
#include "reports/ReportScreens.h"

using namespace Qt::StringLiterals;

namespace {

// The operations menu's buttons of this subsystem.
constexpr size_t omNominateEdit = 16, omOrderBackAdjust = 17, omCastSalesAdjust = 20;

void RegisterRegisters(TMainScreenServices& screens, TDataModules& modules)
{
    // Called at each opening, so the register gets the modules and the mail function as they are
    // then. Reload stays unset without the room module, because its callback uses that pointer
    // untested.
    auto services = [&screens, &modules] {
        TPersonRegisterServices s;
        s.Fingers = modules.Find<TFingerPrintModule>();
        s.Veins = modules.Find<TVeinPatternForm>();
        s.Sockets = modules.Find<TSocketDataModule>();
        if (TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>())
            s.Reload = [rooms] { emit rooms->Events().CastNameListChanged(-1); };
        // Looked up when the register opens: the mails register later.
        s.SendResultMail = screens.SendOrderBackReport;
        return s;
    };
    // The services lambda is captured by value: it is a local of this function, while the stored
    // callback runs after the function has returned.
    screens.SettingScreens[ssCompanionEntry] = [&modules, services](QWidget* owner) {
        TCompanionEntryForm form(modules.Database(), services(), owner);
        return form.Execute();
    };
    screens.SettingScreens[ssStaffEntry] = [&modules, services](QWidget* owner) {
        TStaffEntryForm form(modules.Database(), services(), owner);
        return form.Execute();
    };
}

void RegisterCorrections(TMainScreenServices& screens, TDataModules& modules)
{
    // The three corrections all work through this module, so without it none of them is
    // registered.
    TReigaiDataModule* reigai = modules.Find<TReigaiDataModule>();
    if (!reigai) return;
    // Only the nomination correction needs these two, for its companion picker. Without them the
    // other two corrections are still registered.
    TMenuItemDataModule* menu = modules.Find<TMenuItemDataModule>();
    TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    if (menu && rooms)
        screens.OperationScreens[omNominateEdit] = [&modules, reigai, menu, rooms](QWidget* owner) {
            // Declared before the form and therefore destroyed after it, so the form can use it to
            // the end.
            TNominateCorrection correction(modules.Database(), *reigai);
            // The code goes in and comes back changed by the choice. The name is looked up
            // whatever the result, so the caller must judge by the returned value and not by a
            // filled name. The rank number is needed for the call only and is dropped.
            auto picker = [menu, rooms](QWidget* parent, int menuCode, int& code, QString& name) {
                TSelectCompanionForm form(*menu, *rooms, parent);
                int rankNo = 0;
                const int result = form.Execute(menuCode, code, rankNo);
                name = menu->GetCompanionName(code);
                return result;
            };
            TNominateEditForm form(correction, picker, owner);
            form.Execute();
        };
    // This correction and the next follow one pattern and differ in the kind passed to
    // TCastAdjustments and in the form; the kind must fit the form.
    screens.OperationScreens[omOrderBackAdjust] = [&modules, reigai](QWidget* owner) {
        TCastAdjustments adjustments(modules.Database(), *reigai, OrderBackAdjustKind());
        TOrderBackAdjustForm form(adjustments, owner);
        form.Execute();
    };
    screens.OperationScreens[omCastSalesAdjust] = [&modules, reigai](QWidget* owner) {
        TCastAdjustments adjustments(modules.Database(), *reigai, CastSalesAdjustKind());
        TCastSalesAdjustForm form(adjustments, owner);
        form.Execute();
    };
}

// The attendance screens' services, looked up when a board opens (the report and web
// libraries register theirs later).
TAttendanceServices AttendanceServices(TMainScreenServices& screens, TDataModules& modules)
{
    // Deputy and Identify stay empty where their modules are absent, so their users must test them
    // before calling.
    TAttendanceServices s;
    TMenuItemDataModule* menu = modules.Find<TMenuItemDataModule>();
    TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    if (menu && rooms)
        s.Deputy = [menu, rooms](QWidget* owner, TAuthoriser& by, QString& name) {
            TSelectCompanionForm picker(*menu, *rooms, owner);
            int code = 0;
            TAuthenticationType type = atNone;
            // The authoriser is written only after OK; on any other result the caller's value
            // stays as it was.
            if (picker.DeputyExecute(code, type, name, false) != mrOk) return false;
            by = {code, type};
            return true;
        };
    TFingerPrintModule* fingers = modules.Find<TFingerPrintModule>();
    TVeinPatternForm* veins = modules.Find<TVeinPatternForm>();
    // Both devices are required even if the terminal uses one of them, because the form takes both
    // by reference.
    if (fingers && veins)
        s.Identify = [&db = modules.Database(), fingers, veins](QWidget* owner, TAttendanceGroup group, int code) {
            TKintaiAuthenticationForm check(db, *fingers, *veins, owner);
            // Casts and staff are checked by different calls, so the group must belong to the
            // code. Anything but mrOk counts as not identified.
            return (group == TAttendanceGroup::Casts ? check.Execute(code) : check.StaffExecute(code)) == mrOk;
        };
    // These two are copies of what screens holds now and may be empty. Since this function runs at
    // each opening of a board, later registrations are still picked up by the next one.
    s.BusinessDayQuestion = screens.EigyoubiCheckForm;
    s.PrintDailyReport = screens.PrintKintaiNippou;
    return s;
}

// A board of the group; where this terminal identifies the group by palm vein, the person is
// identified first and the board opens for her.
void OpenBoard(TMainScreenServices& screens, TDataModules& modules, TReigaiDataModule& reigai, QWidget* owner,
               TAttendanceGroup group)
{
    TAttendanceNotices notices;
    // The target is looked up and tested at each notice, so attendance can be stored where nobody
    // has registered for it, and calling an unset function is avoided.
    notices.SetKintai = [&screens](const QDate& day, int code) {
        if (screens.SetKintai) screens.SetKintai(day, code);
    };
    notices.DelKintai = [&screens](const QDate& day, int code) {
        if (screens.DelKintai) screens.DelKintai(day, code);
    };
    // Attendance and services are locals that the time form keeps by reference. They are declared
    // before the board so that they outlive it and the forms it opens.
    TAttendance attendance(modules.Database(), reigai, group, notices);
    const TAttendanceServices services = AttendanceServices(screens, modules);
    const bool casts = group == TAttendanceGroup::Casts;
    int code = 0;
    TVeinPatternForm* veins = modules.Find<TVeinPatternForm>();
    // Casts and staff have separate settings, so one group may be identified here while the other
    // is not. If the setting is another one, or the device is absent or not enabled, the code
    // stays 0 and the board opens for no particular person.
    if ((casts ? LocalPreset.AuthenticationType : LocalPreset.StaffAuthenticationType) == atVeinPattern && veins
        && veins->Enabled()) {
        code = casts ? veins->GetCompanionCode() : veins->GetStaffCode();
        // Only 0 brings the message; a negative code is turned into 0 silently. So 12 opens the
        // board for person 12, 0 shows the message first, and -1 does not; in the last two cases
        // the board still opens, for nobody in particular.
        if (code == 0) InfoMessage(casts ? u"該当するキャストが見つかりません"_s : u"該当するスタッフが見つかりません"_s);
        code = std::max(code, 0);
    }
    if (casts) {
        TShukkinEntryForm board(attendance, services, owner);
        board.Execute(code);
    } else {
        TStaffShukkinEntryForm board(attendance, services, owner);
        board.Execute(code);
    }
}

void RegisterAttendance(TMainScreenServices& screens, TDataModules& modules)
{
    // Without this module neither the clock-in screens nor the clock-out of all are set.
    TReigaiDataModule* reigai = modules.Find<TReigaiDataModule>();
    if (!reigai) return;
    screens.ClockIn = [&screens, &modules, reigai](QWidget* owner) {
        TSelectStaffCastForm chooser(owner);
        // The chooser's result stands for the group: mrOk means casts, mrYes means staff, and
        // anything else opens no board.
        const int choice = chooser.Execute();
        if (choice == mrOk) OpenBoard(screens, modules, *reigai, owner, TAttendanceGroup::Casts);
        else if (choice == mrYes) OpenBoard(screens, modules, *reigai, owner, TAttendanceGroup::Staff);
    };
    screens.StaffClockIn = [&screens, &modules, reigai](QWidget* owner) {
        OpenBoard(screens, modules, *reigai, owner, TAttendanceGroup::Staff);
    };
    // Works on casts only, whatever board is open, and passes no notices, unlike OpenBoard. A
    // database error is shown here and gives 0, so the caller sees no exception but cannot tell
    // that case from a count of 0. Other exceptions pass through.
    screens.TaikinAll = [&modules, reigai](const QDate& day, const QDateTime& end) {
        try {
            return TAttendance(modules.Database(), *reigai, TAttendanceGroup::Casts).TaikinAll(day, end);
        } catch (const EDatabaseError& e) {
            Prompt().Error(u"一括退勤で問題が発生しました\r"_s + e.Message());
            return 0;
        }
    };
}

} // namespace

// The cast pay: the time adjustment of the operations menu, the pay reports of the monthly menu.
void RegisterSalary(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules)
{
    // Each entry below tests just the modules it uses, so the time adjustment, which needs the
    // pickers, can be missing while the pay reports are there, and the other way round.
    TReigaiDataModule* reigai = modules.Find<TReigaiDataModule>();
    TMenuItemDataModule* menu = modules.Find<TMenuItemDataModule>();
    TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
    if (reigai && menu && rooms)
        screens.OperationScreens[omKintaiAdjustment] = [&modules, reigai, menu, rooms](QWidget* owner) {
            // Asks in two steps, first for the group and then for the person. Leaving either
            // dialog without a choice returns false; group is set only once the person is
            // confirmed.
            const TPersonPicker picker = [menu, rooms](QWidget* parent, TAttendanceGroup& group, int& code, QString& name) {
                TSelectStaffCastForm chooser(parent);
                const int choice = chooser.Execute();
                if (choice != mrOk && choice != mrYes) return false;
                TSelectCompanionForm form(*menu, *rooms, parent);
                // Cleared before the second dialog, so after a false return the caller cannot
                // count on its former code.
                code = 0;
                // The cast dialog returns a code only, and the name is looked up from it; the
                // staff dialog fills in both.
                if (choice == mrOk) {
                    int rankNo = 0;
                    if (form.Execute(code, rankNo) != mrOk) return false;
                    group = TAttendanceGroup::Casts;
                    name = menu->GetCompanionName(code);
                } else {
                    if (form.StaffExecute(code, name) != mrOk) return false;
                    group = TAttendanceGroup::Staff;
                }
                return true;
            };
            TKintaiAdjustEntryForm form(modules.Database(), *reigai, picker, owner);
            form.Execute();
        };
    // This report also needs the exceptions module, which it takes by reference, while the next
    // one does with the settings alone.
    if (reigai && modules.Find<TSystemPresetDataModule>())
        reports[rsCompanionSalaryA] = ReportScreen(modules, [&modules, reigai] {
            return CompanionSalaryReportA(modules.Database(), modules.Settings(), *reigai);
        });
    if (modules.Find<TSystemPresetDataModule>())
        reports[rsCompanionSalaryC] = ReportScreen(modules, [&modules] {
            return CompanionSalaryReportC(modules.Database(), modules.Settings());
        });
}

namespace {

// The pay, result and attendance reports: monthly menu buttons 10, 12, 13, 14, 18, 24, 27 and
// 28, the daily menu's cast results and cast attendance, and the cast board's "リスト印刷".
void RegisterSalaryReports(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules)
{
    // Skips everything below, including the reports that use only the database and the printing of
    // the daily attendance.
    if (!modules.Find<TSystemPresetDataModule>()) return;
    reports[rsCompanionSalaryB] = ReportScreen(modules, [&modules] {
        return CompanionSalaryReportB(modules.Database(), modules.Settings());
    });
    reports[rsStaffSalaryA] = ReportScreen(modules, [&modules] { return StaffSalaryReportA(modules.Database()); });
    reports[rsStaffSalaryB] = ReportScreen(modules, [&modules] { return StaffSalaryReportB(modules.Database()); });
    reports[rsKobetsuKintaiGeppou] = ReportScreen(modules, [&modules] {
        return KobetsuKintaiGeppouReport(modules.Database(), modules.Settings());
    });
    reports[rsHibaraiList] = ReportScreen(modules, [&modules] { return HibaraiListReport(modules.Database()); });
    reports[rsCompanionKintaiNippou] = ReportScreen(modules, [&modules] {
        return CompanionKintaiNippouReport(modules.Database());
    });
    // The results of casts: the shared rounding setting and this terminal's B-nomination option.
    const auto resultOptions = [&modules] {
        // Read each time a report opens, so a changed setting takes effect at the next opening.
        // The first value comes from the shared settings with false as its default, the second
        // from this terminal's own file.
        return std::pair{modules.Settings().GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false),
                         CreateLocalRegManager(modules.Settings().LocalSettingsFileName())
                             ->GetRegFiler(u"WithoutBNominate"_s).AsBoolean()};
    };
    // The options must be known before the report is built, so this callback reads them first and
    // calls ShowReport itself. The lambda is captured by value because it is a local of this
    // function.
    reports[rsMonthlyCompanionResult] = [&modules, resultOptions](QWidget* owner) {
        const auto [omitDaily, withoutB] = resultOptions();
        ShowReport(MonthlyCompanionResultReport(modules.Database(), omitDaily, withoutB), modules, owner);
    };
    reports[rsDailyCompanionResult] = [&modules, resultOptions](QWidget* owner) {
        const auto [omitDaily, withoutB] = resultOptions();
        ShowReport(DailyCompanionResultReport(modules.Database(), omitDaily, withoutB), modules, owner);
    };
    reports[rsOrderBackGeppou] = [&modules](QWidget* owner) {
        // Stays empty when the menu or room module is absent; the report opens all the same, and
        // has to allow for having no picker.
        std::function<bool(QWidget*, int&)> picker;
        TMenuItemDataModule* menu = modules.Find<TMenuItemDataModule>();
        TRoomInfoDataModule* rooms = modules.Find<TRoomInfoDataModule>();
        if (menu && rooms)
            picker = [menu, rooms](QWidget* parent, int& code) {
                TSelectCompanionForm form(*menu, *rooms, parent);
                int rankNo = 0;
                // OK alone is not enough: a code of 0 means that no one was chosen and counts as a
                // cancel.
                return form.Execute(code, rankNo) == mrOk && code != 0;
            };
        ShowReport(OrderBackGeppouReport(modules.Database(), modules.Settings(),
                                               modules.Settings().LocalSettingsFileName(), std::move(picker)), modules, owner);
    };
    // The attendance board reaches this through AttendanceServices. A database error ends here
    // with a message, so it does not break off the board that asked for the printout.
    screens.PrintKintaiNippou = [&modules](QWidget*, const QDate& day) {
        try {
            PrintCompanionKintaiNippou(modules.Database(), ReportSinks(modules), day);
        } catch (const EDatabaseError& e) {
            Prompt().Error(e.Message());
        }
    };
    // The monthly calculation below is built from all three modules, so without any one of them
    // this report is left out.
    if (modules.Find<TRoomPresetDataModule>() && modules.Find<TChargePresetDataModule>()
        && modules.Find<TStockControlDataModule>())
        reports[rsCompanionSalaryCompare] = [&modules](QWidget* owner) {
            // Passed to the report as a function, so the report chooses the dates. Each call
            // builds a new calculation and fills the caller's rank list, leaving no state between
            // two periods.
            const auto sales = [&modules](const QDate& from, const QDate& to, TJoshiRankList& rank) {
                TGeppouDataModule geppou(modules.Database(), modules.Settings(), modules.RoomPresets(), modules.Charges(),
                                         modules.Stock());
                geppou.CalcJoshiRank(from, to, rank, true, false, false);
            };
            ShowReport(CompanionSalaryCompareReport(modules.Database(), modules.Settings(), sales), modules, owner);
        };
}

} // namespace

void RegisterStaffScreens(TMainScreenServices& screens, TReportScreens& reports, TDataModules& modules)
{
    // The board's print function is set by the fourth call and the attendance follows in the
    // fifth, but the board reads it only when it opens, so that order is not essential.
    RegisterRegisters(screens, modules);
    RegisterCorrections(screens, modules);
    RegisterSalary(screens, reports, modules);
    RegisterSalaryReports(screens, reports, modules);
    RegisterAttendance(screens, modules);
}
