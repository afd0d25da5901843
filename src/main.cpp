#include "startup/Startup.h"
#include "startup/Translations.h"
#include "startup/WindowListing.h"
#include "platform/ClockFile.h"
#include "platform/ProcessSetup.h"
#include "platform/SystemClock.h"
#include "platform/db/ClientShutdown.h"

int main(int argc, char** argv)
{
    PrepareProcess();
    FollowClockFileFromEnvironment();
    // A program following a test clock never sets the machine's clock from it.
    if (qEnvironmentVariableIsEmpty("ORVAN_CLOCK_FILE")) AllowSystemClockChanges();
    TApplication application(argc, argv);
    InstallJapaneseTranslations(application);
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
