#pragma once
// "セット料金詳細": a staying table's table charge set by set, with a time bar per guest set
// from the table's check-in to now and a tick at every charge period. A right click on a rank
// cell changes that set's rank, on a header's rank cell that set of every guest; the amounts
// follow, and "変更を保存" writes the change. The rules live in TChargeSetCheck.
//
//     TCheckChargeSetForm(modules.Database(), modules.Rooms(), modules.Charges(), this).Execute(rptr);

#include "app/forms/BaseForm.h"
#include "floor/ChargeSetCheck.h"

class QMenu;
class QTableWidget;
class TChargeTimeBars;

class TCheckChargeSetForm : public TBaseForm {
    Q_OBJECT
public:
    static constexpr int mrSaved = 4;

    TCheckChargeSetForm(TDatabase& db, TRoomInfoDataModule& rooms, TChargePresetDataModule& charges,
                        QWidget* parent = nullptr);

    // mrSaved when the changes were saved, otherwise the close result.
    int Execute(int Rptr);

    // While a change is unsaved, closing asks whether to save it.
    void reject() override;

private:
    void FillGrid();
    void ShowPopup(const QPoint& pos);
    void RankItemClick(int rank);
    void SaveAndClose();

    TChargeSetCheck FCheck;
    QTableWidget* StringGrid1;
    TChargeTimeBars* DrawGrid1;
    QMenu* PopupMenu;
    QPushButton* SaveButton;
    int FSelectedSet = -1;              // the charge set (from 0) the menu changes
    std::vector<int> FSelectedGuests;   // the guest sets (from 0) it changes
};
