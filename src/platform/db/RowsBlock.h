#pragma once
// Many rows written by few statements: the rows' statement repeated in one EXECUTE BLOCK, up to
// MaxRows rows a block, so that writing N rows across a LAN costs about N / MaxRows round
// trips instead of N. A block is one statement: its rows are written all or none.
//
//     TRowsBlock lines(tr, u"INSERT INTO \"Kadou\" (\"Rptr\", \"ActionCode\") VALUES (:Rptr, :Code)"_s,
//                      {{u"Rptr"_s, u"INTEGER"_s}, {u"Code"_s, u"INTEGER"_s}});
//     for (…) {
//         lines.AddRow();
//         lines.Param(u"Rptr"_s).SetInteger(rptr);
//         lines.Param(u"Code"_s).SetInteger(code);
//     }
//     lines.Flush();   // the rows not sent yet; rows never flushed are never written
//
// The blocks' texts depend only on their number of rows, so the kept statements of the
// connection serve every later block of the same size.

#include "platform/db/Database.h"

#include <QString>
#include <vector>

// A ":Name" parameter of the row statement and the SQL type it is declared with in the block
// ("INTEGER", "NUMERIC(18, 4)", "VARCHAR(40)", …).
struct TBlockColumn {
    QString Name;
    QString Type;
};

class TRowsBlock {
public:
    static constexpr int MaxRows = 64;

    // rowSql: one row's statement (INSERT, UPDATE, UPDATE OR INSERT, DELETE) with the columns'
    // parameters. Throws std::invalid_argument for a parameter the columns do not declare.
    TRowsBlock(TTransaction& tr, const QString& rowSql, std::vector<TBlockColumn> columns);

    // Starts a row, its parameters NULL; a full block is written first.
    void AddRow();
    // A parameter of the row last added. Throws std::invalid_argument for an unknown name and
    // std::logic_error before the first row.
    TParam& Param(const QString& name);
    // Writes the rows added since the last write. Throws EDatabaseError; the failed block's
    // rows are then not written (the caller's unit of work decides about the others).
    void Flush();
    int PendingRows() const { return int(FRows.size()); }

private:
    QString BlockSql(int rows) const;

    TTransaction& FTr;
    std::vector<TBlockColumn> FColumns;
    // The row statement cut at its parameters: Pieces[i] comes before the parameter of column
    // Uses[i], the last piece after the last parameter.
    QStringList FPieces;
    std::vector<int> FUses;
    std::vector<std::vector<TParam>> FRows;
};
