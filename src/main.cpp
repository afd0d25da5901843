#include "startup/Startup.h"
#include "startup/WindowListing.h"
#include "platform/ClockFile.h"
#include "platform/ProcessSetup.h"
#include "platform/db/ClientShutdown.h"

int main(int argc, char** argv)
{
    PrepareProcess();
    FollowClockFileFromEnvironment();
    TApplication application(argc, argv);
    const auto listing = TWindowListing::FromEnvironment();
    int result = 0;
    {
        TStartup startup(QApplication::arguments().mid(1));
        result = startup.Run();
    }
    // The client library goes last, after the program's own close.
    ShutdownClient();
    return result;
}
