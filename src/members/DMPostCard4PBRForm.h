#pragma once
// "ＤＭ（はがき×４）": a sheet of four printed postcards (200 by 296 mm) in two columns; the
// boxes of the postal code are printed on the cards.
//
//     TDMPostCard4PBRForm sheet(addresses);
//     sheet.Preview();

#include "members/DMReport.h"

class TDMPostCard4PBRForm : public TDMReport {
public:
    explicit TDMPostCard4PBRForm(const std::vector<TDMAddress>& addresses);

    static constexpr int PerPage = 4;
};
