#pragma once
// The cash drawer as the frame sees it. The receipt devices live in a layer above the
// frame; at start-up that layer registers how the drawer is opened (the exchange log row,
// then the device), and the base forms and the floor screen call DrawerOpen for Alt+D and
// Pause. Until something is registered an opening does nothing.

#include <functional>

// The reason of a drawer opening (stored as the exchange log's status).
enum TDrawerStatus {
    dsExchange, dsCheck, dsCheckCancel, dsCashIn, dsCashOut, dsAmountCheck, dsExchangeIn,
    dsCollectionBill, dsAdvance
};

using TDrawerOpener = std::function<void(TDrawerStatus)>;

// Installs the opener (an empty one removes it); returns the previous one.
TDrawerOpener SetDrawerOpener(TDrawerOpener opener);
void DrawerOpen(TDrawerStatus status);
