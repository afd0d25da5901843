/*
 * Walks a guest list three levels deep (guests, their charge sets, the sets' nominations) and adds
 * one upsert per record to the caller's block. Values are registered with the block first, and the
 * text handed back for each goes into the SQL, so the keys r, g and setNo are made once at their
 * own level and reused by the rows below. Rows are keyed by position in the lists. Nothing is
 * executed here; that is left to the block's owner.
 */
#include "model/GuestSetWrites.h"

#include "platform/db/ExecuteBlock.h"

using namespace Qt::StringLiterals;

void AddGuestSetWrites(TExecuteBlock& block, int rptr, const TLateInEarlyOutList& list,
                       bool deleteNominations)
{
    const QString r = block.Input(u"INTEGER"_s, rptr);
    // Must be added ahead of the upserts, or it would remove the nominations they write. Without
    // it, a set that shrinks from 3 nominations to 1 keeps its stored rows with ItemIndex 1 and 2.
    if (deleteNominations)
        block.Add(u"DELETE FROM \"NominateItem\" WHERE \"Rptr\" = "_s + r);
    for (int i = 0; i < list.Count(); ++i) {
        const TLateInEarlyOut* guest = list.Get(i);
        const QString g = block.Input(u"INTEGER"_s, i);
        const QString in = block.Input(u"TIMESTAMP"_s, DateTimeParam(guest->CheckInTime));
        const QString out = block.Input(u"TIMESTAMP"_s, DateTimeParam(guest->CheckOutTime));
        const QString member = block.Input(u"BIGINT"_s, guest->MemberNo);
        block.Add(u"UPDATE OR INSERT INTO \"LateInEarlyOut\" (\"Rptr\", \"IndexNo\", \"InTime\", \"OutTime\", \"MemberNo\") "
                  "VALUES (%1, %2, %3, %4, %5) MATCHING (\"Rptr\", \"IndexNo\")"_s.arg(r, g, in, out, member));
        for (int j = 0; j < guest->SetChargeRankList.Count(); ++j) {
            const TSetChargeRank* set = guest->SetChargeRankList.Get(j);
            // The stored set number is the position plus 1, not the set's own SetNo field; guests
            // and nominations are numbered from 0.
            const QString setNo = block.Input(u"INTEGER"_s, j + 1);
            const QString mode = block.Input(u"INTEGER"_s, set->ModeNo);
            const QString zone = block.Input(u"INTEGER"_s, set->ZoneNo);
            const QString rank = block.Input(u"INTEGER"_s, set->ChargeRank);
            const QString start = block.Input(u"TIMESTAMP"_s, DateTimeParam(set->StartTime));
            const QString charge = block.Money(set->Charge);
            const QString extend = block.Input(u"INTEGER"_s, set->ExtendTime);
            block.Add(u"UPDATE OR INSERT INTO \"SetChargeRank\" (\"Rptr\", \"IndexNo\", \"SetNo\", \"ModeNo\", \"ZoneNo\", "
                      "\"ChargeRank\", \"StartTime\", \"Charge\", \"ExtendTime\") VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9) "
                      "MATCHING (\"Rptr\", \"IndexNo\", \"SetNo\")"_s.arg(r, g, setNo, mode, zone, rank, start, charge, extend));
            for (int m = 0; m < set->NominateItemList.Count(); ++m) {
                const TNominateItem* item = set->NominateItemList.Get(m);
                const QString index = block.Input(u"INTEGER"_s, m);
                const QString menu = block.Input(u"INTEGER"_s, item->MenuCode);
                const QString cast = block.Input(u"INTEGER"_s, item->CompanionNo);
                block.Add(u"UPDATE OR INSERT INTO \"NominateItem\" (\"Rptr\", \"IndexNo\", \"SetNo\", \"ItemIndex\", "
                          "\"MenuCode\", \"CompanionCode\") VALUES (%1, %2, %3, %4, %5, %6) "
                          "MATCHING (\"Rptr\", \"IndexNo\", \"SetNo\", \"ItemIndex\")"_s.arg(r, g, setNo, index, menu, cast));
            }
        }
    }
}
