// Without a window manager (a kiosk terminal), the settlement keeps the keyboard: after each of
// its dialogs closes, the cash field takes the next keys, and the bill is settled from the
// keyboard alone.

#include "DeskFixture.h"

#include "app/controls/EditCurrency.h"
#include "floor/settlement/CheckOutForm.h"
#include "model/TicketDataModule.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class KeyboardAfterDialogsTest : public TDeskFixture {};

TEST_F(KeyboardAfterDialogsTest, TheSettlementKeepsTheKeyboardAfterEachOfItsDialogs)
{
    Data().Ticket({.Code = 1, .Name = u"千円券"_s, .Method = dcmFixedPrice, .Amount = 1000, .LimitQuantity = 0});
    Modules().Tickets().LoadPreset();
    CheckInTable(2);   // 14300
    TCheckOutForm form(Modules());
    auto* cash = form.findChild<TEditCurrency*>(u"CashEdit"_s);
    auto* checkOut = form.findChild<QPushButton*>(u"CheckOutButton"_s);
    auto* close = form.findChild<QPushButton*>(u"CloseAfterButton"_s);
    const auto holdsKeyboard = [&] { return QApplication::activeModalWidget() == &form && form.isActiveWindow(); };
    std::vector<TStep> steps{{u"the settlement holds the keyboard"_s, holdsKeyboard}};
    // Each dialog by its key, closed with Esc; then one digit typed reaches the cash field.
    for (const auto& [key, dialog] : {std::pair{u"F9"_s, u"CreditEntryForm"_s}, std::pair{u"F1"_s, u"TicketEntryForm"_s},
                                      std::pair{u"F8"_s, u"WaribikiEntryForm"_s}, std::pair{u"F3"_s, u"KinkenEntryForm"_s}}) {
        steps.back().Then = [key] { Keys({key}); };
        steps.push_back({dialog + u" holds the keyboard"_s, [dialog] {
                             QWidget* open = QApplication::activeModalWidget();
                             return open && open->objectName() == dialog && open->isActiveWindow();
                         },
                         [] { Keys({u"Escape"_s}); }});
        steps.push_back({u"the settlement holds the keyboard again after "_s + dialog, holdsKeyboard, [] { Type(u"1"_s); }});
        steps.push_back({u"the digit typed after "_s + dialog + u" in the cash"_s, [cash] { return cash->Value() == Currency(1); },
                         [] { Keys({u"BackSpace"_s}); }});
        steps.push_back({u"the cash empty again"_s, [cash] { return cash->Value() == Currency(); }});
    }
    // Settled from the keyboard: 15000 (700 back), Enter moves on to "精算", Enter settles,
    // Enter on "閉じる" closes.
    steps.back().Then = [] {
        Type(u"15000"_s);
        Keys({u"Return"_s});
    };
    steps.push_back({u"精算 focused"_s, [checkOut] { return checkOut->hasFocus(); }, [] { Keys({u"Return"_s}); }});
    steps.push_back({u"settled, 閉じる focused"_s, [close] { return close->isVisible() && close->hasFocus(); },
                     [] { Keys({u"Return"_s}); }});
    EXPECT_EQ(WhileOpen([&] { return form.ExecCheckOut(0); }, steps), mrCancel);
    EXPECT_EQ(Rooms().GetRoomCondition(0), rcMaintenance);
    EXPECT_EQ(Count(u"Uriage"_s), 1);
}

} // namespace
