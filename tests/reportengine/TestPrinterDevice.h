/*
 * Keeps a print job in memory: starting a document or a page adds a blank white image, and one
 * painter, handed out as the canvas, draws on the newest. Ending or aborting the job only detaches
 * the painter, so the sheets stay readable until the next job clears them. The public fields are
 * both the test's settings and its record of what the printer was told.
 */
#pragma once
// A printer that prints into images, one per sheet, with a device mode the test chooses.
#include "reportengine/PrinterDevice.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>

class TTestPrinterDevice : public TPrinterDevice {
public:
    TDeviceMode Mode;
    std::vector<int> Papers{1, 9};
    QSize Ppi{96, 96};
    QPoint Offset{0, 0};
    QSize Sheet{794, 1123};
    std::vector<QImage> Sheets;
    QString JobTitle;
    int Jobs = 0;
    bool Aborted = false;
    TDeviceMode Applied;

    TTestPrinterDevice()
    {
        Mode.Fields = TDeviceMode::dmOrientation | TDeviceMode::dmPaperSize | TDeviceMode::dmCopies
            | TDeviceMode::dmDefaultSource | TDeviceMode::dmPrintQuality | TDeviceMode::dmColor;
        Mode.PaperSize = 9;
        Mode.DefaultSource = 7;
    }

    QStringList Printers() const override { return {QStringLiteral("Test printer")}; }
    int PrinterIndex() const override { return 0; }
    void SetPrinterIndex(int) override {}
    QString DeviceName() const override { return QStringLiteral("Test printer"); }
    QString DriverName() const override { return QStringLiteral("test"); }
    QString PortName() const override { return QStringLiteral("memory"); }
    std::optional<TDeviceMode> GetDeviceMode() override { return Mode; }
    // Kept apart from Mode, so GetDeviceMode() goes on reporting what the test chose and the test
    // can compare the two.
    void SetDeviceMode(const TDeviceMode& M) override { Applied = M; }
    void ResetDeviceMode() override {}
    std::vector<int> PaperCodes() override { return Papers; }
    QSize PixelsPerInch() override { return Ppi; }
    QPoint PhysicalOffset() override { return Offset; }
    QSize PhysicalPageSize() override { return Sheet; }
    QSize PageSize() override { return Sheet; }
    void SetTitle(const QString& Title) override { JobTitle = Title; }
    bool BeginDoc() override
    {
        ++Jobs;
        // The previous job must have ended by now, as this destroys the image its painter drew on.
        Sheets.clear();
        Aborted = false;
        StartSheet();
        return true;
    }
    void NewPage() override
    {
        FPainter.end();
        StartSheet();
    }
    void EndDoc() override { FPainter.end(); }
    void Abort() override
    {
        FPainter.end();
        Aborted = true;
    }
    bool Printing() const override { return FPainter.isActive(); }
    QPainter* Canvas() override { return &FPainter; }

private:
    // The painter must be inactive on entry: adding a sheet can move the vector's images, and an
    // active painter would keep pointing to the old place.
    void StartSheet()
    {
        Sheets.emplace_back(Sheet, QImage::Format_RGB32);
        Sheets.back().fill(Qt::white);
        FPainter.begin(&Sheets.back());
    }
    // Declared after Sheets and so destroyed before the images it may still be drawing on. Its
    // active state is also what Printing() reports.
    QPainter FPainter;
};

// The evening the printing tests print on: their pages' printing time.
inline const QDateTime PrintEvening(QDate(2026, 3, 1), QTime(23, 30));
