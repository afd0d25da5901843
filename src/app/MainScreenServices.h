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
#include <optional>

class QWidget;

class TLateInEarlyOutList;
class TMyMenuItem;
class Currency;

// The keypad action panel's statuses: the action it asks a table or a choice for.
enum TEntryStatus { esNone, esCleaning, esCheckin, esExtend, esAlarm, esCheckout, esOrder, esModify, esCancel,
                    esFrontSale, esLounge, esCheckInCancel, esCheckOutCancel, esOutCall, esChargeStop };

// The status a function key of the floor screen opens the panel with: F3 to F8 give esExtend
// to esCancel (the key's number is the status), F10 esFrontSale; other keys esNone.
constexpr TEntryStatus EntryStatusOfKey(int key)
{
    if (key >= esExtend && key <= esCancel) return TEntryStatus(key);
    return key == 10 ? esFrontSale : esNone;
}

// Further modal results the floor screens hand back.
// The check-out screen asks for more orders first.
constexpr int mrAddOrder = 4;
// The settings menu (and with it the operations menu) asks for the data clear and shutdown.
constexpr int mrDataClear = 12;

// The buttons of the settings menu ("設定メニュー") and the screen each opens.
enum TSettingScreen {
    ssRoomPreset = 1,        // "テーブル情報設定"
    ssChargePreset,          // "料金設定"
    ssMenuItemPreset,        // "商品メニュー設定"
    ssJissekiShuukeiPreset,  // "実績集計設定"
    ssKinkenPreset,          // "金券設定"
    ssCalendarPreset,        // "カレンダー設定"
    ssPointPreset,           // "ポイント処理設定"
    ssTicketPreset,          // "割引券設定"
    ssTaxPreset,             // "税金関係設定"
    ssClassPresetMenu,       // "各種区分設定"
    ssCardSetting,           // "カードイメージ設定"
    ssLoungePreset,          // "ラウンジ設定"
    ssSystemPreset,          // "システム制御項目設定"
    ssReceiptPreset,         // "レシートプリンタ設定"
    ssTenpoInfo,             // "店舗情報設定"
    ssStaffEntry,            // "スタッフ設定"
    ssCompanionEntry,        // "キャスト設定"
    ssShojiPreset,           // "諸事金額設定"
    ssAuthorityPreset,       // "処理権限レベル設定"
    ssPasswordPreset,        // "パスワード設定"
    ssAdvanceChargePreset,   // "前受追加料金設定"
    ssStockControlMenu,      // "在庫管理メニュー"
};
constexpr int SettingScreenCount = ssStockControlMenu;

