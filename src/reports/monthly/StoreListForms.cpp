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
#include <QComboBox>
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

QPushButton* Button(QWidget* parent, const QString& text, const char* objectName, const QRect& at)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAutoDefault(false);
    b->setGeometry(at);
    return b;
}

TReportGrid* Grid(QWidget* parent, const char* objectName, const QRect& at)
{
    auto* grid = new TReportGrid(parent);
    grid->setObjectName(QLatin1String(objectName));
    grid->setGeometry(at);
    return grid;
}

// Disables the buttons for the life of the object and runs work, showing a failure in the
// standard error box; true when the work went through.
class TRun {
public:
    explicit TRun(std::initializer_list<QPushButton*> buttons) : FButtons(buttons)
    {
        for (QPushButton* b : FButtons) b->setEnabled(false);
    }
    ~TRun()
    {
        for (QPushButton* b : FButtons) b->setEnabled(true);
    }
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;

    template <class Work>
    bool operator()(Work&& work)
    {
        try {
            work();
            return true;
        } catch (const EDatabaseError& e) {
            Prompt().Error(e.FailureText(u"集計"_s));
        } catch (const std::exception& e) {
            Prompt().Error(QString::fromUtf8(e.what()));
        }
        return false;
    }

private:
    std::vector<QPushButton*> FButtons;
};

QString PrintedAt() { return u"印刷日時 "_s + DateText(u"yyyy/mm/dd hh:nn"_s, TClock::Now()); }

QString RangeText(const QString& format, const QDate& from, const QDate& to)
{
    return QString(format).arg(from.year()).arg(from.month()).arg(from.day()).arg(to.year()).arg(to.month()).arg(to.day());
}
const QString FromToMade = u"%1年%2月%3日から %4年%5月%6日まで"_s;
const QString Kara = u"%1年%2月%3日～%4年%5月%6日"_s;

// Whether from and to are dates; a warning and false when not.
bool ValidRange(const QDate& from, const QDate& to)
{
    if (from.isValid() && to.isValid()) return true;
    Prompt().Warning(u"日付に誤りがあります"_s);
    return false;
}
bool ValidRange(const TGeppouBaseForm& form) { return ValidRange(form.DateFrom(), form.DateTo()); }

TReportPeriod Period(const QDate& from, const QDate& to) { return TReportPeriod(from, to, SystemPreset.UpdateTime); }

// A report printed also when it has no rows: the headings over one empty line.
TReportTable WithALine(TReportTable table)
{
    if (table.Rows.empty()) table.Rows.push_back(TReportValues(table.Columns.size()));
    return table;
}

// The selected row of a grid; -1 when none.
int SelectedRow(TReportGrid* grid)
{
    const QModelIndex index = grid->RowsView()->currentIndex();
    return index.isValid() ? index.row() : -1;
}

} // namespace

// ---- 売掛金一覧表 ----------------------------------------------------------------------------

