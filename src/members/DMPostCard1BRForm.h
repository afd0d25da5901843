#pragma once
// "ＤＭ（手製はがき）" and "ＤＭ（官製はがき）": one postcard (100 by 148 mm) a page; on a plain
// card the seven boxes of the postal code are framed in red, the printed card has its own.
//
//     TDMPostCard1BRForm cards(addresses, true);
//     cards.Preview();

#include "members/DMReport.h"

class TDMPostCard1BRForm : public TDMReport {
public:
    TDMPostCard1BRForm(const std::vector<TDMAddress>& addresses, bool framed);

    static constexpr int PerPage = 1;
};
