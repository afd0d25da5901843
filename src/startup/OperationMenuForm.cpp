/*
 * Builds the menu's buttons from a caption table and routes each one to a handler that calls a
 * function registered in MainScreenServices. The constructor wires the buttons, and the first
 * showing disables those that are unregistered or barred for this terminal. Settings can end the
 * menu with mrDataClear, which reaches the caller as the dialog result, while the end of business
 * leaves the menu first and closes the floor screen afterwards.
 */
#include "startup/OperationMenuForm.h"

#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "app/PromptService.h"
#include "model/RoomInfoDataModule.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Indexed by operation number, so the order must match the om constants; entry 0 is a filler
// because numbering starts at 1. A missing caption would compile and leave an empty string at the
// end.
const std::array<QString, OperationScreenCount + 1> Captions{
    QString(),           u"来店ポイント処理"_s, u"レシート再発行処理"_s, u"現状売上確認"_s, u"予約一覧"_s,
    u"日払い処理"_s,     u"入金処理"_s,         u"出金処理"_s,           u"釣り銭入金処理"_s, u"最終締め出金処理"_s,
    u"現金出納訂正処理"_s, u"売掛金回収処理"_s,   u"メール受信処理"_s,     u"設定処理"_s,     u"売上データ送信"_s,
    u"売上シミュレーション"_s, u"指名キャスト訂正処理"_s, u"キャストバック調整"_s, u"出退勤時間調整"_s,
    u"商品ロス入力"_s,   u"キャスト売上調整"_s, u"オーダー用紙印刷"_s,
};

} // namespace

TOperationMenuForm::TOperationMenuForm(QWidget* floorScreen, const TRoomInfoDataModule& rooms, int lastRoomIndex)
    : TMenuBaseForm(floorScreen), FFloorScreen(floorScreen), FRooms(rooms), FLastRoomIndex(lastRoomIndex)
{
    setObjectName(u"OperationMenuForm"_s);
    SetTitle(u"業務メニュー"_s);
    for (int n = 1; n <= OperationScreenCount; ++n) {
        if (n == omHibarai) SetMenuItem(n, Captions[size_t(n)], [this] { Hibarai(); });
        else if (n == omSettings) SetMenuItem(n, Captions[size_t(n)], [this] { Settings(); });
        else SetMenuItem(n, Captions[size_t(n)], [this, n] { OpenScreen(n); });
    }
    SetMenuItem(omEndOfBusiness, u"業務終了"_s, [this] { EndOfBusiness(); });
    SpeedButton(omEndOfBusiness)->setStyleSheet(u"color: red;"_s);
}

// The rules run once, on the first showing. They only disable buttons, so a screen registered
// later does not become usable in this instance.
void TOperationMenuForm::showEvent(QShowEvent* e)
{
    TMenuBaseForm::showEvent(e);
    if (FRulesApplied) return;
    FRulesApplied = true;
    ApplyEnablingRules();
}

void TOperationMenuForm::ApplyEnablingRules()
{
    const TMainScreenServices& services = MainScreenServices();
    for (int n = 1; n <= OperationScreenCount; ++n) {
        bool registered = bool(services.OperationScreens[size_t(n)]);
        // These two commands have their own service functions instead of a slot in
        // OperationScreens, so the slot's result is replaced. Hibarai calls the chooser and then
        // the payment screen, hence both must be present.
        if (n == omHibarai) registered = services.SelectStaffCast && services.Hibarai;
        if (n == omSettings) registered = bool(services.SettingMenu);
        if (!registered) SpeedButton(n)->setEnabled(false);
    }
    const quint8 mode = DataBaseModule().TerminalMode();
    if (mode == tmBack) {
        for (int n : {omVisitPoint, omReceiptReprint, omCashIn, omCashOut, omTurisenIn, omSimeShukkin,
                      omSuitouCorrection, omOrderPaper})
            SpeedButton(n)->setEnabled(false);
    } else if (mode == tmOrder || LocalPreset.SystemType == stPantry) {
        // Only two buttons survive here, and they too stay disabled if the loop above found them
        // unregistered.
        for (int n = 1; n <= 30; ++n)
            if (n != omSettings && n != omCastSalesAdjustment) SpeedButton(n)->setEnabled(false);
    }
    if (LocalPreset.OptionFlag[loNoReceipt]) SpeedButton(omOrderPaper)->setEnabled(false);
}

void TOperationMenuForm::OpenScreen(int n)
{
    // An empty slot makes the command do nothing; calling an empty std::function would throw.
    if (const auto& open = MainScreenServices().OperationScreens[size_t(n)]) open(this);
}

void TOperationMenuForm::Hibarai()
{
    const TMainScreenServices& services = MainScreenServices();
    const int chosen = services.SelectStaffCast(this);
    // Closing the chooser ends the command: no wage advance for anybody.
    if (chosen != mrOk && chosen != mrYes) return;
    // Both answers continue, and the flag tells them apart: true for mrOk, false for mrYes.
    services.Hibarai(this, chosen == mrOk);
}

void TOperationMenuForm::Settings()
{
    bool staying = false;
    // The index is inclusive and the search stops at the first staying table. The warning does not
    // block: the settings menu opens after it in either case.
    for (int rptr = 0; rptr <= FLastRoomIndex && !staying; ++rptr) staying = FRooms.GetRoomCondition(rptr) == rcStaying;
    if (staying)
        Prompt().Info(u"滞在中に設定を変更するとデータに不整合が生じる場合があります.\r注意して設定してください."_s);
    if (MainScreenServices().SettingMenu(this) == mrDataClear) done(mrDataClear);
}

void TOperationMenuForm::EndOfBusiness()
{
    // The close query runs once the menu has gone.
    QPointer<QWidget> floor(FFloorScreen);
    // The context object is qApp because a queued call bound to this menu would be dropped if the
    // menu were destroyed first. The QPointer covers the opposite case, a floor screen destroyed
    // before the call is delivered.
    QMetaObject::invokeMethod(
        qApp, [floor] { if (floor) floor->close(); }, Qt::QueuedConnection);
    reject();
}
