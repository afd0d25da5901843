#pragma once
// The list of items an automatic extension order can take, as the extension dialog and its
// individual selection show it: "指定しない" (0) first, then the nomination items by name.

class QComboBox;
class TMenuItemDataModule;

void FillNominationMenuList(QComboBox* box, const TMenuItemDataModule& menu);
// Selects the entry holding value (the first entry when none does), without its signals.
void SelectComboData(QComboBox* box, int value);
