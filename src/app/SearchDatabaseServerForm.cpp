/*
 * Finds a database server by UDP broadcast and confirms each answer by opening the database it
 * names. Execute binds the socket and runs the dialog; the show event sends the first request and
 * starts the timer. From then on a timeout or a candidate that fails to open leads to NextTry,
 * which asks again or gives up, while ReadAnswers ends the dialog once a candidate opens.
 */
#include "app/SearchDatabaseServerForm.h"

#include "app/UdpService.h"
#include "platform/NetworkScope.h"
#include "platform/db/Database.h"

#include <QLabel>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QUdpSocket>
#include <QVBoxLayout>

namespace {

const QString AnswerMarker = QStringLiteral("$$DatabaseName ");

bool OpenDatabase(const QString& databaseName)
{
    // Any std::exception from attaching or detaching counts as "does not open", so a bad candidate
    // costs a try and does not end the search.
    try {
        TDatabase db;
        db.Attach(databaseName);
        db.Detach();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

TSearchDatabaseServerForm::TSearchDatabaseServerForm(QWidget* parent, TServerSearchSettings settings)
    : QDialog(parent), FSettings(std::move(settings)), IdUDPServer1(std::make_unique<QUdpSocket>())
{
    if (!FSettings.TestOpen) FSettings.TestOpen = OpenDatabase;
    setWindowTitle(QStringLiteral("サーバー探索"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    Label1 = new QLabel(QStringLiteral("サーバーを探しています"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("MS UI Gothic"));
    font.setPixelSize(20);
    font.setBold(true);
    Label1->setFont(font);
    Label1->setStyleSheet(QStringLiteral("color: green"));
    BitBtn1 = new QPushButton(QStringLiteral("キャンセル"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(BitBtn1, 0, Qt::AlignCenter);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrCancel); });

    Timer1.setInterval(FSettings.RetryInterval);
    connect(&Timer1, &QTimer::timeout, this, &TSearchDatabaseServerForm::Timer1Timer);
    connect(IdUDPServer1.get(), &QUdpSocket::readyRead, this, &TSearchDatabaseServerForm::ReadAnswers);
}

TSearchDatabaseServerForm::~TSearchDatabaseServerForm() = default;

int TSearchDatabaseServerForm::Execute(QString& DatabaseName)
{
    // Bound before exec(), because the show event already sends the first request through this
    // socket.
    IdUDPServer1->bind(QHostAddress::AnyIPv4, FSettings.ListenPort, QUdpSocket::ShareAddress);
    const int result = exec();
    Timer1.stop();
    IdUDPServer1->close();
    if (result == mrOk) DatabaseName = FDatabaseName;
    return result;
}

void TSearchDatabaseServerForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    RetryCount = 5;
    ShowRetryCount();
    SendRequest();
    Timer1.start();
}

void TSearchDatabaseServerForm::ShowRetryCount()
{
    Label1->setText(QStringLiteral("サーバーを探しています(%1)").arg(RetryCount));
}

void TSearchDatabaseServerForm::SendRequest()
{
    // Addresses that MayReach turns down are skipped, yet the try still counts.
    for (const QString& address : FSettings.BroadcastAddresses)
        if (MayReach(QHostAddress(address)))
            IdUDPServer1->writeDatagram(QByteArrayLiteral("$$Request @@DatabaseName "), QHostAddress(address),
                                        FSettings.RequestPort);
}

void TSearchDatabaseServerForm::NextTry()
{
    // The show event sent the request for count 5; calls finding 5, 4, 3 and 2 send the other
    // four, and the one finding 1 aborts.
    if (RetryCount-- == 1) {
        done(mrAbort);
        return;
    }
    ShowRetryCount();
    SendRequest();
    Timer1.start();
}

void TSearchDatabaseServerForm::Timer1Timer()
{
    Timer1.stop();
    NextTry();
}

void TSearchDatabaseServerForm::ReadAnswers()
{
    // An answer that arrives while a candidate is being opened waits for the test to end.
    if (FTesting) return;
    // NextTry may close the dialog inside this loop; isVisible() then leaves the remaining
    // datagrams unread.
    while (IdUDPServer1->hasPendingDatagrams() && isVisible()) {
        // Reading one byte past the limit lets the size check below tell an oversized datagram
        // from one that just fits.
        const QNetworkDatagram datagram = IdUDPServer1->receiveDatagram(TUdpService::MaxDatagramSize + 1);
        // Latin-1 gives one character per byte, so the marker's position in the text is also its
        // offset in the raw data.
        const QString text = QString::fromLatin1(datagram.data());
        const qsizetype marker = text.indexOf(AnswerMarker);
        if (marker < 0 || datagram.data().size() > TUdpService::MaxDatagramSize) continue;
        // Stopped so that no timeout uses up a try while the candidate is being tested.
        Timer1.stop();
        const QString path = DecodeDatabaseName(datagram.data().mid(marker + AnswerMarker.size()));
        FDatabaseName = QHostAddress(datagram.senderAddress().toIPv4Address()).toString() + u':' + path;
        FTesting = true;
        const bool opened = !path.isEmpty() && FSettings.TestOpen(FDatabaseName);
        FTesting = false;
        if (opened) {
            done(mrOk);
            return;
        }
        NextTry();
    }
}
