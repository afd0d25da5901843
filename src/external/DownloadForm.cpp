#include "external/DownloadForm.h"

#include "app/PromptService.h"
#include "external/HttpTransfer.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QLabel>
#include <QPointer>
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
    QSettings ini(localSettingsFile, QSettings::IniFormat);
    ini.beginGroup(u"Download"_s);
    return {ini.value(u"FtpServer"_s).toString(), ini.value(u"FtpUser"_s).toString(),
            ini.value(u"FtpPassword"_s).toString(), ini.value(u"HttpsHost"_s).toString(),
            ini.value(u"CaFile"_s).toString()};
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

TDownloadForm::~TDownloadForm()
{
    if (FTransfer.joinable()) FTransfer.join();
}

int TDownloadForm::Execute(TDownloadProtocol protocol)
{
    FProtocol = protocol;
    return exec() == mrOk ? 1 : 2;
}

void TDownloadForm::showEvent(QShowEvent* e)
{
    TBaseForm::showEvent(e);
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
    const TTransferLimits limits{.ConnectSeconds = 20, .TotalSeconds = 600, .CaFile = FSettings.CaFile};
    FRunning = true;
    QPointer<TDownloadForm> self(this);
    FTransfer = std::thread([self, url, user, password, mode, target, limits] {
        const TDownloadResult result = DownloadFile(url, user, password, mode, target, limits);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, result] { if (self) self->Finished(result.Ok, result.Error); },
            Qt::QueuedConnection);
    });
}

void TDownloadForm::Finished(bool ok, const QString& error)
{
    FRunning = false;
    if (FTransfer.joinable()) FTransfer.join();
    if (ok) {
        done(mrOk);
        return;
    }
    Prompt().Error(u"サーバーに接続できませんでした\r"_s + error);
    done(mrCancel);
}
