// Shared main of every test binary: a QApplication on the offscreen platform (or on an X server
// of the binary's own), fixed fonts.
#include "platform/NetworkScope.h"
#include "platform/ProcessSetup.h"
#include "platform/db/Database.h"
#include "platform/db/EmbeddedEngine.h"

#include <QApplication>
#include <gtest/gtest.h>

#ifdef ORVAN_TEST_XSERVER
#include "support/PrivateXServer.h"

#include <cstdio>
#include <optional>
#endif

int main(int argc, char** argv)
{
    bool ownServer = false;
#ifdef ORVAN_TEST_XSERVER
    // A binary of the window system's own behaviour runs on an X server of its own at the staff's
    // screen size; listing its cases needs none.
    std::optional<TPrivateXServer> x;
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen"))) {
        x.emplace(1366, 768);
        if (x->Display().isEmpty()) {
            std::fprintf(stderr, "the private X server (Xvfb) did not start\n");
            return 1;
        }
        qputenv("DISPLAY", x->Display());
        qputenv("QT_QPA_PLATFORM", "xcb");
        ownServer = true;
    }
#endif
    // The offscreen platform, by default with the binary's screen and no window frames; a caller
    // may give it a screen of its own ("offscreen:configfile=screen.json").
    if (!ownServer && !qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        qputenv("QT_QPA_PLATFORM", ORVAN_TEST_PLATFORM);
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
