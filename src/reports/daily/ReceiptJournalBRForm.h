#pragma once
// The A4 page of "レシートジャーナル印刷": the receipt journal's lines in three narrow columns a
// page, under the title, the day, the store and the moment of printing, with the page number
// at the foot. The lines come one by one from the journal stream of the screen; the
// separators and the thank-you line of the receipts are left out, and so is the journal's
// closing "=" line.
//
//     TReceiptJournalBRForm report(journalStream);
//     report.DataDate->SetCaption(NippouDayHeading(day));
//     report.Output(TReceiptJournalBRForm::Preview);

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reports/ReportOutput.h"

#include <QString>

class QTextStream;
class TBRLabel;

class TReceiptJournalBRForm : public TReportOutputs {
public:
    // journal: read from its start at every run.
    explicit TReceiptJournalBRForm(QTextStream& journal);
    ~TReceiptJournalBRForm();

    // Whether a journal line gets a line of the page.
    static bool PrintsLine(const QString& line);

    // Nothing happens for an empty journal. Pdf writes the file at path.
    void Output(TOutput output, const QString& path = {});

    TBandReport BandReport1;
    TBRLabel* DataDate;
    TBRLabel* StoreName;
    TBRLabel* BRLabel2;   // the journal line of the detail band

private:
    void BandReport1NeedData(bool& moreData);

    QTextStream& FJournal;
};
