/*
 * Runs one program download behind a modal dialog and turns its outcome into 1 or 2. Execute
 * stores the protocol and opens the dialog, showEvent starts the transfer shortly after, Start
 * queues it on the worker, and Finished ends the dialog with the result that Execute translates.
 * FRunning is set from the queueing until Finished and keeps the dialog open for that time.
 */
#include "external/DownloadForm.h"

#include "app/OperationLog.h"
#include "app/PromptService.h"
#include "platform/ProgramFile.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int DesignWidth = 474, DesignHeight = 213;
const QString TargetName = u"$Orvan4$.exe"_s;

} // namespace

TDownloadSettings DownloadSettings(const QString& localSettingsFile)
{
    // A missing file or key gives empty strings here, not an error.
    QSettings ini(localSettingsFile, QSettings::IniFormat);
    ini.beginGroup(u"Download"_s);
    return {ini.value(u"FtpServer"_s).toString(), ini.value(u"FtpUser"_s).toString(),
            ini.value(u"FtpPassword"_s).toString(), ini.value(u"HttpsHost"_s).toString()};
}

TDownloadForm::TDownloadForm(TDownloadSettings settings, QWidget* parent, QString programFolder)
    : TBaseForm(u"DownloadForm"_s, parent), FSettings(std::move(settings)),
      FProgramFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : std::move(programFolder))
{
    setWindowTitle(u"プログラムダウンロード中"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    resize(DesignWidth, DesignHeight);
    setStyleSheet(u"TDownloadForm { background-color: #87CEEB; }"_s);
    auto* label = new QLabel(u"新しいプログラムをダウンロード中です。"_s, this);
    label->setObjectName(u"Label2"_s);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont(u"Meiryo UI"_s, 16));
    label->setGeometry(0, 40, DesignWidth, 40);
    auto* animation = new QProgressBar(this);
    animation->setObjectName(u"Animate1"_s);
    animation->setRange(0, 0);
    animation->setTextVisible(false);
    animation->setGeometry((DesignWidth - 272) / 2, 110, 272, 24);
    if (CloseButton()) CloseButton()->hide();
}

int TDownloadForm::Execute(TDownloadProtocol protocol)
{
    // Stored before exec, because Start reads it once the dialog is showing.
    FProtocol = protocol;
    return exec() == mrOk ? 1 : 2;
}

void TDownloadForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
    // A window can receive more than one show event; FStarted keeps this to one transfer per form
    // object. The delay gives the dialog time to paint its message first.
    if (!FStarted) {
        FStarted = true;
        QTimer::singleShot(300, this, [this] { Start(); });
    }
}

void TDownloadForm::reject()
{
    if (!FRunning) TBaseForm::reject();
}

void TDownloadForm::Start()
{
    const QString target = FProgramFolder + u'/' + TargetName;
    QString url, user, password;
    if (FProtocol == dpHTTP) {
        url = FSettings.HttpsHost + u"/download/download4.php"_s;
    } else {
        url = u"ftp://"_s + FSettings.FtpServer + u"/Orvan4.exe"_s;
        user = FSettings.FtpUser;
        password = FSettings.FtpPassword;
    }
    const TFtpMode mode = FProtocol == dpActiveFTP ? TFtpMode::Active : TFtpMode::Passive;
    // A transfer that stalls below 100 bytes a second for a minute ends; a whole program takes
    // ten minutes at most.
    TTransferLimits limits{.ConnectSeconds = 20, .TotalSeconds = 600, .LowSpeedBytes = 100, .LowSpeedSeconds = 60};
    FRunning = true;
    // The job works on copies of the texts and limits. It is mutable because the cancel flag
    // belongs to the job and can only be put into the limits once the job runs.
    FWorker.Queue([this, url, user, password, mode, target, limits](TTransferJob& job) mutable {
        limits.Cancel = job.CancelFlag();
        // The check answers with an empty text to accept the file by its first bytes, or with the
        // reason for refusing it.
        const TDownloadResult result = DownloadFile(url, user, password, mode, target, limits, [](const QByteArray& head) {
            return IsProgramOfThisPlatform(head) ? QString() : u"受け取ったファイルはこのコンピュータのプログラムではありません"_s;
        });
        job.Deliver([this, result] { Finished(result); });
    });
}

void TDownloadForm::Finished(const TDownloadResult& result)
{
    // Cleared before the prompt and done, so that reject closes the dialog again.
    FRunning = false;
    if (result.Ok) {
        done(mrOk);
        return;
    }
    // The cause goes to the log only; the user is shown Error, under a heading that tells a
    // refused file from a failed transfer.
    OperationLog().WriteLogFile(u"プログラムダウンロード失敗 "_s + result.Error + u"（"_s + result.Cause + u"）"_s);
    Prompt().Error((result.Refused ? u"新しいプログラムを使えません\r"_s : u"サーバーに接続できませんでした\r"_s) + result.Error);
    done(mrCancel);
}
