#include "app/Startup.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    TStartup startup(QApplication::arguments().mid(1));
    return startup.Run();
}
