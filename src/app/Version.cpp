/*
 * Reads the version details embedded in an ELF program file and handles four-part version numbers.
 * Building a TVersion copies one section out of the file and splits it into key=value lines; the
 * accessors then look entries up there and turn numeric codes into Japanese names through small
 * tables. The translation entry is parsed during construction because string entries are filed
 * under its language and character set. TVersionNo stands apart: it parses, compares and reformats
 * dotted numbers without touching a file.
 */
#include "app/Version.h"

#include "VersionInfo.h"

#include <QFile>
#include <QStringList>

#include <cstring>
#include <elf.h>
#include <vector>

namespace {

// The block is at most 64 KiB, like the resource whose size it stands in for.
constexpr qint64 MaxVersionBlock = 0xFFFF;

// Succeeds only when all count elements were read, so a truncated file counts as a failure and a
// caller never goes on with a half-filled buffer.
template <typename T>
bool ReadAt(QFile& file, qint64 offset, T* data, qint64 count)
{
    const qint64 bytes = qint64(sizeof(T)) * count;
    return offset >= 0 && offset + bytes <= file.size() && file.seek(offset)
           && file.read(reinterpret_cast<char*>(data), bytes) == bytes;
}

// The bytes of the version section of a 64-bit ELF file; empty when there is none. Every
// offset and size is checked against the file, which may be anything.
QByteArray ReadVersionSection(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Elf64_Ehdr header;
    // The section table is read below straight into an array of Elf64_Shdr, so the entry size must
    // match exactly. Requiring e_shstrndx below e_shnum also rules out an empty table and keeps
    // the name section's index in range.
    if (!ReadAt(file, 0, &header, 1) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)
        || header.e_shstrndx >= header.e_shnum)
        return {};
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!ReadAt(file, qint64(header.e_shoff), sections.data(), qint64(sections.size())))
        return {};
    const Elf64_Shdr& nameSection = sections[header.e_shstrndx];
    // Compared before the buffer is allocated: a garbage size would otherwise ask for that much
    // memory.
    if (nameSection.sh_size > quint64(file.size()))
        return {};
    QByteArray names(qsizetype(nameSection.sh_size), '\0');
    if (!ReadAt(file, qint64(nameSection.sh_offset), names.data(), names.size()))
        return {};
    for (const Elf64_Shdr& section : sections) {
        // The name offset must lie inside the table; a last name without its own terminator still
        // ends at the NUL that QByteArray keeps behind its data.
        if (section.sh_type != SHT_PROGBITS || section.sh_name >= quint64(names.size())
            || std::strcmp(names.constData() + section.sh_name, VersionSectionName) != 0)
            continue;
        // This limit also lets the size fit the 16-bit FSize.
        if (section.sh_size > quint64(MaxVersionBlock))
            return {};
        QByteArray block(qsizetype(section.sh_size), '\0');
        return ReadAt(file, qint64(section.sh_offset), block.data(), block.size()) ? block : QByteArray();
    }
    return {};
}

// Text that is empty, not a number or beyond the int range counts as 0.
int NumberOf(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

// The text before the next "." of rest as a number, dropping it with its dot; without a
// further dot the part is 0 and nothing is dropped.
int TakePart(QString& rest)
{
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot < 0) return 0;
    const int v = NumberOf(rest.left(dot));
    rest.remove(0, dot + 1);
    return v;
}
}

// The last part is whatever follows the dots already taken, so a short text fills from both ends:
// "1.2" becomes 1.0.0.2. A fifth part spoils the build number: "1.2.3.4.5" leaves "4.5", which
// gives 1.2.3.0. Text without a dot gives 0.0.0.0.
void TVersionNo::SetVersionString(const QString& Text)
{
    QString rest = Text.contains(QLatin1Char('.')) ? Text : QStringLiteral("0.0.0.0");
    FMajorNo = TakePart(rest);
    FMinorNo = TakePart(rest);
    FReleaseNo = TakePart(rest);
    FBuildNo = NumberOf(rest);
    Rebuild();
}

void TVersionNo::SetMajorNo(int Value) { FMajorNo = Value; Rebuild(); }
void TVersionNo::SetMinorNo(int Value) { FMinorNo = Value; Rebuild(); }
void TVersionNo::SetReleaseNo(int Value) { FReleaseNo = Value; Rebuild(); }
void TVersionNo::SetBuildNo(int Value) { FBuildNo = Value; Rebuild(); }

void TVersionNo::Rebuild()
{
    FVersionString = QStringLiteral("%1.%2.%3.%4").arg(FMajorNo).arg(FMinorNo).arg(FReleaseNo).arg(FBuildNo);
}

