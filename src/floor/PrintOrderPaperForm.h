#pragma once
// Blank order sheets on this terminal's receipt printer ("オーダー用紙印刷"): a number of
// sheets (1 to 99, kept in the local settings as "オーダー用紙" / "印刷枚数"), printed as one
// job with a paper cut after each sheet, without a journal copy.
//
//     TPrintOrderPaperForm form(printer, DataBaseModule().OrderPaperCount(), this);
//     form.exec();
//     DataBaseModule().SetOrderPaperCount(form.Sheets());

#include "app/forms/BaseForm.h"

#include <functional>

class QSpinBox;

// Where the sheets go: the receipt printer's separator line and paper cut, and the queue.
struct TOrderPaperPrinter {
    QString Separator;
    QString PaperCut;
    std::function<void(const QString& text)> Print;
};

// The text of sheets blank order sheets.
QString OrderPaperText(int sheets, const QString& separator, const QString& paperCut);

class TPrintOrderPaperForm : public TBaseForm {
    Q_OBJECT
public:
    TPrintOrderPaperForm(TOrderPaperPrinter printer, int sheets, QWidget* parent = nullptr);

    // The number of sheets in the box, to be kept for the next time.
    int Sheets() const;

protected:
    void FitToScreen() override;

private:
    void PrintClick();

    TOrderPaperPrinter FPrinter;
    QSpinBox* SheetsEdit;
    QPushButton* PrintButton;
};
