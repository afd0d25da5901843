/*
 * Turns one row's statement into an EXECUTE BLOCK that repeats it for the rows collected. The
 * constructor cuts the text at its parameters once; AddRow and Param then fill a buffer of values,
 * and Flush has BlockSql join the pieces again for as many rows as are held. BlockSql and Flush
 * must name the inputs alike, which is why both go through InputName.
 */
#include "platform/db/RowsBlock.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool NameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool NamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// The input of column `column` of row `row` inside a block.
QString InputName(int row, int column) { return u"P%1_%2"_s.arg(row).arg(column); }

} // namespace

TRowsBlock::TRowsBlock(TTransaction& tr, const QString& rowSql, std::vector<TBlockColumn> columns)
    : FTr(tr), FColumns(std::move(columns))
{
    // Cut the text at each ":Name" outside quotes (a quoted identifier or a string literal).
    QString piece;
    QChar quote;
    for (qsizetype i = 0; i < rowSql.size(); ++i) {
        const QChar c = rowSql[i];
        // A doubled quote inside a literal closes it and opens it again at once, so a colon after
        // it still counts as quoted.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u':' && i + 1 < rowSql.size() && NameStart(rowSql[i + 1])) {
            qsizetype end = i + 1;
            while (end < rowSql.size() && NamePart(rowSql[end])) ++end;
            const QString name = rowSql.mid(i + 1, end - i - 1);
            const auto found = std::find_if(FColumns.begin(), FColumns.end(),
                                            [&](const TBlockColumn& col) { return col.Name.compare(name, Qt::CaseInsensitive) == 0; });
            if (found == FColumns.end())
                throw std::invalid_argument("rows block: parameter not declared: " + name.toStdString());
            FPieces << piece;
            piece.clear();
            // For "VALUES (:Rptr, :Code)" the pieces end up as "VALUES (", ", " and ")", the uses
            // as 0 and 1: one piece more than uses. A name used twice gives two uses of one
            // column.
            FUses.push_back(int(found - FColumns.begin()));
            i = end - 1;
            continue;
        }
        piece += c;
    }
    FPieces << piece;
}

void TRowsBlock::AddRow()
{
    // The 65th row sends the 64 before it. If that write throws, the new row is not added.
    if (int(FRows.size()) == MaxRows)
        Flush();
    FRows.emplace_back(FColumns.size());
}

TParam& TRowsBlock::Param(const QString& name)
{
    if (FRows.empty())
        throw std::logic_error("rows block: no row added");
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return FRows.back()[i];
    throw std::invalid_argument("rows block: unknown column: " + name.toStdString());
}

QString TRowsBlock::BlockSql(int rows) const
{
    QStringList inputs;
    QString body;
    for (int r = 0; r < rows; ++r) {
        // Every column is declared, even one the statement never uses, because Flush binds them
        // all.
        for (size_t c = 0; c < FColumns.size(); ++c)
            inputs << u"\"%1\" %2 = :%1"_s.arg(InputName(r, int(c)), FColumns[c].Type);
        for (size_t p = 0; p < FUses.size(); ++p)
            body += FPieces[qsizetype(p)] + u":\""_s + InputName(r, FUses[p]) + u'"';
        body += FPieces.last() + u"; "_s;
    }
    return u"EXECUTE BLOCK ("_s + inputs.join(u", "_s) + u") AS BEGIN "_s + body + u"END"_s;
}

void TRowsBlock::Flush()
{
    if (FRows.empty())
        return;
    // The rows leave the block whether or not the write succeeds: a failed block is not sent
    // again with the next one.
    const std::vector<std::vector<TParam>> rows = std::exchange(FRows, {});
    TQuery write(FTr, BlockSql(int(rows.size())));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < FColumns.size(); ++c)
            write.Param(InputName(int(r), int(c))) = rows[r][c];
    write.Execute();
}
