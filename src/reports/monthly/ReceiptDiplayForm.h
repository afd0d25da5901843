#pragma once
// "レシート表示": one stored receipt-printer text on the screen, the printer's control sequences
// removed; the deleted receipts list opens it (ShowReceiptText).

#include "app/forms/BaseForm.h"

class QPlainTextEdit;

class TReceiptDiplayForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TReceiptDiplayForm(QWidget* parent);
    // Shows the text without the printer's control sequences, modally.
    int Execute(const QString& data);

    QPlainTextEdit* Memo1;

protected:
    void FitToScreen() override {}
};
