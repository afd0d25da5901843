/*
 * Reads and writes one adjustment record per business day and cast, for either of two tables
 * described by a TCastAdjustKind. The kind's list of figures drives everything: the selected
 * columns, their text handlers, the zeros of a new row, the saved parameters and the audit text.
 * RecordQuery gives the grid its query together with a Write function that leads back to Save,
 * which stores the row and its audit record in one transaction.
 */
#include "staff/CastAdjustment.h"

#include "app/CommonProcedures.h"
#include "app/ReigaiDataModule.h"
#include "model/FieldTexts.h"
#include "model/QueryRows.h"
#include "platform/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// "%.2n" and "%.0n": thousands separators, two or no decimals.
QString NumberText(double value, int decimals) { return QLocale(QLocale::English).toString(value, 'f', decimals); }

// "0.00" in the grid; typed text with commas allowed, anything else 0.
TMasterTable::TTextHandler PointHandler()
{
    // Null shows as empty text, 12.5 as "12.50".
    return {[](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2); },
            [](const QString& text) {
                bool ok = false;
                // "1,234.5" loses its comma and becomes 1234.5; "abc" or empty text fails the
                // conversion and becomes 0.
                const double value = QString(text).remove(u',').trimmed().toDouble(&ok);
                return QVariant(ok ? value : 0.0);
            }};
}

// Quotes inside a name are not doubled, so it suits plain table and field names such as those of
// the kinds.
QString Quoted(const QString& name) { return u'"' + name + u'"'; }

} // namespace

const TCastAdjustKind& OrderBackAdjustKind()
{
    // Built on the first call and kept, so the returned reference stays valid. The number in each
    // figure is its decimals: 2 selects PointHandler, 0 YenHandler, and the audit text uses it
    // too.
    static const TCastAdjustKind kind{
        .Caption = u"キャストバック調整"_s,
        .Table = u"OrderBackAdjust"_s,
        .Figures = {{u"BackPoint"_s, u"指名ポイント"_s, 2, u" 指名P:"_s},
                    {u"BackCharge"_s, u"オーダーバック"_s, 0, u" オーダバック:"_s},
                    {u"Sales"_s, u"Other1"_s, 0, u" Other1:"_s},
                    {u"FreePoint"_s, u"Other2"_s, 2, u" Other2:"_s}},
        .AuditCode = 4004,
        .SaveError = u"キャストバック調整データの登録で問題が発生しました"_s};
    return kind;
}

const TCastAdjustKind& CastSalesAdjustKind()
{
    // The field names go into the SQL as they stand and must match the table's columns.
    static const TCastAdjustKind kind{
        .Caption = u"キャスト売上調整"_s,
        .Table = u"CastSalesAdjust"_s,
        .Figures = {{u"Sales"_s, u"売上A"_s, 0, u" 売上A:"_s}, {u"SalesB"_s, u"売上B"_s, 0, u" 売上B:"_s}},
        .AuditCode = 4005,
        .SaveError = u"キャスト売上調整データの登録で問題が発生しました"_s};
    return kind;
}

TCastAdjustments::TCastAdjustments(TDatabase& db, TReigaiDataModule& reigai, const TCastAdjustKind& kind)
    : FDb(db), FReigai(reigai), FKind(kind)
{
}

// Measured against the business date, not the calendar: while the business date is still the 9th,
// the 10th counts as future.
bool TCastAdjustments::IsFuture(const QDate& day, const QDateTime& now) { return day > GetBusinessDate(now); }

