/*
 * Lays out the direct-mail report with one address card per postcard page; framed selects the
 * title and is passed on to the card's layout.
 */
#include "members/DMPostCard1BRForm.h"

using namespace Qt::StringLiterals;

TDMPostCard1BRForm::TDMPostCard1BRForm(const std::vector<TDMAddress>& addresses, bool framed)
    : TDMReport(framed ? u"ＤＭ（手製はがき）"_s : u"ＤＭ（官製はがき）"_s, addresses)
{
    BandReport1.Page().SetPaperSize(TBRPaperSize::PostcardJap);
    BandReport1.Page().SetNativeMargins(0, 0, 0, 0);
    TBRBand& detail = BandReport1.CreateBand(TBRBandType::rbDetail);
    // In tenths of a millimetre: 148 mm, the full height of a Japanese postcard, as the margins
    // are zero.
    detail.Size().SetNativeHeight(1480);
    PlaceCard(detail, 0, 0, framed);
}
