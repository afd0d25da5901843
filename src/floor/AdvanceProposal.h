#pragma once
// The amount the advance at check-in proposes for what a party's sets will cost: the base
// with service charge, card fee (a card company) or cash discount (cash), and tax, each
// rounded as the shared settings say.
//
//     const TAdvanceProposal p = ProposeAdvance(base, pattern, seisanClass, tax);   // p.Amount, p.CardFee

#include "platform/Currency.h"

class TTaxDataModule;

struct TAdvanceProposal {
    Currency Amount;
    Currency CardFee;      // 0 for cash
};

// seisanClass: 800 cash, 100..199 a card company. pattern: the service-rate pattern 0..4.
TAdvanceProposal ProposeAdvance(Currency base, int pattern, int seisanClass, const TTaxDataModule& tax);
