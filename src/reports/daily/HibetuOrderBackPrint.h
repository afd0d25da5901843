#pragma once

struct TReportDefinition;
// "日別分割処理印字": the day's order lines split among casts ("表示", into the grid DBGrid1),
// and the slip of the current line on the receipt printer ("印刷", or Enter or a double click
// on the line; only while the grid lists lines).


class TDatabase;

TReportDefinition HibetuOrderBackPrintReport(TDatabase& db);
