// The device settings read back from a printer and written into it, the paper tables, and
// the export filter interface.
#include "reportengine/PrinterSettings.h"

#include "TestPrinterDevice.h"
#include "reportengine/ExportFilter.h"

#include <gtest/gtest.h>

// While the device's Fields lack dmDuplex, setting duplex has no visible effect. Changing the
// device's mode afterwards is not enough either: the settings hold their own copy until ReadBack
// fetches it.
TEST(PrinterSettingsTest, DuplexIsReadOnlyWhenTheDeviceListsIt)
{
    TTestPrinterDevice device;
    TPrinterSettings settings;
    settings.SetPrinter(&device);
    settings.SetDuplex(true);
    EXPECT_FALSE(settings.Duplex());
    device.Mode.Fields |= TDeviceMode::dmDuplex;
    device.Mode.Duplex = 2;
    settings.ReadBack();
    EXPECT_TRUE(settings.Duplex());
    EXPECT_EQ(settings.ExtendedDuplex, 2);
}

TEST(PrinterSettingsTest, ApplyWritesDuplexSourceAndQuality)
{
    TTestPrinterDevice device;
    // The mode is prepared before SetPrinter, because SetPrinter already reads the device.
    device.Mode.Fields |= TDeviceMode::dmDuplex;
    device.Mode.PrintQuality = 0;
    TPrinterSettings settings;
    settings.SetPrinter(&device);
    settings.SetDuplex(true);
    // Zero means that no explicit code is given, so the plain two-sided flag decides what is
    // written. The zero quality below works alike: with none read from the device either,
    // ApplySettings falls back to 600.
    settings.ExtendedDuplex = 0;
    settings.SetOutputBin(TBRBin::Cassette);
    settings.PrintQuality = 0;
    settings.ApplySettings();
    EXPECT_EQ(device.Applied.Duplex, 3);          // two-sided without a code: horizontal
    EXPECT_EQ(device.Applied.DefaultSource, 14);  // Cassette
    EXPECT_EQ(device.Applied.PrintQuality, 600);  // nothing read, nothing set
    EXPECT_EQ(device.Applied.PaperWidth, 2100);
    settings.ExtendedDuplex = 2;
    settings.SetDuplex(false);
    settings.ApplySettings();
    // Duplex is switched off here, yet the code 2 is still written, since a code other than zero
    // takes precedence over the flag.
    EXPECT_EQ(device.Applied.Duplex, 2);          // the explicit code wins
    EXPECT_EQ(BinFromCode(14), TBRBin::Cassette);
    EXPECT_EQ(BinFromCode(1), TBRBin::First);
}

TEST(PrinterSettingsTest, PaperSizesFollowTheDevicesList)
{
    TTestPrinterDevice device;   // offers Letter and A4
    TPrinterSettings settings;
    settings.SetPrinter(&device);
    for (int i = 0; i < PaperSizeCount; ++i) {
        const auto size = TBRPaperSize(i);
        // Custom counts as supported although the device does not list it.
        const bool offered = size == TBRPaperSize::Letter || size == TBRPaperSize::A4 || size == TBRPaperSize::Custom;
        EXPECT_EQ(settings.GetPaperSizeSupported(size), offered) << i;
    }
    settings.SetPaperSize(TBRPaperSize::A4);
    // A4 fixes its own width, so 2100 is still read back. The 1000 is not lost, though: it comes
    // up again below, once the size is Custom, without being set a second time.
    settings.SetPaperWidth(1000);
    EXPECT_EQ(settings.PaperWidth(), 2100);
    EXPECT_EQ(settings.PaperLength(), 2970);
    settings.SetPaperSize(TBRPaperSize::B5);   // not offered: kept
    EXPECT_EQ(settings.PaperSize(), TBRPaperSize::A4);
    settings.SetPaperSize(TBRPaperSize::Custom);
    settings.SetPaperLength(1480);
    EXPECT_EQ(settings.PaperWidth(), 1000);
    EXPECT_EQ(settings.PaperLength(), 1480);
    // Default is accepted without being on the device's list, unlike B5 above.
    settings.SetPaperSize(TBRPaperSize::Default);
    EXPECT_EQ(settings.PaperSize(), TBRPaperSize::Default);
    EXPECT_EQ(PaperCode(TBRPaperSize::Custom), 256);
    EXPECT_EQ(PaperSizeFromCode(43), TBRPaperSize::PostcardJap);
    EXPECT_EQ(DefaultPrinterPaperSize(&device), TBRPaperSize::A4);
    // Without a device there is nothing to ask, and the answer is Default.
    EXPECT_EQ(DefaultPrinterPaperSize(nullptr), TBRPaperSize::Default);
}

