/*
 * Defines the attendance report of one night for TReportForm and a way to print it without that
 * form. Reading and rendering are left to the ReadKintaiNippou and KintaiNippou functions; this
 * code supplies the frame, the buttons and the callbacks. SetUp reads the sundry items and creates
 * the total's label, Calc then uses both, and the print action reuses the items but reads the
 * night anew.
 */
#include "staff/CompanionKintaiNippouForm.h"

#include "app/CommonProcedures.h"
#include "platform/Clock.h"
#include "reports/ReportGrid.h"
#include "staff/CompanionKintaiNippou.h"

#include <QLabel>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using TSundries = std::vector<std::pair<int, QString>>;

// The night of day as the report reads it (tonight's open bills when day is tonight).
TKintaiNippou ReadNight(TDatabase& db, const QDate& day, TSundries sundries)
{
    // The business date is worked out at each reading, so a screen left open past the change of
    // day stops counting open tables for the night before.
    return ReadKintaiNippou(db, day, std::move(sundries), GetBusinessDate(TClock::Now()));
}

void QueueNight(const TReportSinks& sinks, const TKintaiNippou& night)
{
    sinks.QueueReceipt(KintaiNippouReceiptText(night, sinks.ReceiptText(), QString()));
}

// What the screen holds beyond its grid: the sundry items read on opening, the night listed,
// and the total's label.
struct TListedNight {
    TSundries Sundries;
    std::optional<TKintaiNippou> Night;
    QLabel* Total = nullptr;
};

} // namespace

TReportSpec CompanionKintaiNippouReport(TDatabase& db)
{
    // Held jointly by the three callbacks, so the state lives as long as any of them does.
    auto listed = std::make_shared<TListedNight>();
    return {
        .Name = u"CompanionKintaiNippouForm"_s,
        .Caption = u"キャスト出退勤日報"_s,
        .Frame = {.Size = {1366, 768},
                  .Run = {340, 8, 120, 64},
                  .Close = {1238, 8, 120, 64},
                  .GridTop = 84,
                  .Centred = false,
                  .Actions = {468, 8, 120, 64}},
        .RunCaption = u"表示"_s,
        .RunName = "DisplayButton",
        .Calc = [&db, listed](const TReportDates& d) -> std::optional<TReportTable> {
            // The night is stored before the label is set, since label and table are both made
            // from the stored copy.
            listed->Night = ReadNight(db, d.From, listed->Sundries);
            listed->Total->setText(KintaiNippouTotalLabel(&*listed->Night));
            return KintaiNippouTable(*listed->Night);
        },
        .SetUp =
            [&db, listed](TReportForm& form) {
                listed->Sundries = ReadKintaiNippouSundries(db);
                form.DBGrid1->setObjectName(u"StringGrid1"_s);
                form.DBGrid1->setGeometry(8, 84, 1350, 630);
                form.DBGrid1->SetColumnUnits(KintaiNippouUnits);
                // Shows the captions, sundry names included, while no night has been read.
                form.DBGrid1->SetTable(KintaiNippouTable({.Day = {}, .Sundries = listed->Sundries, .Rows = {}}));
                listed->Total = new QLabel(KintaiNippouTotalLabel(nullptr), &form);
                listed->Total->setObjectName(u"TotalLabel"_s);
                listed->Total->setGeometry(8, 722, 1350, 36);
                QFont big = listed->Total->font();
                big.setPixelSize(20);
                listed->Total->setFont(big);
            },
        .Actions = {{.Caption = u"印刷"_s,
                     .Name = "PrintButton",
                     .Do =
                         [&db, listed](TReportForm& form, const QDate& day) {
                             // Prints the day handed over by the form, which may differ from the
                             // night in the list.
                             QueueNight(form.Sinks, ReadNight(db, day, listed->Sundries));
                         },
                     .PrintsReceipt = true}},
    };
}

void PrintCompanionKintaiNippou(TDatabase& db, const TReportSinks& sinks, const QDate& day)
{
    if (!sinks.ReceiptsPrint) return;
    TWaitCursor wait;
    QueueNight(sinks, ReadNight(db, day, ReadKintaiNippouSundries(db)));
}
