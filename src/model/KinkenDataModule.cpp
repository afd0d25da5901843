/*
 * Keeps the voucher presets in an array indexed by code and works out what vouchers pay. Lookups
 * go through Preset, which makes sure the table has been read before it touches the array.
 * CopyToSeisanClass works apart from that memory: it reads the stored rows and writes them on as
 * payment classes.
 */
#include "model/KinkenDataModule.h"

#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Takes the 64-bit value as read, so the range is tested before the code is narrowed to an array
// index.
bool IsKinkenCode(qint64 code) { return code >= 0 && code < KinkenCount; }

TKinkenMethod KinkenMethodOf(qint64 value)
{
    // A stored number that is neither known method counts as not in use, so KinkenAmount refuses
    // that voucher.
    return value == kmFixedPrice || value == kmPriceEntry ? TKinkenMethod(value) : kmNone;
}

} // namespace

TKinkenDataModule::TKinkenDataModule(TDatabase& db) : FDb(db) {}

TKinkenDataModule::~TKinkenDataModule() = default;

void TKinkenDataModule::LoadPreset()
{
    TTransactionScope scope(FDb, {.ReadOnly = true});
    TQuery q(scope.Transaction(), u"SELECT * FROM \"KinkenPreset\" ORDER BY \"Code\""_s);
    q.Open();
    while (q.Next()) {
        const qint64 code = q.Field(u"Code"_s).AsInteger();
        if (!IsKinkenCode(code))
            continue;
        TKinkenPreset& p = FKinkenPreset[size_t(code)];
        p.Name = q.Field(u"Name"_s).AsString();
        p.Price = q.Field(u"Price"_s).AsCurrency();
        p.Tsurisen = q.Field(u"Tsurisen"_s).AsInteger() != 0;
        p.Method = KinkenMethodOf(q.Field(u"Method"_s).AsInteger());
    }
    q.Close();
    scope.Commit();
    // Reached only when the read and the commit succeeded, since an exception leaves the method
    // earlier.
    FPresetsRead.Done();
}

// Does not check the range itself: callers must have tested the code with IsKinkenCode.
const TKinkenPreset& TKinkenDataModule::Preset(qint64 code) const
{
    FPresetsRead.Ensure();
    return FKinkenPreset[size_t(code)];
}

void TKinkenDataModule::CopyToSeisanClass()
{
    TTransactionScope scope(FDb);
    TQuery read(scope.Transaction(), u"SELECT \"Code\", \"Name\", \"Tsurisen\" FROM \"KinkenPreset\" ORDER BY \"Code\""_s);
    TQuery write(scope.Transaction(), u"UPDATE OR INSERT INTO \"SeisanClass\" (\"Code\", \"Name\", \"Tsurisen\") "
                                      "VALUES (:Code, :Name, :Tsurisen) MATCHING (\"Code\")"_s);
    read.Open();
    while (read.Next()) {
        const qint64 code = read.Field(u"Code"_s).AsInteger();
        if (!IsKinkenCode(code))
            continue;
        // Voucher code 7 becomes class 507; the range test above keeps the classes within 500 to
        // 599.
        write.Param(u"Code"_s).SetInteger(KinkenSeisanCodeBase + code);
        // The class name may not be empty; a voucher without a name gets a blank one.
        const QString name = read.Field(u"Name"_s).AsString();
        write.Param(u"Name"_s).SetString(name.isEmpty() ? u" "_s : name);
        write.Param(u"Tsurisen"_s).SetInteger(read.Field(u"Tsurisen"_s).AsInteger());
        write.Execute();
    }
    read.Close();
    scope.Commit();
}

Currency TKinkenDataModule::KinkenAmount(int code, int quantity, Currency entered) const
{
    // Throws each time it is called, so the code after a refused check does not run.
    const auto refuse = [](const QString& text) { throw std::invalid_argument(text.toStdString()); };
    // The range test comes first and short-circuits, which keeps Preset from indexing outside the
    // array.
    if (!IsKinkenCode(code) || Preset(code).Method == kmNone)
        refuse(u"金券コード%1は使用されていません"_s.arg(code));
    if (quantity < 1)
        refuse(u"金券の枚数は1以上を指定してください"_s);
    const TKinkenPreset& p = Preset(code);
    // Three vouchers with a face value of 1000 pay 3000, and entered is ignored. For the other
    // method entered is already the total: three vouchers with 5000 entered pay 5000.
    if (p.Method == kmFixedPrice)
        return p.Price * quantity;
    if (entered <= Currency())
        refuse(u"金券「%1」の金額を入力してください"_s.arg(p.Name));
    return entered;
}

const TKinkenPreset& TKinkenDataModule::GetKinkenPreset(int code) const
{
    if (!IsKinkenCode(code))
        throw std::out_of_range(u"金券コードに範囲外の値が指定されました: %1"_s.arg(code).toStdString());
    return Preset(code);
}