TReportSpec UrikakeGeppouReport(TDatabase& db)
{
    // The two boxes of what to leave out, made with the screen.
    auto boxes = std::make_shared<std::array<QCheckBox*, 2>>();
    return {.Name = u"UrikakeGeppouForm"_s,
            .Caption = u"売掛金一覧表"_s,
            .Period = rpRange,
            .Frame = {.Size = {640, 200}, .Print = {380, 8, 120, 64}, .Close = {512, 8, 120, 64}, .Centred = false},
            .Calc = [&db, boxes](const TReportDates& d) -> std::optional<TReportTable> {
                if (!ValidRange(d.From, d.To)) return std::nullopt;
                return UrikakeTable(ReadUrikake(db, Period(d.From, d.To), {(*boxes)[0]->isChecked(), (*boxes)[1]->isChecked()}));
            },
            .SetUp =
                [boxes](TReportForm& form) {
                    int top = 90;
                    int n = 0;
                    for (const QString& caption : {u"回収済みの売掛を除く"_s, u"回収金額の記録を除く"_s}) {
                        auto* box = new QCheckBox(caption, &form);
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
    if (!ValidRange(d.From, d.To)) return std::nullopt;
    std::pair<QStringList, QStringList> lines;
    geppou.CalcJisseki(d.From, d.To, lines.first, lines.second);
    return lines;
}

} // namespace

// ---- 売上実績集計 ----------------------------------------------------------------------------

TReportSpec JissekiShuukeiReport(TGeppouDataModule& geppou)
{
    // Whether the terminal's receipts print, as the sinks say.
    auto prints = std::make_shared<bool>(false);
    return {.Name = u"JissekiShuukeiForm"_s,
            .Caption = u"売上実績集計"_s,
            .Period = rpRange,
            .Frame = MemoFrame,
            .Calc = [&geppou](const TReportDates& d) -> std::optional<TReportTable> {
                const auto lines = Jisseki(geppou, d);
                if (!lines) return std::nullopt;
                return JissekiTable(lines->first, lines->second);
            },
            .SetUp = [prints](TReportForm& form) { *prints = form.Sinks.ReceiptsPrint; },
            .CsvFileName = [](const TReportDates&) { return u"売上実績集計.csv"_s; },
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .DoDates =
                             [&geppou](TReportForm& form, const TReportDates& d) {
                                 if (const auto lines = Jisseki(geppou, d))
                                     form.Sinks.QueueReceiptUnjournaled(
                                         JissekiReceipt(lines->first, lines->second, form.Sinks.ReceiptText(), form.Sinks.StoreName));
                             },
                         .Enabled = [prints] { return *prints; }},
                        {.Caption = u"表示"_s,
                         .Name = "DisplayButton",
                         .DoDates = [&geppou](TReportForm& form, const TReportDates& d) {
                             if (const auto lines = Jisseki(geppou, d))
                                 form.ShowMemo(JissekiText(lines->first, lines->second, form.Sinks.ReceiptChars));
                         }}}};
}

// ---- 案内所売上集計 --------------------------------------------------------------------------

