/*
 * Keeps program settings as text under a section and a key, in an ini file or in the platform's
 * per-user store. GetRegFiler looks a name up in the item list and hands the item to the manager's
 * one filer, whose accessors then convert between the stored text or bytes and the caller's type.
 * OpenStore builds a new QSettings for each access from the manager's present store type and
 * names, so a change of these counts from the next access on. A missing name for the store shows a
 * message and the access is skipped; a failed write throws ERegError.
 */
#include "app/NamedSettings.h"

#include "app/CommonProcedures.h"
#include "app/PromptService.h"

#include <QIODevice>
#include <QSettings>

#include <algorithm>

namespace {

// Only these three words count, trimmed and in any case; another word such as "on" is false here.
bool IsTrueWord(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t == QStringLiteral("1") || t == QStringLiteral("TRUE") || t == QStringLiteral("YES");
}

// The whole text must be a number within the int range, apart from blanks around it: " 12 " gives
// 12, "12a" gives 0.
int IntegerOf(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// QSettings takes the part before the slash as the ini section: "SYSTEM" and "StyleName" address
// StyleName under [SYSTEM].
QString Key(const QString& section, const QString& ident) { return section + QLatin1Char('/') + ident; }

// A stored text, also when the ini reader took an unquoted "a,b" for a list.
QString TextOf(const QVariant& v)
{
    // Without this case a list of several parts would give an empty text, as QVariant::toString
    // does not join lists.
    if (v.metaType().id() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// Must stay even, since ReadStream decodes each line by itself: 64 digits are 32 whole bytes,
// while an odd width would split a byte over two lines.
constexpr int HexDigitsPerLine = 64;

// Value of one hexadecimal digit, -1 for any other character.
int HexValue(QChar c) { return int(QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper())); }

} // namespace

// Duplicate names are accepted, but GetName stops at the first, so a later one is not found by
// name. The returned reference may end with the next Add, when the vector moves its items.
TRegItem& TRegItems::Add(const TRegItem& Item)
{
    FItems.push_back(Item);
    return FItems.back();
}

// The pointer leads into the vector and may end with the next Add; GetRegFiler passes it straight
// to SelectItem, which copies the item.
const TRegItem* TRegItems::GetName(const QString& aName) const
{
    for (const TRegItem& item : FItems)
        if (item.Name.compare(aName, Qt::CaseInsensitive) == 0) return &item;
    return nullptr;
}

ERegError::ERegError(const QString& FileName)
    : std::runtime_error(QStringLiteral("settings could not be written: %1").arg(FileName).toStdString())
{
}

// A copy is kept, so changes to the item list cannot leave the filer with a dangling pointer; an
// item replaced in the list takes effect at the next lookup.
void TRegFiler::SelectItem(const TRegItem* Item)
{
    FRegItem = Item ? std::optional<TRegItem>(*Item) : std::nullopt;
}

// A null result means that the file name or folder for the chosen store type is empty and that the
// message has already been shown; callers then fall back to the default or skip the write.
std::unique_ptr<QSettings> TRegFiler::OpenStore() const
{
    if (FRegManager.RegType() == rtIni) {
        if (FRegManager.IniFileName().isEmpty()) {
            Prompt().Error(QStringLiteral("can not create Inifile object."), mbOK);
            return nullptr;
        }
        return std::make_unique<QSettings>(FRegManager.IniFileName(), QSettings::IniFormat);
    }
    if (FRegManager.RegDir().isEmpty()) {
        Prompt().Error(QStringLiteral("can not create Registry object."), mbOK);
        return nullptr;
    }
    // RegDir is handed to QSettings as the organization name, with its backslashes turned into
    // slashes: "A\B" goes in as "A/B".
    QString path = FRegManager.RegDir();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, path);
}

// A key that is present with an empty text gives that empty text; the default covers a missing
// key, an empty section or key and a store that could not be opened.
QString TRegFiler::ReadText(const QString& Section, const QString& Ident, const QString& Default) const
{
    if (Section.isEmpty() || Ident.isEmpty()) return Default;
    const auto store = OpenStore();
    if (!store) return Default;
    const QVariant v = store->value(Key(Section, Ident));
    return v.isValid() ? TextOf(v) : Default;
}

void TRegFiler::Store(const QString& Section, const QString& Ident, const QVariant& Value)
{
    if (Section.isEmpty() || Ident.isEmpty()) return;
    const auto store = OpenStore();
    if (!store) return;
    store->setValue(Key(Section, Ident), Value);
    // setValue only changes the value held in memory; sync writes it out, so the status has to be
    // asked after it.
    store->sync();
    if (store->status() != QSettings::NoError) throw ERegError(store->fileName());
}

void TRegFiler::WriteText(const QString& Section, const QString& Ident, const QString& Value)
{
    Store(Section, Ident, Value);
}

// Needs a non-empty section and key. WriteStream gets here only after reading a line count above 0
// from the same section, which an empty section cannot give.
void TRegFiler::Remove(const QString& Section, const QString& Ident)
{
    const auto store = OpenStore();
    if (!store) return;
    store->remove(Key(Section, Ident));
    store->sync();
    if (store->status() != QSettings::NoError) throw ERegError(store->fileName());
}

QString TRegFiler::AsString() const
{
    return FRegItem ? ReadText(FRegItem->Section, FRegItem->Ident, FRegItem->DefaultValue) : QString();
}

void TRegFiler::SetAsString(const QString& Value)
{
    if (FRegItem) WriteText(FRegItem->Section, FRegItem->Ident, Value);
}

// The item's default is converted too: with a default of "5" a missing key gives 5, but a stored
// "abc" gives 0, not 5.
int TRegFiler::AsInteger() const { return FRegItem ? IntegerOf(AsString()) : 0; }

void TRegFiler::SetAsInteger(int Value) { SetAsString(QString::number(Value)); }

bool TRegFiler::AsBoolean() const
{
    if (!FRegItem) return false;
    // The default is reduced to "1" or "0" by the word test alone, so a default of "2" counts as
    // false although a stored "2" counts as true.
    const QString def = IsTrueWord(FRegItem->DefaultValue) ? QStringLiteral("1") : QStringLiteral("0");
    const QString stored = ReadText(FRegItem->Section, FRegItem->Ident, def);
    // A stored "256" fails the word test but is a non-zero number, so it is true; "False" fails
    // both tests.
    return IsTrueWord(stored) || IntegerOf(stored) != 0;
}

void TRegFiler::SetAsBoolean(bool Value) { SetAsString(Value ? QStringLiteral("1") : QStringLiteral("0")); }

void TRegFiler::ReadFont(QFont& Font, QColor& Color) const
{
    if (!FRegItem) return;
    const QString& s = FRegItem->Section;
    const QString& id = FRegItem->Ident;
    Font.setFamily(ReadText(s, id + QStringLiteral("_FontName"), Font.family()));
    bool ok = false;
    // A font sized in pixels reports a point size of -1, which then is the default text here; the
    // test for a size above 0 leaves such a font as it is.
    const int size = ReadText(s, id + QStringLiteral("_FontSize"), QString::number(Font.pointSize())).trimmed().toInt(&ok);
    if (ok && size > 0) Font.setPointSize(size);
    // A text that names no colour gives an invalid QColor, and the caller's colour stays.
    const QColor color = QColor::fromString(ReadText(s, id + QStringLiteral("_FontColor"), Color.name()));
    if (color.isValid()) Color = color;
}

// The three keys are written one after the other, each with its own opening of the store; an
// ERegError from one leaves the following ones unwritten.
void TRegFiler::WriteFont(const QFont& Font, const QColor& Color)
{
    if (!FRegItem) return;
    const QString& s = FRegItem->Section;
    const QString& id = FRegItem->Ident;
    WriteText(s, id + QStringLiteral("_FontName"), Font.family());
    WriteText(s, id + QStringLiteral("_FontSize"), QString::number(Font.pointSize()));
    WriteText(s, id + QStringLiteral("_FontColor"), Color.name());
}

// Needs a current item, which ReadStrings and ReadStream check before they call. A number below
// the count without a key gives an empty text, so the items after it keep their positions.
std::vector<QString> TRegFiler::ReadNumbered(const QString& CountIdent, const QString& ItemIdent) const
{
    std::vector<QString> values;
    const QString& section = FRegItem->Section;
    if (section.isEmpty() || CountIdent.isEmpty()) return values;
    const auto store = OpenStore();
    if (!store) return values;
    const int count = IntegerOf(TextOf(store->value(Key(section, CountIdent), QStringLiteral("0"))));
    // The stored count may be damaged: no more items are read than the section holds keys.
    store->beginGroup(section);
    const int available = int(store->childKeys().size());
    // The keys are relative to the section now that the group is open. A count of 1000000 in a
    // section of 4 keys reads 4 values, and a negative count reads none.
    for (int n = 0; n < std::min(count, available); ++n)
        values.push_back(TextOf(store->value(ItemIdent + QString::number(n))));
    return values;
}

void TRegFiler::ReadStrings(QStringList& Strings) const
{
    // Cleared ahead of the check, so that without a current item the caller gets an empty list and
    // not its old content.
    Strings.clear();
    if (!FRegItem) return;
    const QString& id = FRegItem->Ident;
    for (const QString& item : ReadNumbered(id + QStringLiteral("_ItemCount"), id + QStringLiteral("_Item")))
        Strings << item;
}

void TRegFiler::WriteStrings(const QStringList& Strings)
{
    if (!FRegItem) return;
    const QString& s = FRegItem->Section;
    const QString& id = FRegItem->Ident;
    // ReadStrings goes by this count. Items are numbered from 0: three strings lie under "_Item0"
    // to "_Item2".
    WriteText(s, id + QStringLiteral("_ItemCount"), QString::number(Strings.size()));
    for (qsizetype n = 0; n < Strings.size(); ++n) WriteText(s, id + QStringLiteral("_Item") + QString::number(n), Strings.at(n));
}

void TRegFiler::ReadStream(QIODevice& Stream) const
{
    if (!FRegItem) return;
    const QString& s = FRegItem->Section;
    const QString& id = FRegItem->Ident;
    // The per-user store holds the bytes as one value under the item's own key, without
    // hexadecimal lines; a missing key leaves Stream untouched.
    if (FRegManager.RegType() == rtReg) {
        const auto store = OpenStore();
        if (store && store->contains(Key(s, id))) Stream.write(store->value(Key(s, id)).toByteArray());
        return;
    }
    QByteArray bytes;
    for (const QString& line : ReadNumbered(id + QStringLiteral("_c"), id + QStringLiteral("_d"))) {
        // Two digits make a byte: "4A" is 4 * 16 + 10 = 74. A single digit left at the end of a
        // line is dropped.
        for (qsizetype k = 0; k + 1 < line.size(); k += 2) {
            const int hi = HexValue(line.at(k)), lo = HexValue(line.at(k + 1));
            // A pair with a character that is no digit becomes a zero byte rather than being
            // skipped, so that the bytes after it keep their offsets.
            bytes.append(char(hi < 0 || lo < 0 ? 0 : hi * 16 + lo));
        }
    }
    Stream.write(bytes);
}

void TRegFiler::WriteStream(QIODevice& Stream)
{
    if (!FRegItem) return;
    const QString& s = FRegItem->Section;
    const QString& id = FRegItem->Ident;
    // The stream must be open for reading and able to seek, since its present position is ignored.
    Stream.seek(0);
    const QByteArray bytes = Stream.readAll();
    if (FRegManager.RegType() == rtReg) {
        Store(s, id, bytes);
        return;
    }
    const QString hex = QString::fromLatin1(bytes.toHex()).toUpper();
    // Rounded up to whole lines: 33 bytes are 66 digits, (66 + 63) / 64 = 2 lines; no bytes give
    // 63 / 64 = 0 lines.
    const int lines = int((hex.size() + HexDigitsPerLine - 1) / HexDigitsPerLine);
    // Lines of an earlier, longer value go, so that an empty stream leaves nothing behind.
    const int oldLines = IntegerOf(ReadText(s, id + QStringLiteral("_c"), QStringLiteral("0")));
    // The old count has to be read before the new one replaces it below. With 3 old lines and 1
    // new one, "_d1" and "_d2" are removed here and "_d0" is overwritten.
    for (int n = lines; n < oldLines; ++n) Remove(s, id + QStringLiteral("_d") + QString::number(n));
    WriteText(s, id + QStringLiteral("_c"), QString::number(lines));
    // mid stops at the end of the text, so the last line may be shorter: for 66 digits the second
    // one holds 2.
    for (int n = 0; n < lines; ++n)
        WriteText(s, id + QStringLiteral("_d") + QString::number(n), hex.mid(qsizetype(n) * HexDigitsPerLine, HexDigitsPerLine));
}

// An unknown name clears the filer's item as well, so the caller's next read or write cannot reach
// the setting of an earlier lookup.
TRegFiler& TRegManager::GetRegFiler(const QString& aName)
{
    const TRegItem* item = FRegItems.GetName(aName);
    if (!item) Prompt().Error(QStringLiteral("[' ") + aName + QStringLiteral(" '] is invalid."), mbOK);
    FRegFiler.SelectItem(item);
    return FRegFiler;
}

std::unique_ptr<TRegManager> CreateLocalRegManager(const QString& IniFileName)
{
    auto manager = std::make_unique<TRegManager>();
    // A new manager starts with rtReg, so the type has to be set for IniFileName to be used at
    // all.
    manager->SetRegType(rtIni);
    manager->SetIniFileName(IniFileName);
    const QString system = QStringLiteral("SYSTEM");
    const QString rank = QStringLiteral("女子ランク集計");
    const QString csv = QStringLiteral("キャスト成績CSV出力");
    // Each row gives name, section, key and default. Callers know only the name: "OrderPaperCount"
    // lies under "オーダー用紙/印刷枚数". Changing a section or key therefore cuts off the values already
    // stored there.
    const TRegItem items[] = {
        {QStringLiteral("DatabaseName"), system, QStringLiteral("DatabaseName"), QString()},
        {QStringLiteral("SystemType"), system, QStringLiteral("SystemType"), QStringLiteral("0")},
        {QStringLiteral("BackupPath"), system, QStringLiteral("BackupPath"), QString()},   // "Backup/" in the data folder
        {QStringLiteral("StyleName"), system, QStringLiteral("StyleName"), QStringLiteral("Glow")},
        {QStringLiteral("SitePassword"), system, QStringLiteral("SitePassword"), QString()},   // the fixed one when empty
        {QStringLiteral("ListenAddress"), system, QStringLiteral("ListenAddress"), QString()},   // the notice channel's, on a server
        {QStringLiteral("DownloadProtocol"), system, QStringLiteral("DownloadProtocol"), QStringLiteral("1")},
        {QStringLiteral("WithoutBNominate"), rank, QStringLiteral("B指名を売上から除外"), QStringLiteral("False")},
        {QStringLiteral("WithSalesB"), csv, QStringLiteral("B売上を含める"), QStringLiteral("False")},
        {QStringLiteral("SumDiscount"), csv, QStringLiteral("割引金額を集計する"), QStringLiteral("False")},
        {QStringLiteral("DisplayShoji"), csv, QStringLiteral("諸事を表示する"), QStringLiteral("False")},
        {QStringLiteral("DisplayHourlyWage"), csv, QStringLiteral("時給を表示する"), QStringLiteral("False")},
        {QStringLiteral("OrderPaperCount"), QStringLiteral("オーダー用紙"), QStringLiteral("印刷枚数"), QStringLiteral("5")},
    };
    for (const TRegItem& item : items) manager->RegItems().Add(item);
    return manager;
}