// Selects at most the record of this day and cast, with the name joined in for display. The Write
// function holds this object's pointer, so the object must outlive any model made from the query.
TGridQuery TCastAdjustments::RecordQuery(const QDate& day, int companionCode)
{
    QStringList figures;
    std::map<QString, TMasterTable::TTextHandler> texts;
    for (const TAdjustFigure& f : FKind.Figures) {
        figures << u"A."_s + Quoted(f.Field);
        // Keyed by the bare field name, as the result columns are called, not by the quoted form
        // used in the SQL.
        texts[f.Field] = f.Decimals == 0 ? YenHandler() : PointHandler();
    }
    return {.Sql = u"SELECT A.\"DataDate\", A.\"CompanionCode\", %1, B.\"Name\" FROM %2 A, \"Companion\" B "
                   "WHERE A.\"DataDate\" = :DT AND A.\"CompanionCode\" = :CD AND A.\"CompanionCode\" = B.\"Code\""_s
                .arg(figures.join(u", "_s), Quoted(FKind.Table)),
            .Params = {{u"DT"_s, day}, {u"CD"_s, companionCode}},
            .Key = {u"DataDate"_s, u"CompanionCode"_s},
            .Write = [this](const TGridRecord&, const TGridRecord& after) { Save(after); },
            .Texts = std::move(texts)};
}

// Supplies the same fields as RecordQuery selects, so a new row passes through Save and AuditText
// like a stored one. The name comes from the caller, as no joined row exists yet.
TGridRecord TCastAdjustments::NewRecord(const QDate& day, int companionCode, const QString& name) const
{
    TGridRecord row{{u"DataDate"_s, day}, {u"CompanionCode"_s, companionCode}, {u"Name"_s, name}};
    for (const TAdjustFigure& f : FKind.Figures) row[f.Field] = 0.0;
    return row;
}

// Writes the whole row by its key of day and cast, inserting it when absent. The name is not
// stored; it serves only the audit text.
void TCastAdjustments::Save(const TGridRecord& row)
{
    QStringList columns{u"\"DataDate\""_s, u"\"CompanionCode\""_s}, values{u":DT"_s, u":CD"_s};
    // Column and parameter share the index: for the sales kind "SalesB" is paired with :F1. The
    // loop that fills the parameters must run over the same list.
    for (size_t i = 0; i < FKind.Figures.size(); ++i) {
        columns << Quoted(FKind.Figures[i].Field);
        values << u":F%1"_s.arg(i);
    }
    TTransactionScope scope(FDb);
    // The last save wins: what another terminal stored for the cast and day is replaced.
    TQuery q(scope.Transaction(), u"UPDATE OR INSERT INTO %1 (%2) VALUES (%3) MATCHING (\"DataDate\", \"CompanionCode\")"_s
                                      .arg(Quoted(FKind.Table), columns.join(u", "_s), values.join(u", "_s)));
    q.Param(u"DT"_s).SetValue(row.value(u"DataDate"_s).toDate());
    q.Param(u"CD"_s).SetInteger(row.value(u"CompanionCode"_s).toInt());
    for (size_t i = 0; i < FKind.Figures.size(); ++i)
        q.Param(u"F%1"_s.arg(i)).SetValue(row.value(FKind.Figures[i].Field).toDouble());
    q.Execute();
    // Inside the unit: a failing audit fails the save, and a failed save leaves no audit.
    FReigai.SaveReigaiInfo(TClock::Now(), FKind.AuditCode, AuditText(row));
    // The last step, after both the row and the audit have succeeded; an exception before it skips
    // the commit.
    scope.Commit();
}

// Gives the quoted name followed by each label and figure: for a name X with 12000 and 0 the sales
// kind yields "X" 売上A:12,000 売上B:0. The English locale fixes the comma and point whatever the
// machine's settings.
QString TCastAdjustments::AuditText(const TGridRecord& row) const
{
    // A quote inside the name is doubled, so A"B becomes "A""B" and the end of the name stays
    // recognisable.
    QString text = u'"' + row.value(u"Name"_s).toString().replace(u"\""_s, u"\"\""_s) + u'"';
    for (const TAdjustFigure& f : FKind.Figures)
        text += f.AuditLabel + NumberText(row.value(f.Field).toDouble(), f.Decimals);
    return text;
}
