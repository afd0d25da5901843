/*
 * Ties seven menu items to the stock screens. Each screen is a local object of its handler, built
 * at the click and destroyed when Execute returns, so no state is kept in the menu between uses.
 */
#include "masters/StockControlMenuForm.h"

#include "masters/MaterialClassPresetForm.h"
#include "masters/MaterialPresetForm.h"
#include "masters/RealStockEntryForm.h"
#include "masters/SiireSelectForm.h"
#include "masters/StockCheckListBRForm.h"
#include "masters/StockCheckListForm.h"
#include "masters/StockListBRForm.h"
#include "masters/StockListForm.h"
#include "model/GeppouDataModule.h"
#include "masters/VendorPresetForm.h"

using namespace Qt::StringLiterals;

namespace {

// Serves screens whose constructor takes just the database and the owner; those needing more
// modules are built in their own handlers.
template <class Form>
void Run(TDatabase& db, QWidget* owner)
{
    Form form(db, owner);
    form.Execute();
}

} // namespace

// FModules is a copy, but its members are references, so the modules must outlive the menu. The
// handlers read them at the click through this.
TStockControlMenuForm::TStockControlMenuForm(const TStockModules& modules, QWidget* parent)
    : TMenuBaseForm(parent), FModules(modules)
{
    setObjectName(u"StockControlMenuForm"_s);
    SetTitle(u"在庫管理メニュー"_s);
    SetMenuItem(1, u"商品素材情報設定"_s, [this] { Run<TMaterialPresetForm>(FModules.Db, this); });
    SetMenuItem(2, u"素材区分設定"_s, [this] { Run<TMaterialClassPresetForm>(FModules.Db, this); });
    SetMenuItem(3, u"仕入先情報設定"_s, [this] { Run<TVendorPresetForm>(FModules.Db, this); });
    SetMenuItem(4, u"仕入伝票入力"_s, [this] {
        TSiireSelectForm form(FModules.Db, FModules.Stock, FModules.ClientNo, this);
        form.Execute();
    });
    SetMenuItem(5, u"棚卸実在庫入力"_s, [this] {
        TRealStockEntryForm form(FModules.Db, FModules.Stock, this);
        form.Execute();
    });
    SetMenuItem(6, u"棚卸在庫一覧表"_s, [this] {
        // The order of these locals matters: the form refers to the report and to geppou, and
        // being declared last it is destroyed first.
        TGeppouDataModule geppou(FModules.Db, FModules.Settings, FModules.Presets, FModules.Charges, FModules.Stock);
        TStockListBRForm report;
        TStockListForm form(report, geppou, this);
        form.Execute();
    });
    SetMenuItem(7, u"棚卸チェックリスト印刷"_s, [this] {
        TGeppouDataModule geppou(FModules.Db, FModules.Settings, FModules.Presets, FModules.Charges, FModules.Stock);
        TStockCheckListBRForm report;
        // Unlike the list above, this form also takes the stock module, from which it reads the
        // closing day for the month.
        TStockCheckListForm form(report, geppou, FModules.Stock, this);
        form.Execute();
    });
}
