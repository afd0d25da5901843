/*
 * Gives the shared search dialog the viewer's own texts.
 */
#include "reportengine/BRXSearchDlg.h"

TBRXSearchDlg::TBRXSearchDlg(QWidget* Parent) : TSearchDlg(Parent)
{
    SetTexts(QStringLiteral("BRX Text Search"), QStringLiteral("Search for :"), QStringLiteral("Match Case"));
}
