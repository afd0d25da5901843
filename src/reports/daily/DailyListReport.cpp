/*
 * Turns a TDailyList into a declared report. ListReport wires the callbacks to one shared list:
 * Calc reads the day and returns its table, while SetUp, Page and CsvFileName take their layout
 * and texts from the same object. KaikeiListReport starts from that definition and extends its
 * SetUp with sample widths, a hint line and the double click.
 */
#include "reports/daily/DailyListReport.h"

#include "app/SystemPreset.h"
#include "reports/ReportForm.h"
#include "reports/ReportGrid.h"
#include "reports/daily/KaikeiList.h"

#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// The list's report, its page of the table given.
TReportDefinition ListReport(const QString& name, const std::shared_ptr<TDailyList>& list, TDatabase& db,
                       std::function<TReportTable()> printed, bool landscape)
{
    // The callbacks hold the list by shared_ptr, as they outlive this call; db is held by
    // reference and has to outlive the report.
    return {
        .Name = name,
        .Caption = list->Caption(),
        .Frame = DailyListFrame,
        .Calc = [list, &db](const TReportDates& dates) -> std::optional<TReportTable> {
            list->Read(db, TReportPeriod::Day(dates.From, SystemPreset.UpdateTime));
            return list->Table();
        },
        .SetUp = [list](TReportForm& form) {
            form.DBGrid1->SetColumnUnits(list->GridUnits());
            form.DBGrid1->SetTable(list->Table());
        },
        .Page = [list, printed = std::move(printed), landscape](const TReportDates& dates, const TReportTable& table,
                                                                const QString& store) {
            // An empty printed function means the page shows the table it was handed.
            return RowsPage(list->ReportTitle(), {store, list->DayHeading(dates.From)}, printed ? printed() : table,
                            {.Landscape = landscape, .PageHeading = true, .PrintsEmpty = list->OutputsWhenEmpty()});
        },
        .CsvFileName = [list](const TReportDates& dates) { return list->CsvFileName(dates.From); },
        .CsvCaption = list->CsvCaption(),
        .OutputsWhenEmpty = list->OutputsWhenEmpty(),
    };
}

} // namespace

TReportDefinition DailyListReport(const QString& name, std::shared_ptr<TDailyList> list, TDatabase& db)
{
    // No page table of its own, and portrait paper.
    return ListReport(name, list, db, {}, false);
}

TReportDefinition KaikeiListReport(TDatabase& db, TShowReceipt showReceipt)
{
    auto kaikei = std::make_shared<TKaikeiList>();
    TReportDefinition definition = ListReport(u"KaikeiListForm"_s, kaikei, db, [kaikei] { return kaikei->PrintTable(); }, true);
    // The capture moves the general SetUp out before the new one is assigned over it, so it can be
    // called from inside its replacement.
    definition.SetUp = [kaikei, up = std::move(definition.SetUp), showReceipt = std::move(showReceipt)](TReportForm& form) {
        TReportGrid* grid = form.DBGrid1;
        up(form);
        const QRect place = grid->geometry();
        // The grid gives up 28 pixels at the bottom; the label takes 22 of them, with a gap of 5
        // above it.
        grid->setGeometry(place.adjusted(0, 0, 0, -28));
        const QString money = u"1,234,567"_s, time = u"99:99"_s, cast = u"指名キャスト名漢字"_s;
        // One sample text per column, in column order; a column added to the table needs its
        // sample at the same place.
        grid->SetColumnSamples({u"伝票番号"_s, u"伝票番号"_s, u"会員氏名漢字"_s, time, time, time, u"客数"_s, money,
                                u"SET数"_s, money, u"指名数"_s, money, money, cast, cast, cast, cast});
        auto* label = new QLabel(u"明細行をダブルクリックすると詳細が表示されます。"_s, &form);
        label->setObjectName(u"Label1"_s);
        label->setGeometry(place.left(), place.bottom() - 22, place.width(), 22);
        QObject::connect(grid->RowsView(), &QTableView::doubleClicked, &form,
                         [kaikei, showReceipt, owner = &form](const QModelIndex& index) {
                             // The clicked row is used as an index into Rows, so the view has to
                             // keep the order of Rows.
                             if (!index.isValid() || size_t(index.row()) >= kaikei->Rows.size()) return;
                             showReceipt(owner, kaikei->Rows[size_t(index.row())].ReceiptNo);
                         });
    };
    return definition;
}
