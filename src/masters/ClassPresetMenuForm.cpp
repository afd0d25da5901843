/*
 * Builds a menu of eleven numbered buttons, each of which creates its settings screen on the stack
 * and runs it modally when pressed, so a screen lives only for that one press. The constructor
 * does all the work: it takes the database and data modules from the shared set and binds them
 * into the button actions. Those actions run long after the constructor returns, so the set has to
 * outlive the menu.
 */
#include "masters/ClassPresetMenuForm.h"

#include "devices/DataModules.h"
#include "masters/CategoryPresetForm.h"
#include "masters/ChargeRankNamePresetForm.h"
#include "masters/CompanionRankEntryForm.h"
#include "masters/CreditCardPresetForm.h"
#include "masters/GuidePresetForm.h"
#include "masters/MemberClassPresetForm.h"
#include "masters/MenuClassPresetForm.h"
#include "masters/RoomClassPresetForm.h"
#include "masters/SuitouOutKindPresetForm.h"
#include "masters/TatekaeKindPresetForm.h"
#include "masters/UriageClassPresetForm.h"

using namespace Qt::StringLiterals;

TClassPresetMenuForm::TClassPresetMenuForm(TDataModules& m, QWidget* parent, std::function<void()> suitouOutKindsPosted)
    : TMenuBaseForm(parent)
{
    setObjectName(u"ClassPresetMenuForm"_s);
    SetTitle(u"各種区分設定"_s);
    TDatabase& db = m.Database();
    SetMenuItem(1, u"テーブル種別設定"_s, [this, &db] { TRoomClassPresetForm(db, this).Execute(); });
    SetMenuItem(2, u"料金ランク名設定"_s, [this, &db, &m] {
        TChargeRankNamePresetForm(db, m.Charges(), m.Find<TSocketDataModule>(), this).Execute();
    });
    SetMenuItem(3, u"会員区分設定"_s, [this, &db] { TMemberClassPresetForm(db, this).Execute(); });
    SetMenuItem(4, u"商品区分設定"_s, [this, &m] { TMenuClassPresetForm(m.Menu(), this).Execute(); });
    // The callback is moved into the action once but handed on as it stands at each press, so the
    // screen can be opened repeatedly with the same callback.
    SetMenuItem(5, u"出金項目設定"_s, [this, &db, posted = std::move(suitouOutKindsPosted)] {
        TSuitouOutKindPresetForm(db, this, posted).Execute();
    });
    SetMenuItem(6, u"会員分類設定"_s, [this, &db] { TCategoryPresetForm(db, this).Execute(); });
    SetMenuItem(7, u"売上区分設定"_s, [this, &m] { TUriageClassPresetForm(m.Uriage(), this).Execute(); });
    SetMenuItem(8, u"キャスト区分設定"_s, [this, &db] { TCompanionRankEntryForm(db, this).Execute(); });
    SetMenuItem(9, u"案内所設定"_s, [this, &db] { TGuidePresetForm(db, this).Execute(); });
    SetMenuItem(10, u"立替金項目設定"_s, [this, &db] { TTatekaeKindPresetForm(db, this).Execute(); });
    SetMenuItem(11, u"クレジットカード設定"_s, [this, &db] { TCreditCardPresetForm(db, this).Execute(); });
}
