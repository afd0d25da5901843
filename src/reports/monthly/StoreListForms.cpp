/*
 * Builds the monthly store lists as TReportSpec values: the lambdas in each spec check the dates,
 * read the rows, turn them into a table and lay out the page, file, memo or receipt. Calc answers
 * nullopt for a run that is refused, and otherwise the table that the later steps work from. Where
 * a step needs more than that table, its lambdas share a shared_ptr that SetUp or Calc has to fill
 * first. The specs hold the database or data module by reference, so these must outlive the forms
 * made from them. A small modal viewer shows the text of a single receipt.
 */
#include "reports/monthly/StoreListForms.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "model/GeppouDataModule.h"
#include "model/ReportPeriod.h"
#include "platform/Clock.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "platform/JapaneseText.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/RowsReport.h"
#include "reports/monthly/HibetsuKeihiGeppouBRForm.h"
#include "reports/monthly/KaikeiDataCsv.h"
#include "reports/monthly/RealStockEditList.h"
#include "reports/monthly/UrikakeGeppou.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The clock is read when a Page lambda calls this, so the stamp is the moment the page is laid out
// and not that of the calculation.
QString PrintedAt() { return u"印刷日時 "_s + DateText(u"yyyy/mm/dd hh:nn"_s, TClock::Now()); }

// Each arg() fills the lowest marker still left, so the calls must follow %1 to %6: from's year,
// month and day, then to's. Numbers are not padded: with Kara, 2025-08-01 and 2025-08-31 give
// "2025年8月1日～2025年8月31日".
QString RangeText(const QString& format, const QDate& from, const QDate& to)
{
    return QString(format).arg(from.year()).arg(from.month()).arg(from.day()).arg(to.year()).arg(to.month()).arg(to.day());
}
const QString FromToMade = u"%1年%2月%3日から %4年%5月%6日まで"_s;
const QString Kara = u"%1年%2月%3日～%4年%5月%6日"_s;

// The day change is read from SystemPreset at each call, so the lists that go by a period all cut
// their days at the same time of day.
TReportPeriod Period(const QDate& from, const QDate& to) { return TReportPeriod(from, to, SystemPreset.UpdateTime); }

// A report printed also when it has no rows: the headings over one empty line.
TReportTable WithALine(TReportTable table)
{
    // The line gets one empty value per column, so its width matches the headings. The table came
    // by value, so the added line reaches the page only and not the caller's table.
    if (table.Rows.empty()) table.Rows.push_back(TReportValues(table.Columns.size()));
    return table;
}

} // namespace

// ---- 売掛金一覧表 ----------------------------------------------------------------------------

TReportSpec UrikakeGeppouReport(TDatabase& db)
{
    // The two boxes of what to leave out, made with the screen.
    auto boxes = std::make_shared<std::array<QCheckBox*, 2>>();
    // Both pointers are null until SetUp has made the boxes, and Calc dereferences them unchecked,
    // so SetUp must run before the first press. The array is owned jointly by the two lambdas, the
    // boxes themselves by the form.
    return {.Name = u"UrikakeGeppouForm"_s,
            .Caption = u"売掛金一覧表"_s,
            .Period = rpRange,
            .Frame = {.Size = {640, 200}, .Print = {380, 8, 120, 64}, .Close = {512, 8, 120, 64}, .Centred = false},
            .Calc = [&db, boxes](const TReportDates& d) -> std::optional<TReportTable> {
                // An invalid range ends the run here, before the database is read.
                if (!RangeDatesValid(d)) return std::nullopt;
                // The boxes are read at each run, so a changed tick counts from the next press.
                // The flags go in slot order: first the collected receivables, then the payment
                // records.
                return UrikakeTable(ReadUrikake(db, Period(d.From, d.To), {(*boxes)[0]->isChecked(), (*boxes)[1]->isChecked()}));
            },
            .SetUp =
                [boxes](TReportForm& form) {
                    int top = 90;
                    int n = 0;
                    // The order of the captions decides what each slot means to Calc, so the two
                    // must be changed together. Slot 0 becomes CheckBox1 at top 90, slot 1
                    // CheckBox2 at top 124.
                    for (const QString& caption : {u"回収済みの売掛を除く"_s, u"回収金額の記録を除く"_s}) {
                        auto* box = new QCheckBox(caption, &form);
                        // n is still the slot number here, as it goes up only where the pointer is
                        // stored; hence the + 1 for names that count from 1.
                        box->setObjectName(u"CheckBox"_s + QString::number(n + 1));
                        box->setGeometry(8, top, 300, 28);
                        (*boxes)[size_t(n++)] = box;
                        top += 34;
                    }
                },
            // Printed also without rows: the headings over one empty line.
            .Page =
                [](const TReportDates& d, const TReportTable& table, const QString& storeLine) {
                    return RowsPage(u"売掛金一覧表"_s, {storeLine, RangeText(FromToMade, d.From, d.To), PrintedAt()},
                                    WithALine(table));
                }};
}

