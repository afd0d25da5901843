#pragma once
// The entry of one purchase slip, apart from its screen: the lines typed wait in this
// terminal's scratch rows ("SiireTemp", each stored in a unit of its own as it is added, with
// the material's costs at that moment), and "登録" writes the slip header (AppendSiireHeader)
// and its lines in one unit of work and empties the scratch rows. The vendor is checked
// first; a refused or failed registration writes nothing and keeps every line typed.
//
//     TSiireEntry entry(db, stock, clientNo);
//     entry.Start();                                    // an empty slip
//     entry.AddLine(u"3"_s, u"2"_s, u"0"_s);            // TSiireProblem: ok, or what to fix
//     const qint64 slip = entry.Register(QDate(2026, 11, 2), 10);

#include "model/GridModel.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>
#include <map>
#include <stdexcept>

class TDatabase;
class TStockControlDataModule;

struct TSiireMaterial {
    int Code = 0;
    QString Name, UnitName, LooseName;
    Currency UnitCost, LooseCost;
};

// What is wrong with a typed line: the field to fix and the message, or nothing.
struct TSiireProblem {
    enum TField { fdNone, fdMaterial, fdUnitQuantity, fdLooseQuantity };
    TField Field = fdNone;
    QString Message;
    bool Ok() const { return Field == fdNone; }
};

// A registration refused before anything is written (the vendor), with the system's words.
class ESiireRefused : public std::runtime_error {
public:
    explicit ESiireRefused(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

extern const QString MaterialCodeWrongText;       // "素材コードが正しくありません。"
extern const QString MaterialUnknownText;         // "このコードの素材は登録されていません。"
extern const QString VendorUnknownText;           // "このコードの仕入先は登録されていません。"

class TSiireEntry {
public:
    TSiireEntry(TDatabase& db, TStockControlDataModule& stock, int clientNo);

    // An empty slip: this terminal's scratch rows go (lines an interrupted entry left), the
    // vendors and materials are read. EDatabaseError reaches the caller.
    void Start();
    int ClientNo() const { return FClientNo; }
    // Vendors by code, with their names.
    const std::map<int, QString>& Vendors() const { return FVendors; }
    // Materials in code order.
    const std::map<int, TSiireMaterial>& Materials() const { return FMaterials; }
    const TSiireMaterial* Material(int code) const;
    // The material of a barcode; 0 when none.
    int MaterialByBarcode(const QString& barcode) const;

    // The checks of a typed line, in the screen's order (a code that is no number, a code
    // without a material, quantities that are no numbers or out of range, both 0).
    TSiireProblem CheckLine(const QString& code, const QString& unitQuantity, const QString& looseQuantity) const;
    // CheckLine, then the line as a scratch row with the material's present costs.
    TSiireProblem AddLine(const QString& code, const QString& unitQuantity, const QString& looseQuantity);
    void DeleteLine(qint64 keyNo);
    // The scratch lines in entry order, as the screen's grid lists them ("KeyNo", "Code",
    // "Name", "UnitQuantity", "UnitName", "UnitCost", "LooseQuantity", "LooseName",
    // "LooseCost"); removing a row deletes the line.
    TGridQuery LinesQuery();

    // The slip of date from vendor with every scratch line, in one unit of work; its number.
    // ESiireRefused for a vendor without a row; EDatabaseError when writing fails (nothing is
    // written, the scratch lines stay).
    qint64 Register(const QDate& date, int vendorCode);

private:
    TDatabase& FDb;
    TStockControlDataModule& FStock;
    int FClientNo;
    std::map<int, QString> FVendors;
    std::map<int, TSiireMaterial> FMaterials;
};
