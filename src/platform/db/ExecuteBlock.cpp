/*
 * Collects SQL statements and their typed inputs, then joins them into one EXECUTE BLOCK run
 * through a TQuery. A statement embeds the name Input or Money returned, so inputs are declared
 * before the Add that uses them. Names, declarations and bound values agree because all are
 * numbered by position in FInputs.
 */
#include "platform/db/ExecuteBlock.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString TExecuteBlock::Input(const QString& type, const QVariant& value)
{
    TParam param;
    param.SetValue(value);
    FInputs.push_back({type, param});
    return u":\"I%1\""_s.arg(FInputs.size() - 1);
}

QString TExecuteBlock::Money(Currency value)
{
    TParam param;
    param.SetCurrency(value);
    FInputs.push_back({u"DOUBLE PRECISION"_s, param});
    return u":\"I%1\""_s.arg(FInputs.size() - 1);
}

void TExecuteBlock::Add(const QString& statement)
{
    FStatements << statement;
}

QString TExecuteBlock::Body(const QString& prefix) const
{
    QString body;
    for (const QString& statement : FStatements)
        body += statement + u"; "_s;
    // Inputs already carry this prefix. With "P2_" instead, :"I3" becomes :"P2_3", while a column
    // "I3" without the colon stays.
    if (prefix == u"I"_s)
        return body;
    static const QRegularExpression input(uR"re(:"I(\d+)")re"_s);
    return body.replace(input, u":\""_s + prefix + u"\\1\""_s);
}

QString TExecuteBlock::Head(const QString& returns, const QString& declare) const
{
    QStringList inputs;
    // A first INTEGER input gives "I0" INTEGER = :I0, where the quoted name is the block's
    // variable and :I0 the parameter Bind fills.
    for (size_t i = 0; i < FInputs.size(); ++i)
        inputs << u"\"I%1\" %2 = :I%1"_s.arg(i).arg(FInputs[i].Type);
    return u"EXECUTE BLOCK "_s + (inputs.isEmpty() ? QString() : u'(' + inputs.join(u", "_s) + u") "_s)
           + (returns.isEmpty() ? QString() : u"RETURNS ("_s + returns + u") "_s) + u"AS "_s + declare;
}

void TExecuteBlock::Bind(TQuery& q) const
{
    for (size_t i = 0; i < FInputs.size(); ++i)
        q.Param(u"I%1"_s.arg(i)) = FInputs[i].Value;
}

void TExecuteBlock::Execute(TTransaction& tr) const
{
    // Declared inputs alone run nothing.
    if (Empty())
        return;
    TQuery write(tr, Head(QString(), QString()) + u"BEGIN "_s + Body(u"I"_s) + u"END"_s);
    Bind(write);
    write.Execute();
}

std::unique_ptr<TQuery> TExecuteBlock::Open(TTransaction& tr, const QString& returns, const QString& declare) const
{
    auto rows = std::make_unique<TQuery>(tr, Head(returns, declare) + u"BEGIN "_s + Body(u"I"_s) + u"END"_s);
    Bind(*rows);
    rows->Open();
    return rows;
}
