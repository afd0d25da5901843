#pragma once
// Several statements written as one EXECUTE BLOCK: one round trip for all of them, and all of
// them or none. The inputs are numbered in the order they are declared, so the block's text
// depends only on the shapes of its statements, and the connection's kept statement serves
// every later block of the same shape.
//
//     TExecuteBlock block;
//     const QString r = block.Input(u"INTEGER"_s, rptr);
//     block.Add(u"DELETE FROM \"MeisaiCharge\" WHERE \"Rptr\" = "_s + r);
//     block.Execute(tr);

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

class TExecuteBlock {
public:
    // Declares an input of the SQL type ("INTEGER", "TIMESTAMP", …) holding value, and gives
    // the name the statements use for it (:"I3").
    QString Input(const QString& type, const QVariant& value);
    // A money input (DOUBLE PRECISION), bound exactly.
    QString Money(Currency value);
    // One statement, without its closing semicolon.
    void Add(const QString& statement);

    bool Empty() const { return FStatements.empty(); }
    int Statements() const { return int(FStatements.size()); }

    // Runs the statements in tr. Throws EDatabaseError; the engine then undoes the whole block.
    void Execute(TTransaction& tr) const;
    // The same as one statement that also gives rows: its last statement SUSPENDs the columns
    // of returns ("\"At\" TIMESTAMP, …"), with the variables of declare ("DECLARE \"C\"
    // INTEGER; …"). The query is open on the rows.
    std::unique_ptr<TQuery> Open(TTransaction& tr, const QString& returns, const QString& declare) const;

private:
    friend class TGuardedParts;
    struct TInput {
        QString Type;
        TParam Value;
    };
    // The statements with their inputs renamed: input i of this block becomes prefix + i.
    QString Body(const QString& prefix) const;
    // The block's head up to its body, and its inputs bound to q.
    QString Head(const QString& returns, const QString& declare) const;
    void Bind(TQuery& q) const;

    std::vector<TInput> FInputs;
    QStringList FStatements;
};
