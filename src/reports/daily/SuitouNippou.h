#pragma once

struct TReportDefinition;
// "現金出納日報印刷": the cash book of the business day, printed by the cash book service on the
// receipt printer ("印刷", which then closes the screen) or shown in the memo ("表示").


class TSuitouDataModule;

TReportDefinition SuitouNippouReport(TSuitouDataModule& suitou);
