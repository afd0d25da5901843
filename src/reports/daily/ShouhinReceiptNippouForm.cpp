#include "reports/daily/ShouhinReceiptNippouForm.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"
#include "app/SystemPreset.h"
#include "app/controls/EditNumX.h"
#include "app/forms/FormScaling.h"
#include "devices/ReceiptModule.h"
#include "reports/daily/ReceiptReport.h"
#include "reports/daily/ShouhinReceiptNippou.h"

#include <QCheckBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int DesignWidth = 520;
}

TShouhinReceiptNippouForm::TShouhinReceiptNippouForm(TDatabase& db, TSoukatuOutputs outputs, TKind kind,
                                                     const TReportTimeZones& zones, QWidget* parent)
    : TNippouBaseForm(kind == WholeDay ? u"ShouhinReceiptNippouForm"_s : u"ShouhinReceiptNippou2Form"_s, parent)
    , FDb(db)
    , FOutputs(std::move(outputs))
    , FKind(kind)
    , FZones(zones)
{
    setWindowTitle(kind == WholeDay ? u"商品売上日報(ﾚｼｰﾄ)"_s : u"時間帯別商品日報"_s);
    int top = 64;
    if (kind == PerTimeZone) {
        for (int n = 0; n < ReportTimeZoneCount; ++n) {
            QString caption = u"時間帯%1 "_s.arg(QChar(u'１' + n));
            if (FZones.InUse(n))
                caption += FZones.Zones[size_t(n)].Start.toString(u"hh:mm"_s) + u" ～ "_s
                           + FZones.Zones[size_t(n)].End.toString(u"hh:mm"_s);
            auto* check = new QCheckBox(caption, this);
            check->setObjectName(u"ZoneCheck%1"_s.arg(n + 1));
            check->setGeometry(16, top + 32 * n, 300, 28);
            check->setChecked(true);
            check->setEnabled(FZones.InUse(n));
            ZoneCheck[size_t(n)] = check;
        }
        top += 32 * ReportTimeZoneCount + 8;
    }
    resize(DesignWidth, top + 56);
    PrintButton = new QPushButton(u"印刷"_s, this);
    PrintButton->setObjectName(u"PrintButton"_s);
    PrintButton->setAutoDefault(false);
    PrintButton->setGeometry(8, top, 110, 44);
    PrintButton->setEnabled(!FOutputs.PrintRefused);
    CloseButton()->setGeometry(DesignWidth - 118, top, 110, 44);
    connect(PrintButton, &QPushButton::clicked, this, [this] { Print(); });
}

void TShouhinReceiptNippouForm::FitToScreen() { ScaleCentred(DesignScale(ScreenRect().size(), size())); }

void TShouhinReceiptNippouForm::Print()
{
    PrintButton->setEnabled(false);
    CloseButton()->setEnabled(false);
    bool done = false;
    try {
        const QDate day = Date();
        if (day.isValid() && FOutputs.Receipts) {
            TWaitCursor wait;
            const TReportPeriod period = TReportPeriod::Day(day, SystemPreset.UpdateTime);
            const TReceiptText text(FOutputs.Receipts->CharCount());
            if (FKind == WholeDay) {
                TReceiptReport r(text);
                r.Header(u"商品売上日報"_s, FOutputs.StoreName, day).Empty().Empty();
                FOutputs.Receipts->PrintReceipt(
                    ShouhinReceiptText(ReadShouhinSales(FDb, period), r).Finished(FOutputs.PaperCut), true);
            } else {
                for (const TShouhinZone& zone : ShouhinZones(FZones, period)) {
                    if (!ZoneCheck[size_t(zone.Zone)]->isChecked()) continue;
                    TReceiptReport r(text);
                    r.Header(u"時間帯別商品売上日報"_s, FOutputs.StoreName, day).Empty();
                    r.Line(text.Centering(ShouhinZoneRange(zone))).Empty().Empty();
                    FOutputs.Receipts->PrintReceipt(
                        ShouhinReceiptText(ReadShouhinSales(FDb, zone.Read), r).Finished(FOutputs.PaperCut), true);
                }
            }
        }
        done = true;
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
    }
    PrintButton->setEnabled(!FOutputs.PrintRefused);
    CloseButton()->setEnabled(true);
    if (done) Day()->setFocus();
}
