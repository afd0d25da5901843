#pragma once
// What the direct-mail reports share: the members' addresses as report rows (postal code and
// its seven boxes, three address lines, name, customer barcode), the layout of a label and of
// a postcard, and a preview that neither saves nor loads pages. TDMSealBRForm,
// TDMPostCard1BRForm and TDMPostCard4PBRForm lay these out on their paper.
//
//     TDMSealBRForm seals(DMAddresses(members, 0, barcodeOf));
//     seals.Preview();

#include "reportengine/BRPreviewReport.h"
#include "reportengine/BandReport.h"
#include "reportengine/ReportRows.h"

#include <functional>
#include <vector>

class TQueryRows;

struct TDMAddress {
    QString Post;                    // "HomePost" as stored
    QString Addr1, Addr2, Addr3;
    QString Name;
    QString Barcode;                 // empty when no barcode can be made
};

// The postal code without "-" as a number (0 when it is none) and the address lines trimmed
// and joined, as the barcode takes them.
using TBarcodeOf = std::function<QString(int zip, const QString& address)>;

// The members' addresses in the search's order; with last > 0 only the last ones (a test print).
std::vector<TDMAddress> DMAddresses(const TQueryRows& members, int last, const TBarcodeOf& barcodeOf);
// The columns of a search DMAddresses reads.
QStringList DMAddressColumns();

class TDMReport {
public:
    virtual ~TDMReport();

    // Nothing prints for no members.
    void Preview();

    TBandReport BandReport1;

protected:
    TDMReport(const QString& title, const std::vector<TDMAddress>& addresses);

    // A label of the given size at the top-left of band: postal code, address, name, barcode.
    void PlaceSeal(TBRCustomBand& band);
    // A postcard at left, top of band: the code's seven boxes (framed in red when asked), the
    // address, the barcode under it, and the name.
    void PlaceCard(TBRCustomBand& band, double left, double top, bool framed);

    TBRRowsDataSet FRows;
};
