/*
 * Asks the user for a folder with Qt's own file dialog, run modally. The root and preselected
 * kinds are first turned into paths, which decide where the dialog starts. One handler then serves
 * each change of selection: it lets OnSelectionChanged alter the status text and the accept
 * button. The result is left in FolderName and DisplayName, both emptied at the start, so a
 * cancelled run leaves them empty.
 */
#include "app/forms/BrowseForFolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

namespace {
// Qt can name a standard folder that was never created; the home folder then takes its place.
QString Location(QStandardPaths::StandardLocation l)
{
    const QString path = QStandardPaths::writableLocation(l);
    return QDir(path).exists() ? path : QDir::homePath();
}
} // namespace

QString TSHBrowseForFolderEx::FolderOf(int kind, const QString& manualPath)
{
    switch (kind) {
    // The emptiness test matters: QDir takes an empty path as the current directory, which would
    // pass as existing.
    case rfManual: return !manualPath.isEmpty() && QDir(manualPath).exists() ? manualPath : Location(QStandardPaths::DesktopLocation);
    case rfDrives: return QDir::rootPath();
    case rfPrograms:
    case rfStartMenu: return Location(QStandardPaths::ApplicationsLocation);
    case rfDesktop:
    case rfDesktopDir: return Location(QStandardPaths::DesktopLocation);
    default: return QDir::homePath();   // favourites, recent, send-to, start-up, templates
    }
}

bool TSHBrowseForFolderEx::Execute()
{
    FolderName.clear();
    DisplayName.clear();
    QFileDialog dialog(FOwner, Caption);
    dialog.setObjectName(QStringLiteral("SHBrowseForFolder"));
    // A native dialog would offer no layout for the status label and no button box to search.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    if (Options & sboReturnOnlyFSDirs) dialog.setOption(QFileDialog::ShowDirsOnly);
    const QString root = FolderOf(RootFolder, RootFolderName);
    const QString selected = FolderOf(SelectFolder, SelectFolderName);
    dialog.setDirectory(selected.startsWith(root) ? selected : root);
    auto* status = new QLabel(&dialog);
    status->setObjectName(QStringLiteral("StatusText"));
    if (auto* grid = dialog.layout()) grid->addWidget(status);
    auto selectionChanged = [&](const QString& path) {
        QString text = (Options & sboStatusTextAndShowPath) ? path : QString();
        TOKButtonState state = obsDefault;
        if (OnSelectionChanged) OnSelectionChanged(path, text, state);
        if (Options & (sboStatusTextAndShowPath | sboStatusText)) status->setText(text);
        if (auto* box = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Open) ? box->button(QDialogButtonBox::Open) : box->button(QDialogButtonBox::Ok))
                if (state != obsDefault) ok->setEnabled(state == obsEnabled);
    };
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, selectionChanged);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, selectionChanged);
    if (ShowStyle == TShowStyle::ssCenterScreen) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect area = s->availableGeometry();
            // A third of the spare height goes above: 1040 high with a 440 dialog leaves 200
            // above, 400 below.
            dialog.move(area.center().x() - dialog.width() / 2, area.top() + (area.height() - dialog.height()) / 3);
        }
    } else if (ShowStyle == TShowStyle::ssClient && FOwner) {
        dialog.move(FOwner->mapToGlobal(QPoint(0, 0)));
    }
    // The signals report changes only, so the starting folder is passed in by hand.
    selectionChanged(dialog.directory().absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QString chosen = dialog.selectedFiles().constFirst();
    const QFileInfo info(chosen);
    // A path ending in a slash, such as "/", has no file name and is shown whole.
    DisplayName = info.fileName().isEmpty() ? chosen : info.fileName();
    if (info.isDir()) FolderName = info.absoluteFilePath();
    return true;
}
