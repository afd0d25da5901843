/*
 * Recomputes a table's open bill in the database and reads it back for display. The two halves
 * meet only in the MeisaiCharge rows, so a caller recomputes first and reads afterwards. Errors
 * while recomputing are shown here, whereas those of the read reach the caller.
 */
#include "floor/BillRefresh.h"

#include "app/PromptService.h"
#include "devices/DataModules.h"
#include "model/MemberDataModule.h"
#include "model/QueryRows.h"
#include "model/RoomInfoDataModule.h"
#include "model/UriageDataModule.h"
#include "platform/db/TransactionScope.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int AdmissionFeeClass = 40;   // "登録料"
} // namespace

void RecomputeOpenBill(TDataModules& modules, int rptr)
{
    TRoomInfo info;
    modules.Rooms().GetRoomInfo(rptr, info);
    try {
        TTransactionScope unit(modules.Database());
        TMemberRecord member;
        if (info.MemberNumber > 0 && modules.Members().GetMemberRecord(info.MemberNumber, member)) {
            // A member whose AdmissionFee flag is set owes nothing more; the line is then still
            // passed on, with quantity 0 and amount 0.
            const Currency fee = member.AdmissionFee ? Currency() : modules.Members().GetAdmissionFee(member.MemberClass);
            modules.Uriage().AddUriageToMeisai(rptr, AdmissionFeeClass, fee == Currency() ? 0 : 1, fee, true);
        }
        QString trace;
        // Runs after the fee line and in the same transaction, so the two are committed together
        // or not at all.
        modules.Uriage().CalcCharge(rptr, {}, trace);
        unit.Commit();
    } catch (const std::exception& e) {
        Prompt().Error(u"料金計算でトラブルが発生しました。\r"_s + QString::fromStdString(e.what()));
    }
}

TBillPanel ReadBillPanel(TDatabase& db, int rptr)
{
    TBillPanel panel;
    const TQueryRows rows = TQueryRows::Read(
        db, u"SELECT UC.\"Name\", MC.\"Quantity\", MC.\"Price\", MC.\"UriageCode\" FROM \"MeisaiCharge\" MC, "
            "\"UriageClass\" UC WHERE MC.\"Rptr\" = :RPTR AND MC.\"UriageCode\" = UC.\"Code\" AND MC.\"Quantity\" > 0 "
            "AND MC.\"Price\" <> 0 ORDER BY UC.\"Code\""_s,
        {{u"RPTR"_s, rptr}});
    for (int i = 0; i < rows.Count(); ++i)
        panel.Lines.push_back({int(rows.Field(i, u"UriageCode"_s).AsInteger()), rows.Field(i, u"Name"_s).AsString(),
                               int(rows.Field(i, u"Quantity"_s).AsInteger()), rows.Field(i, u"Price"_s).AsCurrency()});
    // Sums without the filters of the first query, so Total can differ from the sum of Lines, for
    // example when a row has an amount but quantity 0.
    const TQueryRows total =
        TQueryRows::Read(db, u"SELECT SUM(\"Price\") FROM \"MeisaiCharge\" WHERE \"Rptr\" = :RPTR"_s, {{u"RPTR"_s, rptr}});
    // The sum has no name of its own in the query, so it is fetched by whatever name the first
    // column carries.
    if (total.Count() > 0) panel.Total = total.Field(0, total.Columns().value(0)).AsCurrency();
    return panel;
}
