#pragma once
// "ＤＭ印刷" on labels: A4 portrait, two columns of six labels 90 by 44.5 mm.
//
//     TDMSealBRForm seals(addresses);
//     seals.Preview();

#include "members/DMReport.h"

class TDMSealBRForm : public TDMReport {
public:
    explicit TDMSealBRForm(const std::vector<TDMAddress>& addresses);

    static constexpr int PerPage = 12;
};
