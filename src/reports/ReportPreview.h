#pragma once
// The preview every A4 report of the back office opens in: the engine's standard window,
// maximized and fitted to the page, the page thumbnails focused, the close button "閉じる",
// printer set-up, saving and loading hidden. Staff print from it, unless the report prints by
// other means (the receipt journal reads its day afresh for "印刷").
//
//     UseReportPreview(BandReport1);
//     UseReportPreview(BandReport1, TPreviewPrint::Hidden);

class TBandReport;

enum class TPreviewPrint { Shown, Hidden };

void UseReportPreview(TBandReport& report, TPreviewPrint print = TPreviewPrint::Shown);
