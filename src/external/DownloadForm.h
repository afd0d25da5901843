#pragma once
// "プログラムダウンロード中": fetches the new program "$Orvan4$.exe" into the program's folder
// by active FTP, passive FTP ("Orvan4.exe" on the download server) or HTTPS
// ("/download/download4.php" on the download host), on the download's worker, while the dialog
// shows its message and a running bar. Every way goes over TLS with the server's certificate
// verified (FTP with AUTH TLS); a host that is not an https:// address is refused before it is
// asked for anything. The file is kept only when it is proved whole (the server announced its
// size, exactly that arrived, and its SHA-256 is the one published beside it) and is a program
// of this platform (its header read, never run); it is written under a temporary name and
// renamed into place only then, so an earlier good download is never replaced by a bad one. 1
// when the new program is in place, 2 otherwise: a failed transfer says
// "サーバーに接続できませんでした" with the reason, a refused file why it cannot be used, each in
// the system's words (the technical cause goes to the log), and nothing is offered for
// installation.
// The server, its account and the HTTPS host come from the terminal's local settings file
// (section "Download"), never from the program; the certificate authorities are the system's
// or those $ORVAN_CA_FILE names (VerifyServers).
//
//     TDownloadForm form(DownloadSettings(localIni), this);
//     if (form.Execute(dpPassiveFTP) == 1) ... start the updater

#include "app/forms/BaseForm.h"
#include "external/HttpTransfer.h"
#include "platform/TransferWorker.h"

#include <QString>

enum TDownloadProtocol { dpActiveFTP = 0, dpPassiveFTP = 1, dpHTTP = 2 };

struct TDownloadSettings {
    QString FtpServer;     // host[:port]
    QString FtpUser, FtpPassword;
    QString HttpsHost;     // "https://host[:port]"
};

// Keys "FtpServer", "FtpUser", "FtpPassword" and "HttpsHost" of section "Download".
TDownloadSettings DownloadSettings(const QString& localSettingsFile);

class TDownloadForm : public TBaseForm {
    Q_OBJECT
public:
    // The program goes to programFolder (the running program's folder by default).
    explicit TDownloadForm(TDownloadSettings settings, QWidget* parent = nullptr, QString programFolder = {});

    int Execute(TDownloadProtocol protocol);

    // A transfer runs: Esc waits for its end.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Start();
    void Finished(const TDownloadResult& result);

    TDownloadSettings FSettings;
    QString FProgramFolder;
    TDownloadProtocol FProtocol = dpPassiveFTP;
    bool FStarted = false, FRunning = false;
    TTransferWorker FWorker;
};
