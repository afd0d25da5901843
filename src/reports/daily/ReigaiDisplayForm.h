#pragma once
// The audit records of one business day: "例外処理日報" (the exception log, Reigai) or
// "出退勤例外処理記録" (the attendance exception log, KintaiReigai), listed in time order and
// printed as an A4 list ("例外処理記録" / "勤怠例外処理記録"). The list is taken for the day in
// the date fields when the screen is made and when Enter is pressed in the day field; a date
// that does not exist beeps and keeps the focus there, the list staying as it was.

#include "reports/ReportTable.h"
#include "reports/daily/DayListForm.h"

class TReigaiDataModule;

class TReigaiDisplayForm : public TDayListForm {
    Q_OBJECT
public:
    enum TKind { Reigai, KintaiReigai };
    // storeLine: "%.3d:" of the store code and the store name.
    TReigaiDisplayForm(TKind kind, TReigaiDataModule& reigai, QString storeLine, QWidget* parent = nullptr);

    // Lists the day in the date fields (nothing happens when they make no date).
    void Select();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Print();

    TKind FKind;
    TReigaiDataModule& FReigai;
    QString FStoreLine;
    QDate FDay;
};
