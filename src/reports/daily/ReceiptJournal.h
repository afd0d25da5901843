#pragma once

struct TReportDefinition;
// "レシートジャーナル印刷" (daily menu button 9): the texts the receipt printers printed in the
// business day in the date fields, on A4 (TReceiptJournalBRForm): "印刷" sends them to the
// sinks' printer at once, "表示" to the sinks' preview. "相番扱いのレシートのみ印刷"
// (AibanCheckBox) keeps only the receipts of tables with co-serving casts, "会計伝票を印刷"
// (KaikeiCheckBox) adds the bill slips; ticking one clears the other. A day without journal
// texts prints and shows nothing.


class TReceiptModule;

// receipts holds the journal.
TReportDefinition ReceiptJournalReport(TReceiptModule& receipts);
