#pragma once
// The settings dialog of an expression control ("Expression settings"): the text dialog's
// fields with the expression in place of the text, a "..." button that opens the expression
// builder on it, and the format mask.
#include "reportengine/BRLabelEditorForm.h"
#include "reportengine/Evaluator.h"

class QComboBox;

class TBRExprEditorForm : public TBRLabelEditorForm {
    Q_OBJECT
public:
    // Datasets: what the builder offers (the datasets of the control's report).
    explicit TBRExprEditorForm(QWidget* Parent, TBRDataSetList Datasets = {});

protected:
    void Show(const TBRControlSettings& Value) override;
    TBRControlSettings Collect() const override;

private:
    void ShowExprBuilderClick();

    TBRDataSetList FDatasets;
    QComboBox* Mask;
};
