/*
 * Reads two histories from the database and turns them into report definitions: cancelled or
 * deleted sales with their journal text, and issued formal receipts. Each history goes through the
 * same path: a read function fills plain structs within a read-only transaction, a table function
 * makes grid rows from them, and the definition's Calc joins the two. The deletion list also keeps
 * the structs it read in a shared vector, because the viewer, the button and the note under the
 * grid look up a row's journal text there by its row number. The memo parser and the control code
 * stripper work on text alone and need no database.
 */
#include "reports/monthly/ReceiptLists.h"

#include "app/ReigaiDataModule.h"
#include "model/GeppouDataModule.h"
#include "model/ReportPeriod.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "platform/db/TransactionScope.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/monthly/KaikeiDataCsv.h"
#include "reports/monthly/RealStockEditList.h"
#include "reports/monthly/StoreListPage.h"
#include "reports/monthly/UrikakeGeppou.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QString Esc = QString(QChar(27));

} // namespace

// Splits the memo at spaces and cuts each value at a fixed position, so the label and its
// one-character separator are expected to open the item. "伝票番号:00000123" loses five characters and
// gives 123; "金額:5000" loses three and gives 5000. A value that does not parse becomes 0, and when
// a label occurs twice the later item wins.
void ReadDeleteReceiptMemo(TDeleteReceipt& row)
{
    // Cleared first, so that a row filled before does not keep the figures of its former memo when
    // the new one lacks an item.
    row.ReceiptNo = 0;
    row.Amount = Currency();
    for (const QString& item : row.Memo.split(u' ', Qt::SkipEmptyParts)) {
        if (item.contains(u"伝票番号"_s)) {
            bool ok = false;
            const qint64 no = item.mid(5).toLongLong(&ok);
            row.ReceiptNo = ok ? no : 0;
        } else if (item.contains(u"金額"_s)) {
            bool ok = false;
            const Currency amount = Currency::FromString(item.mid(3), &ok);
            row.Amount = ok ? amount : Currency();
        }
    }
    row.Bikou = row.Code == rgCheckInCancel ? row.Memo : QString();
}

// Lists the three audit codes in order of time within the half-open window bound by period. The
// inner join drops a record whose code has no row in ReigaiName. When several journal texts lie
// within the second on either side, the earliest is taken, so each record gives one row however
// many receipts were printed around it.
std::vector<TDeleteReceipt> ReadDeleteReceipts(TDatabase& db, const TReportPeriod& period)
{
    std::vector<TDeleteReceipt> rows;
    TTransactionScope scope(db, {.ReadOnly = true});
    // The journal text printed within one second either side of the record.
    TQuery q(scope.Transaction(),
             u"SELECT R.\"DateTime\", R.\"Memo\", N.\"Name\", R.\"Code\", "
             "(SELECT FIRST 1 J.\"PrintData\" FROM \"ReceiptJournal\" J "
             "WHERE J.\"PrintDateTime\" >= DATEADD(-1 SECOND TO R.\"DateTime\") "
             "AND J.\"PrintDateTime\" <= DATEADD(1 SECOND TO R.\"DateTime\") ORDER BY J.\"PrintDateTime\") \"PrintData\" "
             "FROM \"Reigai\" R JOIN \"ReigaiName\" N ON R.\"Code\" = N.\"Code\" "
             "WHERE R.\"DateTime\" >= :START_DT AND R.\"DateTime\" < :END_DT "
             "AND (R.\"Code\" = :CODE1 OR R.\"Code\" = :CODE2 OR R.\"Code\" = :CODE3) ORDER BY R.\"DateTime\""_s);
    period.Bind(q, u"START_DT"_s, u"END_DT"_s);
    q.Param(u"CODE1"_s).SetInteger(rgSettlementCancel);
    q.Param(u"CODE2"_s).SetInteger(rgCheckInCancel);
    q.Param(u"CODE3"_s).SetInteger(rgSlipDelete);
    q.Open();
    while (q.Next()) {
        TDeleteReceipt row;
        row.DateTime = q.Field(0).AsDateTime();
        row.Memo = q.Field(1).AsString();
        row.Name = q.Field(2).AsString();
        row.Code = int(q.Field(3).AsInteger());
        // NULL leaves PrintData without a value, which is what ReceiptEnable tests. An empty but
        // existing text still counts as a receipt, so the two cases must not be merged.
        if (!q.Field(4).IsNull()) row.PrintData = q.Field(4).AsString();
        // Needs Memo and Code, so it runs after both are set and before the row is moved into the
        // list.
        ReadDeleteReceiptMemo(row);
        rows.push_back(std::move(row));
    }
    scope.Commit();
    return rows;
}

