// The preview every A4 report of the back office opens in, as staff see it when it comes up.

#include "reports/ReportPreview.h"

#include "reportengine/BRPreview.h"
#include "reportengine/BandReport.h"
#include "reportengine/PreviewShown.h"
#include "reportengine/ReportRows.h"
#include "reportengine/StandardPreviewInstalled.h"
#include "support/ScreenFixture.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Opens report's preview and reads the window once its pages are made, then closes it.
TPreviewShown OpenPreview(TBandReport& report)
{
    const TStandardPreviewInstalled installed;
    TPreviewShown shown;
    QTimer poll;
    WhenPreviewMade(poll, [&](TBRStandardPreview* window) {
        shown = ReadPreview(window);
        window->close();
    });
    poll.start(10);
    report.Preview();
    return shown;
}

// A report with its print button (the Parts' A4 lists: "printing is done from the preview") and
// the receipt journal's without it (its screen's "印刷" reads the day afresh); both maximized
// and fitted, printer set-up, save and load hidden, "閉じる", the thumbnails focused.
TEST(ReportPreview, OpensMaximizedAndFittedWithThePartsButtons)
{
    TScreenGuard screens;
    struct TCase {
        const char* Why;
        TPreviewPrint Print;
        QStringList Buttons;
    };
    const TCase cases[] = {
        {"an A4 list is printed from its preview", TPreviewPrint::Shown, {u"Print"_s, u"ExitButton"_s}},
        {"the journal prints from its screen", TPreviewPrint::Hidden, {u"ExitButton"_s}},
    };
    for (const TCase& c : cases) {
        TBandReport report;
        report.ReportTitle = u"テスト"_s;
        report.Page().SetPaperSize(TBRPaperSize::A4);
        TBRBand& title = report.CreateBand(TBRBandType::rbTitle);
        title.Size().SetNativeHeight(100);
        PlaceControl<TBRLabel>(title, 0, 0, 100, 9, 16).SetCaption(u"テスト"_s);
        UseReportPreview(report, c.Print);
        const TPreviewShown shown = OpenPreview(report);
        EXPECT_TRUE(shown.Maximized) << c.Why;
        EXPECT_TRUE(shown.Fitted) << c.Why;
        EXPECT_TRUE(shown.ThumbsFocused) << c.Why;
        EXPECT_EQ(shown.Buttons, c.Buttons) << c.Why;
        EXPECT_EQ(shown.Exit, u"閉じる"_s) << c.Why;
    }
}

} // namespace
