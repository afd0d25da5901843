/*
 * Fills the daily report menu with the rmNippou screens, then, when the terminal mode is tmBack,
 * refuses six of them by key; other modes keep the whole list.
 */
#include "reports/daily/NippouMenuForm.h"

#include "app/DataBaseModule.h"

using namespace Qt::StringLiterals;

TNippouMenuForm::TNippouMenuForm(const TReportScreens& screens, quint8 terminalMode, QWidget* parent)
    : TReportMenuForm(screens, ReportCaption(rsNippouMenu), parent)
{
    setObjectName(u"NippouMenuForm"_s);
    AddScreens(rmNippou);
    if (terminalMode == tmBack)
        for (TReportKey key : {rsReceiptNippou, rsShouhinReceiptNippou, rsShouhinReceiptNippou2, rsSuitouNippou,
                               rsReceiptJournal, rsKadouNippou})
            Refuse(key);
}