TReportTable DeleteReceiptTable(const std::vector<TDeleteReceipt>& rows)
{
    TReportTable table;
    table.Columns = {{u"DateTime"_s, u"処理日時"_s, rkText, 3}, {u"Name"_s, u"処理"_s, rkText, 2},
                     {u"ReceiptNo"_s, u"伝票番号"_s, rkText, 2}, {u"Amount"_s, u"取消会計金額"_s, rkCount, 2},
                     {u"Bikou"_s, u"備考"_s, rkText, 7}};
    for (const TDeleteReceipt& r : rows) {
        // A visit cancellation has its memo shown in place of a number and an amount, whose cells
        // stay empty. For the other two codes a memo without those items shows 0, the value the
        // parser leaves.
        const bool visit = r.Code == rgCheckInCancel;
        table.Rows.push_back({DateText(u"yyyy/mm/dd hh:nn"_s, r.DateTime), r.Name,
                              visit ? QVariant() : QVariant(QString::number(r.ReceiptNo)),
                              visit ? QVariant() : QVariant(qint64(r.Amount.Round())), r.Bikou});
    }
    return table;
}

QString ReceiptRetentionNote(int months) { return u"＊表示できるレシートは過去%1ヶ月です"_s.arg(months); }

// Takes the fixed sequences out literally first, then the variable ones by pattern. ESC "|2C"
// before a word leaves just the word, and line feeds outside the logo marker stay, so the receipt
// keeps its lines. A code in neither group remains in the text.
QString ReceiptDisplayText(const QString& printData)
{
    QString text = printData;
    // The first entry is two sequences joined together and is removed when they follow each other
    // directly; one half alone would stay in the text.
    const QString fixedCodes[] = {Esc + u"=\x01"_s + Esc + u"p0dd"_s, Esc + u"|100P"_s, Esc + u"E1"_s, Esc + u"E0"_s,
                                  QString(QChar(24))};
    for (const QString& code : fixedCodes) text.remove(code);
    // Every character size and underline code ("|1C" to "|4C", "|2uC", "|0uC"), double width
    // included, and the logo marker FS "p" with its two characters and line feed.
    static const QRegularExpression sizeCodes(u"\x1b\\|\\d*u?C"_s);
    // The dot has to match a line feed too, since the two characters after "p" can have any value.
    // The marker's own line feed goes with it, so no blank line is left where the logo stood.
    static const QRegularExpression logo(u"\x1cp..\n"_s, QRegularExpression::DotMatchesEverythingOption);
    text.remove(sizeCodes);
    text.remove(logo);
    return text;
}

// Reads the receipts issued in the half-open window. SerialNo as the second sort key gives
// receipts issued at the same moment a fixed order.
std::vector<TReceiptIssue> ReadReceiptIssues(TDatabase& db, const TReportPeriod& period)
{
    std::vector<TReceiptIssue> rows;
    TTransactionScope scope(db, {.ReadOnly = true});
    TQuery q(scope.Transaction(),
             u"SELECT \"SerialNo\", \"PrintDateTime\", \"ReceiptNo\", \"TotalAmount\", \"ReceiptAmount\", \"Tanto\" "
             "FROM \"ReceiptReissueLog\" WHERE \"PrintDateTime\" >= :START_DT AND \"PrintDateTime\" < :END_DT "
             "ORDER BY \"PrintDateTime\", \"SerialNo\""_s);
    period.Bind(q, u"START_DT"_s, u"END_DT"_s);
    q.Open();
    while (q.Next())
        rows.push_back({q.Field(0).AsInteger(), q.Field(1).AsDateTime(), q.Field(2).AsInteger(), q.Field(3).AsCurrency(),
                        q.Field(4).AsCurrency(), int(q.Field(5).AsInteger())});
    scope.Commit();
    return rows;
}

