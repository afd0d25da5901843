#include "reports/ReportPreview.h"

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/StandardPreview.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

TBRPreviewController Controller(TPreviewPrint print)
{
    TBRPreviewController controller;
    controller.ShowSaveReportButton = false;
    controller.ShowLoadReportButton = false;
    controller.ShowPrintSetupButton = false;
    controller.ShowPrintButton = print == TPreviewPrint::Shown;
    controller.PrevInitState = Qt::WindowMaximized;
    controller.PrevInitZoom = TBRZoomState::brZoomToFit;
    return controller;
}

// The engine reads the options through a pointer; every report shares one of the two sets.
TBRPreviewController WithPrint = Controller(TPreviewPrint::Shown);
TBRPreviewController WithoutPrint = Controller(TPreviewPrint::Hidden);

} // namespace

void UseReportPreview(TBandReport& report, TPreviewPrint print)
{
    report.PreviewController = print == TPreviewPrint::Shown ? &WithPrint : &WithoutPrint;
    // The window opens modeless or modal alike: it is dressed when it is built, before it shows.
    report.OnStandPrevEvent = [](QObject* sender, TStandPrevEventType type, const QString&, bool&) {
        if (type != TStandPrevEventType::spOpen) return;
        auto* window = qobject_cast<TBRStandardPreview*>(sender);
        if (!window) return;
        window->findChild<QToolButton*>(u"ExitButton"_s)->setText(u"閉じる"_s);
        window->findChild<QWidget*>(u"ThumbGrid"_s)->setFocus();
    };
}
