/*
 * Reads a column's length from its declared type in the schema definition and applies it to a line
 * edit.
 */
#include "schema/ColumnLimit.h"

#include "schema/SchemaDefinition.h"

#include <QLineEdit>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

int ColumnTextLength(const QString& table, const QString& column)
{
    const TTableDef* def = FindTableDef(table.toUtf8().constData());
    if (!def) return 0;
    // Group 1 is the optional VAR, group 2 the length: VARCHAR(32) and CHAR(32) both give 32.
    static const QRegularExpression text(u"^(VAR)?CHAR\\((\\d+)\\)"_s);
    for (const TColumnDef& col : def->Columns)
        if (column.compare(QLatin1String(col.Name), Qt::CaseInsensitive) == 0) {
            const QRegularExpressionMatch match = text.match(QString::fromUtf8(col.Type));
            return match.hasMatch() ? match.captured(2).toInt() : 0;
        }
    return 0;
}

void LimitToColumn(QLineEdit* edit, const QString& table, const QString& column, int limit)
{
    const int length = ColumnTextLength(table, column);
    // Without a known length the edit gets neither a limit nor the property.
    if (length == 0) return;
    // On a column of 32, a limit of 20 gives 20 and a limit of 40 gives 32.
    edit->setMaxLength(limit > 0 ? std::min(limit, length) : length);
    edit->setProperty(ColumnProperty, table + u'.' + column);
}
