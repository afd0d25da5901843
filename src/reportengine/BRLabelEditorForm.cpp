#include "reportengine/BRLabelEditorForm.h"

#include "app/PromptService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

QLineEdit* SizeEdit(QWidget* Parent, const QString& Name)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(Name);
    edit->setMaxLength(4);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}([.,][0-9]*)?")), edit));
    return edit;
}

QCheckBox* Check(QWidget* Parent, const QString& Name, const QString& Caption)
{
    auto* box = new QCheckBox(Caption, Parent);
    box->setObjectName(Name);
    return box;
}

}   // namespace

TBRLabelEditorForm::TBRLabelEditorForm(QWidget* Parent) : TBRLabelEditorForm(Parent, tr("Text Settings"), tr("Text")) {}

TBRLabelEditorForm::TBRLabelEditorForm(QWidget* Parent, const QString& Caption, const QString& ValueCaption) : QDialog(Parent)
{
    setObjectName(QStringLiteral("BRLabelEditorForm"));
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    auto* properties = new QGroupBox(tr("Properties"), this);
    FGrid = new QGridLayout(properties);
    Value = new QLineEdit(properties);
    Value->setObjectName(QStringLiteral("Value"));
    Value->setMinimumWidth(240);
    Width = SizeEdit(properties, QStringLiteral("Width"));
    Height = SizeEdit(properties, QStringLiteral("Height"));
    AutoSize = Check(properties, QStringLiteral("AutoSize"), tr("Autosize"));
    Stretch = Check(properties, QStringLiteral("Stretch"), tr("Stretch"));
    Transparent = Check(properties, QStringLiteral("Transparent"), tr("Transparent"));
    FGrid->addWidget(new QLabel(ValueCaption, properties), 0, 0);
    FGrid->addWidget(Value, 0, 1, 1, 3);
    FGrid->addWidget(new QLabel(tr("Width"), properties), 1, 0);
    FGrid->addWidget(Width, 1, 1);
    FGrid->addWidget(new QLabel(tr("Height"), properties), 2, 0);
    FGrid->addWidget(Height, 2, 1);
    FGrid->addWidget(AutoSize, 1, 2);
    FGrid->addWidget(Stretch, 2, 2);
    FGrid->addWidget(Transparent, 3, 2);
    layout->addWidget(properties);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button4"));
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TBRLabelEditorForm::Show(const TBRControlSettings& V)
{
    Value->setText(V.Value);
    Width->setText(V.Width);
    Height->setText(V.Height);
    AutoSize->setChecked(V.AutoSize);
    Stretch->setChecked(V.Stretch);
    Transparent->setChecked(V.Transparent);
}

TBRControlSettings TBRLabelEditorForm::Collect() const
{
    TBRControlSettings v;
    v.Value = Value->text();
    v.Width = Width->text();
    v.Height = Height->text();
    v.AutoSize = AutoSize->isChecked();
    v.Stretch = Stretch->isChecked();
    v.Transparent = Transparent->isChecked();
    return v;
}

bool TBRLabelEditorForm::Execute(TBRControlSettings& V, const std::function<QString(const TBRControlSettings&)>& Store)
{
    Show(V);
    while (exec() == QDialog::Accepted) {
        V = Collect();
        const QString refused = Store(V);
        if (refused.isEmpty())
            return true;
        // The dialog stays with what was typed, so the number can be put right.
        Prompt().Warning(refused);
    }
    return false;
}
