/*
 * Collects the lines of a purchase slip as SiireTemp rows under this terminal's ClientNo and turns
 * them into a header and detail rows in Register. Start has to run first: it empties those rows
 * and fills the vendor and material maps, and CheckLine and AddLine look materials up there.
 * Adding or deleting a line commits at once, while Register does its work in a single transaction.
 * The statements on the scratch rows name ClientNo, which keeps the terminals apart.
 */
#include "masters/SiireEntry.h"

#include "masters/StockRules.h"
#include "model/QueryRows.h"
#include "model/StockControlDataModule.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

const QString MaterialCodeWrongText = u"素材コードが正しくありません。"_s;
const QString MaterialUnknownText = u"このコードの素材は登録されていません。"_s;
const QString VendorUnknownText = u"このコードの仕入先は登録されていません。"_s;

TSiireEntry::TSiireEntry(TDatabase& db, TStockControlDataModule& stock, int clientNo)
    : FDb(db), FStock(stock), FClientNo(clientNo)
{
}

void TSiireEntry::Start()
{
    {
        // Committed by itself, so the old lines stay deleted even if one of the reads below
        // throws.
        TTransactionScope scope(FDb);
        TQuery q(scope.Transaction(), u"DELETE FROM \"SiireTemp\" WHERE \"ClientNo\" = :C"_s);
        q.Param(u"C"_s).SetInteger(FClientNo);
        q.Execute();
        scope.Commit();
    }
    FVendors.clear();
    const TQueryRows vendors = TQueryRows::Read(FDb, u"SELECT \"Code\", \"Name\" FROM \"Vendor\" ORDER BY \"Code\""_s);
    for (int r = 0; r < vendors.Count(); ++r)
        FVendors[int(vendors.Field(r, u"Code"_s).AsInteger())] = vendors.Field(r, u"Name"_s).AsString();
    FMaterials.clear();
    const TQueryRows materials = TQueryRows::Read(
        FDb, u"SELECT \"Code\", \"Name\", \"UnitName\", \"LooseName\", \"UnitCost\", \"LooseCost\" FROM \"Material\" ORDER BY \"Code\""_s);
    for (int r = 0; r < materials.Count(); ++r) {
        const int code = int(materials.Field(r, u"Code"_s).AsInteger());
        FMaterials[code] = {code, materials.Field(r, u"Name"_s).AsString(), materials.Field(r, u"UnitName"_s).AsString(),
                            materials.Field(r, u"LooseName"_s).AsString(), materials.Field(r, u"UnitCost"_s).AsCurrency(),
                            materials.Field(r, u"LooseCost"_s).AsCurrency()};
    }
}

const TSiireMaterial* TSiireEntry::Material(int code) const
{
    // The pointer leads into the map and holds until the next Start clears it.
    const auto it = FMaterials.find(code);
    return it == FMaterials.end() ? nullptr : &it->second;
}

int TSiireEntry::MaterialByBarcode(const QString& barcode) const
{
    // A blank barcode gives 0, the same answer as an unknown one, without a lookup.
    return barcode.trimmed().isEmpty() ? 0 : FStock.GetMaterialCodeByBarCode(barcode.trimmed());
}

TSiireProblem TSiireEntry::CheckLine(const QString& code, const QString& unitQuantity, const QString& looseQuantity) const
{
    bool number = false;
    // toInt refuses an empty text, "3a" and a number too large for an int; "003" is accepted as 3.
    const int material = code.trimmed().toInt(&number);
    if (!number) return {TSiireProblem::fdMaterial, MaterialCodeWrongText};
    if (!Material(material)) return {TSiireProblem::fdMaterial, MaterialUnknownText};
    // An untouched field counts as 0, so a line needs only one of its two quantities.
    const auto units = ParseQuantity(unitQuantity.isEmpty() ? u"0"_s : unitQuantity);
    if (!units) return {TSiireProblem::fdUnitQuantity, u"仕入数量が正しくありません。"_s};
    const auto loose = ParseQuantity(looseQuantity.isEmpty() ? u"0"_s : looseQuantity);
    if (!loose) return {TSiireProblem::fdLooseQuantity, u"バラ数量が正しくありません。"_s};
    if (*units == Currency(0) && *loose == Currency(0)) return {TSiireProblem::fdUnitQuantity, u"数量を入力してください。"_s};
    return {};
}

