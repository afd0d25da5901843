/*
 * Declares two report screens as TReportSpec values: the functions only build lambdas, which the
 * form runs later, at set-up and at each button press. SetUp copies the store from the sinks into
 * a shared TStore that the Page lambdas read, so it has to run before the first print. The first
 * screen prints from a label map; in the second, print, receipt and CSV all fetch their data
 * through the same rows lambda and so share its warning. No computed figures are kept between
 * presses.
 */
#include "reports/monthly/SoukatuGeppouForm.h"

#include "app/CommonProcedures.h"
#include "app/controls/EditNumX.h"
#include "platform/CsvWriter.h"
#include "platform/DateText.h"
#include "reports/daily/SoukatuNippou2BRForm.h"
#include "reports/monthly/GeppouReports.h"
#include "reports/monthly/SoukatuGeppou.h"
#include "reports/monthly/SoukatuGeppouBRForm.h"
#include "reports/monthly/SoukatuGeppouOutput.h"

#include <QPushButton>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The two date rows, then the buttons in a row along the bottom, the close button at the right.
const TReportFrame SoukatuGeppouFrame{.Size = {403, 253},
                                      .Print = {200, 190, 90, 50},
                                      .Close = {305, 190, 90, 50},
                                      .Actions = {8, 190, 90, 50}};

// The store the pages name, as the sinks give it.
struct TStore {
    int Code = 0;
    QString Name;
};

void KeepStore(TStore& store, const TReportForm& form) { store = {form.Sinks.StoreCode, form.Sinks.StoreName}; }

// The to date in the fields.
QDate DateTo(const TReportForm& form) { return form.ToFields().Date(); }

} // namespace

TReportSpec SoukatuGeppouReport(TDatabase& db, bool castPayOmitDaily)
{
    // SetUp and Page each hold a copy of this pointer, so the store lives as long as the lambdas
    // do. The database is captured by reference instead and must outlive the spec.
    auto store = std::make_shared<TStore>();
    TReportSpec spec{.Name = u"SoukatuGeppouForm"_s, .Caption = u"売上総括月報"_s, .Period = rpRange, .Frame = SoukatuGeppouFrame};
    spec.SetUp = [store](TReportForm& form) { KeepStore(*store, form); };
    // The time zones are loaded inside the lambda, so each print reads them anew instead of using
    // those in force when the screen was declared.
    spec.Page = [&db, castPayOmitDaily, store](const TReportDates& dates, const TReportTable&, const QString&) {
        const TSoukatuGeppouPage page = TSoukatuGeppou(db, castPayOmitDaily)
                                            .MakeOldReport(dates.From, dates.To, TReportTimeZones::Load(db), store->Code,
                                                           store->Name);
        // Without this check an empty map would still give a full page, with captions and no
        // figures.
        if (page.Labels.empty()) return TReportPage();
        return TReportPage(std::make_unique<TSoukatuGeppouBRForm>(page));
    };
    return spec;
}

TReportSpec SoukatuGeppouNewReport(TDatabase& db, bool castPayOmitDaily)
{
    const auto rows = [&db, castPayOmitDaily](const QDate& from, const QDate& to) {
        TSoukatuGeppou summary(db, castPayOmitDaily);
        // BusinessDays belongs to the last MakeNewReport of the same object, so it can only be
        // asked after this call and on this summary.
        TSoukatuNippou2 r = summary.MakeNewReport(from, to);
        // Every average divides by the business days: staff learn why they all read 0.
        if (!r.empty() && summary.BusinessDays() == 0) WarnNoBusinessDay();
        return r;
    };
    // Every press leaves the focus on the from year, as "印刷" does, also after a failure.
    const auto focusFrom = [](TReportForm& form) { form.FromFields().Year->setFocus(); };
    TReportSpec spec{.Name = u"SoukatuGeppouForm"_s, .Caption = u"売上総括月報(新)"_s, .Period = rpRange, .Frame = SoukatuGeppouFrame};
    auto store = std::make_shared<TStore>();
    spec.SetUp = [store](TReportForm& form) {
        KeepStore(*store, form);
        // A terminal that queues no receipt would print nothing: the button says so by being off.
        if (!form.Sinks.ReceiptsPrint)
            form.findChild<QPushButton*>(u"ReceiptButton"_s)->setToolTip(u"この端末ではレシートを印刷できません"_s);
    };
    spec.Page = [rows, store](const TReportDates& dates, const TReportTable&, const QString&) {
        const TSoukatuNippou2 r = rows(dates.From, dates.To);
        if (r.empty()) return TReportPage();
        const auto date = [](const QDate& d) { return DateText(u"yyyy/m/d\"(\"aaa\")\""_s, d); };
        return TReportPage(
            std::make_unique<TSoukatuNippou2BRForm>(r, date(dates.From) + u"～"_s + date(dates.To), store->Name, true));
    };
    // SetUp above finds the button by the name "ReceiptButton"; the two must be changed together.
    spec.Actions = {{.Caption = u"レシート"_s,
                     .Name = "ReceiptButton",
                     .Do =
                         [rows, focusFrom](TReportForm& form, const QDate& from) {
                             focusFrom(form);
                             // The handler is given only the from date; the to date is read from
                             // the fields at the press.
                             const TSoukatuNippou2 r = rows(from, DateTo(form));
                             if (r.empty()) return;
                             form.Sinks.QueueReceipt(SoukatuGeppouReceiptText(r, form.Sinks.ReceiptText(),
                                                                              form.Sinks.StoreName, from, DateTo(form)));
                         },
                     .PrintsReceipt = true,
                     .FocusDay = false},
                    {.Caption = u"CSV"_s,
                     .Name = "CSVButton",
                     .Do =
                         [rows, focusFrom](TReportForm& form, const QDate& from) {
                             focusFrom(form);
                             // Read once, so that the rows and the file name cover the same
                             // period.
                             const QDate to = DateTo(form);
                             TSoukatuNippou2 r;
                             {
                                 // The inner block ends the wait cursor as soon as the rows are
                                 // there, before SaveReportCsv asks for a path.
                                 TWaitCursor wait;
                                 r = rows(from, to);
                             }
                             if (r.empty()) return;
                             // The writer lambda holds r by reference, so it has to run before
                             // this handler returns.
                             SaveReportCsv(&form, form.Sinks, SoukatuGeppouCsvFileName(from, to), [&r](TCsvWriter& csv) {
                                 WriteSoukatuGeppouCsv(csv, r);
                                 return true;
                             });
                         },
                     .FocusDay = false,
                     .Hourglass = false}};
    return spec;
}
