/*
 * Fills the combo box of nomination items, each entry carrying its code as data, and selects an
 * entry by that code.
 */
#include "floor/NominationMenuList.h"

#include "model/MenuItemDataModule.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

void FillNominationMenuList(QComboBox* box, const TMenuItemDataModule& menu)
{
    box->addItem(u"指定しない"_s, 0);
    for (const auto& [name, code] : menu.GetNominationMenuList(false)) box->addItem(name, code);
    box->setMaxVisibleItems(20);
}

void SelectComboData(QComboBox* box, int value)
{
    // Blocked until return, so listeners do not take this for a user's choice.
    const QSignalBlocker quiet(box);
    const int i = box->findData(value);
    box->setCurrentIndex(i < 0 ? 0 : i);
}