TReportTable ReceiptIssueTable(const std::vector<TReceiptIssue>& rows)
{
    using C = TReportColumn<TReceiptIssue>;
    using R = TReceiptIssue;
    // Each column holds the grid's value and, through InFile, a separate one for the CSV file.
    // Serial number 42 reads "00000042" on the screen and is the plain number 42 in the file. The
    // definitions are static because they depend on nothing but the row passed in.
    static const TReportColumns<TReceiptIssue> columns{
        C(u"PrintDateTime"_s, u"発行日時"_s, rkText, [](const R& r) { return QVariant(DateText(u"yyyy/mm/dd hh:nn"_s, r.PrintDateTime)); }, 2)
            .InFile(rkText, [](const R& r) { return QVariant(DateText(u"yyyy/mm/dd hh:nn:ss"_s, r.PrintDateTime)); }),
        C(u"SerialNo"_s, u"領収証番号"_s, rkText, [](const R& r) { return QVariant(AnsiFormat(u"%.8d"_s, {r.SerialNo})); })
            .InFile(rkCount, [](const R& r) { return QVariant(r.SerialNo); }),
        C(u"ReceiptNo"_s, u"伝票番号"_s, rkText, [](const R& r) { return QVariant(AnsiFormat(u"%.8d"_s, {r.ReceiptNo})); })
            .InFile(rkCount, [](const R& r) { return QVariant(r.ReceiptNo); }),
        C(u"TotalAmount"_s, u"精算金額"_s, rkMoney, [](const R& r) { return MoneyValue(r.TotalAmount); })
            .InFile(rkCount, [](const R& r) { return QVariant(qint64(r.TotalAmount.Round())); }),
        // "料集金額" is the header the bookkeepers' files have always carried.
        C(u"ReceiptAmount"_s, u"領収金額"_s, rkMoney, [](const R& r) { return MoneyValue(r.ReceiptAmount); })
            .InFile(rkCount, [](const R& r) { return QVariant(qint64(r.ReceiptAmount.Round())); })
            .CaptionInFile(u"料集金額"_s),
    };
    return Tabulate(columns, rows);
}

QString ReceiptIssueCsvName(const QDate& from, const QDate& to)
{
    return CsvFileName(u"領収証発行履歴"_s, from.toString(u"yyyyMMdd"_s) + u"～"_s + to.toString(u"yyyyMMdd"_s));
}

// ---- 削除伝票一覧 ------------------------------------------------------------------------------------

