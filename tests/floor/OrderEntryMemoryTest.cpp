// The order screen, opened for every order of a night, keeps nothing once it has closed.

#include "OrderEntryFixture.h"

#include "app/MainScreenServices.h"
#include "app/controls/EditNumX.h"
#include "floor/FloorScreens.h"
#include "platform/db/PreparedStatements.h"

#include <QApplication>
#include <QPixmapCache>
#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

class OrderEntryMemoryTest : public TOrderEntryFixture {
protected:
    void SetUp() override
    {
        TOrderEntryFixture::SetUp();
        Data().Row(u"MenuClass"_s, {{u"Code"_s, 1}, {u"Name"_s, u"ドリンク"_s}, {u"DisplayColor"_s, 0x00800000}}, {u"Code"_s});
        ReloadMasters();
        RegisterFloorScreens(MainScreenServices(), Modules());
    }

    // The touch order screen of table 1 opened through the floor's registry and painted; with
    // order, a beer typed by code and booked with "入力" (the screen closes), else "取消".
    void OpenOnce(bool order)
    {
        DriveModal([] { return MainScreenServices().OrderEntry(nullptr, 0); },
                   {[&](QWidget* w) {
                       (void)w->grab();
                       if (order) {
                           auto* code = Child<TEditNumX>(w, u"CodeEdit"_s);
                           QTest::keyClicks(code, u"21"_s);
                           QTest::keyClick(code, Qt::Key_Return);
                           QTest::keyClick(Child<TEditNumX>(w, u"QuantityEdit"_s), Qt::Key_Return);
                       }
                       Click(w, order ? u"EntryButton"_s : u"CancelButton"_s);
                   }});
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The bytes of the faces the style painted and keeps in Qt's pixmap cache: what emptying
    // the cache gives back (the cache is left empty).
    static long CachedFaces()
    {
        const size_t held = mallinfo2().uordblks;
        QPixmapCache::clear();
        return long(held) - long(mallinfo2().uordblks);
    }
};

} // namespace

// Ten openings, five of them ordering, leave what one left: no widget, no statement prepared
// again, no more faces in Qt's pixmap cache than one opening's. (Each opening used to add some
// 100-200 kB of faces there, never shown again: the item, class and 相番 buttons took their
// colours from style sheets, and the style keeps a button's face by the button's palette.)
TEST_F(OrderEntryMemoryTest, OpeningsKeepNothing)
{
    OpenOnce(true);
    CachedFaces();
    OpenOnce(false);
    const long oneOpening = CachedFaces();
    const qsizetype widgets = QApplication::allWidgets().size();
    const int prepared = PreparedStatementCount(Db());
    for (int i = 0; i < 10; ++i) OpenOnce(i % 2 == 0);
    EXPECT_LT(CachedFaces() - oneOpening, 4096) << "of " << oneOpening << " bytes for one opening";
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    EXPECT_EQ(PreparedStatementCount(Db()), prepared);
    EXPECT_EQ(BillOrders().filter(u"21x1"_s).size(), 6);
}
