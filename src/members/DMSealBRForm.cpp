#include "members/DMSealBRForm.h"

using namespace Qt::StringLiterals;

TDMSealBRForm::TDMSealBRForm(const std::vector<TDMAddress>& addresses) : TDMReport(u"ＤＭ印刷"_s, addresses)
{
    // 15 mm above and below leave 267 mm: six labels of 44.5 mm.
    BandReport1.Page().SetNativeMargins(120, 150, 120, 150);
    BandReport1.Page().SetColumns(2);
    BandReport1.Page().SetColumnSpace(6);
    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    detail.Size().SetNativeHeight(445);
    PlaceSeal(detail);
}
