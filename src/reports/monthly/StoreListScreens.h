#pragma once
// The store lists' entries in the report registry (monthly menu buttons 7, 16, 21, 26, 29, 30,
// 31, 32 and 33), with what each needs of the terminal: the store's name, the receipt printer
// and whether this terminal prints receipts.

class TDataModules;
class TReportScreens;

void RegisterStoreListScreens(TReportScreens& reports, TDataModules& modules);
