#include "app/forms/GeppouBaseForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "platform/Clock.h"

#include <QPushButton>

TGeppouBaseForm::TGeppouBaseForm(const QString& name, QWidget* parent)
    : TBaseForm(name, parent)
    , FFrom(TReportDateFields::Create(this, {8, 8}, QStringLiteral("1"), false, QStringLiteral("日から")))
    , FTo(TReportDateFields::Create(this, {8, 44}, QStringLiteral("2"), false, QStringLiteral("日まで")))
{
    const QDate today = GetBusinessDate(TClock::Now());
    FFrom.SetDate(QDate(today.year(), today.month(), 1));
    FTo.SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
    BindFieldKeys({FFrom.Year, FFrom.Month, FFrom.Day, FTo.Year, FTo.Month, FTo.Day});
    QWidget* order[] = {FFrom.Year, FFrom.Month, FFrom.Day, FTo.Year, FTo.Month, FTo.Day, CloseButton()};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

bool TGeppouBaseForm::eventFilter(QObject* watched, QEvent* e)
{
    CheckReportDateExit(watched, e, {&FFrom, &FTo}, 1997);
    return TBaseForm::eventFilter(watched, e);
}
