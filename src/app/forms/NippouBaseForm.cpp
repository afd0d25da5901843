/*
 * Adds one row for the business day to the base form and checks a field when the focus leaves it.
 * The row is made before the constructor's body, which binds its keys and chains it to the close
 * button.
 */
#include "app/forms/NippouBaseForm.h"

#include "app/controls/EditNumX.h"

#include <QPushButton>

TNippouBaseForm::TNippouBaseForm(const QString& name, QWidget* parent)
    : TBaseForm(name, parent)
    , FFields(TReportDateFields::DayRow(this))
{
    BindFieldKeys({FFields.Year, FFields.Month, FFields.Day});
    setTabOrder(FFields.Year, FFields.Month);
    setTabOrder(FFields.Month, FFields.Day);
    setTabOrder(FFields.Day, CloseButton());
}

bool TNippouBaseForm::eventFilter(QObject* watched, QEvent* e)
{
    CheckReportDateExit(watched, e, {&FFields}, TReportDateFields::DayMinYear);
    return TBaseForm::eventFilter(watched, e);
}
