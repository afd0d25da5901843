/*
 * Builds a numbered menu and runs the screen registered under the chosen number. One number ties
 * together the caption, the button and the registry entry, so the three must keep the same order.
 * The constructor wires the buttons, the first showing disables those that may not be used, and
 * Open runs a screen and then does the follow-up work that two of them need.
 */
#include "masters/SettingMenuForm.h"

#include "app/DataBaseModule.h"
#include "app/MainScreenServices.h"
#include "model/FloorEvents.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Slot 0 is a filler, so that a menu number indexes its caption directly.
const std::array<QString, SettingScreenCount + 1> Captions{
    QString(),
    u"テーブル情報設定"_s, u"料金設定"_s,       u"商品メニュー設定"_s,   u"実績集計設定"_s,
    u"金券設定"_s,         u"カレンダー設定"_s, u"ポイント処理設定"_s,   u"割引券設定"_s,
    u"税金関係設定"_s,     u"各種区分設定"_s,   u"カードイメージ設定"_s, u"ラウンジ設定"_s,
    u"システム制御項目設定"_s, u"レシートプリンタ設定"_s, u"店舗情報設定"_s, u"スタッフ設定"_s,
    u"キャスト設定"_s,     u"諸事金額設定"_s,   u"処理権限レベル設定"_s, u"パスワード設定"_s,
    u"前受追加料金設定"_s, u"在庫管理メニュー"_s,
};

} // namespace

TSettingMenuForm::TSettingMenuForm(const TMainScreenServices& screens, quint8 terminalMode, TFloorEvents* floor,
                                   QWidget* parent)
    : TMenuBaseForm(parent), FScreens(screens), FTerminalMode(terminalMode), FFloor(floor)
{
    setObjectName(u"SettingMenuForm"_s);
    SetTitle(u"設定メニュー"_s);
    for (int n = 1; n <= SettingScreenCount; ++n) SetMenuItem(n, Captions[size_t(n)], [this, n] { Open(n); });
}

void TSettingMenuForm::showEvent(QShowEvent* e)
{
    TMenuBaseForm::showEvent(e);
    // The window can be shown more than once, but the rules only ever disable buttons, so one pass
    // is enough.
    if (FRulesApplied) return;
    FRulesApplied = true;
    ApplyEnablingRules();
}

void TSettingMenuForm::ApplyEnablingRules()
{
    const bool systemOnly = FTerminalMode == tmOrder || LocalPreset.SystemType == stPantry;
    for (int n = 1; n <= SettingScreenCount; ++n) {
        const bool registered = bool(FScreens.SettingScreens[size_t(n)]);
        // Open calls the registry entry without testing it, so a button without one has to be
        // disabled here.
        if (!registered || (systemOnly && n != ssSystemPreset)) SpeedButton(n)->setEnabled(false);
    }
}

void TSettingMenuForm::Open(int n)
{
    const int result = FScreens.SettingScreens[size_t(n)](this);
    switch (n) {
    case ssMenuItemPreset:
        // Closing the menu item master always refreshes the cast names on the floor.
        if (FFloor) emit FFloor->CastNameListChanged(-1);
        break;
    case ssSystemPreset:
        // Runs before the result is looked at, so the values are recalculated after a restore as
        // well.
        if (FScreens.CalcStatusValue) FScreens.CalcStatusValue();
        // The database was restored: the menu ends with the same result, and so does its caller.
        if (result == mrDataClear) done(mrDataClear);
        break;
    default: break;
    }
}
