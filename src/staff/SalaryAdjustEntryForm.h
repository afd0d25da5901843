#pragma once
// "調整額入力": the two manual amounts of a cast's day in the period salary report, the
// addition "＊＊＊" and the deduction "その他", each up to 9 digits, negatives allowed.

#include "app/forms/BaseForm.h"
#include "platform/Currency.h"

#include <QDate>

class QLabel;
class TEditNumX;

class TSalaryAdjustEntryForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TSalaryAdjustEntryForm(QWidget* parent = nullptr);
    // On mrOk the two amounts hold what was entered.
    int Execute(const QString& companionName, const QDate& dataDate, Currency& adjust1, Currency& adjust2);

protected:
    void FitToScreen() override;

private:
    QLabel* NameLabel;
    QLabel* DateLabel;
    TEditNumX* Adjust1Edit;
    TEditNumX* Adjust2Edit;
};
