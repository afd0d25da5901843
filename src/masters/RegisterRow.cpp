/*
 * Adds a 登録 button to a form and lines it up at the right beside the form's own close button; the
 * caller connects the button and must put the parentless layout into its own.
 */
#include "masters/RegisterRow.h"

#include "app/forms/BaseForm.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

TRegisterRow RegisterRow(TBaseForm& form)
{
    auto* exec = new QPushButton(u"登録"_s, &form);
    exec->setObjectName(u"ExecButton"_s);
    exec->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(exec);
    row->addWidget(form.CloseButton());
    return {exec, row};
}
