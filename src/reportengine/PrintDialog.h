#pragma once
// The print dialog of the report engine: Qt's print dialog on the printer object's printer,
// centred on the screen, returning besides the page range and copies the device settings the
// user chose (paper source and size, orientation, quality, colour, duplex, collation).
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;
class TPrinterDevice;

// What every dialog of the engine shares: its show and close events and the centring.
class TBRCommonDialog {
public:
    virtual ~TBRCommonDialog() = default;
    virtual bool Execute() = 0;

    // A dialog is placed a third of the free height from the top, centred across.
    static QPoint CentredPosition(QSize Window, const QRect& Screen);

    bool Ctl3D = true;
    int HelpContext = 0;
    std::function<void()> OnShow;
    std::function<void()> OnClose;
};

// A dialog that works on a printer device.
class TBRBasePrintDialog : public TBRCommonDialog {
public:
    explicit TBRBasePrintDialog(TPrinterDevice* Printer) : FPrinter(Printer) {}

protected:
    TPrinterDevice* FPrinter;
};

enum TPrintDialogOption : unsigned {
    poPrintToFile = 0x1, poPageNums = 0x2, poSelection = 0x4, poWarning = 0x8, poHelp = 0x10, poDisablePrintToFile = 0x20
};
enum class TPrintRange { prAllPages, prSelection, prPageNums };

class TBRPrintDialog : public TBRBasePrintDialog {
public:
    explicit TBRPrintDialog(TPrinterDevice* Printer, QWidget* Parent = nullptr)
        : TBRBasePrintDialog(Printer), FParent(Parent) {}

    // Runs the dialog; false when cancelled (nothing changed), true with the choices taken.
    bool Execute() override;

    int FromPage = 0;
    int ToPage = 0;
    int Collate = 0;
    unsigned Options = 0;
    bool PrintToFile = false;
    TPrintRange PrintRange = TPrintRange::prAllPages;
    int MinPage = 0;
    int MaxPage = 0;
    int PrintQuality = 0;
    int ColorOption = 0;
    int OutputBin = 0;
    int PaperSize = 0;
    bool Duplex = false;
    double Paperwidth = 0;
    double Paperlength = 0;
    unsigned dmFields = 0;
    int Orientation = 1;
    int DuplexCode = 1;

    int Copies() const { return FCopies; }
    // Also the printer's number of copies.
    void SetCopies(int Value);

private:
    QWidget* FParent;
    int FCopies = 0;
};
