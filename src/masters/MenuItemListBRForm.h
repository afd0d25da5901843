#pragma once
// The menu item list ("商品メニュー一覧表"): every live item with its class and sales class, in
// code order, on A4 portrait: code, name, class, sales class, price, the free mark ("✓" for a
// free item at price 0), the tax flag's text and the barcode; the page number at the foot.
// Items whose class or sales class has no row are left out. Nothing prints without items.

#include "reportengine/ReportRows.h"
#include "reportengine/BandReport.h"

#include <memory>

class TMenuItemDataModule;

class TMenuItemListBRForm {
public:
    explicit TMenuItemListBRForm(TMenuItemDataModule& menu);
    ~TMenuItemListBRForm();

    // Reads the items; false when there are none.
    bool Open();
    // Prints straight to the printer (after Open); false when this machine has no printer, so
    // that nothing was printed.
    bool Print();

    TBandReport BandReport1;

private:
    TMenuItemDataModule& FMenu;
    TBRRowsDataSet FRows;
};
