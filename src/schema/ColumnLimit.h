#pragma once
// A text field bound to a column takes no more characters than the column holds, so that the
// engine never refuses what staff typed. The engine counts characters in the database's CP943C
// text (a VARCHAR(20) takes 20 full-width characters as well as 20 half-width ones); a line
// edit counts UTF-16 units, which are never fewer.
//
//     LimitToColumn(KanaEdit, u"Member"_s, u"Kana"_s);          // 32 characters
//     LimitToColumn(MailEdit, u"Member"_s, u"MailAddress"_s, 40);  // the part before the domain

#include <QString>

class QLineEdit;

// The characters a text column of the schema holds ("VARCHAR(32)": 32); 0 for a column of
// another type or one the schema does not have.
int ColumnTextLength(const QString& table, const QString& column);

// Limits edit to the column, or to limit when that is less (a part of what the column holds),
// and names the column on it (property ColumnProperty, "Table.Column"), where a test finds it.
void LimitToColumn(QLineEdit* edit, const QString& table, const QString& column, int limit = 0);
inline constexpr const char* ColumnProperty = "column";
