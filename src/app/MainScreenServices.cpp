/*
 * Builds the registry empty at the first call; later calls share it.
 */
#include "app/MainScreenServices.h"

TMainScreenServices& MainScreenServices()
{
    static TMainScreenServices services;
    return services;
}
