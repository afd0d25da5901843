// The paper bins of a CUPS printer and a job sent to one of them, on a private scheduler
// whose queue lists three bins.

#include "reportengine/PrinterBins.h"
#include "reportengine/PrinterDevice.h"
#include "support/PrivateCups.h"

#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PrinterBinsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Cups = std::make_unique<TPrivateCups>(); }
    static void TearDownTestSuite() { Cups.reset(); }
    void SetUp() override
    {
        if (!Cups->Running()) GTEST_SKIP() << "no CUPS scheduler here";
    }
    static inline std::unique_ptr<TPrivateCups> Cups;
};

TEST_F(PrinterBinsTest, TheBinsOfThePpdNumberedFrom256)
{
    const std::vector<TPrinterBin> bins = PrinterBins(QString::fromLatin1(TPrivateCups::Printer));
    ASSERT_EQ(bins.size(), 3u);
    EXPECT_EQ(bins[0].Number, 256);
    EXPECT_EQ(bins[0].Name, u"Tray 1"_s);
    EXPECT_EQ(bins[1].Number, 257);
    EXPECT_EQ(bins[1].Slot, u"Tray2"_s);
    EXPECT_EQ(bins[1].Option, u"InputSlot"_s);
    // Names are cut to 24 characters, as the bin list shows them.
    EXPECT_EQ(bins[2].Name, u"Manual feeder for envelo"_s);
    EXPECT_TRUE(PrinterBins(u"NoSuchPrinter"_s).empty());
}

// A job for a bin of the printer's own is queued as a PDF with that bin's slot; a standard
// source afterwards prints natively again, without the slot.
TEST_F(PrinterBinsTest, AJobGoesToTheChosenBin)
{
    TQtPrinterDevice device;
    const int index = int(device.Printers().indexOf(QString::fromLatin1(TPrivateCups::Printer)));
    ASSERT_GE(index, 0) << device.Printers().join(u',').toStdString();
    device.SetPrinterIndex(index);
    TDeviceMode mode = *device.GetDeviceMode();
    mode.DefaultSource = 257;
    device.SetDeviceMode(mode);
    EXPECT_EQ(device.GetDeviceMode()->DefaultSource, 257);
    device.SetTitle(u"DM"_s);
    ASSERT_TRUE(device.BeginDoc());
    device.Canvas()->drawText(100, 100, u"宛名"_s);
    device.EndDoc();

    const int jobs = [] {
        cups_job_t* list = nullptr;
        const int n = cupsGetJobs(&list, TPrivateCups::Printer, 0, CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(n, list);
        return n;
    }();
    ASSERT_EQ(jobs, 1);
    EXPECT_EQ(Cups->JobAttribute(1, "InputSlot"), u"Tray2"_s);
    EXPECT_EQ(Cups->JobAttribute(1, "document-format"), u"application/pdf"_s);
    EXPECT_TRUE(device.QtPrinter()->outputFileName().isEmpty()) << "the printer prints natively again";
}

} // namespace
