/*
 * Runs Qt's print dialog on the QPrinter behind a printer device. Execute first copies the public
 * fields into the printer and the dialog and, once the user confirms, fills the fields again from
 * the printer and the device mode. An event filter places the window and calls OnShow, while
 * OnClose is called after a confirmed and a cancelled dialog alike. Without a Qt printer Execute
 * returns false before either event.
 */
#include "reportengine/PrintDialog.h"

#include "reportengine/PrinterDevice.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

Q_LOGGING_CATEGORY(lcPrintDialog, "orvan.reportengine.printdialog")

namespace {

// Centres the dialog when it is first shown and fires the dialog's show event.
class TCentreOnShow : public QObject {
public:
    TCentreOnShow(QWidget* Dialog, const TBRCommonDialog& Owner) : QObject(Dialog), FOwner(Owner)
    {
        Dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // A window hidden and shown again gets another Show event; FDone keeps it from being moved
        // back and OnShow from being called twice.
        if (Event->type() == QEvent::Show && !FDone) {
            FDone = true;
            auto* dialog = static_cast<QWidget*>(Watched);
            if (const QScreen* screen = dialog->screen())
                dialog->move(TBRCommonDialog::CentredPosition(dialog->frameGeometry().size(), screen->geometry()));
            if (FOwner.OnShow)
                FOwner.OnShow();
        }
        // False lets the dialog handle the event as well.
        return false;
    }

private:
    const TBRCommonDialog& FOwner;
    bool FDone = false;
};

} // namespace

QPoint TBRCommonDialog::CentredPosition(QSize Window, const QRect& Screen)
{
    // A 400 by 300 window on a 1920 by 1080 screen at the origin goes to x 760, y 260.
    return QPoint(Screen.left() + (Screen.width() - Window.width()) / 2,
                  Screen.top() + (Screen.height() - Window.height()) / 3);
}

void TBRPrintDialog::SetCopies(int Value)
{
    // The value is kept even without a printer; Execute applies it later if it is positive.
    FCopies = Value;
    if (QPrinter* printer = FPrinter ? FPrinter->QtPrinter() : nullptr; printer && Value > 0)
        printer->setCopyCount(Value);
}

bool TBRPrintDialog::Execute()
{
    QPrinter* printer = FPrinter ? FPrinter->QtPrinter() : nullptr;
    if (!printer) {
        qCWarning(lcPrintDialog) << "no printer to set up";
        return false;
    }
    QPrintDialog dialog(printer, FParent);
    QAbstractPrintDialog::PrintDialogOptions options;
    // poDisablePrintToFile wins when both flags are set.
    options.setFlag(QAbstractPrintDialog::PrintToFile, (Options & poPrintToFile) && !(Options & poDisablePrintToFile));
    options.setFlag(QAbstractPrintDialog::PrintPageRange, Options & poPageNums);
    options.setFlag(QAbstractPrintDialog::PrintSelection, Options & poSelection);
    options.setFlag(QAbstractPrintDialog::PrintCollateCopies);
    options.setFlag(QAbstractPrintDialog::PrintShowPageSize);
    dialog.setOptions(options);
    if (MinPage > 0 || MaxPage > 0)
        dialog.setMinMax(MinPage, MaxPage);
    printer->setCollateCopies(Collate != 0);
    if (FCopies > 0)
        printer->setCopyCount(FCopies);
    printer->setPrintRange(PrintRange == TPrintRange::prSelection ? QPrinter::Selection
                           : PrintRange == TPrintRange::prPageNums ? QPrinter::PageRange
                                                                   : QPrinter::AllPages);
    // 3 to 5 is passed on; 0 to 0 and 5 to 3 are not.
    if (FromPage > 0 && FromPage <= ToPage)
        printer->setFromTo(FromPage, ToPage);
    // Declared after the dialog, so it is destroyed first and leaves its parent's children;
    // otherwise the dialog would delete an object on the stack.
    TCentreOnShow centre(&dialog, *this);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (OnClose)
        OnClose();
    if (!confirmed)
        return false;

    // The chosen printer becomes the device's, with the settings made in the dialog.
    const TDeviceMode chosen = FPrinter->GetDeviceMode().value_or(TDeviceMode{});
    const int index = int(FPrinter->Printers().indexOf(printer->printerName()));
    if (index >= 0 && index != FPrinter->PrinterIndex()) {
        FPrinter->SetPrinterIndex(index);
        FPrinter->SetDeviceMode(chosen);
    }
    // Changing the index can replace the QPrinter, so the earlier pointer may no longer be valid.
    printer = FPrinter->QtPrinter();
    PrintToFile = printer->outputFormat() == QPrinter::PdfFormat;
    PrintRange = printer->printRange() == QPrinter::Selection   ? TPrintRange::prSelection
                 : printer->printRange() == QPrinter::PageRange ? TPrintRange::prPageNums
                                                                : TPrintRange::prAllPages;
    FromPage = printer->fromPage();
    ToPage = printer->toPage();
    FCopies = printer->copyCount();
    dmFields = chosen.Fields;
    OutputBin = chosen.DefaultSource;
    PaperSize = chosen.PaperSize;
    Paperwidth = chosen.PaperWidth;
    Paperlength = chosen.PaperLength;
    Orientation = chosen.Orientation;
    PrintQuality = chosen.PrintQuality;
    ColorOption = chosen.Color;
    DuplexCode = chosen.Duplex;
    // Codes 2 and 3 are the two-sided ones; a mode that does not list duplex keeps the default 1
    // and gives false.
    Duplex = chosen.Duplex != 1;
    Collate = chosen.Collate;
    return true;
}
