/*
 * Checks the version values: version texts are split into four numbers, compared and written back
 * as text, and the version block of a built program file is read. TVersionNo is tested on texts
 * alone, while TVersion reads real files: the program named by ORVAN_PROGRAM_FILE, whose block
 * must agree with ProgramVersion(), and files that have no block. The tests share no state, so
 * their order does not matter.
 */
#include "app/Version.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(VersionNo, ParsingRules)
{
    struct Case { const char* text; const char* parsed; };
    // A part that is no number reads as 0 without spoiling the others, so "x.1.2.3" gives 0.1.2.3.
    // With fewer than four parts the last one is the build: "1.2.3" has major 1, minor 2 and build
    // 3, and the release is filled with 0.
    const Case cases[] = {
        {"4.0.0.98", "4.0.0.98"},
        {"3.5", "3.0.0.5"},          // two parts: major and build
        {"1.2.3", "1.2.0.3"},
        {"1.2.3.4.5", "1.2.3.0"},    // the rest "4.5" is not a number
        {"04.0.0.98", "4.0.0.98"},
        {"abc", "0.0.0.0"},
        {"", "0.0.0.0"},
        {"x.1.2.3", "0.1.2.3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVersionNo(QString::fromLatin1(c.text)).VersionString(), QString::fromLatin1(c.parsed)) << c.text;
    const TVersionNo v(QStringLiteral("4.1.2.98"));
    EXPECT_EQ(v.MajorNo(), 4);
    EXPECT_EQ(v.MinorNo(), 1);
    EXPECT_EQ(v.ReleaseNo(), 2);
    EXPECT_EQ(v.BuildNo(), 98);
    EXPECT_EQ(TVersionNo().VersionString(), QStringLiteral("0.0.0.0"));
}

TEST(VersionNo, WritingAPartRebuildsTheText)
{
    TVersionNo v(QStringLiteral("3.0.1.2"));
    // Each setter replaces one part and leaves the other three, so the build 43 written here must
    // still be there after the major number changes to 4.
    v.SetBuildNo(43);
    EXPECT_EQ(v.VersionString(), QStringLiteral("3.0.1.43"));
    v.SetMajorNo(4);
    EXPECT_EQ(v.VersionString(), QStringLiteral("4.0.1.43"));
}

TEST(VersionNo, ComparesNumbersNotText)
{
    auto greater = [](const char* a, const char* b) {
        return TVersionNo(QString::fromLatin1(a)).GreaterThan(TVersionNo(QString::fromLatin1(b)));
    };
    EXPECT_TRUE(greater("3.0.7.171", "3.0.7.2"));     // as text "171" < "2"
    EXPECT_FALSE(greater("3.0.7.2", "3.0.7.171"));
    EXPECT_FALSE(greater("4.0.0.98", "4.0.0.98"));
    EXPECT_TRUE(greater("4.0.0.0", "3.9.9.999"));     // the major number decides first
    EXPECT_TRUE(greater("0.0.0.1", "-1.5.0.0"));      // signed parts
    EXPECT_TRUE(TVersionNo(QStringLiteral("04.0.0.98")).Equal(TVersionNo(QStringLiteral("4.0.0.98"))));
    EXPECT_FALSE(TVersionNo(QStringLiteral("4.0.0.97")).Equal(TVersionNo(QStringLiteral("4.0.0.98"))));
}

TEST(Version, ProgramVersionComesFromTheBuild)
{
    // Fixed text on purpose: it has to be raised together with the version number of the build.
    EXPECT_EQ(ProgramVersion(), QStringLiteral("4.0.0.104"));
}

TEST(ResultLevelName, LettersAndBlank)
{
    const char* letters[] = {"AA", "A", "B", "C", "D", "E"};
    for (int level = 0; level < 6; ++level) EXPECT_EQ(ResultLevelName(level), QString::fromLatin1(letters[level]));
    EXPECT_EQ(ResultLevelName(-1), QStringLiteral(" "));
    EXPECT_EQ(ResultLevelName(6), QStringLiteral(" "));
}

TEST(Version, ProgramFileCarriesItsOwnVersionBlock)
{
    // The start-up caption and the version notices read this; it must match the build.
    const TVersion v(QStringLiteral(ORVAN_PROGRAM_FILE));
    // Stops here without a block, since the comparisons below would then fail one after another
    // for the same reason.
    ASSERT_TRUE(v.HasVersionInfo());
    EXPECT_EQ(v.FileVersion(), ProgramVersion());
    EXPECT_EQ(v.FileVerStr(), ProgramVersion());
    EXPECT_EQ(v.ProductVersion(), ProgramVersion());
    EXPECT_EQ(v.ProductName(), QStringLiteral("Orvan4"));
    EXPECT_EQ(v.OriginalFilename(), QStringLiteral("orvan4"));
    EXPECT_EQ(v.Language(), QStringLiteral("日本語"));
    EXPECT_EQ(v.CharSet(), QStringLiteral("日本"));
    EXPECT_EQ(v.FileType(), 1u);
    EXPECT_EQ(v.StrFileType(), QStringLiteral("アプリケーション"));
    EXPECT_EQ(v.StrFileFlag(), QString());
    EXPECT_EQ(v.StrSubType(), QString());   // only drivers and fonts have sub-types
    EXPECT_EQ(v.LegalCopyright(), QString());
}

TEST(Version, FilesWithoutABlockHaveNoVersion)
{
    // This test program is linked without the block; a text file and a missing file are no
    // program files at all.
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("text.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is split because a hex escape takes in every hex digit that follows, and the E
    // of ELF is one. The file thus begins with the four bytes that mark an ELF program, but
    // nothing valid comes after them.
    file.write("\x7F" "ELF not really");
    file.close();
    for (const QString& name : {QCoreApplication::applicationFilePath(), text, dir.filePath(QStringLiteral("none"))}) {
        const TVersion v(name);
        EXPECT_FALSE(v.HasVersionInfo()) << name.toStdString();
        EXPECT_EQ(v.FileVersion(), QString());
        EXPECT_EQ(v.FileType(), 0u);
        EXPECT_EQ(v.StrFileOS(), QString());
        // The language differs from the other texts: without a block it gives a fixed wording, not
        // an empty string.
        EXPECT_EQ(v.Language(), QStringLiteral("未定義の言語"));
    }
}
