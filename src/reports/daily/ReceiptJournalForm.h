#pragma once
// "レシートジャーナル印刷" (daily menu button 9): the texts the receipt printers printed in the
// business day in the date fields, on A4 (TReceiptJournalBRForm): "印刷" prints them at once,
// "表示" shows the preview. "相番扱いのレシートのみ印刷" keeps only the receipts of tables with
// co-serving casts, "会計伝票を印刷" adds the bill slips; ticking one clears the other. A day
// without journal texts prints and shows nothing.

#include "reports/ReportOutput.h"
#include "reports/daily/ReceiptReportForm.h"

#include <QTextStream>
#include <functional>
#include <memory>

class QCheckBox;
class TReceiptJournalBRForm;

class TReceiptJournalForm : public TReceiptReportForm {
    Q_OBJECT
public:
    // outputs.Receipts holds the journal.
    TReceiptJournalForm(TDatabase& db, TSoukatuOutputs outputs, QWidget* parent = nullptr);
    ~TReceiptJournalForm() override;

    // What a button does with the report: by default "印刷" prints, "表示" previews.
    std::function<void(TReceiptJournalBRForm& report, TReportOutputs::TOutput output)> Output;

    // The journal of the last run, read by the report line by line while it runs.
    QTextStream JOurnalFileHandle;

    QPushButton* PreviewButton;
    QCheckBox* AibanCheckBox;
    QCheckBox* KaikeiCheckBox;

private:
    void PrintButtonClick(TReportOutputs::TOutput output);

    QString FJournal;
    std::unique_ptr<TReceiptJournalBRForm> FReport;
};
