/*
 * Builds the screen that prints point details as one receipt per cast. One shared TPointCasts
 * links the callbacks: SetUp creates the controls it points to, ReadDay fills its casts and list,
 * and both actions print from it. SetUp therefore has to run before the other callbacks, which use
 * the controls without a null check.
 */
#include "reports/daily/BackPointNippou2.h"

#include "app/SystemPreset.h"
#include "reports/ReportForm.h"
#include "reports/daily/BackPointNippou.h"
#include "reports/daily/ReceiptReport.h"

#include <QComboBox>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {

// The casts of the day in the fields, the list that shows them and the bar of a run.
struct TPointCasts {
    std::vector<TCastName> Casts;
    // Null until SetUp; the controls belong to the form as their Qt parent.
    QComboBox* List = nullptr;
    QProgressBar* Bar = nullptr;

    bool Selected() const { return List->currentIndex() >= 0; }
    void Read(TDatabase& db, const QDate& day)
    {
        // Clearing first drops the index to -1, so if the read below throws, Selected() is false
        // although Casts still holds the former casts.
        List->clear();
        Casts = ReadBackPointCasts(db, TReportPeriod::Day(day, SystemPreset.UpdateTime));
        for (const TCastName& c : Casts) List->addItem(c.Name, c.Code);
        if (!Casts.empty()) List->setCurrentIndex(0);
    }
    // A receipt per cast, the bar stepping when there are several.
    void Print(TDatabase& db, TReportForm& form, const QDate& day, const std::vector<TCastName>& casts) const
    {
        // One read serves the whole run; BackPointDetailText picks each cast's items from it.
        const std::vector<TBackPointItem> items = ReadBackPointDetail(db, TReportPeriod::Day(day, SystemPreset.UpdateTime));
        Bar->setRange(0, int(casts.size()));
        Bar->setValue(0);
        Bar->setVisible(casts.size() > 1);
        // The destructor hides the bar even when a receipt throws halfway through the loop.
        struct THide {
            QProgressBar* Bar;
            ~THide() { Bar->hide(); }
        } hide{Bar};
        for (const TCastName& cast : casts) {
            TReceiptReport r(form.Sinks.ReceiptText());
            r.Header(u"担当別ポイント明細"_s, form.Sinks.StoreName, day).Empty().Empty();
            form.Sinks.QueueReceipt(BackPointDetailText(cast, items, r).Result());
            Bar->setValue(Bar->value() + 1);
        }
    }
};

} // namespace

TReportDefinition BackPointNippou2Report(TDatabase& db)
{
    // Shared ownership keeps the state alive in the callbacks after this function has returned.
    auto casts = std::make_shared<TPointCasts>();
    const auto selected = [casts] { return casts->Selected(); };
    return {
        .Name = u"BackPointNippou2Form"_s,
        .Key = rsBackPointNippou2,
        .Frame = ReceiptFrame(188),
        .SetUp =
            [casts](TReportForm& form) {
                casts->List = new QComboBox(&form);
                casts->List->setObjectName(u"CompanionComboBox"_s);
                casts->List->setGeometry(8, 120, 544, 32);
                casts->Bar = new QProgressBar(&form);
                casts->Bar->setObjectName(u"ProgressBar"_s);
                casts->Bar->setGeometry(8, 160, 544, 20);
                casts->Bar->hide();
                QObject::connect(casts->List, &QComboBox::currentIndexChanged, &form, [&form] { form.UpdateButtons(); });
            },
        .Actions = {{.Caption = u"印刷"_s,
                     .Name = "PrintButton",
                     .Do =
                         [&db, casts](TReportForm& form, const QDate& day) {
                             const int i = casts->List->currentIndex();
                             // Read adds the casts in vector order, so the list index is also the
                             // index into Casts.
                             if (i >= 0 && size_t(i) < casts->Casts.size()) casts->Print(db, form, day, {casts->Casts[size_t(i)]});
                         },
                     .Enabled = selected},
                    {.Caption = u"一括印刷"_s,
                     .Name = "AllPrintButton",
                     .Do = [&db, casts](TReportForm& form, const QDate& day) { casts->Print(db, form, day, casts->Casts); },
                     .Enabled = selected}},
        .ReadDay = [&db, casts](TReportForm&, const QDate& day) { casts->Read(db, day); },
    };
}
