/*
 * Describes one printed postcard as the detail band, which the page's two columns and two rows
 * turn into a sheet of four.
 */
#include "members/DMPostCard4PBRForm.h"

using namespace Qt::StringLiterals;

TDMPostCard4PBRForm::TDMPostCard4PBRForm(const std::vector<TDMAddress>& addresses)
    : TDMReport(u"ＤＭ（はがき×４）"_s, addresses)
{
    TBRPage& page = BandReport1.Page();
    page.SetPaperSize(TBRPaperSize::Custom);
    page.SetNativeMargins(0, 0, 0, 0);
    page.SetUnits(TBRUnit::Native);
    // Native units are tenths of a millimetre: 2960 holds two bands of 1480, and two columns of
    // them make the four of PerPage.
    page.SetWidth(2000);
    page.SetLength(2960);
    page.SetColumns(2);
    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(1480);
    PlaceCard(detail, 0, 0, false);
}
