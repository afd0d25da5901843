// The one correction slot between terminals: a second terminal is refused while the first
// holds it, by the database row even without notices and by the notice mark alone; a row left
// behind by this terminal or older than the stale limit is taken over; release frees it.

#include "SettlementFixture.h"

#include "app/SocketDataModule.h"
#include "floor/settlement/CorrectionSlotLock.h"

using namespace Qt::StringLiterals;

namespace {

class CorrectionSlotLockTest : public TSettlementFixture {
protected:
    QStringList Warnings()
    {
        QStringList texts;
        for (const TRecordedPrompt& p : Prompts->Prompts)
            if (p.Kind == TPromptKind::Warning) texts << p.Text;
        return texts;
    }
    std::unique_ptr<TCorrectionSlotLock> TakeAs(int clientNo)
    {
        return TCorrectionSlotLock::Take(Db(), nullptr, clientNo);
    }
};

TEST_F(CorrectionSlotLockTest, OneTerminalAtATimeThroughTheDatabase)
{
    auto first = TakeAs(1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(TakeAs(2));
    EXPECT_EQ(Warnings(), QStringList{TCorrectionSlotLock::BusyText});
    first.reset();
    auto second = TakeAs(2);
    EXPECT_TRUE(second);
    EXPECT_EQ(Warnings().size(), 1);
}

struct TLeftRowCase {
    const char* Name;
    int Holder;
    int AgeSeconds;
    bool Taken;
};

class CorrectionSlotLeftRowTest : public CorrectionSlotLockTest, public ::testing::WithParamInterface<TLeftRowCase> {};

TEST_P(CorrectionSlotLeftRowTest, ALeftRowIsTakenOverOnlyByItsTerminalOrWhenStale)
{
    const TLeftRowCase c = GetParam();
    const QString holder = QString::number(c.Holder) + u';' + TClock::Now().addSecs(-c.AgeSeconds).toString(Qt::ISODateWithMs);
    Data().Execute(u"INSERT INTO \"SharePresetData\" (\"DataID\", \"DataName\", \"StringData\") "
                   "VALUES (9999, 'CorrectionSlot', :P1)"_s, {holder});
    auto lock = TakeAs(1);
    EXPECT_EQ(bool(lock), c.Taken);
    lock.reset();
    // Released by its new holder, or still the other terminal's.
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"SharePresetData\" WHERE \"DataID\" = 9999"_s), c.Taken ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, CorrectionSlotLeftRowTest,
                         ::testing::Values(TLeftRowCase{"OwnAfterACrash", 1, 60, true},
                                           TLeftRowCase{"AnotherTerminalAnHourAgo", 2, 3600, false},
                                           TLeftRowCase{"AnotherTerminalJustUnderTheLimit", 2,
                                                        TCorrectionSlotLock::StaleAfterSeconds - 60, false},
                                           TLeftRowCase{"AnotherTerminalPastTheLimit", 2,
                                                        TCorrectionSlotLock::StaleAfterSeconds + 60, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CorrectionSlotLockTest, TheNoticeMarkRefusesAndIsSetWhileHeld)
{
    TSocketDataModule sockets(stStandAlone, {});
    auto lock = TCorrectionSlotLock::Take(Db(), &sockets, 1);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(sockets.CheckReceiptEdit(TCorrectionSlotLock::LockKey));
    lock.reset();
    EXPECT_FALSE(sockets.CheckReceiptEdit(TCorrectionSlotLock::LockKey));

    // Another terminal's mark, received as a notice: refused before the database is asked.
    sockets.SetReceiptEditFlag(TCorrectionSlotLock::LockKey, true);
    EXPECT_FALSE(TCorrectionSlotLock::Take(Db(), &sockets, 1));
    sockets.SetReceiptEditFlag(TCorrectionSlotLock::LockKey, false);
    EXPECT_EQ(Warnings(), QStringList{TCorrectionSlotLock::BusyText});
    EXPECT_EQ(Data().ScalarInt(u"SELECT COUNT(*) FROM \"SharePresetData\" WHERE \"DataID\" = 9999"_s), 0);
}

} // namespace
