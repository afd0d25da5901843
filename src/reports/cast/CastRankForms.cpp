/*
 * Describes three cast screens as TReportSpec values: layout, captions and lambdas that the form
 * calls. In each, Calc turns the chosen dates into a table, or returns nullopt for a range that
 * RangeDatesValid refuses. The two screens that print keep their last result behind a shared_ptr
 * that Calc fills and Page reads, so Page shows whatever the latest Calc left there. The database
 * and the range aggregation are captured by reference and must outlive the specs.
 */
#include "reports/cast/CastRankForms.h"

#include "app/CommonProcedures.h"
#include "app/NamedSettings.h"
#include "app/SystemPreset.h"
#include "model/GeppouDataModule.h"
#include "model/JoshiRank.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "reports/ReportGrid.h"
#include "reports/ReportOutput.h"
#include "reports/ReportPeople.h"
#include "reports/cast/CastRankPages.h"
#include "reports/cast/JoshiRankReport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

// ---- キャストランク集計 ----------------------------------------------------------------------

TReportSpec JoshiRankReport(TGeppouDataModule& geppou, const QString& localSettingsFile)
{
    // The casts of the last calculation, which the page shows.
    auto list = std::make_shared<TJoshiRankList>();
    return {.Name = u"JoshiRankForm"_s,
            .Caption = u"キャストランク集計"_s,
            .Period = rpRange,
            .Frame = {.Size = {800, 124},
                      .Csv = {472, 8, 120, 64},
                      .Print = {340, 8, 120, 64},
                      .Close = {672, 8, 120, 64},
                      .Setting = {340, 86, 400, 28}},
            .Calc = [&geppou, list](const TReportDates& dates) -> std::optional<TReportTable> {
                // The range is tested before anything changes, so a refused one leaves the
                // module's option and the last list as they were.
                if (!RangeDatesValid(dates)) return std::nullopt;
                // CalcJoshiRank takes no argument for the tick, so the option goes into the module
                // first; it stays set there after the run.
                geppou.SetWithoutBNominate(dates.Ticked);
                // The list is shared with Page and outlives a run, so it is emptied before it is
                // filled again.
                list->Clear();
                geppou.CalcJoshiRank(dates.From, dates.To, *list, false, false, false);
                return JoshiRankTable(*list);
            },
            .Page =
                [list](const TReportDates& dates, const TReportTable&, const QString& storeLine) {
                    // The page builds its own table from the list in its constructor, so a later
                    // Calc does not alter a page already made.
                    auto page = std::make_unique<TJoshiRankBRForm>(*list, dates.Ticked);
                    const QDate &from = dates.From, &to = dates.To;
                    // arg() replaces the lowest numbered marker left, so the calls must follow the
                    // markers' order. Month and day get no leading zero: 1 to 31 March 2024 reads
                    // 2024年3月1日から 2024年3月31日まで.
                    page->DataDate->SetCaption(u"%1年%2月%3日から %4年%5月%6日まで"_s.arg(from.year())
                                                   .arg(from.month())
                                                   .arg(from.day())
                                                   .arg(to.year())
                                                   .arg(to.month())
                                                   .arg(to.day()));
                    page->StoreName->SetCaption(storeLine);
                    return TReportPage(std::move(page));
                },
            .CsvFileName = [](const TReportDates&) { return u"キャストランク集計.csv"_s; },
            .SettingBox = TReportSpec::TSettingBox{.Caption = u"B指名を売上から除外する"_s,
                                                   .Read =
                                                       [localSettingsFile] {
                                                           return CreateLocalRegManager(localSettingsFile)
                                                               ->GetRegFiler(u"WithoutBNominate"_s)
                                                               .AsBoolean();
                                                       },
                                                   .Write =
                                                       [localSettingsFile](bool ticked) {
                                                           CreateLocalRegManager(localSettingsFile)
                                                               ->GetRegFiler(u"WithoutBNominate"_s)
                                                               .SetAsBoolean(ticked);
                                                       },
                                                   .AtOnce = true}};
}

// ---- キャスト別売上 --------------------------------------------------------------------------

