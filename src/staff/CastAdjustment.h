#pragma once
// The back office's corrections of one cast's figures of one business day, one row per cast
// and day: the back corrections ("OrderBackAdjust": back points, back amount, two further
// figures) that the salary tallies read, and the sales corrections ("CastSalesAdjust": sales A
// and B) that the cast ranking adds. One design for both, told apart by its kind. A row is
// saved in one unit of work with its audit record (4004 or 4005): both or neither.

#include "model/GridModel.h"

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

class TDatabase;
class TReigaiDataModule;

// One figure of a row: its column, its grid title, its decimals (2: shown "0.00", in the audit
// "%.2n"; 0: shown "#,##0", "%.0n") and its label in the audit text.
struct TAdjustFigure {
    QString Field;
    QString Title;
    int Decimals;
    QString AuditLabel;
};

struct TCastAdjustKind {
    QString Caption;                     // "キャストバック調整"
    QString Table;                       // "OrderBackAdjust"
    std::vector<TAdjustFigure> Figures;
    int AuditCode;                       // 4004
    QString SaveError;                   // "キャストバック調整データの登録で問題が発生しました"
};
const TCastAdjustKind& OrderBackAdjustKind();
const TCastAdjustKind& CastSalesAdjustKind();

class TCastAdjustments {
public:
    TCastAdjustments(TDatabase& db, TReigaiDataModule& reigai, const TCastAdjustKind& kind);

    const TCastAdjustKind& Kind() const { return FKind; }
    TDatabase& Database() const { return FDb; }
    // A day after the business date of now cannot be corrected.
    static bool IsFuture(const QDate& day, const QDateTime& now);
    // The row of one cast and day ("DataDate", "CompanionCode", the figures and the cast's
    // "Name"), for the grid; its writes go through Save. An empty list when nothing is stored.
    TGridQuery RecordQuery(const QDate& day, int companionCode);
    // A new row of the cast and day: every figure 0.
    TGridRecord NewRecord(const QDate& day, int companionCode, const QString& name) const;
    // Stores the row (replacing what is stored for that cast and day) and its audit record, in
    // one unit of work (the caller's when one is open). A failure stores neither.
    void Save(const TGridRecord& row);
    // The audit text: the name in double quotes (an inner one doubled), then each figure's
    // label and value.
    QString AuditText(const TGridRecord& row) const;

private:
    TDatabase& FDb;
    TReigaiDataModule& FReigai;
    const TCastAdjustKind& FKind;
};
