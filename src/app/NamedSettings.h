#pragma once
// Named settings: a list of items, each bound to a section, a key and a default text,
// stored in an ini file (the local settings file) or in a per-user store. Callers address a
// setting by its item name through the manager's one filer, which reads and writes the value
// as text, integer, Boolean, font, string list or byte stream. Every single read or write
// opens the file and closes it again.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QIODevice;
class QSettings;

// rtReg: a per-user store named by RegDir (the platform's settings store); rtIni: IniFileName.
enum TRegType { rtReg, rtIni };

struct TRegItem {
    QString Name;           // matched without regard to case
    QString Section;
    QString Ident;          // the key inside the section
    QString DefaultValue;
};

class TRegItems {
public:
    TRegItem& Add(const TRegItem& Item);
    int Count() const { return int(FItems.size()); }
    const TRegItem& GetItem(int Index) const { return FItems.at(size_t(Index)); }
    void SetItem(int Index, const TRegItem& Item) { FItems.at(size_t(Index)) = Item; }
    // The first item whose name equals aName without regard to case, or none.
    const TRegItem* GetName(const QString& aName) const;

private:
    std::vector<TRegItem> FItems;
};

// A settings file that could not be written.
class ERegError : public std::runtime_error {
public:
    explicit ERegError(const QString& FileName);
};

class TRegManager;

// Reads and writes the manager's current item. Without a current item reads give empty,
// 0 or false and writes do nothing.
class TRegFiler {
public:
    explicit TRegFiler(TRegManager& Manager) : FRegManager(Manager) {}

    void SelectItem(const TRegItem* Item);   // the manager's lookup sets it

    QString AsString() const;
    void SetAsString(const QString& Value);
    // Decimal text; 0 when the stored text is not a number.
    int AsInteger() const;
    void SetAsInteger(int Value);
    // Written as "1" or "0". A default of "1", "TRUE" or "YES" (any case) reads as true when
    // the key is missing. A stored "TRUE" or "YES" (any case) or any non-zero number reads
    // as true, so values written by other tools ("true") and numbers such as 256 keep their
    // meaning.
    bool AsBoolean() const;
    void SetAsBoolean(bool Value);

    // Keys Ident + "_FontName", "_FontSize", "_FontColor" (the colour as "#rrggbb" or a
    // colour name); the given font and colour are the defaults, a size that is not a
    // number keeps the current one.
    void ReadFont(QFont& Font, QColor& Color) const;
    void WriteFont(const QFont& Font, const QColor& Color);
    // Ident + "_ItemCount" and Ident + "_Item" + n.
    void ReadStrings(QStringList& Strings) const;
    void WriteStrings(const QStringList& Strings);
    // Ini file: upper-case hexadecimal in lines of 64 digits under Ident + "_d" + n, the line
    // count under Ident + "_c". Reading appends to Stream at its position; writing takes the
    // whole stream from its start. Writing an empty stream clears the stored value.
    void ReadStream(QIODevice& Stream) const;
    void WriteStream(QIODevice& Stream);

    // A text of any section and key; an empty section or key reads the default and
    // writes nothing.
    QString ReadText(const QString& Section, const QString& Ident, const QString& Default) const;
    void WriteText(const QString& Section, const QString& Ident, const QString& Value);

private:
    std::unique_ptr<QSettings> OpenStore() const;
    // The values under ItemIdent + n for n below the count stored under CountIdent, in the
    // current item's section, read through one opening of the store.
    std::vector<QString> ReadNumbered(const QString& CountIdent, const QString& ItemIdent) const;
    void Store(const QString& Section, const QString& Ident, const QVariant& Value);
    void Remove(const QString& Section, const QString& Ident);

    TRegManager& FRegManager;
    std::optional<TRegItem> FRegItem;
};

class TRegManager {
public:
    TRegManager() : FRegFiler(*this) {}
    TRegManager(const TRegManager&) = delete;
    TRegManager& operator=(const TRegManager&) = delete;

    QString IniFileName() const { return FIniFileName; }
    void SetIniFileName(const QString& Value) { FIniFileName = Value; }
    QString RegDir() const { return FRegDir; }
    void SetRegDir(const QString& Value) { FRegDir = Value; }
    TRegType RegType() const { return FRegType; }
    void SetRegType(TRegType Value) { FRegType = Value; }
    TRegItems& RegItems() { return FRegItems; }

    // Makes the item aName the filer's current item and returns the one filer; use it at
    // once, the next lookup changes the current item. An unknown name shows
    // "[' " + name + " '] is invalid." and leaves no current item.
    TRegFiler& GetRegFiler(const QString& aName);

private:
    QString FIniFileName;
    QString FRegDir;
    TRegItems FRegItems;
    TRegType FRegType = rtReg;
    TRegFiler FRegFiler;
};

// The manager of the local settings file with the items the program uses ("DatabaseName",
// "SystemType", "BackupPath", "StyleName", "SitePassword", "ListenAddress", "DownloadProtocol",
// "WithoutBNominate", "WithSalesB", "SumDiscount", "DisplayShoji", "DisplayHourlyWage",
// "OrderPaperCount").
std::unique_ptr<TRegManager> CreateLocalRegManager(const QString& IniFileName);
