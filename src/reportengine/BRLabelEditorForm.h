#pragma once
// The settings dialog of a text control ("Text Settings"): its text, width and height, and
// the AutoSize, Stretch and Transparent switches. The expression dialog builds on it.
#include "reportengine/BRPrintableEditor.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;

class TBRLabelEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TBRLabelEditorForm(QWidget* Parent);

    // Runs the dialog over Value until its settings are stored or it is cancelled; Store
    // stores them and returns the message of a refusal (empty when stored).
    bool Execute(TBRControlSettings& Value, const std::function<QString(const TBRControlSettings&)>& Store);

protected:
    TBRLabelEditorForm(QWidget* Parent, const QString& Caption, const QString& ValueCaption);
    virtual void Show(const TBRControlSettings& Value);
    virtual TBRControlSettings Collect() const;
    QGridLayout* Grid() const { return FGrid; }
    QLineEdit* ValueEdit() const { return Value; }

private:
    QGridLayout* FGrid;
    QLineEdit* Value;
    QLineEdit* Width;
    QLineEdit* Height;
    QCheckBox* AutoSize;
    QCheckBox* Stretch;
    QCheckBox* Transparent;
};
