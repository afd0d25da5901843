// The backup window and the restore screen, driven without a running program.
#include "schema/BackupForm.h"
#include "schema/RestoreForm.h"
#include "support/SchemaFixture.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class BackupFormTest : public TSchemaFixture {
protected:
    // The backup subfolder is created here because the restore screen and the tests write into it
    // directly. The three values are the database file, the backup folder and the data folder, the
    // last with its trailing slash.
    TBackupLocations Locations()
    {
        QDir(TempFolder()).mkpath(u"backup"_s);
        return {DatabasePath(), TempFolder() + u"/backup"_s, TempFolder() + u"/"_s};
    }
};

TEST_F(BackupFormTest, SendBackupGoesToTheDataFolderAndShowsItsLines)
{
    // The fixture lets go of the database before the window backs up the same file, and attaches
    // again at the end.
    Db().Detach();
    TBackupForm form(nullptr, Locations());
    EXPECT_TRUE(form.Backup(btSend));
    EXPECT_EQ(form.BackupFileName(), TempFolder() + u"/SendData.fbk"_s);
    EXPECT_TRUE(QFile::exists(form.BackupFileName()));
    // The window speaks Japanese: the service's steps, never its own English lines.
    const QString shown = form.findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText();
    EXPECT_TRUE(shown.contains(u"テーブルを書き出しています"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"バックアップ先 "_s + form.BackupFileName())) << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"gbak"_s) || shown.contains(u"writing"_s)) << shown.toStdString();
    // Backup() was called directly on a form that was not shown, and it must not open the window
    // by itself.
    EXPECT_FALSE(form.isVisible());
    Db().Attach(DatabasePath());
}

TEST_F(BackupFormTest, RestoreScreenListsTheBackupsAndSelectsTheLast)
{
    const TBackupLocations locations = Locations();
    {
        // An empty folder gives no rows and a disabled button. The block destroys this form before
        // the files exist.
        TRestoreForm empty(nullptr, locations);
        EXPECT_EQ(empty.windowTitle(), u"データリストア"_s);
        EXPECT_EQ(empty.findChild<QTreeWidget*>(u"ListView1"_s)->topLevelItemCount(), 0);
        EXPECT_FALSE(empty.findChild<QPushButton*>(u"ExecButton"_s)->isEnabled());
    }
    // The later name is created first, so a list in order of creation would end on 0301 and fail
    // the check for 0302. Empty files are enough, since the list is filled without reading a
    // backup.
    for (const char* name : {"Backup202503020000.fbk", "Backup202503010000.fbk"}) {
        QFile file(locations.BackupFolder + u"/"_s + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TRestoreForm form(nullptr, locations);
    auto* list = form.findChild<QTreeWidget*>(u"ListView1"_s);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->currentItem()->text(0), u"Backup202503020000.fbk"_s);
    EXPECT_TRUE(form.findChild<QPushButton*>(u"ExecButton"_s)->isEnabled());
}

} // namespace
