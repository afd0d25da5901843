#pragma once
// "税金月報" on A4 portrait: a line per calendar day of the aggregation module's tax buffer (the
// day and weekday, parties, guests, taxable sales, outside and inside tax, and the first and
// last receipt number under "レ シ ー ト Ｎ ｏ．"), pulled from the buffer one day a line, and the
// summary line "合  計". The page prints also when the buffer holds no day: then its only line
// is blank and the totals are 0.
//
//     geppou.CalcTaxGeppou(from, to);
//     TTaxGeppouBRForm layout(geppou.TaxDataBuffer, StoreLine(code, name), GeppouDataDate(from, to));
//     layout.Output(TTaxGeppouBRForm::Preview);

#include "model/GeppouDataModule.h"
#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reports/ReportOutput.h"

class TBRLabel;

class TTaxGeppouBRForm : public TReportOutputs {
public:
    using TBuffer = std::array<TTaxData, TGeppouDataModule::MaxDays>;
    TTaxGeppouBRForm(const TBuffer& buffer, const QString& storeName, const QString& dataDate);
    ~TTaxGeppouBRForm();

    // Pdf writes the file at path.
    void Output(TOutput output, const QString& path = {});

    TBandReport BandReport1;

private:
    void BandReport1BeforePrint();
    void BandReport1NeedData(bool& moreData);
    void BRBand5BeforePrint();

    const TBuffer FBuffer;
    // The detail line: DateLabel, KumiLabel, NsuuLabel, ObjectLabel, ExcludeLabel, IncludeLabel,
    // StartRnoLabel, EndRnoLabel; and the same columns of the summary line, the date's reading "合  計".
    std::vector<TBRLabel*> FDetail, FTotal;
    int DataCount = 0;
    int KumiTotal = 0, NsuuTotal = 0;
    Currency ObjectTotal, ExcludeTotal, IncludeTotal;
};
