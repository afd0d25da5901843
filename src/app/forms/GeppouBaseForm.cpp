/*
 * Adds two date rows to the base form and checks a field when the focus leaves it. The constructor
 * gives the six fields to BindFieldKeys and chains them, in reading order, to the close button.
 */
#include "app/forms/GeppouBaseForm.h"

#include "app/controls/EditNumX.h"

#include <QPushButton>
#include <tuple>

TGeppouBaseForm::TGeppouBaseForm(const QString& name, QWidget* parent)
    : TBaseForm(name, parent)
{
    std::tie(FFrom, FTo) = TReportDateFields::RangeRows(this);
    BindFieldKeys({FFrom.Year, FFrom.Month, FFrom.Day, FTo.Year, FTo.Month, FTo.Day});
    QWidget* order[] = {FFrom.Year, FFrom.Month, FFrom.Day, FTo.Year, FTo.Month, FTo.Day, CloseButton()};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

bool TGeppouBaseForm::eventFilter(QObject* watched, QEvent* e)
{
    // The check does not consume the event; the base filter still gets it.
    CheckReportDateExit(watched, e, {&FFrom, &FTo}, TReportDateFields::RangeMinYear);
    return TBaseForm::eventFilter(watched, e);
}