bool TVersionNo::GreaterThan(const TVersionNo& a) const
{
    const int mine[] = {FMajorNo, FMinorNo, FReleaseNo, FBuildNo};
    const int theirs[] = {a.FMajorNo, a.FMinorNo, a.FReleaseNo, a.FBuildNo};
    for (int k = 0; k < 4; ++k)
        if (mine[k] != theirs[k]) return mine[k] > theirs[k];
    return false;
}

// FHandle is set only after a block was read, and the lookups depend on it to tell a file without
// version data.
TVersion::TVersion(const QString& FileName)
{
    const QByteArray block = ReadVersionSection(FileName);
    if (block.isEmpty())
        return;
    FHandle = true;
    FSize = quint16(block.size());
    // The block ends with a NUL of its own: lines up to it.
    for (const QString& line : QString::fromUtf8(block.left(block.indexOf('\0'))).split(u'\n')) {
        // Only the first "=" separates, so a value may contain more of them. Lines without a key
        // are skipped.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            FVersionInfo.insert(line.left(equals), line.mid(equals + 1));
    }
    // Eight hex digits, language first: "041103A4" gives language 0x411 and character set 932.
    const QString translation = FVersionInfo.value(QStringLiteral("\\VarFileInfo\\Translation"));
    FLanguage = quint16(translation.left(4).toUInt(nullptr, 16));
    FCharSet = quint16(translation.mid(4, 4).toUInt(nullptr, 16));
    // Rebuilt with leading zeros and in upper case, since it becomes part of a lookup key and must
    // match the block's spelling.
    FLangChar = QStringLiteral("%1%2").arg(FLanguage, 4, 16, QLatin1Char('0')).arg(FCharSet, 4, 16, QLatin1Char('0')).toUpper();
}

QString TVersion::StringEntry(const char* Name) const
{
    if (!FHandle)
        return {};
    return FVersionInfo.value(QStringLiteral("\\StringFileInfo\\") + FLangChar + QLatin1Char('\\') + QLatin1String(Name));
}

// Fixed entries sit directly under the root backslash and are read as decimal; a missing or
// unparsable one gives 0.
quint32 TVersion::FixedEntry(const char* Name) const
{
    return FHandle ? FVersionInfo.value(QLatin1Char('\\') + QLatin1String(Name)).toUInt() : 0;
}

namespace {
struct TName {
    quint32 Value;
    const char16_t* Name;
};

// A value that is not in the table gives an empty string.
template <size_t N>
QString NameOf(const TName (&names)[N], quint32 value)
{
    for (const TName& n : names)
        if (n.Value == value)
            return QString::fromUtf16(n.Name);
    return {};
}
} // namespace

// Names follow the order of the table, not of the bits: flags 18 list 16 before 2. Bits without an
// entry are ignored.
QString TVersion::StrFileFlag() const
{
    static const TName flags[] = {
        {1, u"デバッグ情報あり"}, {16, u"バージョン情報は動的に生成"}, {4, u"ファイルは修正を加えられている"},
        {2, u"開発途中バージョン"}, {8, u"私家版"}, {32, u"特別バージョン"},
    };
    QStringList set;
    for (const TName& flag : flags)
        if (FileFlags() & flag.Value)
            set << QString::fromUtf16(flag.Name);
    return set.join(u',');
}

// The code is matched whole, not bit by bit: 262148 has its own entry although it is 262144 + 4.
// Zero is a listed value too, so FHandle is tested to keep a file without a block from getting its
// name.
QString TVersion::StrFileOS() const
{
    static const TName systems[] = {
        {0, u"未定義"}, {65536, u"MS-DOS"}, {131072, u"16bit OS/2"}, {196608, u"32bit OS/2"},
        {262144, u"Windows NT"}, {1, u"16bit Windows"}, {2, u"16bit PM"}, {3, u"32bit PM"},
        {4, u"32bit Windows"}, {65537, u"16bit Windows on DOS"}, {65540, u"32bit Windows on DOS"},
        {131074, u"16bit OS/2 PM"}, {196611, u"32bit OS/2 PM"}, {262148, u"32bit Windows on NT"},
    };
    return FHandle ? NameOf(systems, FileOS()) : QString();
}

QString TVersion::StrFileType() const
{
    static const TName types[] = {
        {0, u"未定義"}, {1, u"アプリケーション"}, {2, u"ダイナミックリンクライブラリ"}, {3, u"デバイスドライバ"},
        {4, u"フォントファイル"}, {5, u"仮想デバイスドライバ"}, {7, u"スタティックリンクライブラリ"},
    };
    return FHandle ? NameOf(types, FileType()) : QString();
}

