// The masters a terminal's floor does not show are read when a screen first needs them, not
// when the terminal starts: made, they read nothing; first used, they read what is stored then;
// a read that fails reaches the caller and the next use reads again.
#include "support/SchemaFixture.h"
#include "support/TestDataBuilder.h"

#include "model/CalendarPreset.h"
#include "model/KinkenDataModule.h"
#include "model/MemberDataModule.h"
#include "model/PointDataModule.h"
#include "model/TicketDataModule.h"
#include "platform/Clock.h"
#include "platform/db/PreparedStatements.h"

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A module made on the database and what a screen asks of it, as text.
struct TFirstUseCase {
    const char* Name;
    std::function<void(TTestDataBuilder&)> Store;
    std::function<std::function<QString()>(TDatabase&, const QString& folder)> Make;
    QString Expected;
};
void PrintTo(const TFirstUseCase& c, std::ostream* os) { *os << c.Name; }

template <class TModule, class TAsk> std::function<QString()> Holding(std::shared_ptr<TModule> module, TAsk ask)
{
    return [module, ask] { return ask(*module); };
}

class ReadOnFirstUseTest : public TSchemaFixture, public ::testing::WithParamInterface<TFirstUseCase> {
protected:
    TPinnedClock FClock{QDateTime(QDate(2026, 8, 5), QTime(21, 30))};
};

TEST_P(ReadOnFirstUseTest, ReadsWhenFirstUsedAndAgainAfterAFailedRead)
{
    const TFirstUseCase& c = GetParam();
    const int before = PreparedStatementCount(Db());
    std::function<QString()> ask = c.Make(Db(), TempFolder());
    EXPECT_EQ(PreparedStatementCount(Db()), before) << "made without a read";

    // Stored after the module was made (another terminal's master screen): the first use sees it.
    TTestDataBuilder data(Db());
    c.Store(data);
    Db().Detach();
    EXPECT_THROW(ask(), EDatabaseError) << "the failed read reaches the caller";
    Db().Attach(DatabasePath());
    EXPECT_EQ(ask(), c.Expected) << "the next use reads";
}

INSTANTIATE_TEST_SUITE_P(
    Masters, ReadOnFirstUseTest,
    ::testing::Values(
        TFirstUseCase{"Ticket", [](TTestDataBuilder& d) { d.Ticket({.Code = 5, .Name = u"ハッピー券"_s, .Method = 1}); },
                      [](TDatabase& db, const QString&) {
                          return Holding(std::make_shared<TTicketDataModule>(db),
                                         [](TTicketDataModule& m) { return m.GetTicketName(5); });
                      },
                      u"ハッピー券"_s},
        TFirstUseCase{"Voucher",
                      [](TTestDataBuilder& d) { d.Kinken({.Code = 3, .Name = u"商品券"_s, .Price = 1000, .Method = 1}); },
                      [](TDatabase& db, const QString&) {
                          return Holding(std::make_shared<TKinkenDataModule>(db),
                                         [](TKinkenDataModule& m) { return m.GetKinkenPreset(3).Name; });
                      },
                      u"商品券"_s},
        TFirstUseCase{"PointRule", [](TTestDataBuilder& d) { d.PointPreset({.MemberClass = 4, .RaitenPoint = 7}); },
                      [](TDatabase& db, const QString& folder) {
                          auto members = std::make_shared<TMemberDataModule>(db);
                          auto points = std::make_shared<TPointDataModule>(db, folder + u"/local.ini"_s, *members);
                          return std::function<QString()>(
                              [members, points] { return QString::number(points->GetPointPreset(4).RaitenPoint); });
                      },
                      u"7"_s},
        TFirstUseCase{"WeeklyMode", [](TTestDataBuilder& d) { d.WeekMode(3, 6); },   // Wednesday
                      [](TDatabase& db, const QString&) {
                          return Holding(std::make_shared<TCalendarPreset>(db), [](TCalendarPreset& m) {
                              return QString::number(m.GetChargeMode(TClock::Now()));
                          });
                      },
                      u"6"_s}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
