#pragma once
// "レシート再発行": the receipts of a business day and the work on one of them: "印刷" prints it
// again, "一括印刷" the whole day, "領収証" issues its formal receipt, "バック修正" corrects its
// order-back, "表示" opens its settlement correction, and the list's menu "伝票削除" deletes a
// receipt settled after the last closing. In select mode ("選択") it is the picker
// of a receipt for the member screen. The list is read in short units; nothing stays open
// while the screen waits.
//
//     TReceiptReprintForm(modules, this).Execute();
//     qint64 no = 0; if (TReceiptReprintForm(modules, this).SelectReceipt(no) == mrOk) …

#include "app/forms/BaseForm.h"
#include "floor/settlement/ReceiptReprint.h"

class QAction;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class TDataModules;
class TEditNumX;

class TReceiptReprintForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TReceiptReprintForm(TDataModules& modules, QWidget* parent = nullptr);
    ~TReceiptReprintForm() override;

    // The list of the current business day; the modal result.
    int Execute();
    // Select mode: mrOk puts the chosen receipt into receiptNo; the modal result.
    int SelectReceipt(qint64& receiptNo);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LoadDay(const QDate& date);
    void ShowList();
    void RowChanged();
    // The number field's receipt when it is recorded (else the warning).
    bool FindReceipt();
    void PrintButtonClick();
    void EditButtonClick();
    void ReceiptButtonClick();
    void OrderBackButtonClick();
    void BulkPrintButtonClick();
    void DeleteReceiptClick();
    void FitColumns();

    TDataModules& FModules;
    TReceiptReprint FReceipts;
    qint64 ReceiptNumber = 0;
    bool FSelectFlag = false;
    bool FLoaded = false;
    TEditNumX* ReceiptNoEdit = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* EditButton = nullptr;
    QPushButton* ReceiptButton = nullptr;
    QPushButton* OrderBackButton = nullptr;
    QPushButton* BulkPrintButton = nullptr;
    QAction* MIDeleteReceipt = nullptr;
};
