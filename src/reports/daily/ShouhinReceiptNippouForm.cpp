/*
 * Builds the specs of two report screens whose print button turns product sales into receipt text
 * and queues it. Both go through ShouhinSpec, which works out the business day's window at the
 * press and hands it, with the receipt text helper, to the screen's own print function. The day
 * screen makes one receipt. The zone screen first creates its check boxes in the set-up step, and
 * its print function later reads them through a shared array.
 */
#include "reports/daily/ShouhinReceiptNippouForm.h"

#include "app/SystemPreset.h"
#include "reports/daily/ReceiptReport.h"
#include "reports/daily/ShouhinReceiptNippou.h"

#include <QCheckBox>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// "印刷" at top, the close button at the right of its row.
TReportFrame ShouhinFrame(int top)
{
    // The height leaves 12 below the 44 high buttons: top 64 gives a form 120 high.
    return {.Size = {520, top + 56}, .Close = {402, top, 110, 44}, .Actions = {8, top, 110, 44}};
}

// The spec of either screen: "印刷" queues what print makes for the day, on where the
// terminal's receipts print.
TReportSpec ShouhinSpec(const QString& name, const QString& caption, int top,
                        std::function<void(TReportForm& form, const TReportPeriod& day, const TReceiptText& text)> print,
                        std::function<void(TReportForm& form)> setUp = {})
{
    return {.Name = name,
            .Caption = caption,
            .Frame = ShouhinFrame(top),
            .SetUp = std::move(setUp),
            .Actions = {{.Caption = u"印刷"_s,
                         .Name = "PrintButton",
                         .Do =
                             [print = std::move(print)](TReportForm& form, const QDate& day) {
                                 // The window is computed at each press from the day passed in and
                                 // the current SystemPreset.UpdateTime, so nothing is kept between
                                 // presses.
                                 print(form, TReportPeriod::Day(day, SystemPreset.UpdateTime), form.Sinks.ReceiptText());
                             },
                         .PrintsReceipt = true}}};
}

} // namespace

TReportSpec ShouhinReceiptNippouReport(TDatabase& db)
{
    // The lambda holds db by reference, so the database must outlive the returned spec.
    return ShouhinSpec(u"ShouhinReceiptNippouForm"_s, u"商品売上日報(ﾚｼｰﾄ)"_s, 64,
                       [&db](TReportForm& form, const TReportPeriod& period, const TReceiptText& text) {
                           TReceiptReport r(text);
                           r.Header(u"商品売上日報"_s, form.Sinks.StoreName, period.StartDate).Empty().Empty();
                           form.Sinks.QueueReceipt(ShouhinReceiptText(ReadShouhinSales(db, period), r).Result());
                       });
}

TReportSpec ShouhinZoneReceiptNippouReport(TDatabase& db, const TReportTimeZones& zones)
{
    using TZoneChecks = std::array<QCheckBox*, ReportTimeZoneCount>;
    // The boxes do not exist until setUp runs with a form, yet the print function is built now.
    // Both lambdas hold this same array, so what setUp stores is what print reads; a plain
    // captured copy would stay null.
    auto checks = std::make_shared<TZoneChecks>();
    constexpr int Top = 64;
    const auto setUp = [zones, checks](TReportForm& form) {
        for (int n = 0; n < ReportTimeZoneCount; ++n) {
            // Adding n steps through the consecutive full-width digits: n = 2 gives '３'.
            QString caption = u"時間帯%1 "_s.arg(QChar(u'１' + n));
            if (zones.InUse(n))
                caption += zones.Zones[size_t(n)].Start.toString(u"hh:mm"_s) + u" ～ "_s
                           + zones.Zones[size_t(n)].End.toString(u"hh:mm"_s);
            // The form is the box's Qt parent and deletes it, so the shared array holds plain
            // pointers and owns nothing.
            auto* check = new QCheckBox(caption, &form);
            check->setObjectName(u"ZoneCheck%1"_s.arg(n + 1));
            check->setGeometry(16, Top + 32 * n, 300, 28);
            check->setChecked(true);
            check->setEnabled(zones.InUse(n));
            (*checks)[size_t(n)] = check;
        }
    };
    return ShouhinSpec(
        u"ShouhinReceiptNippou2Form"_s, u"時間帯別商品日報"_s, Top + 32 * ReportTimeZoneCount + 8,
        [&db, zones, checks](TReportForm& form, const TReportPeriod& period, const TReceiptText& text) {
            for (const TShouhinZone& zone : ShouhinZones(zones, period)) {
                // zone.Zone, not the position in the loop, picks the box, because the list need
                // not hold all zones.
                if (!(*checks)[size_t(zone.Zone)]->isChecked()) continue;
                // A fresh report per zone gives each receipt its own header and keeps the lines of
                // one zone out of the next.
                TReceiptReport r(text);
                r.Header(u"時間帯別商品売上日報"_s, form.Sinks.StoreName, period.StartDate).Empty();
                r.Line(text.Centering(ShouhinZoneRange(zone))).Empty().Empty();
                form.Sinks.QueueReceipt(ShouhinReceiptText(ReadShouhinSales(db, zone.Read), r).Result());
            }
        },
        setUp);
}
