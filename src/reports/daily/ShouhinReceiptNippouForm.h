#pragma once
// "商品売上日報(ﾚｼｰﾄ)" (WholeDay) and "時間帯別商品日報" (PerTimeZone): the product sales of the
// business day in the date fields on this terminal's receipt printer, one receipt for the day
// or one per report time zone in use and ticked (the four check boxes "時間帯１ " to "時間帯４ "
// with their times; a zone not in use is disabled). "印刷" is disabled on a back-office
// terminal and on the pantry; the buttons come back on every path, a failure shown in the
// standard error box.

#include "app/forms/NippouBaseForm.h"
#include "model/ReportTimeZones.h"
#include "reports/daily/SoukatuNippouForm.h"

#include <array>

class QCheckBox;

class TShouhinReceiptNippouForm : public TNippouBaseForm {
    Q_OBJECT
public:
    enum TKind { WholeDay, PerTimeZone };
    // zones: the report time zones (read by the caller; unused for WholeDay).
    TShouhinReceiptNippouForm(TDatabase& db, TSoukatuOutputs outputs, TKind kind, const TReportTimeZones& zones = {},
                              QWidget* parent = nullptr);

    int Execute() { return exec(); }

    QPushButton* PrintButton;
    std::array<QCheckBox*, ReportTimeZoneCount> ZoneCheck{};

protected:
    void FitToScreen() override;

private:
    void Print();

    TDatabase& FDb;
    TSoukatuOutputs FOutputs;
    TKind FKind;
    TReportTimeZones FZones;
};
