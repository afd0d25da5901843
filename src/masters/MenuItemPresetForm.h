#pragma once
// The menu item master ("商品メニュー設定"): the items the staff sell (codes 1 to 999) with
// their class and sales class, price, barcode, tax, how they include the seat charge, and
// their print, tally and display flags. 追加 proposes a free code and the defaults of a new
// item; 登録 refuses a price out of range and a barcode another item has; a price other than 0
// clears "無料商品". 削除 moves the item past the live codes, 移動 to another code (both refused
// while the item is on an open bill or a pending order). The buttons beside the flags open the
// set menu contents, back values, hourly billing and automatic extension items of the item;
// 一覧表 prints the list of items.
//
// Closing (after an edit is saved or dropped as the user says) reloads this terminal's menu
// cache and tells the other terminals (scMenuItem); a failed save keeps the screen open and
// sends nothing.

#include "masters/MasterForm.h"

class QCheckBox;
class TMenuItemDataModule;

class TMenuItemPresetForm : public TMasterForm {
    Q_OBJECT
public:
    TMenuItemPresetForm(TMenuItemDataModule& menu, TSocketDataModule* sockets,
                        QWidget* parent = nullptr);

    void reject() override;

protected:
    void OpenLists() override;
    bool CheckRow() override;
    bool ConfirmDelete() override;
    void DeleteClicked() override;
    void NewRow() override;
    void RowChanged() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Refresh();
    void ChooseColor();
    void MoveClicked();
    void ReceiptPrintClicked(bool checked);
    void SetMenuClicked();
    void PrintList();
    void BackPointClicked();
    void HourlyClicked();
    void ExtendClicked();
    void MaterialClicked();
    QPushButton* SubButton(const QString& caption, const char* name);
    void ReloadBackPoints(int code);
    QWidget* FieldWidget(const QString& field) const;

    TMenuItemDataModule& FMenu;
    TSocketDataModule* FSockets;
    QComboBox* MenuClassList;
    QComboBox* UriageClassList;
    QComboBox* IncludePatternList;
    QWidget* RoomChargeEdit;
    QWidget* RoomChargeRateEdit;
    QWidget* FractionUnitList;
    QWidget* FractionOmitList;
    QWidget* IncludeTimeEdit;
    QCheckBox* ChargeFreeCheck;
    QPushButton* ColorButton;
    QPushButton* MoveButton;
    QPushButton* ListButton;
    QPushButton* SetMenuButton;
    QPushButton* BackPointButton;
    QPushButton* HourlyButton;
    QPushButton* ExtendButton;
    QPushButton* MaterialButton;
};
