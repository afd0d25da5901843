// The server's end of business waits for its clients under "終了要求送信中": on loopback, one
// client that closes as told and one terminal that never answers.
#include "app/SocketDataModule.h"
#include "startup/ClientShutdownDialog.h"
#include "support/RecordedPrompts.h"
#include "support/ScreenFixture.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

class ClientShutdownDialogTest : public ::testing::Test {
protected:
    // shutdownWait: how long the server waits for its clients.
    void Connect(int shutdownWait)
    {
        TSocketOptions options;
        options.Port = 0;
        options.ShutdownWait = shutdownWait;
        Server = std::make_unique<TSocketDataModule>(stServer, QString(), options);
        options.Port = Server->ServerPort();
        options.LocalAddress = QHostAddress(u"127.0.0.2"_s);
        Obedient = std::make_unique<TSocketDataModule>(stClient, u"127.0.0.1"_s, options);
        // It closes once the notice has been handled, as its floor screen does.
        QObject::connect(Obedient.get(), &TSocketDataModule::ShutDownReceived,
                         [this] { QTimer::singleShot(0, [this] { Obedient.reset(); }); });
        ASSERT_TRUE(Silent.bind(QHostAddress(u"127.0.0.3"_s)));
        Silent.connectToHost(u"127.0.0.1"_s, Server->ServerPort());
        ASSERT_TRUE(WaitUntil([&] { return Server->ConnectionCount() == 2 && Obedient->ClientConnected(); }));
    }

    // Runs the dialog; what it showed while it waited, and what it returned.
    QStringList Run(const std::function<void(TClientShutdownDialog&)>& whileWaiting = {})
    {
        TClientShutdownDialog dialog;
        QTimer::singleShot(0, [&] {
            Shown = dialog.isVisible() ? dialog.windowTitle() + u' ' + dialog.Label1->text() : QString();
            if (whileWaiting) whileWaiting(dialog);
        });
        const QStringList remaining = dialog.Execute(*Server);
        EXPECT_FALSE(dialog.isVisible());
        return remaining;
    }

    TScreenGuard Screen;
    TPromptsInstalled Prompts;
    std::unique_ptr<TSocketDataModule> Server, Obedient;
    QTcpSocket Silent;
    QString Shown;
};

// Mend: the end of business waited for its clients without bound and showed nothing; a
// terminal that never answered held the server's close for ever.
TEST_F(ClientShutdownDialogTest, StopsWaitingAfterItsTimeAndNamesTheTerminalsThatDidNotClose)
{
    Connect(3000);
    // However long the obedient client takes to close on a loaded machine, the wait goes on
    // until it has, and ends with its time held by the silent one.
    const QStringList remaining = Run([this](TClientShutdownDialog&) {
        EXPECT_TRUE(WaitUntil([this] { return Server->ConnectionCount() == 1; }));
    });
    EXPECT_EQ(Shown, u"終了要求送信中 クライアントを終了しています"_s);
    EXPECT_EQ(Obedient, nullptr) << "the client that was told closed";
    ASSERT_EQ(remaining.size(), 1);
    EXPECT_TRUE(remaining[0].endsWith(u"127.0.0.3"_s)) << remaining[0].toStdString();
    ASSERT_EQ(Prompts->Prompts.size(), 1u);
    EXPECT_EQ(Prompts->Prompts[0].Kind, TPromptKind::Warning);
    EXPECT_EQ(Prompts->Prompts[0].Text, u"次の端末が終了要求に応答しませんでした。\r"_s + remaining[0]);
}

TEST_F(ClientShutdownDialogTest, CancelEndsTheWaitAtOnce)
{
    Connect(30000);
    QElapsedTimer waited;
    waited.start();
    const QStringList remaining = Run([](TClientShutdownDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(u"BitBtn1"_s), Qt::LeftButton);
    });
    EXPECT_LT(waited.elapsed(), 20000);
    // Whoever had not closed by then is named; the silent one is among them.
    EXPECT_TRUE(std::any_of(remaining.begin(), remaining.end(),
                            [](const QString& address) { return address.endsWith(u"127.0.0.3"_s); }))
        << remaining.join(u' ').toStdString();
}

TEST_F(ClientShutdownDialogTest, EndsQuietlyWhenEveryClientHasClosed)
{
    Connect(30000);
    Silent.disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return Server->ConnectionCount() == 1; }));
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(Run().isEmpty());
    EXPECT_LT(waited.elapsed(), 20000) << "the wait ends with the last client";
    EXPECT_TRUE(Prompts->Prompts.empty());
}

} // namespace
