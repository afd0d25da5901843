/*
 * Keeps the one opener in a function-local static, so it exists, empty, before any registration.
 */
#include "app/DrawerService.h"

namespace {
TDrawerOpener& Opener()
{
    static TDrawerOpener opener;
    return opener;
}
} // namespace

TDrawerOpener SetDrawerOpener(TDrawerOpener opener)
{
    return std::exchange(Opener(), std::move(opener));
}

void DrawerOpen(TDrawerStatus status)
{
    if (Opener()) Opener()(status);
}
