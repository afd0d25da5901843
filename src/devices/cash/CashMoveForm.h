#pragma once
// The screen of cash in and cash out ("入金処理", "出金処理"): amount, description with its
// history, item and, for cash out, the tax rate. 実行 records the movement through
// TCashInOut and closes with mrOk; a failed write is shown and the screen stays. TCashInForm
// and TCashOutForm give it their texts, items and history file.

#include "app/forms/BaseForm.h"
#include "devices/cash/CashInOut.h"
#include "devices/cash/MemoHistory.h"

#include <vector>

class QComboBox;
class QPushButton;
class QRadioButton;
class TEditCurrency;

struct TCashMoveItem {
    int Code;
    QString Name;
};

class TCashMoveForm : public TBaseForm {
    Q_OBJECT
public:
    ~TCashMoveForm() override;
    int Execute() { return exec(); }

protected:
    TCashMoveForm(const QString& name, TCashDirection direction, TCashInOut& cash, const QString& historyFile,
                  const QStringList& defaultMemos, const std::vector<TCashMoveItem>& items, QWidget* parent);
    void FitToScreen() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Exec();
    void MemoEntered();

    TCashDirection FDirection;
    TCashInOut& FCash;
    TMemoHistory FHistory;
    TEditCurrency* EditCurrency1;
    QComboBox* ComboBox1 = nullptr;   // the base's filter sees events before it exists
    QComboBox* ComboBox2;
    QRadioButton* TaxNoRadioButton10 = nullptr;
    QRadioButton* TaxNoRadioButton8 = nullptr;
    QRadioButton* TaxNoRadioButton0 = nullptr;
    QPushButton* ExecButton;
    QPushButton* CancelButton;
};

class TCashInForm : public TCashMoveForm {
    Q_OBJECT
public:
    // The history lives in dataFolder ("CashInMemo.txt").
    TCashInForm(TCashInOut& cash, const QString& dataFolder, QWidget* parent = nullptr);
};

class TCashOutForm : public TCashMoveForm {
    Q_OBJECT
public:
    // items: the "SuitouOutKind" rows by code (CashOutKinds); the history is "CashOutMemo.txt".
    TCashOutForm(TCashInOut& cash, const std::vector<TCashMoveItem>& items, const QString& dataFolder,
                 QWidget* parent = nullptr);
};

class TDatabase;
// The cash-out items: every "SuitouOutKind" row by code.
std::vector<TCashMoveItem> CashOutKinds(TDatabase& db);