TEST(PrinterSettingsTest, ReadingCanBeCancelledAndApplyingVetoed)
{
    TTestPrinterDevice device;
    device.Mode.Copies = 3;
    TPrinterSettings settings;
    // The handler has to be in place before SetPrinter, whose first reading it cancels. Copies
    // then stays at 1 instead of the device's 3.
    settings.OnGetPrinterSettings = [](TPrinterSettings&, bool& cancel, TDeviceMode&) { cancel = true; };
    settings.SetPrinter(&device);
    EXPECT_EQ(settings.Copies(), 1);
    settings.OnGetPrinterSettings = nullptr;
    settings.ReadBack();
    EXPECT_EQ(settings.Copies(), 3);
    settings.OnApplyPrinterSettings = [](TPrinterSettings&, bool& cancel, TDeviceMode&) { cancel = true; };
    // The settings hold 3 copies by now, so a 3 in Applied would show that the veto was passed
    // over.
    settings.ApplySettings();
    EXPECT_EQ(device.Applied.Copies, 1);   // untouched default of the test device
}

namespace {
// Overrides just the two texts that make up its entry in the save dialog, "PDF (*.PDF)|*.PDF".
class TPdfNamedFilter : public TBRExportFilter {
public:
    using TBRExportFilter::TBRExportFilter;
    QString Name() const override { return QStringLiteral("PDF"); }
    QString FileExtension() const override { return QStringLiteral("PDF"); }
};
} // namespace

TEST(ExportFilterTest, LibraryListsTheSavedPageFileFirst)
{
    // The program's own library may hold the filters other tests registered: it only has to
    // stay as it was.
    const size_t registered = ExportFilterLibrary().Filters().size();
    TBRExportFilterLibrary library;
    EXPECT_EQ(library.SaveDialogFilterString(), QStringLiteral("Brevant file(*.BRP)|*.BRP"));
    const TBRExportFilterClass pdf = ExportFilterClassOf<TPdfNamedFilter>(QStringLiteral("TPdfNamedFilter"));
    library.AddFilter(pdf);
    // Adding the same class twice must leave one entry, or the dialog would list the format twice.
    library.AddFilter(pdf);
    EXPECT_EQ(library.Filters().size(), 1u);
    EXPECT_EQ(library.SaveDialogFilterString(), QStringLiteral("Brevant file(*.BRP)|*.BRP|PDF (*.PDF)|*.PDF"));
    // The extension is looked up without regard to case: the filter itself says "PDF".
    ASSERT_TRUE(library.GetFilterByExtension(QStringLiteral("pdf")));
    EXPECT_FALSE(library.GetFilterByExtension(QStringLiteral("xml")));
    library.RemoveFilter(pdf);
    EXPECT_TRUE(library.Filters().empty());
    EXPECT_EQ(ExportFilterLibrary().Filters().size(), registered) << "a library of its own";
}

TEST(ExportFilterTest, BaseFilterIsActiveBetweenStartAndFinish)
{
    TBRExportFilter filter(QStringLiteral("out.txt"));
    EXPECT_EQ(filter.Name(), QStringLiteral("Abstract filter"));
    EXPECT_EQ(filter.Description(), QStringLiteral("Abstract non-working export filter"));
    EXPECT_FALSE(filter.Active());
    // The filter is not active yet, and the call must pass without effect.
    filter.EndPage();   // comes before the first page
    filter.Start(2100, 2970, QFont());
    EXPECT_TRUE(filter.Active());
    filter.NewPage();
    filter.TextOut(0, 0, QFont(), Qt::white, Qt::AlignLeft, QStringLiteral("x"));
    filter.EndPage();
    filter.Finish();
    EXPECT_FALSE(filter.Active());
    // The base filter accepts every call of a run, the text included, but puts nothing into the
    // document.
    EXPECT_TRUE(filter.finalDoc.isEmpty());
    EXPECT_EQ(SaveTypeExtension(TPrevSaveType::stXLSX), QStringLiteral(".XLSX"));
}