TReportSpec GuideReport(TDatabase& db)
{
    // Whether the terminal's receipts print, as the sinks say.
    auto prints = std::make_shared<bool>(false);
    return {.Name = u"GuideReportForm"_s,
            .Caption = u"案内所売上集計"_s,
            .Period = rpRange,
            .Frame = MemoFrame,
            .SetUp = [prints](TReportForm& form) { *prints = form.Sinks.ReceiptsPrint; },
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .DoDates =
                             [&db](TReportForm& form, const TReportDates& d) {
                                 if (!ValidRange(d.From, d.To)) return;
                                 form.Sinks.QueueReceipt(GuideReportReceipt(ReadGuideReport(db, Period(d.From, d.To)),
                                                                            form.Sinks.ReceiptText(), form.Sinks.StoreName,
                                                                            d.From, d.To));
                             },
                         .Enabled = [prints] { return *prints; }},
                        {.Caption = u"表示"_s,
                         .Name = "DisplayButton",
                         .DoDates = [&db](TReportForm& form, const TReportDates& d) {
                             if (ValidRange(d.From, d.To))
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
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setGeometry(8, 8, 624, 652);
    QFont font(u"Noto Sans Mono CJK JP"_s);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(24);
    Memo1->setFont(font);
    CloseButton()->setGeometry(512, 668, 120, 64);
}

int TReceiptDiplayForm::Execute(const QString& data)
{
    Memo1->setPlainText(ReceiptDisplayText(data));
    return exec();
}

// ---- 削除伝票一覧 ----------------------------------------------------------------------------

TDeleteReceiptListForm::TDeleteReceiptListForm(TDatabase& db, TReportSinks sinks, int journalMonths, QWidget* parent)
    : TGeppouBaseForm(u"DeleteReceiptListForm"_s, parent), Sinks(std::move(sinks)), FDb(db)
{
    setWindowTitle(u"削除伝票一覧"_s);
    resize(1024, 768);
    CalcButton = Button(this, u"集計"_s, "CalcButton", {360, 8, 120, 64});
    PrintButton = Button(this, u"印刷"_s, "PrintButton", {488, 8, 120, 64});
    DisplayButton = Button(this, u"レシート表示"_s, "DisplayButton", {616, 8, 140, 64});
    CloseButton()->setGeometry(896, 8, 120, 64);
    PrintButton->setEnabled(false);
    DisplayButton->setEnabled(false);
    Label7 = new QLabel(u"＊明細行のダブルクリックでもレシートが表示されます"_s, this);
    Label7->setObjectName(u"Label7"_s);
    Label7->setGeometry(8, 730, 500, 28);
    Label7->setEnabled(false);
    Label8 = new QLabel(ReceiptRetentionNote(journalMonths), this);
    Label8->setObjectName(u"Label8"_s);
    Label8->setGeometry(520, 730, 496, 28);
    DBGrid1 = Grid(this, "DBGrid1", {8, 84, 1008, 640});
    DBGrid1->SetTable(DeleteReceiptTable(FRows));
    ShowReceipt = [this](const QString& printData) {
        TReceiptDiplayForm viewer(this);
        viewer.Execute(printData);
    };
    connect(CalcButton, &QPushButton::clicked, this, &TDeleteReceiptListForm::CalcButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &TDeleteReceiptListForm::PrintButtonClick);
    connect(DisplayButton, &QPushButton::clicked, this, &TDeleteReceiptListForm::DisplayButtonClick);
    connect(DBGrid1->RowsView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TDeleteReceiptListForm::CurrentRowChanged);
    connect(DBGrid1->RowsView(), &QTableView::doubleClicked, this, [this] {
        if (const TDeleteReceipt* row = CurrentRow(); row && row->ReceiptEnable()) ShowReceipt(*row->PrintData);
    });
}

const TDeleteReceipt* TDeleteReceiptListForm::CurrentRow() const
{
    const int row = SelectedRow(DBGrid1);
    return row >= 0 && row < int(FRows.size()) ? &FRows[size_t(row)] : nullptr;
}

void TDeleteReceiptListForm::CurrentRowChanged()
{
    const TDeleteReceipt* row = CurrentRow();
    const bool enable = row && row->ReceiptEnable();
    DisplayButton->setEnabled(enable);
    Label7->setEnabled(enable);
}

void TDeleteReceiptListForm::CalcButtonClick()
{
    if (!ValidRange(*this)) return;
    bool done = false;
    {
        TRun run{CalcButton};
        done = run([&] {
            TWaitCursor wait;
            FRows = ReadDeleteReceipts(FDb, Period(DateFrom(), DateTo()));
            FFrom = DateFrom();
            FTo = DateTo();
        });
    }
    DBGrid1->SetTable(DeleteReceiptTable(FRows));
    if (!FRows.empty()) DBGrid1->RowsView()->setCurrentIndex(DBGrid1->RowsModel()->index(0, 0));
    CurrentRowChanged();
    if (done) PrintButton->setEnabled(true);
}

void TDeleteReceiptListForm::PrintButtonClick()
{
    TRun run{PrintButton, CloseButton()};
    run([&] {
        TRowsReport report(u"削除伝票一覧"_s, {Sinks.StoreLine(), RangeText(Kara, FFrom, FTo), PrintedAt()},
                           WithALine(DeleteReceiptTable(FRows)));
        Sinks.ShowPage(report.BandReport1);
    });
}

void TDeleteReceiptListForm::DisplayButtonClick()
{
    const TDeleteReceipt* row = CurrentRow();
    if (!row || !row->ReceiptEnable()) return;
    const QString text = *row->PrintData;
    TRun run{DisplayButton};
    run([&] { ShowReceipt(text); });
}

// ---- 領収証発行履歴 --------------------------------------------------------------------------

TReceiptPrintLogForm::TReceiptPrintLogForm(TDatabase& db, TReportSinks sinks, QWidget* parent)
    : TGeppouBaseForm(u"ReceiptPrintLogForm"_s, parent), Sinks(std::move(sinks)), FDb(db)
{
    setWindowTitle(u"領収証発行履歴"_s);
    resize(1024, 768);
    DisplayButton = Button(this, u"表示"_s, "DisplayButton", {360, 8, 120, 64});
    CSVButton = Button(this, u"CSV出力"_s, "CSVButton", {488, 8, 120, 64});
    CSVButton->setEnabled(false);
    CloseButton()->setGeometry(896, 8, 120, 64);
    DBGrid1 = Grid(this, "DBGrid1", {8, 84, 1008, 676});
    DBGrid1->SetTable(ReceiptIssueTable(FRows));
    connect(DisplayButton, &QPushButton::clicked, this, &TReceiptPrintLogForm::DisplayButtonClick);
    connect(CSVButton, &QPushButton::clicked, this, &TReceiptPrintLogForm::CSVButtonClick);
}

void TReceiptPrintLogForm::DisplayButtonClick()
{
    if (!ValidRange(*this)) return;
    {
        TRun run{DisplayButton};
        run([&] {
            TWaitCursor wait;
            FRows = ReadReceiptIssues(FDb, Period(DateFrom(), DateTo()));
            FFrom = DateFrom();
            FTo = DateTo();
        });
    }
    DBGrid1->SetTable(ReceiptIssueTable(FRows));
    CSVButton->setEnabled(!FRows.empty());
}

void TReceiptPrintLogForm::CSVButtonClick()
{
    {
        TRun run{CSVButton, CloseButton()};
        run([&] {
            SaveReportCsv(this, Sinks, ReceiptIssueCsvName(FFrom, FTo), [&](TCsvWriter& csv) {
                WriteCsv(csv, ReceiptIssueTable(FRows));
                return true;
            });
        });
    }
    CSVButton->setEnabled(!FRows.empty());
}

// ---- 日別経費出金月報 ------------------------------------------------------------------------

TReportSpec HibetsuKeihiGeppouReport(TDatabase& db)
{
    // The figures of the dates last calculated, which the page lays out.
    auto kept = std::make_shared<THibetsuKeihi>();
    return {.Name = u"HibetsuKeihiGeppouForm"_s,
            .Caption = u"日別経費出金月報"_s,
            .Period = rpRange,
            .Frame = {.Size = {640, 160},
                      .Csv = {136, 84, 120, 64},
                      .Print = {8, 84, 120, 64},
                      .Close = {512, 84, 120, 64},
                      .Centred = false},
            .Calc = [&db, kept](const TReportDates& d) -> std::optional<TReportTable> {
                if (!ValidRange(d.From, d.To)) return std::nullopt;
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
    return {.Name = u"KaikeiDataCSVForm"_s,
            .Caption = u"会計データCSV出力"_s,
            .Period = rpRange,
            .Frame = {.Size = {640, 160}, .Csv = {8, 84, 120, 64}, .Close = {512, 84, 120, 64}, .Centred = false},
            .Calc = [dates](const TReportDates& d) -> std::optional<TReportTable> {
                if (!ValidRange(d.From, d.To)) return std::nullopt;
                *dates = d;
                return TReportTable();
            },
            .SetUp = [store](TReportForm& form) { *store = form.Sinks.StoreName; },
            .CsvFileName = [store](const TReportDates&) { return KaikeiCsvName(*store); },
            .Csv =
                [&db, dates](TCsvWriter& csv, const TReportTable&) {
                    TWaitCursor wait;
                    WriteKaikeiCsv(csv, db, Period(dates->From, dates->To));
                }};
}

// ---- 棚卸実在庫入力履歴 ----------------------------------------------------------------------

TRealStockEditListForm::TRealStockEditListForm(TDatabase& db, QWidget* parent)
    : TGeppouBaseForm(u"RealStockEditListForm"_s, parent), FDb(db)
{
    setWindowTitle(u"棚卸実在庫入力履歴"_s);
    resize(1366, 768);
    BitBtn1 = Button(this, u"表示"_s, "BitBtn1", {360, 8, 120, 64});
    CloseButton()->setGeometry(1238, 8, 120, 64);
    DBGrid1 = Grid(this, "DBGrid1", {8, 84, 1350, 676});
    DBGrid1->SetTable(RealStockEditTable({}));
    connect(BitBtn1, &QPushButton::clicked, this, &TRealStockEditListForm::BitBtn1Click);
}

void TRealStockEditListForm::BitBtn1Click()
{
    if (!ValidRange(*this)) return;
    TRun run{BitBtn1};
    run([&] {
        TWaitCursor wait;
        DBGrid1->SetTable(RealStockEditTable(ReadRealStockEdits(FDb, Period(DateFrom(), DateTo()))));
    });
    DBGrid1->RowsView()->setFocus();
}
