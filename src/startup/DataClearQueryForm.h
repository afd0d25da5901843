#pragma once
// "確認" before the data clear: whether the receipt journal and the audit records go too.
// "いいえ" has the focus at first.

#include <QDialog>

class QCheckBox;

class TDataClearQueryForm : public QDialog {
    Q_OBJECT
public:
    explicit TDataClearQueryForm(QWidget* parent);
    // True when the user answered "はい".
    bool Execute();
    bool ClearJournal() const;
    bool ClearReigai() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QCheckBox* ReceiptJournalCheckBox;
    QCheckBox* ReigaiCheckBox;
};
