/*
 * Describes the wage-advance screen as a TReportSpec with its own caption. The rows, receipt, memo
 * and table come from the shared Hibarai functions; this code supplies the radio buttons, the CSV
 * settings and the two actions that connect them.
 */
#include "reports/daily/HibaraiListNippouForm.h"

#include "reports/daily/HibaraiListNippou.h"

#include <QRadioButton>

using namespace Qt::StringLiterals;

TReportSpec HibaraiListNippouReport(TDatabase& db)
{
    // The staff button, made with the screen.
    auto staff = std::make_shared<QRadioButton*>(nullptr);
    // SetUp fills the shared pointer, and calling this before then would dereference null. The
    // lambdas copy the shared_ptr, so the holder lives as long as any of them.
    const auto kind = [staff] { return (*staff)->isChecked() ? hkStaff : hkCast; };
    TReportFrame frame = ReceiptFrame(700, 152);
    frame.Csv = {244, 64, 110, 44};
    return {
        .Name = u"HibaraiListNippouForm"_s,
        .Caption = u"日払いリスト日報"_s,
        .Frame = frame,
        .Calc = [&db, kind](const TReportDates& dates) -> std::optional<TReportTable> {
            // From is the day used; the other end of the range plays no part here.
            return HibaraiDayTable(ReadHibarai(db, dates.From, kind()), kind());
        },
        .SetUp =
            [staff](TReportForm& form) {
                auto* cast = new QRadioButton(u"キャスト"_s, &form);
                cast->setObjectName(u"CastRadio"_s);
                cast->setGeometry(16, 116, 120, 28);
                // Casts are the starting choice; the shared parent makes the two radio buttons
                // exclusive.
                cast->setChecked(true);
                *staff = new QRadioButton(u"スタッフ"_s, &form);
                (*staff)->setObjectName(u"StaffRadio"_s);
                (*staff)->setGeometry(144, 116, 120, 28);
            },
        .CsvFileName = [](const TReportDates& dates) { return HibaraiCsvFileName(dates.From); },
        .CsvCaption = u"CSV"_s,
        .Actions = {{.Caption = u"印刷"_s,
                     .Name = "PrintButton",
                     .Do =
                         [&db, kind](TReportForm& form, const QDate& day) {
                             form.Sinks.QueueReceipt(
                                 HibaraiReceiptText(form.Sinks.ReceiptText(), ReadHibarai(db, day, kind()), kind(), day));
                         }},
                    {.Caption = u"表示"_s,
                     .Name = "DisplayButton",
                     .Do =
                         [&db, kind](TReportForm& form, const QDate& day) {
                             form.ShowMemo(HibaraiMemoText(ReadHibarai(db, day, kind()), kind()));
                         },
                     .FocusDay = false}},
    };
}
