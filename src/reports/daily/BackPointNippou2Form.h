#pragma once
// "担当別ポイント明細": the points of one cast of the business day on the receipt printer, the
// cast picked in the list of the day's casts ("印刷"), or one receipt per cast of the list
// ("一括印刷", the progress bar stepping per cast). The list is read again when the screen
// shows and when a date field is left; the buttons print only while a cast is selected.

#include "reports/daily/BackPointNippou.h"
#include "reports/daily/ReceiptReportForm.h"

class QComboBox;
class QProgressBar;

class TBackPointNippou2Form : public TReceiptReportForm {
    Q_OBJECT
public:
    TBackPointNippou2Form(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

    QPushButton* AllPrintButton;
    QComboBox* CompanionComboBox;
    QProgressBar* ProgressBar;

    // Reads the casts of the day in the date fields into the list.
    void RefreshCasts();

protected:
    void UpdateButtons() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Print(const std::vector<TCastName>& casts);

    std::vector<TCastName> FCasts;
};
