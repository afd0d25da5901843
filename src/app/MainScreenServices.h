#pragma once
// The screen registry: what the floor screen, its operations menu and the screens of one
// subsystem use of the screens and services of another. Each subsystem's library registers
// its entries through one function that the start-up calls (RegisterModelScreens,
// RegisterDeviceScreens, RegisterFloorScreens …); a command whose screen is not registered
// stays disabled, and a service not registered is skipped.

#include "app/SystemPreset.h"      // TAuthenticationType
#include "app/forms/BaseForm.h"   // modal results mrOk, mrCancel

#include <QDateTime>
#include <QTime>
#include <array>
#include <functional>

class QWidget;

// The keypad action panel's statuses (the ordinal is the function key's number).
enum TEntryStatus { esNone, esCheckIn, esReserve, esExtend, esAlarm, esCheckout, esOrder, esModify, esCancel,
                    esReserveEntry, esFrontSale };

// Further modal results the floor screens hand back.
// The check-out screen asks for more orders first.
constexpr int mrAddOrder = 4;
// The settings menu (and with it the operations menu) asks for the data clear and shutdown.
constexpr int mrDataClear = 12;

// What an identity check came to: the authentication type it went by (atNone: this terminal
// checks nobody, and nobody is asked) and whether the person counts as confirmed.
struct TIdentityCheckResult {
    TAuthenticationType AuthType = atNone;
    bool Confirmed = true;
};

struct TMainScreenServices {
    // ---- Services

    // The customer display shows the time.
    std::function<void(int hour, int minute)> CustomerDisplayTime;
    // The scheduled report mails and web reporting due between two times of day.
    std::function<void(const QTime& from, const QTime& to)> ScheduledSends;
    // Clocks every cast still on duty on the business date out at endTime; how many.
    std::function<int(const QDate& dataDate, const QDateTime& endTime)> TaikinAll;

    // ---- Screens of the function buttons and keys

    std::function<void(QWidget* owner)> ClockIn;                          // 1: choice, then the clock-in screen
    std::function<int(QWidget* owner, int& rptr)> CheckInSelect;          // 2: the table chosen in the dialog
    std::function<void(QWidget* owner, TEntryStatus status)> ActionPanel; // 3 to 8, 10
    std::function<void(QWidget* owner)> ReserveEntry;                     // 9
    std::function<void(QWidget* owner)> MemberMenu;                       // 11
    std::function<int(QWidget* owner)> SettingMenu;                       // keypad 13, operations menu 13
    std::function<void(QWidget* owner)> CastStatusBoard;                  // "稼動"
    std::function<int(QWidget* owner)> BulkCheckTime;                     // "全精算"

    // ---- Screens of a table

    std::function<void(QWidget* owner, int rptr, QWidget* tile)> SelectAction;   // the per-table menu
    std::function<int(QWidget* owner, int rptr)> CheckIn;
    std::function<int(QWidget* owner, int rptr)> OrderEntry;
    std::function<int(QWidget* owner, int rptr)> CheckOut;
    std::function<void(QWidget* owner, int rptr)> Extend;
    std::function<void(QWidget* owner, int rptr, const QDateTime& checkIn)> ChangeInTime;
    std::function<void(QWidget* owner, int rptr, int memberNumber)> ChangeMember;
    std::function<void(QWidget* owner, int rptr)> ChangeChargeRank;
    std::function<void(QWidget* owner, int rptr)> CancelCheckIn;

    // ---- Screens of the operations menu, by button number (5, 13 and 24 have their own)

    std::array<std::function<void(QWidget* owner)>, 22> OperationScreens;
    // "男子・女子選択": mrOk for casts, mrYes for staff, anything else when closed.
    std::function<int(QWidget* owner)> SelectStaffCast;
    // The wage advance entry, for casts or for staff.
    std::function<void(QWidget* owner, bool casts)> Hibarai;

    // ---- Screens of the model that other subsystems open

    // "カレンダー設定" and "店舗情報設定" of the settings menu.
    std::function<void(QWidget* owner)> CalendarPresetForm;
    std::function<void(QWidget* owner)> TenpoInfoForm;
    // Whether the current business date is a business day, asked at the first clock-in of
    // the day's staff.
    std::function<void(QWidget* owner)> EigyoubiCheckForm;

    // ---- Screens of the devices that other subsystems open

    // "レシートプリンタ設定" of the settings menu.
    std::function<void(QWidget* owner)> ReceiptPresetForm;

    // ---- Screens of the masters that other subsystems open

    // "テーブル情報設定" and "各種区分設定" of the settings menu.
    std::function<void(QWidget* owner)> RoomPresetForm;
    std::function<void(QWidget* owner)> ClassPresetMenuForm;
    // The identity check of a staff member chosen as deputy, by this terminal's staff
    // authentication type. Not registered: nobody is asked, as with atNone.
    std::function<TIdentityCheckResult(QWidget* owner, int staffCode)> DeputyIdentityCheck;
    // "カードイメージ設定" of the settings menu.
    std::function<void(QWidget* owner)> CardSettingForm;
};

// The program's one registry (empty until the subsystems register theirs; the start-up
// empties it again when it ends).
TMainScreenServices& MainScreenServices();
