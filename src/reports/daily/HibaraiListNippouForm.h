#pragma once
// "日払いリスト日報": the wage advances of the business day paid to casts ("キャスト", the
// default) or to male staff ("スタッフ"): on the receipt printer ("印刷"), in the memo ("表示")
// or in a CSV file the save dialog names ("CSV").

#include "reports/daily/HibaraiListNippou.h"
#include "reports/daily/ReceiptReportForm.h"

class QRadioButton;

class THibaraiListNippouForm : public TReceiptReportForm {
    Q_OBJECT
public:
    THibaraiListNippouForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);

    // The CSV file's path: by default the save dialog with proposed as the name; empty when
    // cancelled.
    std::function<QString(const QString& proposed)> ChooseCsvFile;

    QPushButton* DisplayButton;
    QPushButton* CSVButton;
    QRadioButton* CastRadio;
    QRadioButton* StaffRadio;
    QPlainTextEdit* Memo;

private:
    THibaraiKind Kind() const;
};
