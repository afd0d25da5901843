/*
 * Tests named settings by writing through a filer and looking at the stored text, or by planting
 * text and reading it through a filer. The fixture gives each test a manager on an ini file in its
 * own temporary folder; Raw and RawRead reach the same file through QSettings, past the code under
 * test. Item adds throwaway settings to section S for cases that the built-in items don't cover.
 * Where an error box is expected, its answer has to be arranged before the call that opens it.
 */
#include "app/NamedSettings.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QBuffer>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class NamedSettingsTest : public ::testing::Test {
protected:
    // The order of these members matters: File is built from Dir and Manager from File. They are
    // destroyed in reverse, so the manager is gone before the folder is removed.
    QTemporaryDir Dir;
    QString File = Dir.filePath(QStringLiteral("Orvan4Local.ini"));
    std::unique_ptr<TRegManager> Manager = CreateLocalRegManager(File);

    // Writes a raw value as another tool (or a hand edit) would have left it.
    void Raw(const QString& section, const QString& key, const QString& value)
    {
        // The QSettings object is local so that its destructor writes the value out before Raw
        // returns.
        QSettings ini(File, QSettings::IniFormat);
        ini.setValue(section + QLatin1Char('/') + key, value);
    }
    QString RawRead(const QString& section, const QString& key)
    {
        QSettings ini(File, QSettings::IniFormat);
        return ini.value(section + QLatin1Char('/') + key).toString();
    }
    // The name serves as both item name and key, so Raw(S, name) plants the value that this item
    // reads.
    TRegFiler& Item(const QString& name, const QString& defaultValue)
    {
        Manager->RegItems().Add({name, QStringLiteral("S"), name, defaultValue});
        return Manager->GetRegFiler(name);
    }
};

// Closes the error box the next call opens and records its text.
void AnswerErrorBox(QString& text)
{
    // The handler keeps a reference to text, so the caller's string must outlive the box. A modal
    // window of another kind is left open and text stays as it was.
    AnswerNextModal([&text](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            box->buttons().first()->click();
        }
    });
}

TEST_F(NamedSettingsTest, ItemsOfTheLocalSettingsFile)
{
    // Missing keys read their defaults.
    EXPECT_EQ(Manager->GetRegFiler(QStringLiteral("BackupPath")).AsString(), QString());   // the data folder's "Backup/"
    EXPECT_EQ(Manager->GetRegFiler(QStringLiteral("StyleName")).AsString(), QStringLiteral("Glow"));
    EXPECT_EQ(Manager->GetRegFiler(QStringLiteral("OrderPaperCount")).AsInteger(), 5);
    EXPECT_FALSE(Manager->GetRegFiler(QStringLiteral("WithSalesB")).AsBoolean());
    // Written values come back, under the item's own section and key.
    Manager->GetRegFiler(QStringLiteral("orderpapercount")).SetAsInteger(3);   // names ignore case
    Manager->GetRegFiler(QStringLiteral("DatabaseName")).SetAsString(QStringLiteral("server:/data/Orvan4.FDB"));
    Manager->GetRegFiler(QStringLiteral("WithoutBNominate")).SetAsBoolean(true);
    EXPECT_EQ(Manager->GetRegFiler(QStringLiteral("OrderPaperCount")).AsInteger(), 3);
    // The item's name is not its place in the file: section and key are separate texts, and the
    // raw read proves which ones are used.
    EXPECT_EQ(RawRead(QStringLiteral("オーダー用紙"), QStringLiteral("印刷枚数")), QStringLiteral("3"));
    // True is stored as the digit 1, not as a word.
    EXPECT_EQ(RawRead(QStringLiteral("女子ランク集計"), QStringLiteral("B指名を売上から除外")), QStringLiteral("1"));
    EXPECT_EQ(RawRead(QStringLiteral("SYSTEM"), QStringLiteral("DatabaseName")), QStringLiteral("server:/data/Orvan4.FDB"));
}

