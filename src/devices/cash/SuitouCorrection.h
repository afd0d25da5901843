#pragma once
// The cash-book correction: the rows of the present business day, and the cancel of one of
// them with its audit record ("現金出納訂正" 4001) in one unit of work. The carry-over, the
// closing pay-out and the wage rows that name a person are refused; only the "Suitou" row
// goes, never the wage, change-fund or any other table.

#include "devices/SuitouDataModule.h"

#include <optional>
#include <vector>

class TDatabase;
class TReigaiDataModule;

class TSuitouCorrection {
public:
    TSuitouCorrection(TDatabase& Database, TSuitouDataModule& Suitou, TReigaiDataModule& Reigai);

    // The rows of the business day of now, by time.
    std::vector<TSuitouRow> Rows();

    // What the grid shows of a row: "hh:mm", the in/out name, the amount as "#,##0".
    static QString TimeText(const TSuitouRow& Row);
    static QString NameText(const TSuitouRow& Row);
    static QString AmountText(const TSuitouRow& Row);

    // The warning that refuses the row, nullopt when it may be cancelled.
    static std::optional<QString> Refusal(const TSuitouRow& Row);
    // The question asked before the cancel.
    static QString Question(const TSuitouRow& Row);
    // The audit text: time, name and amount as shown, separated by blanks.
    static QString AuditText(const TSuitouRow& Row);

    // Deletes the row with its audit record. Throws ESuitouError with the refusal for a
    // refused row; database errors reach the caller with nothing written.
    void Cancel(const TSuitouRow& Row);

private:
    TDatabase& FDatabase;
    TSuitouDataModule& FSuitou;
    TReigaiDataModule& FReigai;
};
