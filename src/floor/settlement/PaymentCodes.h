#pragma once
// The payment codes of the sales records the settlement writes and reads back.

constexpr int scCash = 0, scUrikake = 200, scTatekae = 300, scAdvanceRefund = 700, scAdvanceCash = 800;
