/*
 * Gives preview tests a report without a report engine behind it. The stub answers the preview's
 * questions from plain public fields that a test sets beforehand, and counts or records the calls
 * made back into it for checking afterwards. RunTestReport fills a printer object with finished
 * pages; a test that needs a run still in progress calls BeginDoc, NewPage and DrawTestPage
 * itself.
 */
#pragma once
// A report as the preview window sees it, and pages drawn straight into its printer object:
// page n says "ページ n" and "Total <n>", so text search and paging can be checked.
#include "TestPrinterDevice.h"
#include "reportengine/BRPreviewReport.h"
#include "reportengine/BRPrinter.h"

#include <QPainter>
#include <vector>

class TPreviewTestReport : public TBRPreviewReport {
public:
    TBRPrinterSettings Settings, UserSettings;
    bool Cancelled = false;
    int Prints = 0;
    int PagesLimit = 0;
    bool SetupConfirmed = false;
    int Setups = 0;
    bool Exports = false;
    QString Title = QStringLiteral("売上日報");
    std::vector<TStandPrevEventType> Events;
    TBRZoomState InitialZoom = TBRZoomState::brZoomOther;
    std::function<bool()> RunSetup;

    TBRPrinterSettings& PrinterSettings() override { return Settings; }
    QSizeF PageSizeNative() const override { return QSizeF(2100, 2970); }
    bool Exporting() const override { return Exports; }
    Qt::WindowState PreviewInitialState() const override { return Qt::WindowNoState; }
    QRect PreviewGeometry() const override { return QRect(0, 0, 951, 669); }
    TBRZoomState PrevInitialZoom() const override { return InitialZoom; }
    QString ReportTitle() const override { return Title; }
    int PagesInPreview() const override { return PagesLimit; }
    // Keeps the event types in the order they arrive and answers each with the same false; sender
    // and text are dropped.
    bool StandPrevEvent(QObject*, TStandPrevEventType Type, const QString&) override
    {
        Events.push_back(Type);
        return false;
    }
    bool UserCancel() const override { return Cancelled; }
    void SetUserCancel(bool Value) override { Cancelled = Value; }
    void Print() override { ++Prints; }
    bool PrinterSetup() override
    {
        ++Setups;
        // A RunSetup function, when set, decides the answer, and SetupConfirmed is then ignored.
        return RunSetup ? RunSetup() : SetupConfirmed;
    }
    TBRPrinterSettings& UserPrinterSettings() override { return UserSettings; }
};

inline void DrawTestPage(TBRPrinter& Printer, int Page)
{
    QPainter& p = *Printer.Canvas();
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(Printer.YSize(60));
    p.setFont(font);
    p.drawText(Printer.XPos(200), Printer.YPos(300), QStringLiteral("ページ %1").arg(Page));
    // The factor gives each page a text of its own: page 2 says "Total 222".
    p.drawText(Printer.XPos(200), Printer.YPos(500), QStringLiteral("Total %1").arg(Page * 111));
    p.drawRect(QRect(Printer.XPos(200), Printer.YPos(600), Printer.XSize(300 * Page), Printer.YSize(100)));
}

inline void RunTestReport(TBRPrinter& Printer, int Pages)
{
    Printer.BeginDoc();
    // NewPage also opens page 1, so it must come before the first drawing.
    for (int p = 1; p <= Pages; ++p) {
        Printer.NewPage();
        DrawTestPage(Printer, p);
    }
    Printer.EndDoc();
}
