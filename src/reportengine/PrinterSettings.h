#pragma once
// The printer's device settings as a report printer sees them (TPrinterSettings), the stored
// settings of a report (TBRPrinterSettings), and the paper-size and paper-source tables.
#include <QString>
#include <array>
#include <functional>

class TPrinterDevice;
struct TDeviceMode;
class TBRPrinter;

enum class TBRPaperSize {
    Default, Letter, LetterSmall, Tabloid, Ledger, Legal, Statement, Executive, A3, A4, A4Small, A5, B4, B5,
    Folio, Quarto, br10X14, br11X17, Note, Env9, Env10, Env11, Env12, Env14, CSheet, DSheet, ESheet, EnvDL,
    EnvC5, EnvC3, EnvC4, EnvC6, EnvC65, EnvB4, EnvB5, EnvB6, EnvItaly, EnvMonarch, EnvPersonal, FanfoldUSStd,
    FanfoldGerStd, FanfoldGerLegal, B4ISO, PostcardJap, br9X11, br10X11, br15X11, EnvInvite, Reserved1,
    Reserved2, LetterExtra, LegalExtra, TabloidExtra, A4Extra, LetterTrans, A4Trans, LetterExtraTrans,
    SuperASuperAA4, SuperBSuperBA3, LetterPlus, A4Plus, A5Trans, B5Trans, A3Extra, A5Extra, B5Extra, A2,
    A3Trans, A3ExtraTrans, Custom
};
constexpr int PaperSizeCount = int(TBRPaperSize::Custom) + 1;

enum class TBRBin {
    First, Upper, Lower, Middle, Manual, Envelope, EnvManual, Auto, Tractor, SmallFormat, LargeFormat,
    LargeCapacity, Cassette, Last
};

enum class TPrinterOrientation { poPortrait, poLandscape };

struct TPaperDimension {
    double Width;    // millimetres, portrait
    double Length;
};

// Width and length in millimetres; 0 for Default and Custom.
TPaperDimension PaperDimension(TBRPaperSize Size);
// The device paper code: the ordinal, 256 for Custom.
int PaperCode(TBRPaperSize Size);
// The first size with that code, or Default.
TBRPaperSize PaperSizeFromCode(int Code);
int BinCode(TBRBin Bin);
// The first source with that code, or First.
TBRBin BinFromCode(int Code);

// Arguments: the settings object, the cancel flag, the device mode to read or change.
using TBRPrinterSettingsEvent = std::function<void(class TPrinterSettings& Sender, bool& Cancel, TDeviceMode& Mode)>;

class TPrinterSettings {
public:
    TPrinterSettings() = default;

    TPrinterDevice* Printer() const { return FPrinter; }
    // Stores the printer and, when it has printers, reads their settings back.
    void SetPrinter(TPrinterDevice* Printer);
    // Reads the device's settings back (on a new printer or printer index).
    void ReadBack();
    // Writes the settings into the device before a job starts.
    void ApplySettings();
    bool GetPaperSizeSupported(TBRPaperSize Size) const { return FPaperSizes[size_t(Size)]; }

    QString Device() const { return FDevice; }
    QString Driver() const { return FDriver; }
    QString Port() const { return FPort; }
    int Index() const { return FIndex; }

    // Guarded setters: a value the device does not list is ignored.
    int Copies() const { return FCopies; }
    void SetCopies(int Value);
    bool Duplex() const { return FDuplex; }
    void SetDuplex(bool Value);
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value);
    TBRBin OutputBin() const { return FOutputBin; }
    void SetOutputBin(TBRBin Value);
    TBRPaperSize PaperSize() const { return FPaperSize; }
    void SetPaperSize(TBRPaperSize Value);
    // Native units (tenths of a millimetre): the table for a listed size, else the stored size.
    int PaperWidth() const;
    int PaperLength() const;
    void SetPaperWidth(int Value) { FPaperWidth = Value; }
    void SetPaperLength(int Value) { FPaperLength = Value; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }

    int PixelsPerX() const { return FPixelsPerX; }
    int PixelsPerY() const { return FPixelsPerY; }
    int LeftOffset() const { return FLeftOffset; }
    int TopOffset() const { return FTopOffset; }
    int PrinterDPI() const { return FPrinterdpi; }
    int MaxExtentX() const { return 0; }
    int MaxExtentY() const { return 0; }
    int MinExtentX() const { return 0; }
    int MinExtentY() const { return 0; }

    bool PrintMetafile = false;
    bool UseStandardPrinter = false;
    bool UseExtendedDuplex = false;
    int ExtendedDuplex = 0;
    bool UseCustomBinCode = false;
    int CustomBinCode = 0;
    int PrintQuality = 600;
    int Collate = 0;
    int ColorOption = 2;
    int MemoryLimit = 250000;
    bool UseCustomPaperCode = false;
    int CustomPaperCode = 0;
    TBRPrinterSettingsEvent OnGetPrinterSettings;
    TBRPrinterSettingsEvent OnApplyPrinterSettings;

private:
    int FIndex = -1;
    QString FDevice, FDriver, FPort;
    bool FHasMode = false;
    uint32_t FModeFields = 0;
    int FCopies = 1;
    bool FDuplex = false;
    int FPrinterdpi = 0;
    TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
    TBRBin FOutputBin = TBRBin::First;
    TBRPaperSize FPaperSize = TBRPaperSize::A4;
    std::array<bool, PaperSizeCount> FPaperSizes{};
    int FPaperWidth = 0, FPaperLength = 0;
    int FPixelsPerX = 0, FPixelsPerY = 0;
    int FTopOffset = 0, FLeftOffset = 0;
    TPrinterDevice* FPrinter = nullptr;
    QString FTitle;
};

// The stored printer settings of a report.
class TBRPrinterSettings {
public:
    int Copies = 1;
    bool Duplex = false;
    TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
    TBRBin OutputBin = TBRBin::Auto;
    TBRPaperSize PaperSize = TBRPaperSize::Letter;
    int PrinterIndex = -1;
    QString Title;
    int FirstPage = 0;
    int LastPage = 0;
    bool PrintMetafile = false;
    bool UseStandardPrinter = false;
    bool UseExtendedDuplex = false;
    int ExtendedDuplex = 0;
    int MemoryLimit = 1000000;
    int PrintQuality = 600;
    int Collate = 0;
    int ColorOption = 2;
    bool UseCustomBinCode = false;
    int CustomBinCode = 0;
    bool UseCustomPaperCode = false;
    int CustomPaperCode = 0;

    // Gives the printer object these settings field by field.
    void ApplySettings(TBRPrinter& Printer) const;
};

// The default printer's paper size, Default when it cannot be read.
TBRPaperSize DefaultPrinterPaperSize(TPrinterDevice* Printer);
