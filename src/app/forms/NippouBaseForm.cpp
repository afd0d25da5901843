#include "app/forms/NippouBaseForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"

#include <QPushButton>

TNippouBaseForm::TNippouBaseForm(const QString& name, QWidget* parent)
    : TBaseForm(name, parent)
    , FFields(TReportDateFields::Create(this, {8, 8}, QString(), true, QStringLiteral("日")))
{
    FFields.SetDate(GetBusinessDate(TClock::Now()));
    BindFieldKeys({FFields.Year, FFields.Month, FFields.Day});
    setTabOrder(FFields.Year, FFields.Month);
    setTabOrder(FFields.Month, FFields.Day);
    setTabOrder(FFields.Day, CloseButton());
}

bool TNippouBaseForm::eventFilter(QObject* watched, QEvent* e)
{
    CheckReportDateExit(watched, e, {&FFields}, 1990);
    return TBaseForm::eventFilter(watched, e);
}
