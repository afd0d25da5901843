/*
 * Keeps the program's single cast pay function, created empty on first use.
 */
#include "reports/daily/CastPayTotal.h"

TCastPayTotal& CastPayTotal()
{
    static TCastPayTotal service;
    return service;
}
