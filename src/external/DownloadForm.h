#pragma once
// "プログラムダウンロード中": fetches the new program "$Orvan4$.exe" into the program's folder
// by active FTP, passive FTP ("Orvan4.exe" on the download server) or HTTPS
// ("/download/download4.php" on the download host), on a worker, while the dialog shows its
// message and a running bar. 1 when the file is complete in place, 2 otherwise; a failed
// transfer says "サーバーに接続できませんでした" with the reason and leaves no broken file.
// The server, its account and the HTTPS host come from the terminal's local settings file
// (section "Download"), never from the program.
//
//     TDownloadForm form(DownloadSettings(localIni), this);
//     if (form.Execute(dpPassiveFTP) == 1) ... start the updater

#include "app/forms/BaseForm.h"

#include <QString>
#include <memory>
#include <thread>

enum TDownloadProtocol { dpActiveFTP = 0, dpPassiveFTP = 1, dpHTTP = 2 };

struct TDownloadSettings {
    QString FtpServer;     // host[:port]
    QString FtpUser, FtpPassword;
    QString HttpsHost;     // "https://host[:port]"
    QString CaFile;        // certificates to trust in place of the system's, for a private host
};

// Keys "FtpServer", "FtpUser", "FtpPassword", "HttpsHost" and "CaFile" of section "Download".
TDownloadSettings DownloadSettings(const QString& localSettingsFile);

class TDownloadForm : public TBaseForm {
    Q_OBJECT
public:
    // The program goes to programFolder (the running program's folder by default).
    explicit TDownloadForm(TDownloadSettings settings, QWidget* parent = nullptr, QString programFolder = {});
    ~TDownloadForm() override;

    int Execute(TDownloadProtocol protocol);

    // A transfer runs: Esc waits for its end.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Start();
    void Finished(bool ok, const QString& error);

    TDownloadSettings FSettings;
    QString FProgramFolder;
    TDownloadProtocol FProtocol = dpPassiveFTP;
    bool FStarted = false, FRunning = false;
    std::thread FTransfer;
};
