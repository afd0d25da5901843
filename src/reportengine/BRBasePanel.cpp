/*
 * Sets the 10 point starting font and ignores a zoom of 0.
 */
#include "reportengine/BRBasePanel.h"

TBRBasePanel::TBRBasePanel()
{
    Font.setPointSize(10);
}

void TBRBasePanel::SetZoom(int Value)
{
    if (Value != 0)
        FZoom = Value;
}