// The same number means different things by file type: 1 is a printer driver under type 3 and a
// raster font under type 4. Other types have no subtype text.
QString TVersion::StrSubType() const
{
    static const TName drivers[] = {
        {0, u"不明なデバイスドライバ"}, {1, u"プリンタドライバ"}, {2, u"キーボードドライバ"}, {3, u"言語ドライバ"},
        {4, u"ディスプレイドライバ"}, {5, u"マウスドライバ"}, {6, u"ネットワークドライバ"}, {7, u"システムドライバ"},
        {8, u"インストール可能なデバイスドライバ"}, {9, u"サウンドドライバ"}, {10, u"COM ポートドライバ"},
    };
    static const TName fonts[] = {
        {0, u"認識不明なフォント"}, {1, u"ラスタフォント"}, {2, u"ベクトルフォント"}, {3, u"TrueType フォント"},
    };
    if (FileType() == 3)
        return NameOf(drivers, SubType());
    if (FileType() == 4)
        return NameOf(fonts, SubType());
    return {};
}

// Unlike the other names, this one gives a text even without a block; an unlisted language of a
// block that was read gives an empty string.
QString TVersion::Language() const
{
    static const TName languages[] = {
        {0x401, u"アラビア語"}, {0x402, u"ブルガリア語"}, {0x403, u"カタロニア語"}, {0x404, u"伝統的な中国語"},
        {0x405, u"チェコ語"}, {0x406, u"デンマーク語"}, {0x407, u"ドイツ語"}, {0x408, u"ギリシャ語"},
        {0x409, u"アメリカ英語"}, {0x40A, u"標準スペイン語"}, {0x40B, u"フィンランド語"}, {0x40C, u"フランス語"},
        {0x40D, u"ヘブライ語"}, {0x40E, u"ハンガリー語"}, {0x40F, u"アイスランド語"}, {0x410, u"イタリア語"},
        {0x411, u"日本語"}, {0x412, u"韓国語"}, {0x413, u"オランダ語"}, {0x414, u"ノルウェー語－ブークモール"},
        {0x415, u"ポーランド語"}, {0x416, u"ブラジル系ポルトガル語"}, {0x417, u"レートロマンス語"},
        {0x418, u"ルーマニア語"}, {0x419, u"ロシア語"}, {0x41A, u"クロアチア－セルビア語（ラテン）"},
        {0x41B, u"スロバキア語"}, {0x41C, u"アルバニア語"}, {0x41D, u"スウェーデン語"}, {0x41E, u"タイ語"},
        {0x41F, u"トルコ語"}, {0x420, u"ウルドゥー語"}, {0x421, u"バハサ語"},
        {0x804, u"簡体字中国語"}, {0x807, u"スイス系ドイツ語"}, {0x809, u"イギリス英語"},
        {0x80A, u"メキシコ系スペイン語"}, {0x80C, u"ベルギー系フランス語"}, {0x810, u"スイス系イタリア語"},
        {0x813, u"ベルギー系オランダ語"}, {0x814, u"ノルウェー語－ニーノシク"}, {0x816, u"ポルトガル語"},
        {0x81A, u"セルビア－クロアチア語（キリル）"}, {0xC0C, u"カナダ系フランス語"}, {0x100C, u"スイス系フランス語"},
    };
    return FHandle ? NameOf(languages, FLanguage) : QStringLiteral("未定義の言語");
}

// The keys are decimal code page numbers, while the translation entry holds them in hex: 04B0
// there is 1200 here.
QString TVersion::CharSet() const
{
    static const TName charSets[] = {
        {0, u"7bit ASCII"}, {932, u"日本"}, {949, u"韓国"}, {950, u"台湾"}, {1200, u"Unicode"},
        {1250, u"ラテン2（東欧）"}, {1251, u"キリル"}, {1252, u"多言語"}, {1253, u"ギリシャ語"},
        {1254, u"トルコ語"}, {1255, u"ヘブライ語"}, {1256, u"アラビア語"},
    };
    return FHandle ? NameOf(charSets, FCharSet) : QString();
}

// Built from compile-time constants, so it needs no file and cannot fail; the form is the one
// TVersionNo parses.
QString ProgramVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(ORVAN_VERSION_MAJOR).arg(ORVAN_VERSION_MINOR).arg(ORVAN_VERSION_RELEASE).arg(ORVAN_VERSION_BUILD);
}

// Levels run from 0 ("AA") to 5 ("E"); anything outside gives a single space, not an empty string.
QString ResultLevelName(int Level)
{
    static const char16_t* const names[] = {u"AA", u"A", u"B", u"C", u"D", u"E"};
    return Level >= 0 && Level <= 5 ? QString::fromUtf16(names[Level]) : QStringLiteral(" ");
}
