#pragma once
// The counted stock at the end of a stock month ("棚卸実在庫入力"): one row per material with
// its count in purchase units ("在庫数量") and loose units ("バラ数量"), typed into the list.
// Each row is stored when the staff leave it (TRealStockEntry::SaveCount, its change logged);
// a scanned barcode finds the material's row; another month (not after the present stock
// month) is chosen in "年" and "月末". Closing stores the row still being typed and brings
// the stock figures up to date; a failure says so and keeps the counts on the screen.

#include "app/forms/BaseForm.h"
#include "masters/RealStockEntry.h"

#include <memory>

class QLineEdit;
class TEditNumX;
class TGridModel;
class TMasterGrid;
class TStockControlDataModule;

class TRealStockEntryForm : public TBaseForm {
    Q_OBJECT
public:
    TRealStockEntryForm(TDatabase& db, TStockControlDataModule& stock, QWidget* parent = nullptr);
    ~TRealStockEntryForm() override;

    // Opens the present stock month; a failure to prepare it is shown (mrCancel).
    int Execute();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool OpenMonth(const QDate& month);
    void MonthLeft();
    bool StoreRow();
    void BarcodeEntered();

    TDatabase& FDb;
    TStockControlDataModule& FStock;
    TRealStockEntry FEntry;
    QDate FMonth;
    bool FRefusing = false;
    QString FRefused;   // the entry last refused, warned about once
    std::unique_ptr<TGridModel> FRows;
    TEditNumX* YearEdit;
    TEditNumX* MonthEdit;
    QLineEdit* BarcodeEdit;
    TMasterGrid* StockGrid;
};
