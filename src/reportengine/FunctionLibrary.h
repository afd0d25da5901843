#pragma once
// The registry of expression functions: each name in upper case with the element class to
// make, a category-and-arguments code ("5BVV": category 5, three arguments), and the syntax
// and description shown by the expression builder ("IF(<Exp>, <X>, <Y>)|Returns ...").
#include "reportengine/Evaluator.h"

#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

using TBRLibraryItemClass = std::function<std::unique_ptr<TBREvElementFunction>()>;

struct TBRLibraryEntry {
    QString Description;
    QString Data;
    TBRLibraryItemClass Item;
    QString Name;
    QString Vendor;
};

class TBRLibrary {
public:
    void Add(TBRLibraryItemClass Item, const QString& Name, const QString& Description, const QString& Vendor, const QString& Data);
    const TBRLibraryEntry* GetEntry(int Index) const;
    int Count() const { return int(FEntries.size()); }
    bool Contains(const QString& Name) const;

protected:
    std::vector<TBRLibraryEntry> FEntries;
};

class TBRFunctionLibrary : public TBRLibrary {
public:
    // A new element of the first entry of that name, or an error element "Unknown function : %s".
    std::unique_ptr<TBREvElement> GetFunction(const QString& Name) const;
};

// The process-wide library with the standard and the extended functions.
TBRFunctionLibrary& BRFunctionLibrary();

void RegisterStandardFunctions(TBRFunctionLibrary& Library);
void RegisterExtendedFunctions(TBRFunctionLibrary& Library);

// One row of a registration table.
struct TBRFunctionRow {
    TBRLibraryItemClass Item;
    const char* Name;
    const char* Data;
    const char* Syntax;
    const char* Description;
};
// Adds the rows whose names the library does not hold yet, described as "Syntax|Description".
void AddFunctions(TBRFunctionLibrary& Library, std::span<const TBRFunctionRow> Rows);

template <class T>
TBRLibraryItemClass ItemOf()
{
    return [] { return std::make_unique<T>(); };
}
