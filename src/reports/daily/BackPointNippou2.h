#pragma once

struct TReportDefinition;
// "担当別ポイント明細": the points of one cast of the business day on the receipt printer, the
// cast picked in the list of the day's casts (CompanionComboBox; "印刷"), or one receipt per
// cast of the list ("一括印刷", the progress bar stepping per cast). The list is read again when
// the screen shows and when a date field is left; the buttons print only while a cast is
// selected.


class TDatabase;

TReportDefinition BackPointNippou2Report(TDatabase& db);
