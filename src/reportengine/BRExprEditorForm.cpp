/*
 * Extends the label dialog with a format mask and a button that opens the expression builder on
 * the value field.
 */
#include "reportengine/BRExprEditorForm.h"

#include "reportengine/BRExpressionBuilder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TBRExprEditorForm::TBRExprEditorForm(QWidget* Parent, TBRDataSetList Datasets)
    : TBRLabelEditorForm(Parent, tr("Expression settings"), tr("Expression")), FDatasets(std::move(Datasets))
{
    setObjectName(QStringLiteral("BRExprEditorForm"));
    auto* builder = new QPushButton(QStringLiteral("..."), this);
    builder->setObjectName(QStringLiteral("ShowExprBuilder"));
    builder->setAutoDefault(false);
    builder->setFixedWidth(28);
    // Column 4 of row 0 holds the builder button, and the mask takes row 4 of the base form's
    // grid.
    Grid()->addWidget(builder, 0, 4);
    Mask = new QComboBox(this);
    Mask->setObjectName(QStringLiteral("Mask"));
    Mask->setEditable(true);
    Grid()->addWidget(new QLabel(tr("Format mask"), this), 4, 0);
    Grid()->addWidget(Mask, 4, 1, 1, 3);
    connect(builder, &QPushButton::clicked, this, &TBRExprEditorForm::ShowExprBuilderClick);
}

void TBRExprEditorForm::Show(const TBRControlSettings& Value)
{
    TBRLabelEditorForm::Show(Value);
    Mask->setEditText(Value.Mask);
}

// The base form gathers its own settings first; only the mask is added here, mirroring Show.
TBRControlSettings TBRExprEditorForm::Collect() const
{
    TBRControlSettings v = TBRLabelEditorForm::Collect();
    v.Mask = Mask->currentText();
    return v;
}

void TBRExprEditorForm::ShowExprBuilderClick()
{
    QString text = ValueEdit()->text();
    // The empty heading keeps the builder's standard one, and no local environment is passed. A
    // cancelled builder empties text, so the field is set only on true.
    if (ExecuteExpressionBuilder(this, QString(), text, FDatasets, nullptr))
        ValueEdit()->setText(text);
}
