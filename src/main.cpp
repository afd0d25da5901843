#include "app/Startup.h"

int main(int argc, char** argv)
{
    // With TZ unset glibc re-reads the zone file on every local-time conversion.
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    TApplication application(argc, argv);
    TStartup startup(QApplication::arguments().mid(1));
    return startup.Run();
}
