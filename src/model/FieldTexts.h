#pragma once
// The text handlers that the master screens' datasets bind to coded and time fields: a coded
// field shows the text at its stored index, and typed text stores the index of the text it
// equals exactly (0 when none); a time field shows "hh:nn".

#include "model/MasterTable.h"

// The texts of the tax flags and include patterns, at their stored values.
QStringList TaxFlagTexts();
QStringList IncludePatternTexts();
// Tax1Flag, Tax2Flag: "非課税", "外税", "内税", "親に準拠".
TMasterTable::TTextHandler TaxFlagHandler();
// IncludePattern: "なし" … "セットメニュー".
TMasterTable::TTextHandler IncludePatternHandler();
// FractionUnit and FractionOmit: the labels of app/CommonProcedures.h.
TMasterTable::TTextHandler FractionUnitHandler();
TMasterTable::TTextHandler FractionOmitHandler();
// A seat time: "h:nn", "hh:nn" or "hh:nn:ss" typed; text that is no time stores 0:00.
TMasterTable::TTextHandler IncludeTimeHandler();
// A report time: "hh:nn" typed, read with ":00" added; text that is no time stores null.
TMasterTable::TTextHandler ReportTimeHandler();
// A discount method ("Method" of tickets and member discounts): "未使用" … "金額入力", the
// stored index taken modulo 128.
TMasterTable::TTextHandler DiscountMethodHandler();
// A date shown "yyyy/mm/dd"; typed text read as a date ("yyyy/m/d" or "yyyy-m-d"), text that is
// no date stores null.
TMasterTable::TTextHandler DateHandler();
// An amount shown "#,##0" (whole yen); typed text read as an amount, commas allowed; text that
// is no amount stores 0.
TMasterTable::TTextHandler YenHandler();
