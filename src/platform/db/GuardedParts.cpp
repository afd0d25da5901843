#include "platform/db/GuardedParts.h"

using namespace Qt::StringLiterals;

TGuardedParts::TGuardedParts(TTransaction& tr) : FTr(tr) {}

void TGuardedParts::Add(int key, TExecuteBlock part)
{
    if (part.Empty())
        return;
    if (!FParts.empty() && FStatements + part.Statements() > MaxStatements)
        Flush();
    FStatements += part.Statements();
    FParts.emplace_back(key, std::move(part));
}

void TGuardedParts::Flush()
{
    if (FParts.empty())
        return;
    // The parts leave whether or not the block succeeds: a failed one is not sent again.
    const std::vector<std::pair<int, TExecuteBlock>> parts = std::exchange(FParts, {});
    FStatements = 0;
    // Each part in a block of its own inside a block with a handler: a failing statement undoes
    // its part's block alone, and the handler notes the part.
    QStringList inputs;
    QString body;
    for (size_t p = 0; p < parts.size(); ++p) {
        const TExecuteBlock& part = parts[p].second;
        const QString prefix = u"P%1_"_s.arg(p);
        for (size_t i = 0; i < part.FInputs.size(); ++i)
            inputs << u"\"%1%2\" %3 = :%1%2"_s.arg(prefix, QString::number(i), part.FInputs[i].Type);
        body += u"BEGIN BEGIN "_s + part.Body(prefix) + u"END WHEN ANY DO \"F\" = \"F\" || '%1;'; END "_s.arg(p);
    }
    TQuery write(FTr, u"EXECUTE BLOCK "_s + (inputs.isEmpty() ? QString() : u'(' + inputs.join(u", "_s) + u") "_s)
                          + u"RETURNS (\"F\" VARCHAR(1000)) AS BEGIN \"F\" = ''; "_s + body + u"SUSPEND; END"_s);
    for (size_t p = 0; p < parts.size(); ++p) {
        const TExecuteBlock& part = parts[p].second;
        for (size_t i = 0; i < part.FInputs.size(); ++i)
            write.Param(u"P%1_%2"_s.arg(p).arg(i)) = part.FInputs[i].Value;
    }
    std::vector<size_t> failed;
    try {
        write.Execute();
        for (const QString& index : write.Field(0).AsString().split(u';', Qt::SkipEmptyParts))
            failed.push_back(size_t(index.toInt()));
    } catch (const EDatabaseError& e) {
        if (IsConnectionLost(e.ErrorCode()))
            throw;
        // The block as a whole was refused (a part too large for one statement): each part alone.
        for (size_t p = 0; p < parts.size(); ++p)
            failed.push_back(p);
    }
    // A failed part once more alone, which tells its error (or writes it, when what stopped it
    // has gone since).
    for (const size_t p : failed) {
        try {
            parts[p].second.Execute(FTr);
        } catch (const EDatabaseError& e) {
            if (IsConnectionLost(e.ErrorCode()))
                throw;
            FFailures.push_back({parts[p].first, e});
        }
    }
}
