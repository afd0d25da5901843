#include "startup/Startup.h"
#include "platform/ProcessSetup.h"
#include "platform/db/ClientShutdown.h"

int main(int argc, char** argv)
{
    PrepareProcess();
    TApplication application(argc, argv);
    int result = 0;
    {
        TStartup startup(QApplication::arguments().mid(1));
        result = startup.Run();
    }
    // The client library goes last, after the program's own close.
    ShutdownClient();
    return result;
}