// ---- the memo reports -----------------------------------------------------------------------

namespace {

// The buttons under the two date rows, the memo from 140 down.
const TReportFrame MemoFrame{.Size = {560, 740},
                             .Csv = {264, 84, 120, 48},
                             .Close = {432, 84, 120, 48},
                             .Actions = {8, 84, 120, 48},
                             .MemoTop = 140,
                             .MemoFitsLine = true};

// The summary's caption and value lines of the dates; none (after the warning) when they make no
// range.
std::optional<std::pair<QStringList, QStringList>> Jisseki(TGeppouDataModule& geppou, const TReportDates& d)
{
    // Every output of the summary passes through this check, so its callers test only whether they
    // got lines.
    if (!RangeDatesValid(d)) return std::nullopt;
    std::pair<QStringList, QStringList> lines;
    // Captions go to first and values to second, the order in which the callers pass them on. The
    // dates go in as they are, not as a TReportPeriod as with the database readers in this file.
    geppou.CalcJisseki(d.From, d.To, lines.first, lines.second);
    return lines;
}

} // namespace

// ---- 売上実績集計 ----------------------------------------------------------------------------

TReportSpec JissekiShuukeiReport(TGeppouDataModule& geppou)
{
    // Nothing is kept between presses: the file, the receipt and the memo each calculate the
    // summary anew from the dates shown. A receipt printed after "表示" can therefore differ from
    // the memo if the dates or the sales have changed since.
    return {.Name = u"JissekiShuukeiForm"_s,
            .Caption = u"売上実績集計"_s,
            .Period = rpRange,
            .Frame = MemoFrame,
            .Calc = [&geppou](const TReportDates& d) -> std::optional<TReportTable> {
                const auto lines = Jisseki(geppou, d);
                if (!lines) return std::nullopt;
                return JissekiTable(lines->first, lines->second);
            },
            .CsvFileName = [](const TReportDates&) { return u"売上実績集計.csv"_s; },
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .DoDates =
                             [&geppou](TReportForm& form, const TReportDates& d) {
                                 // No lines means the dates were refused, and nothing is queued.
                                 if (const auto lines = Jisseki(geppou, d))
                                     form.Sinks.QueueReceiptUnjournaled(
                                         JissekiReceipt(lines->first, lines->second, form.Sinks.ReceiptText(), form.Sinks.StoreName));
                             },
                         .PrintsReceipt = true},
                        {.Caption = u"表示"_s,
                         .Name = "DisplayButton",
                         .DoDates = [&geppou](TReportForm& form, const TReportDates& d) {
                             // The memo needs only the printer's width in characters, where the
                             // receipt needs its text builder and the store name.
                             if (const auto lines = Jisseki(geppou, d))
                                 form.ShowMemo(JissekiText(lines->first, lines->second, form.Sinks.ReceiptChars));
                         }}}};
}

// ---- 案内所売上集計 --------------------------------------------------------------------------

TReportSpec GuideReport(TDatabase& db)
{
    // There is no Calc here, as no table, page or file is made: both buttons read the desks
    // themselves at the press.
    return {.Name = u"GuideReportForm"_s,
            .Caption = u"案内所売上集計"_s,
            .Period = rpRange,
            .Frame = MemoFrame,
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .DoDates =
                             [&db](TReportForm& form, const TReportDates& d) {
                                 if (!RangeDatesValid(d)) return;
                                 // The receipt is headed by the store and the dates, so both go in
                                 // beside the rows; the memo text below is made from the rows
                                 // alone.
                                 form.Sinks.QueueReceipt(GuideReportReceipt(ReadGuideReport(db, Period(d.From, d.To)),
                                                                            form.Sinks.ReceiptText(), form.Sinks.StoreName,
                                                                            d.From, d.To));
                             },
                         .PrintsReceipt = true},
                        {.Caption = u"表示"_s,
                         .Name = "DisplayButton",
                         .DoDates = [&db](TReportForm& form, const TReportDates& d) {
                             if (RangeDatesValid(d))
                                 form.ShowMemo(GuideReportText(ReadGuideReport(db, Period(d.From, d.To))));
                         }}}};
}

