#include "floor/TableChangeDialog.h"

void TTableChangeDialog::FitToScreen()
{
    const QRect screen = ScreenRect();
    const bool heightTighter = qint64(screen.height()) * 100 / height() < qint64(screen.width()) * 100 / width();
    ScaleCentred(heightTighter ? screen.height() / 768.0 : screen.width() / 1366.0);
}
