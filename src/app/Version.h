#pragma once
// Version numbers: the version block of a program file, the program's own four-part
// version, a parsed and comparable version number (the schema upgrade decides with it which
// steps a database still needs), and the letters of the cast result levels.

#include <QHash>
#include <QString>

// The section of a program file (ELF) that holds its version block, the build's stand-in for
// a version resource. The block is UTF-8 text, one "path=value" line per entry:
// "\VarFileInfo\Translation" (language and code page, four hexadecimal digits each),
// "\StringFileInfo\" + language and code page + "\" + entry name for the string table, and
// "\FileFlagsMask", "\FileFlags", "\FileOS", "\FileType", "\FileSubtype" (decimal) for the
// fixed part.
inline constexpr char VersionSectionName[] = ".orvan_version";

// The version block of a program file. A file without one (or unreadable) has no version
// information: every string is empty, every number 0, and Language "未定義の言語".
class TVersion {
public:
    explicit TVersion(const QString& FileName);

    bool HasVersionInfo() const { return FHandle; }

    QString FileVersion() const { return StringEntry("FileVersion"); }
    QString FileVerStr() const { return StringEntry("FileVersion"); }
    QString ProductVersion() const { return StringEntry("ProductVersion"); }
    QString ProductVerStr() const { return StringEntry("ProductVersion"); }
    QString Comments() const { return StringEntry("Comments"); }
    QString CompanyName() const { return StringEntry("CompanyName"); }
    QString FileDescription() const { return StringEntry("FileDescription"); }
    QString InternalName() const { return StringEntry("InternalName"); }
    QString LegalCopyright() const { return StringEntry("LegalCopyright"); }
    QString LegalTradeMarks() const { return StringEntry("LegalTrademarks"); }
    QString OriginalFilename() const { return StringEntry("OriginalFilename"); }
    QString PrivateBuild() const { return StringEntry("PrivateBuild"); }
    QString ProductName() const { return StringEntry("ProductName"); }
    QString SpecialBuild() const { return StringEntry("SpecialBuild"); }

    quint32 FileFlags() const { return FixedEntry("FileFlags") & FixedEntry("FileFlagsMask"); }
    quint32 FileOS() const { return FixedEntry("FileOS"); }
    quint32 FileType() const { return FixedEntry("FileType"); }
    quint32 SubType() const { return FixedEntry("FileSubtype"); }

    // The Japanese names of the fixed part and of the translation.
    QString StrFileFlag() const;
    QString StrFileOS() const;
    QString StrFileType() const;
    QString StrSubType() const;
    QString Language() const;
    QString CharSet() const;

private:
    QString StringEntry(const char* Name) const;
    quint32 FixedEntry(const char* Name) const;

    bool FHandle = false;
    QHash<QString, QString> FVersionInfo;    // the block's entries by path
    quint16 FSize = 0;
    quint16 FLanguage = 0;
    quint16 FCharSet = 0;
    QString FLangChar;
};

// A four-part version number major.minor.release.build.
class TVersionNo {
public:
    TVersionNo() = default;                            // "0.0.0.0"
    explicit TVersionNo(const QString& Text) { SetVersionString(Text); }

    int MajorNo() const { return FMajorNo; }
    int MinorNo() const { return FMinorNo; }
    int ReleaseNo() const { return FReleaseNo; }
    int BuildNo() const { return FBuildNo; }
    void SetMajorNo(int Value);
    void SetMinorNo(int Value);
    void SetReleaseNo(int Value);
    void SetBuildNo(int Value);

    // Always the four numbers joined by ".".
    QString VersionString() const { return FVersionString; }
    // Parses Text: without a "." it counts as "0.0.0.0"; the first part is the major number,
    // the next two parts (when a further "." follows) minor and release, the rest the build;
    // a part that is not a number is 0. "3.5" gives 3.0.0.5, "1.2.3.4.5" gives 1.2.3.0.
    void SetVersionString(const QString& Text);

    bool Equal(const TVersionNo& a) const { return FVersionString == a.FVersionString; }
    // Part by part from the major number, as signed integers.
    bool GreaterThan(const TVersionNo& a) const;

private:
    void Rebuild();

    int FMajorNo = 0;
    int FMinorNo = 0;
    int FReleaseNo = 0;
    int FBuildNo = 0;
    QString FVersionString = QStringLiteral("0.0.0.0");
};

// The program's own file version, e.g. "4.0.0.98".
QString ProgramVersion();

// The letter of a result level: 0 "AA", 1 "A", 2 "B", 3 "C", 4 "D", 5 "E", else one blank.
QString ResultLevelName(int Level);
