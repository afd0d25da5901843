#pragma once
// The paper bins of a CUPS printer and the submission of a finished PDF job to one of them.
// A bin has the number reports and printer settings use (the custom bin codes, from 256 in
// the printer's order), the name shown to the user (at most 24 characters) and the CUPS
// keyword of the slot. The bins come from the printer's PPD ("InputSlot"), else from the
// destination's media sources.
//
//     for (const TPrinterBin& bin : PrinterBins(u"Office"_s)) combo->addItem(bin.Name, bin.Number);
//     SubmitPdfJob(u"Office"_s, pdfPath, title, &bin);

#include <QString>
#include <vector>

struct TPrinterBin {
    int Number;
    QString Name;
    QString Option;   // the job option that picks it: "InputSlot" or "media-source"
    QString Slot;     // its value
};

// The number of the first bin of a printer.
constexpr int FirstPrinterBinNumber = 256;

std::vector<TPrinterBin> PrinterBins(const QString& printer);
// Queues the PDF file on the printer, taking paper from the bin (none for the printer's
// default); the job id, or 0 with the scheduler's message in error.
int SubmitPdfJob(const QString& printer, const QString& pdfFile, const QString& title, const TPrinterBin* bin,
                 QString* error = nullptr);
