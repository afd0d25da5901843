#pragma once
// The folder picker over the system's folder browser: a title, the folder the browser is
// rooted at and the one selected when it opens (special folders or a path), where it shows,
// and a selection event that may set the status text and the OK button's state.
//
//     TSHBrowseForFolderEx browse(this);
//     browse.Caption = u"出力先フォルダの選択"_s;
//     browse.SelectFolder = sfManual;
//     browse.SelectFolderName = lastFolder;
//     if (browse.Execute()) lastFolder = browse.FolderName;

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

enum TRootFolder { rfDesktop, rfManual, rfDrives, rfDesktopDir, rfFavorites, rfPrograms, rfRecent, rfSendTo,
                   rfStartMenu, rfStartup, rfTemplates };
enum TSelectFolder { sfDesktop, sfManual, sfDrives, sfDesktopDir, sfFavorites, sfPrograms, sfRecent, sfSendTo,
                     sfStartMenu, sfStartup, sfTemplates };
enum TSHBrowseOption { sboDontGoBelowDomain = 1, sboReturnFSAncestors = 2, sboReturnOnlyFSDirs = 4,
                       sboStatusTextAndShowPath = 8, sboStatusText = 16 };
// Scoped: the terminal notices name their own ssNone (TShutdownStatus).
enum class TShowStyle { ssNone, ssCenterScreen, ssClient };
enum TOKButtonState { obsDefault, obsEnabled, obsDisabled };

// Path: the selected folder (empty when it has none); ShowText and OKButtonState may be set.
using TSHBrowseEvent = std::function<void(const QString& Path, QString& ShowText, TOKButtonState& OKButtonState)>;

class TSHBrowseForFolderEx {
public:
    explicit TSHBrowseForFolderEx(QWidget* owner = nullptr) : FOwner(owner) {}

    QString Caption;
    TRootFolder RootFolder = rfDesktop;
    QString RootFolderName;
    TSelectFolder SelectFolder = sfDrives;
    QString SelectFolderName;
    int Options = sboReturnOnlyFSDirs;
    TShowStyle ShowStyle = TShowStyle::ssClient;
    TSHBrowseEvent OnSelectionChanged;

    // Results of Execute.
    QString FolderName;    // file-system path
    QString DisplayName;

    // Runs the browser modally; true when a folder was chosen.
    bool Execute();

    // The folder a kind stands for here (the desktop when a manual path is not a folder).
    static QString FolderOf(int kind, const QString& manualPath);

private:
    QWidget* FOwner;
};