// ---- レシート表示 ----------------------------------------------------------------------------

TReceiptDiplayForm::TReceiptDiplayForm(QWidget* parent) : TBaseForm(u"ReceiptDiplayForm"_s, parent)
{
    setWindowTitle(u"レシート表示"_s);
    resize(640, 740);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Receipt lines are laid out in columns for a fixed width. Wrapping would break the columns,
    // so a longer line scrolls sideways instead.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setGeometry(8, 8, 624, 652);
    QFont font(u"Noto Sans Mono CJK JP"_s);
    // If the named font is not installed, the hint makes Qt look for another fixed-width one,
    // which the columns depend on.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(24);
    Memo1->setFont(font);
    // The memo ends at 660 (8 + 652), so the button from 668 to 732 fits under it in the window's
    // 740.
    CloseButton()->setGeometry(512, 668, 120, 64);
}

// Blocks until the viewer is closed and returns the dialog's result. The text is replaced on each
// call, so one viewer can be used again.
int TReceiptDiplayForm::Execute(const QString& data)
{
    Memo1->setPlainText(ReceiptDisplayText(data));
    return exec();
}

// The viewer lives on the stack, which works because Execute returns only after it has been
// closed. The dialog's result is dropped.
void ShowReceiptText(QWidget* owner, const QString& printData)
{
    TReceiptDiplayForm viewer(owner);
    viewer.Execute(printData);
}

// ---- 削除伝票一覧 ----------------------------------------------------------------------------

