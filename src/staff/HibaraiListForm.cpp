/*
 * Describes the screen for the daily wage advance list as a set of callbacks for TReportForm.
 * Showing, printing and the CSV table all go through one read function, which checks the dates,
 * sees which radio button is on and queries the database. SetUp has to run first, because it
 * creates the button that read looks at. When the dates are no valid range, read returns nothing
 * and each callback stops there.
 */
#include "staff/HibaraiListForm.h"

#include "app/controls/EditNumX.h"
#include "staff/HibaraiList.h"
#include "staff/PayReport.h"

#include <QRadioButton>

#include <memory>

using namespace Qt::StringLiterals;

TReportSpec THibaraiListForm::Spec(TDatabase& db)
{
    // The staff button, made with the screen.
    auto staff = std::make_shared<QRadioButton*>(nullptr);
    // The list of the dates; none (after the warning) when they make no range.
    const auto read = [&db, staff](const TReportDates& d) -> std::optional<THibaraiList> {
        // Checked before the query, so a bad range never reaches the database.
        if (!RangeDatesValid(d)) return std::nullopt;
        return ReadHibaraiList(db, d.From, d.To, (*staff)->isChecked() ? THibaraiList::Staff : THibaraiList::Casts);
    };
    // The actions are handed a single date, which they ignore; a range needs both rows of fields,
    // read at the moment of the click.
    const auto fields = [](const TReportForm& form) { return TReportDates{form.FromFields().Date(), form.ToFields().Date()}; };
    return {
        .Name = u"HibaraiListForm"_s,
        .Caption = u"日払いリスト印刷"_s,
        .Period = rpRange,
        .Frame = {.Size = {820, 720}, .Csv = {576, 8, 110, 64}, .Close = {702, 8, 110, 64}, .Actions = {340, 8, 110, 64},
                  .MemoTop = 132},
        .Calc = [read](const TReportDates& d) -> std::optional<TReportTable> {
            const std::optional<THibaraiList> list = read(d);
            // Passes the refusal on as no table, which is different from a table without rows for
            // a valid range with no advances.
            if (!list) return std::nullopt;
            return HibaraiTable(*list);
        },
        .SetUp =
            [staff](TReportForm& form) {
                auto* casts = new QRadioButton(u"女子キャスト"_s, &form);
                casts->setObjectName(u"RadioButton1"_s);
                casts->setGeometry(8, 92, 160, 28);
                // Casts are the default. The shared parent makes the two buttons exclusive, so
                // read needs to ask only the staff button.
                casts->setChecked(true);
                *staff = new QRadioButton(u"男子スタッフ"_s, &form);
                (*staff)->setObjectName(u"RadioButton2"_s);
                (*staff)->setGeometry(176, 92, 160, 28);
            },
        .CsvFileName = [](const TReportDates& d) { return HibaraiCsvName(d.From, d.To); },
        .CsvCaption = u"CSV"_s,
        .Actions = {{.Caption = u"表示"_s,
                     .Name = "DisplayButton",
                     .Do =
                         [read, fields](TReportForm& form, const QDate&) {
                             const std::optional<THibaraiList> list = read(fields(form));
                             // After a refused range the memo keeps its old text and the focus is
                             // not moved here.
                             if (!list) return;
                             form.ShowMemo(HibaraiMemoLines(*list).join(u'\n'));
                             form.ToFields().Day->setFocus();
                         },
                     .FocusDay = false},
                    {.Caption = u"印刷"_s,
                     .Name = "PrintButton",
                     .Do =
                         [read, fields](TReportForm& form, const QDate&) {
                             // Nothing is queued on the printer when the range is refused.
                             if (const std::optional<THibaraiList> list = read(fields(form)))
                                 form.Sinks.QueueReceipt(HibaraiReceiptText(*list, form.Sinks.ReceiptText(), QString()));
                         },
                     .PrintsReceipt = true}},
    };
}
