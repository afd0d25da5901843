// Shared main of every test binary: a QApplication on the offscreen platform, fixed fonts.
#include "platform/NetworkScope.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The offscreen platform; a caller may give it a screen of its own size to grab at
    // ("offscreen:configfile=screen.json").
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareProcess();
    // Every packet of a test stays on this machine, whatever a test's settings say.
    ConfineToLoopback();
    // Screen tests lay out and grab at a fixed resolution.
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // The build's folders unless the caller chose others.
    if (!qEnvironmentVariableIsSet("ORVAN_TEST_TEMPLATE_DIR"))
        qputenv("ORVAN_TEST_TEMPLATE_DIR", ORVAN_TEST_TEMPLATE_DIR);
    if (!qEnvironmentVariableIsSet("TMPDIR"))
        qputenv("TMPDIR", ORVAN_TEST_TMPDIR);
    QApplication app(argc, argv);
    PrepareEmbeddedEngine();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
