#pragma once
// What the two order screens (touch, TOrderEntryForm; by code, TOrderEntryForm2) share: the
// table and member panels, the bill's order lines ("今までのオーダー") and this terminal's
// pending lines ("追加するオーダー") with their pop-up menu, the code / quantity / price fields
// with the barcode capture, "削除", "相番", "入力" and "取消". The rules are TOrderEntry's;
// a screen adds its own buttons and says what follows a commit.

#include "app/forms/BaseForm.h"
#include "floor/OrderEntry.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TColourButton;
class TEditNumX;
class TDataModules;

class TOrderEntryScreen : public TBaseForm {
    Q_OBJECT
public:
    ~TOrderEntryScreen() override;

    // Shows the screen for table rptr; its modal result.
    int ExecOrderEntry(int rptr);

    TOrderEntry& Entry() const { return *FEntry; }

protected:
    // Widgets are laid out for a design size of width x height; the right-hand part from
    // rightX on belongs to the screen itself.
    TOrderEntryScreen(const QString& name, TDataModules& modules, TOrderEntryVariant variant,
                      TOrderEntryDialogs dialogs, TOrderSlipPrint printSlips, QSize design, int rightX,
                      QWidget* parent);

    // After a commit that went through; a screen that stays open reads its lines again.
    virtual void Committed() = 0;
    // After the table state was read on showing.
    virtual void Shown() {}

    // The line in the fields goes to the pending lines and the fields are cleared; a field
    // still missing takes the focus instead.
    void AddOrderLine();
    // The code field takes code and quantity 1 (an item button, the picker).
    void TakeCode(int code);
    // The quantity 1 in the quantity field, with the focus, typing replacing it.
    void ProposeQuantity();
    void ReloadGrids();
    void ShowBillLines();
    void ShowPendingLines(std::vector<TPendingOrderLine> lines);
    void ClearFields();
    void showEvent(QShowEvent* e) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    TDataModules& FModules;
    int FRptr = -1;
    QWidget* TablePanel;
    QWidget* MemberPanel;
    QLabel* TableCaption;
    QLabel* RoomNumberLabel;
    QLabel* RoomNameLabel;
    QLabel* CheckInLabel;
    QLabel* NowLabel;
    QLabel* StayLabel;
    QLabel* PersonLabel;
    QLabel* MemberNoLabel;
    QLabel* MemberAgeLabel;
    QLabel* MemberNameLabel;
    QLabel* MemberClassLabel;
    QLabel* SeisanPointLabel;
    QLabel* RaitenPointLabel;
    QLabel* MemberMemoLabel;
    QTableWidget* OrderGrid;   // the bill's lines
    QTableWidget* TempGrid;    // the pending lines
    QCheckBox* CollectCheckBox;
    TEditNumX* CodeEdit;
    QLabel* ItemNameLabel;
    TEditNumX* QuantityEdit;
    TEditNumX* PriceEdit;
    QPushButton* DeleteButton;
    TColourButton* AibanButton;
    QPushButton* EntryButton;
    QPushButton* CancelButton;
    QList<QWidget*> FEntryWidgets;   // the fields and their captions

private:
    void SetUpTablePanel();
    void ShowMember();
    void ShowAibanColours();
    void CodeChanged();
    void CodeEnter();
    void QuantityEnter();
    void EntryClick();
    void DeleteClick();
    void AibanClick();
    void ShowPopup(QTableWidget* grid, const QPoint& at);
    bool PriceEditable() const;

    std::unique_ptr<TOrderEntry> FEntry;
    TOrderEntryVariant FVariant;
    TOrderEntryDialogs FDialogs;
    TOrderSlipPrint FPrintSlips;
    QString FBarcode;
    int DeleteCompanionCode = -1;
    int DeleteCompanionRank = 0;
    QTableWidget* FLastGrid = nullptr;
    std::vector<TBillOrderRow> FBillRows;
    std::vector<TPendingOrderLine> FPendingRows;
    bool FCollectStored = true;   // "同じ商品をまとめて表示する" as stored: written back when changed
};