TSiireProblem TSiireEntry::AddLine(const QString& code, const QString& unitQuantity, const QString& looseQuantity)
{
    const TSiireProblem problem = CheckLine(code, unitQuantity, looseQuantity);
    if (!problem.Ok()) return problem;
    // The dereferences here and at the quantities below rest on CheckLine having accepted the same
    // texts just before.
    const TSiireMaterial& m = *Material(code.trimmed().toInt());
    TTransactionScope scope(FDb);
    TQuery q(scope.Transaction(), u"INSERT INTO \"SiireTemp\" (\"ClientNo\", \"Code\", \"UnitQuantity\", \"LooseQuantity\", "
                                  "\"UnitCost\", \"LooseCost\") VALUES (:C, :Code, :UQ, :LQ, :UC, :LC)"_s);
    q.Param(u"C"_s).SetInteger(FClientNo);
    q.Param(u"Code"_s).SetInteger(m.Code);
    q.Param(u"UQ"_s).SetCurrency(*ParseQuantity(unitQuantity.isEmpty() ? u"0"_s : unitQuantity));
    q.Param(u"LQ"_s).SetCurrency(*ParseQuantity(looseQuantity.isEmpty() ? u"0"_s : looseQuantity));
    // The costs come from the map read in Start. Register later copies them from the scratch row,
    // so a change in the material master does not alter a line already added.
    q.Param(u"UC"_s).SetCurrency(m.UnitCost);
    q.Param(u"LC"_s).SetCurrency(m.LooseCost);
    q.Execute();
    scope.Commit();
    return {};
}

void TSiireEntry::DeleteLine(qint64 keyNo)
{
    TTransactionScope scope(FDb);
    // ClientNo is part of the condition besides the key, so a key belonging to another terminal
    // deletes nothing.
    TQuery q(scope.Transaction(), u"DELETE FROM \"SiireTemp\" WHERE \"ClientNo\" = :C AND \"KeyNo\" = :K"_s);
    q.Param(u"C"_s).SetInteger(FClientNo);
    q.Param(u"K"_s).SetInteger(keyNo);
    q.Execute();
    scope.Commit();
}

TGridQuery TSiireEntry::LinesQuery()
{
    // The LEFT JOIN keeps a line listed even when its material row is gone. Write does nothing, as
    // lines are only added or removed here. Remove holds this object, so the entry must outlive a
    // grid model that uses the query.
    return {.Sql = u"SELECT T.\"KeyNo\", T.\"Code\", M.\"Name\", T.\"UnitQuantity\", M.\"UnitName\", T.\"UnitCost\", "
                   "T.\"LooseQuantity\", M.\"LooseName\", T.\"LooseCost\" FROM \"SiireTemp\" T "
                   "LEFT JOIN \"Material\" M ON M.\"Code\" = T.\"Code\" WHERE T.\"ClientNo\" = :C ORDER BY T.\"KeyNo\""_s,
            .Params = {{u"C"_s, FClientNo}},
            .Key = {u"KeyNo"_s},
            .Write = [](const TGridRecord&, const TGridRecord&) {},
            .Remove = [this](const TGridRecord& row) { DeleteLine(row.value(u"KeyNo"_s).toLongLong()); },
            .Texts = StockGridTexts()};
}

qint64 TSiireEntry::Register(const QDate& date, int vendorCode)
{
    TTransactionScope scope(FDb);
    TTransaction& tr = scope.Transaction();
    {
        // Asked of the database within the same transaction rather than of FVendors, because the
        // vendor may have been deleted since Start. The exception leaves before anything is
        // written.
        TQuery vendor(tr, u"SELECT \"Code\" FROM \"Vendor\" WHERE \"Code\" = :V"_s);
        vendor.Param(u"V"_s).SetInteger(vendorCode);
        if (!vendor.OpenFirst()) throw ESiireRefused(VendorUnknownText);
    }
    const std::vector<TField> header = ExecuteProcedure(
        tr, u"AppendSiireHeader"_s, {{u"SiireDate"_s, date}, {u"VendorCode"_s, vendorCode}, {u"Tanto"_s, 0}});
    // The procedure returns the new slip number in its first field; the detail rows are tied to
    // the header by it. An empty result makes at() throw, and the commit is not reached.
    const qint64 serial = header.at(0).AsInteger();
    {
        // Copies the lines inside the database, costs included, in the order they were entered.
        TQuery lines(tr, u"INSERT INTO \"SiireDetail\" (\"SerialNo\", \"Code\", \"UnitQuantity\", \"LooseQuantity\", \"UnitCost\", "
                         "\"LooseCost\") SELECT :S, \"Code\", \"UnitQuantity\", \"LooseQuantity\", \"UnitCost\", \"LooseCost\" "
                         "FROM \"SiireTemp\" WHERE \"ClientNo\" = :C ORDER BY \"KeyNo\""_s);
        lines.Param(u"S"_s).SetInteger(serial);
        lines.Param(u"C"_s).SetInteger(FClientNo);
        lines.Execute();
    }
    {
        // Part of the same transaction as the slip: the scratch lines disappear only if the slip
        // is stored.
        TQuery clear(tr, u"DELETE FROM \"SiireTemp\" WHERE \"ClientNo\" = :C"_s);
        clear.Param(u"C"_s).SetInteger(FClientNo);
        clear.Execute();
    }
    scope.Commit();
    return serial;
}
