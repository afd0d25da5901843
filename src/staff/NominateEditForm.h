#pragma once
// "指名キャスト訂正処理": the settled receipts of one business day (co-serving receipts in
// orange); a receipt chosen, or any receipt typed by its number, opens "指名キャスト訂正"
// (TNominateEditDetailForm), where a line is given to another cast. Nothing is held open
// while the screens wait: every list is read in a short unit, every change is one unit.

#include "app/forms/BaseForm.h"
#include "staff/NominateCorrection.h"

#include <functional>

class QDateEdit;
class QTableWidget;
class TEditNumX;

// The cast picker for an item: mrOk with the chosen cast's code and name.
using TNominateCastPicker = std::function<int(QWidget* owner, int menuCode, int& code, QString& name)>;

class TNominateEditDetailForm : public TBaseForm {
    Q_OBJECT
public:
    TNominateEditDetailForm(TNominateCorrection& correction, TNominateCastPicker picker, QWidget* parent = nullptr);
    // Lists the receipt's lines that carry a cast and shows the screen; its modal result.
    int Execute(qint64 ReceiptNo);

protected:
    // Centred at its design size, scaled against the design screen of 1366 x 768.
    void FitToScreen() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ShowLines();
    // 訂正: the picker for the current line, the question, the change with its audit record.
    void Correct();

    TNominateCorrection& FCorrection;
    TNominateCastPicker FPicker;
    qint64 FReceiptNo = 0;
    std::vector<TNominateLine> FLines;
    QTableWidget* DBGrid1;
    QPushButton* CorrectButton;
};

class TNominateEditForm : public TBaseForm {
    Q_OBJECT
public:
    TNominateEditForm(TNominateCorrection& correction, TNominateCastPicker picker, QWidget* parent = nullptr);
    // The receipts of the business day of now, up to now; its modal result.
    int Execute();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The receipts of the window, the last one current, its number in the edit.
    void ShowReceipts(const QDateTime& from, const QDateTime& to);
    void DateChanged();
    void MoveTo(int row);
    // 表示: the receipt of the typed number, of any day.
    void EditClicked();

    TNominateCorrection& FCorrection;
    TNominateCastPicker FPicker;
    std::vector<TNominateReceipt> FReceipts;
    QDateEdit* DateEdit;
    TEditNumX* ReceiptNoEdit;
    QPushButton* EditButton;
    QTableWidget* DBGrid1;
};
