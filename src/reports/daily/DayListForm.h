#pragma once
// A list of one business day on the screen: the date fields, "印刷" and the close button over
// a grid that fills the rest of the form. "印刷" hands the A4 list to Output (its preview by
// default).

#include "app/forms/NippouBaseForm.h"

#include <functional>

class QPushButton;
class TReportGrid;
class TRowsReport;

class TDayListForm : public TNippouBaseForm {
    Q_OBJECT
public:
    int Execute() { return exec(); }

    // What "印刷" does with the report: by default its preview.
    std::function<void(TRowsReport& report)> Output;

    QPushButton* PrintButton;
    TReportGrid* DBGrid1;

protected:
    TDayListForm(const QString& name, const QString& title, QWidget* parent);
    void FitToScreen() override;
};
