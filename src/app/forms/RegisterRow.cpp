/*
 * Makes the 登録 button and sets it with the form's close button behind a stretch that pushes both
 * to the right.
 */
#include "app/forms/RegisterRow.h"

#include "app/forms/BaseForm.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

TRegisterRow RegisterRow(TBaseForm& form, const QString& execName)
{
    auto* exec = new QPushButton(u"登録"_s, &form);
    exec->setObjectName(execName);
    exec->setAutoDefault(false);
    // Made without a parent: the caller must add it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(exec);
    row->addWidget(form.CloseButton());
    return {exec, row};
}