// The buttons of the operations menu ("業務メニュー"); OperationScreens holds the screens of
// those that another library opens (5, 13 and 24 are the menu's own).
enum TOperationScreen {
    omVisitPoint = 1,          // "来店ポイント処理"
    omReceiptReprint,          // "レシート再発行処理"
    omCurrentSales,            // "現状売上確認"
    omReserveList,             // "予約一覧"
    omHibarai,                 // "日払い処理"
    omCashIn,                  // "入金処理"
    omCashOut,                 // "出金処理"
    omTurisenIn,               // "釣り銭入金処理"
    omSimeShukkin,             // "最終締め出金処理"
    omSuitouCorrection,        // "現金出納訂正処理"
    omUrikakeKaishuu,          // "売掛金回収処理"
    omMailReceive,             // "メール受信処理"
    omSettings,                // "設定処理"
    omSendUriageData,          // "売上データ送信"
    omSalesSimulation,         // "売上シミュレーション"
    omNominatedCastCorrection, // "指名キャスト訂正処理"
    omCastBackAdjustment,      // "キャストバック調整"
    omKintaiAdjustment,        // "出退勤時間調整"
    omMenuLoss,                // "商品ロス入力"
    omCastSalesAdjustment,     // "キャスト売上調整"
    omOrderPaper,              // "オーダー用紙印刷"
    omEndOfBusiness = 24,      // "業務終了"
};
constexpr int OperationScreenCount = omOrderPaper;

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

    // The per-table menu; tile is the table's tile, whose party the move button drags.
    std::function<void(QWidget* owner, int rptr, QWidget* tile)> SelectAction;
    std::function<int(QWidget* owner, int rptr)> CheckIn;
    std::function<int(QWidget* owner, int rptr)> OrderEntry;
    std::function<int(QWidget* owner, int rptr)> CheckOut;
    std::function<void(QWidget* owner, int rptr)> Extend;
    // The extension the extension screen proposes for a staying table, applied without showing
    // it (the bulk charge stop); false when nothing was applied.
    std::function<bool(int rptr)> ForceExtend;
    std::function<void(QWidget* owner, int rptr, const QDateTime& checkIn)> ChangeInTime;
    std::function<void(QWidget* owner, int rptr, int memberNumber)> ChangeMember;
    std::function<void(QWidget* owner, int rptr)> ChangeChargeRank;
    std::function<void(QWidget* owner, int rptr)> CancelCheckIn;
    // Guests leaving early (mode 0), one guest's arrival cancelled (1), a leave cancelled (2).
    std::function<void(QWidget* owner, int rptr, int mode)> EarlyOut;
    // The order-back correction of a settled receipt ("オーダーバック修正"); its modal result.
    std::function<int(QWidget* owner, qint64 receiptNo)> EditOrderBack;
    // The cancel of the table's settlement; its modal result.
    std::function<int(QWidget* owner, int rptr)> CheckOutCancel;
    // The table data screen (the keypad panel's "変更"); its modal result.
    std::function<int(QWidget* owner, int rptr)> ModifyRoomInfo;
    // The stay time change of the settlement screen ("時間延長"); its modal result.
    std::function<int(QWidget* owner, int rptr)> ExtendTime;
    // The table charge set by set ("セット料金詳細"); 4 when a change was saved.
    std::function<int(QWidget* owner, int rptr)> CheckChargeSet;
    // The newcomers of a staying table: their number, the stay proposed to them, their set
    // charge, their dated guest sets and the log line to write with the caller's commit; mrOk
    // when they were entered. Nothing is written.
    std::function<int(QWidget* owner, int rptr, int persons, int memberNumber, int& newPersons, int& stayMinutes,
                      Currency& totalCharge, TLateInEarlyOutList& guests, QString& logLine)>
        LateIn;
    // The advance payment at check-in: the amount, the card fee and the settlement class taken;
    // mrOk when it was taken.
    std::function<int(QWidget* owner, int rptr, int servicePattern, Currency& totalCharge, Currency& cardFee,
                      int& seisanClass)>
        CheckInAdvance;
    // The discount tickets of a table's bill ("割引券入力"); mrOk when its lines changed.
    std::function<int(QWidget* owner, int rptr)> TicketEntry;
    // An advance during the stay, from the extension ("前受金入力"): proposes what one more
    // extension of extendCharge costs at the service pattern; mrOk once entered.
    std::function<int(QWidget* owner, int rptr, int servicePattern, const Currency& extendCharge)> MaeukeEntry;


    // ---- Screens the keypad panel opens without a table

    std::function<int(QWidget* owner)> FrontSale;          // the front sale's first screen
    std::function<int(QWidget* owner, int rptr)> LoungeIn; // check-in of a lounge table
    std::function<void(QWidget* owner)> ReserveCancel;
    std::function<int(QWidget* owner)> FrontSaleCancel;
    std::function<int(QWidget* owner)> ReceiptReprint;
    // The settlement correction of a recorded receipt, opened by the receipts list (display
    // only: read-only, as the daily lists show a sale); its modal result.
    std::function<int(QWidget* owner, qint64 receiptNo, bool displayOnly)> RegiMinus;
    // The floor screen shows the lounge tables (true) or the floor again.
    std::function<void(bool lounge)> ShowLoungeFloor;
    // The point-card reader is made ready for the next card.
    std::function<void()> PointCardReset;

    // ---- Screens of the operations menu, by button (TOperationScreen; 5, 13 and 24 are the
    // menu's own)

    std::array<std::function<void(QWidget* owner)>, OperationScreenCount + 1> OperationScreens;
    // "男子・女子選択": mrOk for casts, mrYes for staff, anything else when closed.
    std::function<int(QWidget* owner)> SelectStaffCast;
    // The wage advance entry, for casts or for staff.
    std::function<void(QWidget* owner, bool casts)> Hibarai;

    // ---- The settings menu's screens, by button number (the enumeration below): each
    // library registers its own; a button whose screen is not registered stays disabled. The
    // result is the screen's modal result (the system settings end with mrDataClear after a
    // restore).

    std::array<std::function<int(QWidget* owner)>, SettingScreenCount + 1> SettingScreens;

    // "延長パターン設定" of the system settings.
    std::function<void(QWidget* owner)> ExtendPatternPresetForm;

    // ---- Pickers of the floor that lower subsystems open

    // The member search: memberNumber in (the number shown) and out (the one chosen); the
    // modal result, mrOk when a member was chosen.
    std::function<int(QWidget* owner, int& memberNumber)> MemberSearch;

    // ---- Screens of attendance that the floor's pickers open

    // The staff clock-in screen, identifying the staff member first where this terminal
    // does; the deputy picker opens it when no staff member is on duty.
    std::function<void(QWidget* owner)> StaffClockIn;

    // The web reporting of a cast's attendance day ("set_kintai", "del_kintai"), called after
    // the attendance is committed.
    std::function<void(const QDate& day, int companionCode)> SetKintai;
    std::function<void(const QDate& day, int companionCode)> DelKintai;
    // The cast attendance daily report printed for a business day (the cast board's "リスト印刷").
    std::function<void(QWidget* owner, const QDate& day)> PrintKintaiNippou;

    // ---- Screens of the model that other subsystems open

    // Whether the current business date is a business day, asked at the first clock-in of
    // the day's staff.
    std::function<void(QWidget* owner)> EigyoubiCheckForm;

    // ---- External reporting and the program update

    // The sales report mail in its test mode, with the settings in memory.
    std::function<void()> SendReportTest;
    // Posts one business day's figures of an aggregation slot (1 to 6) to the web reporting
    // interface, and the day's accounts.
    std::function<void(const QDate& day, int slot)> ServerApiSendData;
    std::function<void(const QDate& day)> ServerApiSendKaikei;
    // Posts the five aggregation times to the web reporting interface.
    std::function<void()> ServerApiSetTimeZone;
    // Posts the whole list of payout kinds to the web reporting interface (their screen closed).
    std::function<void()> ServerApiSetSuitouOutKind;
    // The end-of-business sales report mail, carrying the closing-count document.
    std::function<void(const QString& simeShukkinDocument)> SendEndReport;
    // Every cast's order-back mail of the day.
    std::function<void()> SendOrderBackMails;
    // One cast's order-back mail ("個別送信" of the cast register).
    std::function<void(QWidget* owner, int companionCode)> SendOrderBackReport;
    // The sales-data mail of a business day; true when it went out.
    std::function<bool(QWidget* owner, const QDate& day)> SendUriageData;
    // Downloads a new program version by the protocol (0 active FTP, 1 passive FTP, 2 HTTP);
    // 1 when a new program is ready for the updater.
    std::function<int(QWidget* owner, int protocol)> DownloadProgram;

    // ---- The floor screen's own services (registered while it exists)

    // Applies the cast-name font size to every tile at once (0: automatic).
    std::function<void(int size)> SetCastNameFontSize;
    // The font size the first tile uses for cast names now; nothing when the floor has no table.
    std::function<std::optional<int>()> CastNameFontSize;
    // Recomputes the figures of the summary panel.
    std::function<void()> CalcStatusValue;
    // The hourly clock setting from the time server, kept by the floor screen until it ends.
    std::function<bool()> AutoTimeAdjust;
    std::function<void(bool on)> SetAutoTimeAdjust;

    // ---- Identity checks

    // The identity check of a staff member chosen as deputy, by this terminal's staff
    // authentication type. Not registered: nobody is asked, as with atNone.
    std::function<TIdentityCheckResult(QWidget* owner, int staffCode)> DeputyIdentityCheck;
};

// The program's one registry (empty until the subsystems register theirs; the start-up
// empties it again when it ends).
TMainScreenServices& MainScreenServices();
