#pragma once
// The server search: broadcasts "$$Request @@DatabaseName " to the UDP service of every server
// terminal, takes the first answer naming a database that really opens, and hands back the
// connection string (the server's address, ":" and the path on the server). Five tries, five
// seconds apart; the user may cancel.
//
//     TSearchDatabaseServerForm form(this, {DataBaseModule().BroadcastAddresses()});
//     QString name;
//     if (form.Execute(name) == mrOk) …

#include <QDialog>
#include <QHostAddress>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QUdpSocket;

struct TServerSearchSettings {
    QStringList BroadcastAddresses;
    quint16 RequestPort = 12347;
    quint16 ListenPort = 22347;
    int RetryInterval = 5000;
    // Opens and closes a candidate; false when it does not open. The database by default.
    std::function<bool(const QString& databaseName)> TestOpen;
};

class TSearchDatabaseServerForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrOk = 1, mrCancel = 2, mrAbort = 3;

    explicit TSearchDatabaseServerForm(QWidget* parent, TServerSearchSettings settings = {});
    ~TSearchDatabaseServerForm() override;

    // Searches; mrOk with DatabaseName set when a database was found, mrAbort when the tries
    // ran out, mrCancel when the user cancelled (DatabaseName unchanged then).
    int Execute(QString& DatabaseName);

private:
    void showEvent(QShowEvent* event) override;
    void SendRequest();
    void ShowRetryCount();
    void Timer1Timer();
    void ReadAnswers();
    // One try used up: close with mrAbort after the last, else ask again.
    void NextTry();

    TServerSearchSettings FSettings;
    QLabel* Label1;
    QPushButton* BitBtn1;
    QTimer Timer1;
    std::unique_ptr<QUdpSocket> IdUDPServer1;
    QString FDatabaseName;
    int RetryCount = 0;
    bool FTesting = false;
};
