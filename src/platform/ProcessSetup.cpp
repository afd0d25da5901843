/*
 * Points TZ at the system's zone file unless already set.
 */
#include "platform/ProcessSetup.h"

#include <QtGlobal>

void PrepareProcess()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}