TReportSpec CastSalesReport(TDatabase& db, std::function<bool(QWidget*, int&)> pickCast)
{
    // The days of the last calculation, which the page shows.
    auto days = std::make_shared<TSalesDataList>();
    // The casts of the picker as read on opening.
    auto casts = std::make_shared<std::vector<TReportPerson>>();
    return {
        .Name = u"CastSalesForm"_s,
        .Caption = u"キャスト別売上"_s,
        .Period = rpRange,
        .Frame = {.Size = {800, 768},
                  .Run = {636, 8, 80, 64},
                  .Csv = {8, 696, 120, 64},
                  .Print = {136, 696, 120, 64},
                  .Close = {672, 696, 120, 64},
                  .GridTop = 84,
                  .Centred = false,
                  .Person = {340, 40, 200, 32},
                  .Actions = {548, 8, 80, 64}},
        .Calc = [&db, days](const TReportDates& dates) -> std::optional<TReportTable> {
            // The days are replaced only after this test, so a refused range keeps those of the
            // previous run.
            if (!RangeDatesValid(dates)) return std::nullopt;
            *days = CalcCastSales(db, TReportPeriod(dates.From, dates.To, SystemPreset.UpdateTime), dates.Person.Code);
            return CastSalesTable(*days);
        },
        .SetUp =
            [](TReportForm& form) {
                auto* label = new QLabel(u"キャスト名"_s, &form);
                label->setGeometry(340, 8, 100, 28);
                form.PersonBox->setMaxVisibleItems(12);
                // The grid ends above the outputs.
                form.DBGrid1->setObjectName(u"StringGrid1"_s);
                // The grid reaches down to 84 + 600 = 684, 12 above the buttons at 696, so a
                // change here goes together with Frame.
                form.DBGrid1->setGeometry(8, 84, 784, 600);
                // Date and weekday, the first two columns of CastSalesTable, are the fixed ones.
                form.DBGrid1->SetFixedColumns(2);
                form.DBGrid1->SetTable(CastSalesTable({}));
            },
        .Page =
            [days](const TReportDates& dates, const TReportTable&, const QString& storeLine) {
                // Unlike the rank page, this one refers to the list and reads it line by line
                // while printing. The lambdas' shared pointer keeps the list alive, so finish with
                // the page before the spec goes or Calc runs again.
                auto page = std::make_unique<TCastSalesBRForm>(*days);
                page->DataDate->SetCaption(DateText(u"yyyy/m/d"_s, dates.From) + u" ～ "_s
                                           + DateText(u"yyyy/m/d"_s, dates.To));
                page->StoreName->SetCaption(storeLine);
                return TReportPage(std::move(page));
            },
        .CsvFileName = [](const TReportDates& dates) { return CastSalesCsvName(dates.Person.Name); },
        .OutputsWhenEmpty = false,
        .People =
            [&db, casts] {
                *casts = ActiveCasts(db);
                // The box must list the casts in the order of this copy, because SelectButton uses
                // a position in it as the box's index.
                return *casts;
            },
        .PeopleName = u"CompanionComboBox"_s,
        .Actions = {{.Caption = u"選択"_s,
                     .Name = "SelectButton",
                     .Do =
                         [pickCast = std::move(pickCast), casts](TReportForm& form, const QDate&) {
                             int code = 0;
                             // pickCast may be an empty function, which tests false; the button
                             // then does nothing, just as when the picker is cancelled.
                             if (!pickCast || !pickCast(&form, code)) return;
                             const auto found = std::ranges::find(*casts, code, &TReportPerson::Code);
                             // A picked cast who is not among those read on opening leaves the
                             // selection as it is.
                             if (found == casts->end()) return;
                             const int index = int(found - casts->begin());
                             // Qt signals no index change when the index stays the same, so
                             // picking the cast already shown has to list directly. With entry 3
                             // current, picking 3 calls List(), while picking 5 moves the box.
                             if (index == form.PersonBox->currentIndex()) form.List();
                             else form.PersonBox->setCurrentIndex(index);   // lists
                         },
                     .FocusDay = false,
                     .Hourglass = false}}};
}

// ---- 個別セット売上集計表 --------------------------------------------------------------------

TReportSpec SetChargeGeppouReport(TDatabase& db, const std::function<QString(int)>& rankName)
{
    // The titles are worked out once, while the spec is built, and copied into the lambdas.
    // rankName is therefore not needed afterwards, and the empty grid and every result carry the
    // same headings.
    const QStringList titles = SetChargeTitles(rankName);
    return {.Name = u"SetChargeGeppouForm"_s,
            .Caption = u"個別セット売上集計表"_s,
            .Period = rpRange,
            .Frame = {.Size = {1366, 768},
                      .Run = {340, 8, 120, 64},
                      .Csv = {472, 8, 120, 64},
                      .Close = {1236, 8, 120, 64},
                      .GridTop = 84,
                      .Centred = false},
            .Calc = [&db, titles](const TReportDates& dates) -> std::optional<TReportTable> {
                if (!RangeDatesValid(dates)) return std::nullopt;
                // UpdateTime is read at each run, so a changed preset counts from the next
                // calculation.
                return SetChargeTable(CalcSetCharge(db, TReportPeriod(dates.From, dates.To, SystemPreset.UpdateTime)),
                                      titles);
            },
            .SetUp =
                [titles](TReportForm& form) {
                    form.CSVButton->setObjectName(u"CSVBitBtn"_s);
                    auto* note = new QLabel(u"※枝分のみを集計しています"_s, &form);
                    note->setObjectName(u"Note"_s);
                    note->setGeometry(612, 44, 300, 28);
                    form.DBGrid1->setObjectName(u"StringGrid1"_s);
                    form.DBGrid1->SetTable(SetChargeTable({}, titles));
                },
            .CsvFileName = [](const TReportDates& dates) { return SetChargeCsvName(dates.From, dates.To); },
            .OutputsWhenEmpty = false};
}