TReportDefinition DeleteReceiptListReport(TDatabase& db, int journalMonths, TReceiptViewer view)
{
    // The records listed, whose journal texts the viewer shows.
    auto rows = std::make_shared<std::vector<TDeleteReceipt>>();
    // The record of a listed row with its journal text; none without.
    const auto receipt = [rows](int row) -> const TDeleteReceipt* {
        // The pointer leads into the shared vector and holds until the next Calc replaces the
        // contents, so callers use it at once and do not store it. A negative row, a row past the
        // end and a row without journal text all give nullptr.
        return row >= 0 && row < int(rows->size()) && (*rows)[size_t(row)].ReceiptEnable() ? &(*rows)[size_t(row)] : nullptr;
    };
    // Does nothing for a row without a text. PrintData may be dereferenced here because receipt
    // hands out a record solely when it has a value.
    const auto show = [receipt, view = std::move(view)](TReportForm& form, int row) {
        if (const TDeleteReceipt* r = receipt(row)) view(&form, *r->PrintData);
    };
    // The lambdas hold db by reference, so the database must outlive the definition returned. The
    // rows are held by shared pointer and live as long as one of the lambdas does.
    return {.Name = u"DeleteReceiptListForm"_s,
            .Key = rsDeleteReceiptList,
            .Period = rpRange,
            .Frame = {.Size = {1024, 768},
                      .Run = {360, 8, 120, 64},
                      .Print = {488, 8, 120, 64},
                      .Close = {896, 8, 120, 64},
                      .GridTop = 84,
                      .Centred = false,
                      .Actions = {616, 8, 140, 64}},
            .Calc = [&db, rows](const TReportDates& d) -> std::optional<TReportTable> {
                *rows = ReadDeleteReceipts(db, ListPeriod(d.From, d.To));
                // The table is built from the vector just stored, one row per record in the same
                // order. That is what lets a grid row number serve as the index into rows; sorting
                // or filtering on one side alone would open the wrong receipt.
                return DeleteReceiptTable(*rows);
            },
            .SetUp =
                [receipt, journalMonths](TReportForm& form) {
                    form.DBGrid1->setGeometry(8, 84, 1008, 640);
                    form.DBGrid1->SetTable(DeleteReceiptTable({}));   // the captions before anything is listed
                    // The note of the double click, on while the row selected has its receipt.
                    auto* doubleClick = new QLabel(u"＊明細行のダブルクリックでもレシートが表示されます"_s, &form);
                    doubleClick->setObjectName(u"Label7"_s);
                    doubleClick->setGeometry(8, 730, 500, 28);
                    doubleClick->setEnabled(false);
                    const auto follow = [&form, doubleClick, receipt] { doubleClick->setEnabled(receipt(form.SelectedRow())); };
                    // Two signals are needed: a new listing resets the model and replaces the
                    // records, while moving through the list changes just the current row. With
                    // the label as context object, both connections end when it is destroyed.
                    QObject::connect(form.DBGrid1->RowsModel(), &QAbstractItemModel::modelReset, doubleClick, follow);
                    QObject::connect(form.DBGrid1->RowsView()->selectionModel(), &QItemSelectionModel::currentRowChanged,
                                     doubleClick, follow);
                    auto* retention = new QLabel(ReceiptRetentionNote(journalMonths), &form);
                    retention->setObjectName(u"Label8"_s);
                    retention->setGeometry(520, 730, 496, 28);
                },
            // Printed also without rows: the headings over one empty line.
            .Page =
                [](const TReportDates& d, const TReportTable& table, const QString& storeLine) {
                    return RowsPage(u"削除伝票一覧"_s, {storeLine, RangeText(Kara, d.From, d.To), PrintedAt()}, WithALine(table));
                },
            .RowDoubleClick =
                [show](TReportForm& form, const TReportDates&, int row) {
                    show(form, row);
                    return false;
                },
            .Actions = {{.Caption = u"レシート表示"_s,
                         .Name = "DisplayButton",
                         .Do = [show](TReportForm& form, const QDate&) { show(form, form.SelectedRow()); },
                         .FocusDay = false,
                         .Hourglass = false,   // the viewer waits for its reader
                         .ForRow = [receipt](int row) { return receipt(row) != nullptr; }}}};
}

// ---- 領収証発行履歴 -----------------------------------------------------------------------------------

TReportDefinition ReceiptPrintLogReport(TDatabase& db)
{
    // Same scheme as the deletion list without a viewer: Calc reads and tabulates in one go and no
    // records are kept, since nothing looks up a row afterwards. db is held by reference and must
    // outlive the definition.
    return {.Name = u"ReceiptPrintLogForm"_s,
            .Key = rsReceiptPrintLog,
            .Period = rpRange,
            .Frame = {.Size = {1024, 768},
                      .Run = {360, 8, 120, 64},
                      .Csv = {488, 8, 120, 64},
                      .Close = {896, 8, 120, 64},
                      .GridTop = 84,
                      .Centred = false},
            .RunCaption = u"表示"_s,
            .RunName = "DisplayButton",
            .Calc = [&db](const TReportDates& d) -> std::optional<TReportTable> {
                return ReceiptIssueTable(ReadReceiptIssues(db, ListPeriod(d.From, d.To)));
            },
            .SetUp = [](TReportForm& form) { form.DBGrid1->SetTable(ReceiptIssueTable({})); },
            .CsvFileName = [](const TReportDates& d) { return ReceiptIssueCsvName(d.From, d.To); },
            .OutputsWhenEmpty = false};
}
