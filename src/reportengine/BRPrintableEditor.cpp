/*
 * Carries the settings of text and expression controls between the control and its dialog.
 * ShowEditor fills a settings record through Settings, and the dialog hands changes back through
 * Apply, which checks the sizes before storing. The expression editor reuses the label editor's
 * steps: overriding ControlValue and ChangeValue makes the shared value field hold the expression,
 * and the mask is added on top.
 */
#include "reportengine/BRPrintableEditor.h"

#include "reportengine/BRExpr.h"
#include "reportengine/BRExprEditorForm.h"
#include "reportengine/BRLabelEditorForm.h"
#include "reportengine/BandReport.h"

#include <QCoreApplication>
#include <QLocale>
#include <optional>

namespace {

// A size field: a number in the locale's or the C form.
std::optional<double> SizeOf(const QString& Text)
{
    // The locale's reading wins, and the C form is tried only when it fails. In a German locale
    // "2,5" is 2.5, but "1.234" is 1234, as the dot groups thousands there. Empty text gives none.
    bool ok = false;
    double value = QLocale().toDouble(Text.trimmed(), &ok);
    if (!ok)
        value = Text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString SizeText(double Value) { return QLocale().toString(Value, 'g', 10); }

}   // namespace

TBRLabelEditor::TBRLabelEditor(TBRCustomLabel& Control) : TBRPrintableEditor(Control) {}

// The cast holds because the constructor accepts nothing but a TBRCustomLabel.
TBRCustomLabel& TBRLabelEditor::Label() const { return static_cast<TBRCustomLabel&>(FControl); }
QString TBRLabelEditor::ControlValue() const { return Label().Caption(); }
void TBRLabelEditor::ChangeValue(const QString& Value) { Label().SetCaption(Value); }

TBRControlSettings TBRLabelEditor::Settings() const
{
    TBRControlSettings s;
    s.Value = ControlValue();
    s.Width = SizeText(FControl.Size().Width());
    s.Height = SizeText(FControl.Size().Height());
    s.AutoSize = Label().AutoSize;
    s.Stretch = Label().AutoStretch;
    s.Transparent = Label().Transparent();
    return s;
}

QString TBRLabelEditor::Apply(const TBRControlSettings& Value)
{
    // Both sizes are read before anything is stored, so a bad one leaves the control whole.
    const std::optional<double> width = SizeOf(Value.Width), height = SizeOf(Value.Height);
    // When both sizes are bad, the message names the width.
    if (!width || !height)
        return QCoreApplication::translate("TBRLabelEditor", "'%1' is not a valid number").arg(!width ? Value.Width : Value.Height);
    // Virtual: for an expression control this sets the expression, not the caption.
    ChangeValue(Value.Value);
    FControl.Size().SetWidth(*width);
    FControl.Size().SetHeight(*height);
    Label().AutoSize = Value.AutoSize;
    Label().AutoStretch = Value.Stretch;
    Label().SetTransparent(Value.Transparent);
    return {};
}

bool TBRLabelEditor::ShowEditor(QWidget* Parent)
{
    TBRLabelEditorForm form(Parent);
    TBRControlSettings settings = Settings();
    // The dialog works on a copy, so the control changes only when the callback runs Apply.
    return form.Execute(settings, [this](const TBRControlSettings& Value) { return Apply(Value); });
}

TBRExprEditor::TBRExprEditor(TBRExpr& Control) : TBRLabelEditor(Control) {}

TBRExpr& TBRExprEditor::Expr() const { return static_cast<TBRExpr&>(FControl); }
QString TBRExprEditor::ControlValue() const { return Expr().Expression(); }
void TBRExprEditor::ChangeValue(const QString& Value) { Expr().SetExpression(Value); }

TBRControlSettings TBRExprEditor::Settings() const
{
    TBRControlSettings s = TBRLabelEditor::Settings();
    s.Mask = Expr().Mask();
    return s;
}

QString TBRExprEditor::Apply(const TBRControlSettings& Value)
{
    QString refused = TBRLabelEditor::Apply(Value);
    // The mask is stored only after the base has accepted the sizes, so a refused Apply leaves it
    // unchanged too.
    if (refused.isEmpty())
        Expr().SetMask(Value.Mask);
    return refused;
}

bool TBRExprEditor::ShowEditor(QWidget* Parent)
{
    // The builder offers the datasets of the report the control prints on.
    TBRDataSetList datasets;
    // A control without a report gets an empty dataset list. The list is declared before the form
    // and so outlives it.
    if (TCustomBandReport* report = FControl.ParentReport())
        report->Controller().RegisterDataSets(datasets);
    TBRExprEditorForm form(Parent, datasets);
    TBRControlSettings settings = Settings();
    return form.Execute(settings, [this](const TBRControlSettings& Value) { return Apply(Value); });
}
