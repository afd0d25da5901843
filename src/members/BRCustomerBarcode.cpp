/*
 * Connects the barcode painter to the report engine, taking the text from the current record each
 * time the control is printed.
 */
#include "members/BRCustomerBarcode.h"

#include "members/CustomerBarcodeBars.h"
#include "reportengine/BRDataSet.h"
#include "reportengine/BRPrinter.h"
#include "reportengine/BandReport.h"

void TBRCustomerBarcode::PrintAt(int OfsX, int OfsY)
{
    // Only the report's final pass draws, and FOutputCount rises only when a barcode was drawn. A
    // field the data set does not know is treated like an empty one.
    if (!FBRPrinter || !FParentReport || !IsEnabled() || !DataSet || !FParentReport->FinalPass()
        || !FBRPrinter->Canvas())
        return;
    const int field = DataSet->FindField(DataField);
    const QString barcode = field < 0 ? QString() : DataSet->FieldValue(field).toString();
    if (barcode.isEmpty())
        return;
    const double left = OfsX + Size().NativeLeft(), top = OfsY + Size().NativeTop();
    // Native units are tenths of a millimetre.
    const double unit = FBRPrinter->XSize(1000.0) / 100.0;
    // 1000 native units are 100 mm, so their printed width divided by 100 is one millimetre.
    PaintCustomerBarcode(*FBRPrinter->Canvas(), QPointF(FBRPrinter->XPos(left), FBRPrinter->YPos(top)), unit, barcode);
    ++FOutputCount;
}