TReportSpec DeleteReceiptListReport(TDatabase& db, int journalMonths, TReceiptViewer view)
{
    // The records listed, whose journal texts the viewer shows.
    auto rows = std::make_shared<std::vector<TDeleteReceipt>>();
    // The record of a listed row with its journal text; none without.
    const auto receipt = [rows](int row) -> const TDeleteReceipt* {
        // The row is tested against both ends before it is used: with three records, -1 and 3 give
        // null. ReceiptEnable() is asked before anyone dereferences PrintData. The pointer leads
        // into the shared vector and is good only until the next listing replaces it, so use it at
        // once and do not keep it.
        return row >= 0 && row < int(rows->size()) && (*rows)[size_t(row)].ReceiptEnable() ? &(*rows)[size_t(row)] : nullptr;
    };
    // The button and the double click share this, so they act alike; a row without a journal text
    // does nothing.
    const auto show = [receipt, view = std::move(view)](TReportForm& form, int row) {
        if (const TDeleteReceipt* r = receipt(row)) view(&form, *r->PrintData);
    };
    // The button's ForRow, the note under the grid and show all ask the same receipt lambda, so
    // what is offered and what opens cannot drift apart.
    return {.Name = u"DeleteReceiptListForm"_s,
            .Caption = u"削除伝票一覧"_s,
            .Period = rpRange,
            .Frame = {.Size = {1024, 768},
                      .Run = {360, 8, 120, 64},
                      .Print = {488, 8, 120, 64},
                      .Close = {896, 8, 120, 64},
                      .GridTop = 84,
                      .Centred = false,
                      .Actions = {616, 8, 140, 64}},
            .Calc = [&db, rows](const TReportDates& d) -> std::optional<TReportTable> {
                // Returns before rows is replaced, so a refused run leaves the records of the last
                // listing in place.
                if (!RangeDatesValid(d)) return std::nullopt;
                *rows = ReadDeleteReceipts(db, Period(d.From, d.To));
                // A grid row is used as an index into rows, so the table must keep their order;
                // sorting one without the other would open the wrong receipt. The records are
                // stored before the table goes out, so follow finds the new ones when the grid is
                // reset.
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
                    // Nothing is listed yet, so the note starts off; follow turns it on.
                    doubleClick->setEnabled(false);
                    const auto follow = [&form, doubleClick, receipt] { doubleClick->setEnabled(receipt(form.SelectedRow())); };
                    // Both signals are needed: a selection model that is reset along with its
                    // model does not emit currentRowChanged, so a new listing would leave the note
                    // in its old state. The label is the context object, so the connections end
                    // with it.
                    QObject::connect(form.DBGrid1->RowsModel(), &QAbstractItemModel::modelReset, doubleClick, follow);
                    // This is the selection model the view has at set-up. Giving the view another
                    // model would replace it, and the note would stop following the row.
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

// ---- 領収証発行履歴 --------------------------------------------------------------------------

TReportSpec ReceiptPrintLogReport(TDatabase& db)
{
    // SetUp passes no rows to the function that also builds the real listing, so the empty grid
    // has the same columns as a filled one.
    return {.Name = u"ReceiptPrintLogForm"_s,
            .Caption = u"領収証発行履歴"_s,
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
                if (!RangeDatesValid(d)) return std::nullopt;
                return ReceiptIssueTable(ReadReceiptIssues(db, Period(d.From, d.To)));
            },
            .SetUp = [](TReportForm& form) { form.DBGrid1->SetTable(ReceiptIssueTable({})); },
            .CsvFileName = [](const TReportDates& d) { return ReceiptIssueCsvName(d.From, d.To); },
            .OutputsWhenEmpty = false};
}

// ---- 日別経費出金月報 ------------------------------------------------------------------------

TReportSpec HibetsuKeihiGeppouReport(TDatabase& db)
{
    // The figures of the dates last calculated, which the page lays out.
    auto kept = std::make_shared<THibetsuKeihi>();
    // Page lays out kept and ignores the table it is given, while the file is made from the table.
    // Both come from one CalcKeihi, so Calc must have run before Page.
    return {.Name = u"HibetsuKeihiGeppouForm"_s,
            .Caption = u"日別経費出金月報"_s,
            .Period = rpRange,
            .Frame = {.Size = {640, 160},
                      .Csv = {136, 84, 120, 64},
                      .Print = {8, 84, 120, 64},
                      .Close = {512, 84, 120, 64},
                      .Centred = false},
            .Calc = [&db, kept](const TReportDates& d) -> std::optional<TReportTable> {
                if (!RangeDatesValid(d)) return std::nullopt;
                // Tested only once the dates are known to be valid, and before kept is
                // overwritten, so a range that is refused costs no query and leaves the earlier
                // figures.
                if (KeihiRangeTooLong(d.From, d.To)) {
                    Prompt().Warning(KeihiRangeWarning);
                    return std::nullopt;
                }
                *kept = CalcKeihi(db, Period(d.From, d.To));
                return KeihiTable(*kept);
            },
            .Page =
                [kept](const TReportDates& d, const TReportTable&, const QString& storeLine) {
                    return TReportPage(std::make_unique<THibetsuKeihiGeppouBRForm>(*kept, storeLine,
                                                                                   RangeText(Kara, d.From, d.To), PrintedAt()));
                },
            .CsvFileName = [](const TReportDates& d) { return KeihiCsvName(d.From, d.To); }};
}

// ---- 担当者別未収金リスト --------------------------------------------------------------------

TReportSpec MishuukinListReport(TDatabase& db)
{
    // The total owed of the listing, shown under the grid.
    auto totalBox = std::make_shared<QLineEdit*>(nullptr);
    // This list goes by one day, d.From, and a person, so there is no range to check. Calc writes
    // the total through totalBox, which is null until SetUp has made the field.
    return {.Name = u"MishuukinListForm"_s,
            .Caption = u"担当者別未収金リスト"_s,
            .Frame = {.Size = {1024, 768},
                      .Run = {632, 8, 120, 64},
                      .Csv = {8, 696, 120, 64},
                      .Print = {136, 696, 120, 64},
                      .Close = {896, 8, 120, 64},
                      .GridTop = 84,
                      .Centred = false,
                      .Person = {380, 8, 240, 32}},
            .Calc = [&db, totalBox](const TReportDates& d) -> std::optional<TReportTable> {
                // The day and the day change make one moment, up to which the debts are read. The
                // person is found by name, not by number. The total is set on every run, also when
                // no one owes, so no earlier person's figure stays in the box.
                const auto rows = ReadMishuukin(db, MishuukinMoment(d.From, SystemPreset.UpdateTime), d.Person.Name);
                (*totalBox)->setText(AnsiFormat(u"%.0n"_s, {MishuukinTotal(rows)}));
                return MishuukinTable(rows);
            },
            .SetUp =
                [totalBox](TReportForm& form) {
                    form.DBGrid1->setGeometry(8, 84, 1008, 604);
                    form.DBGrid1->SetTable(MishuukinTable({}));   // the captions before anything is listed
                    auto* person = new QLabel(u"担当者"_s, &form);
                    person->setGeometry(300, 8, 80, 28);
                    auto* total = new QLabel(u"未収残総合計"_s, &form);
                    total->setGeometry(600, 710, 140, 32);
                    // The new field goes into the shared pointer for Calc and into a local name
                    // for the settings below.
                    QLineEdit* box = *totalBox = new QLineEdit(&form);
                    box->setObjectName(u"EditCurrency1"_s);
                    box->setReadOnly(true);
                    box->setEnabled(false);
                    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    box->setGeometry(744, 706, 200, 40);
                },
            // The page's store line names the person in charge.
            .Page =
                [](const TReportDates& d, const TReportTable& listed, const QString&) {
                    // The total line is added to a copy, so it appears on the page and leaves the
                    // listed table as it was.
                    TReportTable table = listed;
                    table.Totals = {SumRow(table, u"合計"_s)};
                    return RowsPage(u"担当者別未収金リスト"_s,
                                    {d.Person.Name, u"%1年 %2月 %3日"_s.arg(d.From.year()).arg(d.From.month()).arg(d.From.day()),
                                     PrintedAt()},
                                    table);
                },
            .CsvFileName = [](const TReportDates& d) { return MishuukinCsvName(d.Person.Name, d.From); },
            .OutputsWhenEmpty = false,
            .People =
                [&db] {
                    std::vector<TReportPerson> people;
                    // The number is the size before the name is added, so the people count 0, 1, 2
                    // in the order read.
                    for (const QString& name : ReadTantous(db)) people.push_back({int(people.size()), name});
                    return people;
                },
            .PeopleName = u"TantouComboBox"_s};
}

// ---- 会計データCSV出力 -----------------------------------------------------------------------

TReportSpec KaikeiDataCsvReport(TDatabase& db)
{
    // The dates of the press, which the file is read for, and the store the file is named after.
    auto dates = std::make_shared<TReportDates>();
    auto store = std::make_shared<QString>();
    // Calc only checks and keeps the dates; the journal itself is read while the file is written.
    // The Csv lambda is given a writer and a table but no dates, and takes them from the shared
    // copy. The store name is shared likewise, as it is known in SetUp and needed for the file
    // name.
    return {.Name = u"KaikeiDataCSVForm"_s,
            .Caption = u"会計データCSV出力"_s,
            .Period = rpRange,
            .Frame = {.Size = {640, 160}, .Csv = {8, 84, 120, 64}, .Close = {512, 84, 120, 64}, .Centred = false},
            .Calc = [dates](const TReportDates& d) -> std::optional<TReportTable> {
                if (!RangeDatesValid(d)) return std::nullopt;
                *dates = d;
                // An empty table, not nullopt, which would mean the run was refused.
                return TReportTable();
            },
            .SetUp = [store](TReportForm& form) { *store = form.Sinks.StoreName; },
            .CsvFileName = [store](const TReportDates&) { return KaikeiCsvName(*store); },
            .Csv =
                [&db, dates](TCsvWriter& csv, const TReportTable&) {
                    // The wait cursor lasts until the lambda ends, which covers both the reading
                    // and the writing.
                    TWaitCursor wait;
                    WriteKaikeiCsv(csv, db, Period(dates->From, dates->To));
                }};
}

// ---- 棚卸実在庫入力履歴 ----------------------------------------------------------------------

TReportSpec RealStockEditListReport(TDatabase& db)
{
    // A listing only: the spec declares no page, file or action of its own.
    return {.Name = u"RealStockEditListForm"_s,
            .Caption = u"棚卸実在庫入力履歴"_s,
            .Period = rpRange,
            .Frame = {.Size = {1366, 768}, .Run = {360, 8, 120, 64}, .Close = {1238, 8, 120, 64}, .GridTop = 84, .Centred = false},
            .RunCaption = u"表示"_s,
            .RunName = "BitBtn1",
            .Calc = [&db](const TReportDates& d) -> std::optional<TReportTable> {
                if (!RangeDatesValid(d)) return std::nullopt;
                return RealStockEditTable(ReadRealStockEdits(db, Period(d.From, d.To)));
            },
            .SetUp = [](TReportForm& form) { form.DBGrid1->SetTable(RealStockEditTable({})); }};
}