TEST_F(NamedSettingsTest, BooleanReadingRules)
{
    // A null stored value means the key is absent and the default decides. Once a key exists the
    // default has no say: "abc" reads as false even with a default of True. The two sides also
    // differ on numbers, as "2" is false as a default but true when stored.
    struct Case { const char* defaultValue; const char* stored; bool expected; };
    const Case cases[] = {
        {"True", nullptr, true}, {"1", nullptr, true}, {"yEs", nullptr, true}, {"False", nullptr, false},
        {"", nullptr, false}, {"2", nullptr, false},   // only the words and "1" count as a true default
        {"False", "1", true}, {"False", "2", true}, {"True", "0", false}, {"True", "abc", false},
        // Stored words and any non-zero number mean true, whoever wrote them.
        {"False", "TRUE", true}, {"False", "true", true}, {"False", "yes", true}, {"False", "256", true},
        {"True", "FALSE", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name per row, B0, B1 and so on, keeps one row's stored value from reaching the
        // next.
        const QString name = QStringLiteral("B%1").arg(n++);
        if (c.stored) Raw(QStringLiteral("S"), name, QString::fromLatin1(c.stored));
        EXPECT_EQ(Item(name, QString::fromLatin1(c.defaultValue)).AsBoolean(), c.expected)
            << "default " << c.defaultValue << " stored " << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(NamedSettingsTest, IntegersAndStrings)
{
    Raw(QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("x12"));
    // The default 7 is not used, because it stands in for a missing key and not for an unreadable
    // value.
    EXPECT_EQ(Item(QStringLiteral("I"), QStringLiteral("7")).AsInteger(), 0);   // not a number
    TRegFiler& list = Item(QStringLiteral("L"), QString());
    list.WriteStrings({QStringLiteral("一"), QString(), QStringLiteral("a,b")});
    // The stale entry shows that ReadStrings replaces the list rather than adding to it.
    QStringList back{QStringLiteral("stale")};
    list.ReadStrings(back);
    EXPECT_EQ(back, QStringList({QStringLiteral("一"), QString(), QStringLiteral("a,b")}));
    // The count has a key of its own and includes the empty string in the middle, which would
    // otherwise be lost on reading.
    EXPECT_EQ(RawRead(QStringLiteral("S"), QStringLiteral("L_ItemCount")), QStringLiteral("3"));
}

TEST_F(NamedSettingsTest, DamagedCountsReadOnlyWhatTheFileHolds)
{
    // A count of two billion once meant two billion openings of the file: a hang at start-up.
    TRegFiler& list = Item(QStringLiteral("L"), QString());
    // Two strings make two entries plus the count, which gives the three keys that bound the
    // result below.
    list.WriteStrings({QStringLiteral("a"), QStringLiteral("b")});
    Raw(QStringLiteral("S"), QStringLiteral("L_ItemCount"), QStringLiteral("2000000000"));
    QStringList back;
    list.ReadStrings(back);
    ASSERT_LE(back.size(), 3);   // the section holds three keys
    EXPECT_EQ(back.mid(0, 2), QStringList({QStringLiteral("a"), QStringLiteral("b")}));

    TRegFiler& stream = Item(QStringLiteral("D"), QString());
    // The largest 32-bit signed number, with just one line of data behind it. The missing lines
    // must add nothing: hex 41 and 42 give exactly "AB".
    Raw(QStringLiteral("S"), QStringLiteral("D_c"), QStringLiteral("2147483647"));
    Raw(QStringLiteral("S"), QStringLiteral("D_d0"), QStringLiteral("4142"));
    QByteArray bytes;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadWrite);
    stream.ReadStream(in);
    EXPECT_EQ(bytes, QByteArray("AB"));
}

TEST_F(NamedSettingsTest, FontKeepsNameSizeAndColour)
{
    TRegFiler& filer = Item(QStringLiteral("F"), QString());
    QFont font(QStringLiteral("Noto Sans CJK JP"), 14);
    filer.WriteFont(font, QColor(Qt::red));
    // Name, size and colour all start out different from the written ones, so a read that did
    // nothing would fail.
    QFont read(QStringLiteral("Other"), 9);
    QColor color(Qt::black);
    filer.ReadFont(read, color);
    EXPECT_EQ(read.family(), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(read.pointSize(), 14);
    EXPECT_EQ(color, QColor(Qt::red));
    // Only the size is damaged. The font passed in already holds 14 from the first read, and that
    // is the size kept.
    Raw(QStringLiteral("S"), QStringLiteral("F_FontSize"), QStringLiteral("big"));
    filer.ReadFont(read, color);
    EXPECT_EQ(read.pointSize(), 14);   // not a number: the size stays
}

TEST_F(NamedSettingsTest, StreamsInHexLines)
{
    TRegFiler& filer = Item(QStringLiteral("D"), QString());
    QByteArray bytes;
    // The values run from 0 to 32 * 7 = 224, so none wraps. The first three bytes are 00, 07 and
    // 0E, and the last, alone on the second line, is E0.
    for (int i = 0; i < 33; ++i) bytes.append(char(i * 7));
    QBuffer out(&bytes);
    out.open(QIODevice::ReadOnly);
    filer.WriteStream(out);
    // 33 bytes make one line of 64 digits and one of 2.
    EXPECT_EQ(RawRead(QStringLiteral("S"), QStringLiteral("D_c")), QStringLiteral("2"));
    EXPECT_EQ(RawRead(QStringLiteral("S"), QStringLiteral("D_d0")).size(), 64);
    EXPECT_EQ(RawRead(QStringLiteral("S"), QStringLiteral("D_d1")), QStringLiteral("E0"));
    EXPECT_EQ(RawRead(QStringLiteral("S"), QStringLiteral("D_d0")).left(6), QStringLiteral("00070E"));
    QByteArray back("pre");
    QBuffer in(&back);
    in.open(QIODevice::ReadWrite);
    // A buffer opens at position 0; without the seek the data would overwrite "pre".
    in.seek(3);
    filer.ReadStream(in);
    EXPECT_EQ(back, QByteArray("pre") + bytes);   // appended at the stream's position

    // An empty stream clears the value instead of leaving the old bytes to be read back.
    QByteArray none;
    QBuffer empty(&none);
    empty.open(QIODevice::ReadOnly);
    filer.WriteStream(empty);
    QByteArray after;
    QBuffer again(&after);
    again.open(QIODevice::ReadWrite);
    filer.ReadStream(again);
    EXPECT_TRUE(after.isEmpty());
    // RawRead gives an empty string for an absent key as well as for an empty one, so either way
    // of clearing passes.
    EXPECT_EQ(RawRead(QStringLiteral("S"), QStringLiteral("D_d0")), QString());

    // A pair of digits that is not hexadecimal reads as a zero byte.
    Raw(QStringLiteral("S"), QStringLiteral("D_c"), QStringLiteral("1"));
    Raw(QStringLiteral("S"), QStringLiteral("D_d0"), QStringLiteral("41ZZ42"));
    QByteArray odd;
    QBuffer oddBuffer(&odd);
    oddBuffer.open(QIODevice::ReadWrite);
    filer.ReadStream(oddBuffer);
    // The length is given because the literal would otherwise end at its zero byte.
    EXPECT_EQ(odd, QByteArray("A\0B", 3));
}

TEST_F(NamedSettingsTest, UnknownNamesAndMissingFilesShowAnErrorAndChangeNothing)
{
    QString shown;
    // Armed first, since the lookup does not return until its box is closed.
    AnswerErrorBox(shown);
    TRegFiler& filer = Manager->GetRegFiler(QStringLiteral("OrderPaper"));   // only a prefix of an item name
    EXPECT_EQ(shown, QStringLiteral("[' OrderPaper '] is invalid."));
    // An unknown name still yields a usable filer, which reads as 0, empty and false, so callers
    // need no null check.
    EXPECT_EQ(filer.AsInteger(), 0);
    EXPECT_EQ(filer.AsString(), QString());
    EXPECT_FALSE(filer.AsBoolean());
    filer.SetAsString(QStringLiteral("x"));   // writes nothing
    // No file exists at the start and reading creates none, so its absence proves that the write
    // was dropped.
    EXPECT_FALSE(QFile::exists(File));

    // The item is known here but the manager has no file name: one box appears and the read falls
    // back on the default.
    TRegManager noFile;
    noFile.SetRegType(rtIni);
    noFile.RegItems().Add({QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("def")});
    // Cleared so that the previous text can't pass for a new box.
    shown.clear();
    AnswerErrorBox(shown);
    EXPECT_EQ(noFile.GetRegFiler(QStringLiteral("A")).AsString(), QStringLiteral("def"));
    EXPECT_EQ(shown, QStringLiteral("can not create Inifile object."));

    TRegManager noRegDir;   // the per-user store needs its folder name
    noRegDir.RegItems().Add({QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("def")});
    shown.clear();
    AnswerErrorBox(shown);
    EXPECT_EQ(noRegDir.GetRegFiler(QStringLiteral("A")).AsString(), QStringLiteral("def"));
    EXPECT_EQ(shown, QStringLiteral("can not create Registry object."));
}

TEST_F(NamedSettingsTest, PerUserStoreKeepsStreamsWhole)
{
    // On Unix this sends per-user settings to the temporary folder, and it must come before the
    // store opens them, or the test would write to the user's own configuration.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.path());
    TRegManager store;   // registry mode is the default
    store.SetRegDir(QStringLiteral("Software\\Orvan\\Test"));
    store.RegItems().Add({QStringLiteral("P"), QStringLiteral("Layout"), QStringLiteral("Panel"), QStringLiteral("0")});
    store.GetRegFiler(QStringLiteral("P")).SetAsInteger(12);
    EXPECT_EQ(store.GetRegFiler(QStringLiteral("P")).AsInteger(), 12);
    // In the ini form 100 bytes would take four lines, three of 32 bytes and one of 4; here only
    // the round trip is checked.
    QByteArray bytes(100, 'x');
    QBuffer out(&bytes);
    out.open(QIODevice::ReadOnly);
    store.GetRegFiler(QStringLiteral("P")).WriteStream(out);
    QByteArray back;
    QBuffer in(&back);
    in.open(QIODevice::ReadWrite);
    store.GetRegFiler(QStringLiteral("P")).ReadStream(in);
    EXPECT_EQ(back, bytes);
    // The path holds for the whole process, so it is put back for later tests. The checks above
    // are EXPECTs, which don't return, so this runs even when one fails.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

TEST_F(NamedSettingsTest, EmptySectionOrKeyReadsTheDefault)
{
    // Any item would do: ReadText and WriteText take their own section and key. An empty section
    // reads the default passed in, and an empty key makes the write do nothing, so no file
    // appears.
    TRegFiler& filer = Manager->GetRegFiler(QStringLiteral("StyleName"));
    EXPECT_EQ(filer.ReadText(QString(), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    filer.WriteText(QStringLiteral("S"), QString(), QStringLiteral("v"));
    EXPECT_FALSE(QFile::exists(File));
}

} // namespace
