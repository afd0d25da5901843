#pragma once
// The one-day screens that correct one cast's figures by hand: "キャストバック調整"
// (TOrderBackAdjustForm) and "キャスト売上調整" (TCastSalesAdjustForm), one design over
// TCastAdjustments. The business day and a cast chosen, "選択" opens their row (stored figures
// in edit, or a new row of zeros), typed into in the grid; "保存" stores it with its audit
// record in one unit of work. A changed row is never dropped unasked: choosing again, moving to
// the cast or the date, or closing asks "変更を保存しますか？" first. The day is the row of a day's
// report (zero-filled fields, the business date of now; a year before 1990, a month outside 1
// to 12 or a day the month lacks beeps and keeps the focus).

#include "app/forms/BaseForm.h"
#include "app/forms/ReportDateFields.h"
#include "staff/CastAdjustment.h"

#include <memory>

class QComboBox;
class TMasterGrid;

class TCastAdjustForm : public TBaseForm {
    Q_OBJECT
public:
    int Execute() { return exec(); }
    void reject() override;

protected:
    // designWidth: the client width at design; leaveOnMonthDay: entering the month and day
    // fields asks about a changed row too (not only the year field).
    TCastAdjustForm(const QString& name, TCastAdjustments& adjustments, int designWidth, bool leaveOnMonthDay,
                    QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Centred, scaled against the design screen of 1366 x 768.
    void FitToScreen() override;

private:
    void CalcClicked();
    bool PostRecord();
    // The open row is left: a changed one after the question (cancel: false, the row stays
    // open in the grid; a failed save: false), an unchanged one dropped.
    bool LeaveRecord();

    TCastAdjustments& FAdjust;
    bool FLeaveOnMonthDay;
    TReportDateFields FDay;
    std::unique_ptr<TGridModel> FModel;
    bool FModified = false;
    bool FLeaving = false;
    QComboBox* CompanionComboBox;
    QPushButton* CalcButton;
    QPushButton* PostButton;
    TMasterGrid* DBGrid1;
};

class TOrderBackAdjustForm : public TCastAdjustForm {
    Q_OBJECT
public:
    TOrderBackAdjustForm(TCastAdjustments& adjustments, QWidget* parent = nullptr);
};

class TCastSalesAdjustForm : public TCastAdjustForm {
    Q_OBJECT
public:
    TCastSalesAdjustForm(TCastAdjustments& adjustments, QWidget* parent = nullptr);
};
