/*
 * Asks CUPS for the paper slots of a queue and sends finished PDF files to it. PrinterBins reads
 * the PPD first and turns to the destination's media sources only when that yields no slot. Both
 * ways number their bins through Add, and the option and slot keyword stored in a bin are what
 * SubmitPdfJob hands back to CUPS.
 */
#include "reportengine/PrinterBins.h"

#include <QFile>
#include <cups/cups.h>
// The PPD interface is deprecated in favour of the IPP one, but only the PPD holds the
// driver's own slot names of a classic queue.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

namespace {

constexpr int BinNameLength = 24;

void Add(std::vector<TPrinterBin>& bins, const QString& name, const char* option, const QString& slot)
{
    // The number follows from the bins already listed: the first gets 256, the third 258. Only the
    // name is shortened, since CUPS must recognise the slot keyword.
    bins.push_back({FirstPrinterBinNumber + int(bins.size()), name.left(BinNameLength), QString::fromLatin1(option), slot});
}

std::vector<TPrinterBin> PpdBins(const QByteArray& printer)
{
    std::vector<TPrinterBin> bins;
    const char* file = cupsGetPPD(printer.constData());
    if (!file)
        return bins;
    // cupsGetPPD returns a static buffer that a later call may overwrite, hence the copy.
    const QByteArray path(file);
    if (ppd_file_t* ppd = ppdOpenFile(path.constData())) {
        if (ppd_option_t* choices = ppdFindOption(ppd, "InputSlot"))
            for (int i = 0; i < choices->num_choices; ++i) {
                const ppd_choice_t& c = choices->choices[i];
                // A choice without text is shown by its keyword.
                Add(bins, QString::fromUtf8(c.text[0] ? c.text : c.choice), "InputSlot", QString::fromUtf8(c.choice));
            }
        ppdClose(ppd);
    }
    // The PPD is a temporary copy that the caller must delete, even when it could not be opened.
    QFile::remove(QString::fromLocal8Bit(path));
    return bins;
}

std::vector<TPrinterBin> MediaSourceBins(const QByteArray& printer)
{
    std::vector<TPrinterBin> bins;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.constData(), nullptr);
    if (!dest)
        return bins;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        // The attribute belongs to info, so its strings must be copied into the bins before info
        // is freed.
        if (ipp_attribute_t* sources = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source"))
            for (int i = 0; i < ippGetCount(sources); ++i) {
                const char* keyword = ippGetString(sources, i, nullptr);
                const char* label = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", keyword);
                Add(bins, QString::fromUtf8(label ? label : keyword), "media-source", QString::fromUtf8(keyword));
            }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return bins;
}

} // namespace

std::vector<TPrinterBin> PrinterBins(const QString& printer)
{
    if (printer.isEmpty())
        return {};
    const QByteArray name = printer.toUtf8();
    std::vector<TPrinterBin> bins = PpdBins(name);
    return bins.empty() ? MediaSourceBins(name) : bins;
}

int SubmitPdfJob(const QString& printer, const QString& pdfFile, const QString& title, const TPrinterBin* bin,
                 QString* error)
{
    cups_option_t* options = nullptr;
    int count = 0;
    // cupsAddOption copies both strings, so the temporaries may end here. Without a bin the count
    // stays 0 and the queue's default applies.
    if (bin)
        count = cupsAddOption(bin->Option.toUtf8().constData(), bin->Slot.toUtf8().constData(), count, &options);
    const int job = cupsPrintFile(printer.toUtf8().constData(), QFile::encodeName(pdfFile).constData(),
                                  title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (job == 0 && error)
        *error = QString::fromUtf8(cupsLastErrorString());
    return job;
}

#pragma GCC diagnostic pop
