#!/usr/bin/env python3
"""A club's first night on the real orvan4: from a new database to the end of business, driven
only through the screens with keys and clicks, on a clock the test moves.

    first_night.py PATH/TO/orvan4 WORK_FOLDER

The work folder keeps the grabs of every screen the night passes through (grabs/), the data
folder with the spool, the program's output, and the database read at the end. Each step of
the night is one function in NIGHT; a new screen adds one more step there and its figures to
EXPECTED.
"""

import datetime
import os
import subprocess
import sys
import time
import traceback
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import (KINSHU, Desk, DeskError, answer, check_in, choose, closing_count, correct_card,  # noqa: E402
                  closing_edits, end_of_business, end_table_use, enter_charges, enter_menu_items,
                  enter_orders, enter_table_classes, enter_tables, expect, isql, kinshu_count,
                  leave_settings, new_database, open_day, open_settings, open_settlement, order,
                  pay_by_card, post_first_row, receipt_line, spool, table_menu, yen, zenkaku)
from desk import settle as desk_settle  # noqa: E402

EVENING = datetime.datetime(2026, 8, 5, 18, 0)

# The club's masters as staff enter them.
TABLES = [(n, f"A{n}") for n in range(1, 11)]            # table number, name; positions 0..9
# Names are typed in ASCII: xdotool sends a character outside the keyboard map through a key
# code it rebinds for each one, and the program loses some of those under load.
TABLE_CLASSES = ["BOX", "VIP"]
# Charge mode 1: a 60-minute set and a 30-minute extension, per table, at two ranks.
RANKS = {1: (5000, 2500), 2: (4000, 2000)}


# Menu items: code, name, price; the last one counts as a nomination.
MENU_ITEMS = [(1, "Beer", 1000), (2, "Whisky", 8000), (3, "Soft drink", 500),
              (4, "Fruit", 3000), (5, "Shimei", 2000)]
NOMINATION_FLAGS = ["CompanionSumFieldCheck", "NominateResultFlagCheck"]
# The change fund: (the count edit of the denomination, how many); 1,000 yen and 100 yen.
CHANGE_FUND = [("DBEdit4", 20), ("DBEdit6", 50)]
CHANGE_FUND_TOTAL = 25000
CASH_OUT = 3000
# A discount ticket (code 0, a fixed amount off the bill) and a voucher taken in payment (code 0,
# a fixed face value).
TICKET = ("Coupon", 1000)
VOUCHER = ("Gift", 5000)

CASH, CARD = 0, 101      # payment kinds as the sales store them ("SeisanCode")
KINKEN = 500             # the voucher of code 0 (500 + its code)
URIKAKE = 200            # what is left on the member's account
PAYMENT_NAMES = {CASH: "現金", CARD: "ＶＩＳＡ"}   # as receipts print them
FRONT = "FRONT"          # the front sale's pseudo table (pointer 128) in the tables below
FRONT_POINTER = 128


class Settlement:
    """One settled bill as worked out by hand: the table it was settled at, what it came to,
    how it was paid (kind, amount), and the cash the guests handed over. A settlement corrected
    later keeps what was paid at the counter (the receipt, the display, the change) and names
    the payments the sale holds after the correction."""

    def __init__(self, table, bill, payments=None, handed=None, corrected=None):
        self.table, self.bill, self.handed = table, bill, handed
        self.payments = payments or [(CASH, bill)]
        self.corrected = corrected

    def paid(self, kind):
        """Paid at the counter."""
        return sum(amount for k, amount in self.payments if k == kind)

    @property
    def booked_payments(self):
        """The payments the sale holds at the end of the night."""
        return self.corrected or self.payments

    def booked(self, kind):
        return sum(amount for k, amount in self.booked_payments if k == kind)


# The night's bills in the order they are settled: the set is per table (5,000 at rank 1),
# orders at their prices, no service charge, tax included.
SETTLEMENTS = [
    Settlement(1, 5000 + 2 * 1000 + 2 * 3000, handed=15000),     # Beer x2, Fruit x2
    Settlement(2, 5000 + 8000 + 3 * 500, [(CARD, 14500)]),       # Whisky, Soft drink x3
    # Beer x4; corrected at the end of the night: 1,000 of it by card after all, and 1,000 of
    # the cash handed back.
    Settlement(3, 5000 + 4 * 1000, handed=10000, corrected=[(CASH, 8000), (CARD, 1000)]),
    Settlement(8, 5000 + 2 * 500, handed=6000),                  # Soft drink x2 at 4, moved to 8
    Settlement(5, 5000 + 1000, handed=6000),                     # Beer
    Settlement(7, 5000 + 3 * 1000 - 1000, handed=10000),         # Beer x3, the ticket off the bill
    Settlement(9, 5000 + 8000, [(KINKEN, 5000), (CASH, 8000)], handed=10000),   # Whisky
    Settlement(10, 5000 + 3000 + 2 * 500, handed=9000),          # Fruit, Soft drink x2, exact money
    # 21:30-22:35, members: table 2 from 21:35 to 22:30 (55 minutes, one set; the guest who
    # joins at 22:05 adds no table charge to a per-table set, only the Beer); table 1 from
    # 21:30 to 22:34, extended by 30 minutes at 22:00 (the set and one extension).
    Settlement(2, 5000 + 2 * 500 + 2000 + 1000, handed=10000),   # Soft drink x2, Shimei; Beer
    # Beer x2, Shimei; 10,000 in cash and the rest on the member's account.
    Settlement(1, 5000 + 2500 + 2 * 1000 + 2000, [(CASH, 10000), (URIKAKE, 1500)], handed=10000),
    # A walk-in guest at the counter: no set, Beer x2 and a Soft drink.
    Settlement(FRONT, 2 * 1000 + 500, handed=3000),
]
TICKETS = {7: 1}     # the tables that hand in the ticket, and how many
# A correction re-enters the card payments only: the sale keeps its bill, cash covers what
# the card leaves, and the cash handed back is the cash the sale no longer holds.
CORRECTED = [s for s in SETTLEMENTS if s.corrected]
FRONT_SALE_ORDER = [(1, 2), (3, 1)]
CHECKED_IN = [1, 2, 3, 4, 5, 6, 7, 9, 10]      # table 6 is cancelled, table 4 moves to 8
CHECKED_IN += [1, 2]                 # the members' visits


class MemberVisit:
    """A visit of a member registered at its check-in, as worked out by hand: the member's
    number and name, the persons at the settlement, the table charge, and the guests' charge
    sets (guest, set, start "hh:mm", charge) the sale keeps."""

    def __init__(self, table, number, name, persons, table_charge, sets):
        self.table, self.number, self.name = table, number, name
        self.persons, self.table_charge, self.sets = persons, table_charge, sets


MEMBER_VISITS = [
    # Two guests: the set from 21:30 for the table (the second guest's is free at a per-table
    # charge), and the extension's set each from 22:30.
    MemberVisit(1, 101, "Tanaka", 2, 5000 + 2500,
                [(0, 1, "21:30", 5000), (0, 2, "22:30", 2500), (1, 1, "21:30", 0), (1, 2, "22:30", 0)]),
    # Two guests from 21:35 and the one who joins at 22:05, who adds no table charge.
    MemberVisit(2, 102, "Suzuki", 3, 5000,
                [(0, 1, "21:35", 5000), (1, 1, "21:35", 0), (2, 1, "22:05", 0)]),
]
NEW_MEMBERS = {v.table: (v.number, v.name) for v in MEMBER_VISITS}
# The extension as the extension screen proposes it: minutes and what it adds (one per table).
EXTENSIONS = {1: (30, 2500)}
SALES = sum(s.bill for s in SETTLEMENTS)
CASH_SALES = sum(s.booked(CASH) for s in SETTLEMENTS)
REGISTER = CHANGE_FUND_TOTAL - CASH_OUT + CASH_SALES
NEXT_DAY_FLOAT = 25000
# The counted register at the close: ten-thousands, thousands, five hundreds and hundreds.
CLOSING_KINSHU = kinshu_count(REGISTER)
CLOSING_COUNT = closing_edits(CLOSING_KINSHU)
CLOSING_FIGURES = {"Turisen": CHANGE_FUND_TOTAL, "OutCashTotal": -CASH_OUT, "UriageTotal": SALES,
                   "CashUriageTotal": CASH_SALES, "RegiCashTotal": REGISTER, "CashDifference": 0,
                   "Junbikin": NEXT_DAY_FLOAT}


# --- the steps of the night -------------------------------------------------------------------





def step_new_database(desk):
    new_database(desk)


def step_tables(desk):
    enter_tables(desk, TABLES)


def step_table_classes(desk):
    enter_table_classes(desk, TABLE_CLASSES)


def step_charges(desk):
    enter_charges(desk, RANKS)


def step_menu_items(desk):
    enter_menu_items(desk, MENU_ITEMS, {MENU_ITEMS[-1][0]: NOMINATION_FLAGS})
    leave_settings(desk)




def fixed_amount_preset(desk, screen, name, amount, amount_field, what):
    """The first row of a ticket or voucher screen: its name, 一定金額 and the amount, 登録."""
    form = desk.wait_window(screen)
    desk.click(desk.cells(form, "DBGrid1")[(0, 0)])
    desk.field(form, "NameEdit", name)
    choose(desk, form, "NameEdit", "MethodList", "一定金額")
    desk.field(form, amount_field, str(amount), f"{amount:,}")
    post_first_row(desk, form, name)
    desk.grab(what)
    desk.press(form, name="CloseButton")


def step_tickets_and_vouchers(desk):
    """The first discount ticket takes a fixed amount off; the first voucher pays its face value."""
    open_settings(desk, "割引券設定")
    fixed_amount_preset(desk, "割引券設定", *TICKET, "AmountEdit", "tickets")
    desk.press(desk.wait_window("設定メニュー"), "金券設定")
    fixed_amount_preset(desk, "金券設定", *VOUCHER, "PriceEdit", "vouchers")
    leave_settings(desk)


def step_open_day(desk):
    """The change fund goes into the register."""
    open_day(desk, CHANGE_FUND, CHANGE_FUND_TOTAL)






def settle(desk, form, table, cash=None):
    """Settles, noting what the line display shows the guests just before 精算."""
    desk_settle(desk, form, table, cash, ready=lambda desk: DISPLAY_SEEN.append((table, display(desk))))


def move(table, to):
    """変更 (F7), the table, 席替, the table it moves to, はい."""
    def step(desk):
        desk.key("F7")
        desk.wait_window(cls="TActionPanelForm")
        desk.type(str(table))
        desk.key("Return")
        desk.press(desk.wait_window("データ変更"), name="MoveButton")
        desk.wait_window("席替え処理")
        desk.type(str(to))
        desk.key("Return")
        desk.grab(f"move-{table}-{to}")
        answer(desk, "はい", "確認")                    # …を…へ移動しますか？
        desk.wait_window(cls="TAppMainForm")
    step.__name__ = f"step_move_{table}_to_{to}"
    return step


def cancel_check_in(table):
    """取消 (F8), 来店, the table, 来店取消, はい."""
    def step(desk):
        desk.key("F8")
        desk.press(desk.wait_window(cls="TActionPanelForm"), name="SpeedButton1")
        desk.wait("the table prompt", lambda entries: any(
            e.text == "来店取消" for e in entries if e.name == "Label2"), 10)
        desk.type(str(table))
        desk.key("Return")
        form = desk.wait_window("来店取消")
        desk.grab(f"check-in-cancel-{table}")
        desk.press(form, name="CancelButton")
        answer(desk, "はい", "確認")                    # 本当に取り消しますか？
        desk.wait_window(cls="TAppMainForm")
    step.__name__ = f"step_cancel_check_in_{table}"
    return step


DISPLAY_SEEN = []   # the line display during each settlement: (table, text)


def display(desk):
    try:
        with open(os.path.join(desk.data, "Spool", "DISPLAY", "Display.txt"), encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return None


def visit(table, persons, lines):
    def step(desk):
        check_in(desk, table, persons)
        order(desk, table, lines)
    step.__name__ = f"step_visit_{table}"
    return step


def at(hour, minute):
    def step(desk):
        desk.set_clock(EVENING.replace(hour=hour, minute=minute))
        time.sleep(1.5)   # the program reads the file within 0.1 s; the floor ticks each second
    step.__name__ = f"step_clock_{hour:02d}{minute:02d}"
    return step


def settle_cash(table, cash):
    def step(desk):
        settle(desk, open_settlement(desk, table), table, cash=cash)
    step.__name__ = f"step_settle_{table}_cash"
    return step


def settle_card(table):
    """クレジット: the first card kind, 全額, 入力; then 精算."""
    def step(desk):
        form = open_settlement(desk, table)
        pay_by_card(desk, form, table)
        settle(desk, form, table)
    step.__name__ = f"step_settle_{table}_card"
    return step


def settlement_of(table):
    """The table's settlement that comes next (a table is settled again after its next guests)."""
    done = sum(1 for t, _ in DISPLAY_SEEN if t == table)
    return [s for s in SETTLEMENTS if s.table == table][done]


def settle_with(table, key, title, what):
    """Opens the dialog of key on the settlement (割引券 F1, 金券 F3), one of the first kind,
    入力, and waits until the screen shows what is left to pay in cash; then the cash."""
    def step(desk):
        form = open_settlement(desk, table)
        settlement = settlement_of(table)
        desk.key(key)
        dialog = desk.wait_window(title)
        desk.field(dialog, "QuantityEdit", "1")
        desk.grab(f"{what}-{table}")
        desk.press(dialog, name="ExecButton")
        rest = settlement.paid(CASH)
        desk.wait(f"{rest} left to pay", lambda entries: (lambda f: f and f.text == f"¥{rest:,}")(
            desk.find(form, name="RemainLabel", entries=entries)), 10)
        settle(desk, form, table, cash=settlement.handed)
    step.__name__ = f"step_settle_{table}_{what}"
    return step


def settle_receivable(table):
    """The cash handed over, 売掛金 (F2), はい to leaving the rest on the member's account; then
    精算."""
    def step(desk):
        form = open_settlement(desk, table)
        settlement = settlement_of(table)
        cash = settlement.paid(CASH)
        desk.field(form, "CashEdit", str(cash), f"{cash:,}")
        desk.key("Return")
        desk.key("F2")
        answer(desk, "はい")                    # 残りの…を売掛金にしますか？
        desk.wait(f"{cash} left to pay", lambda entries: (lambda f: f and f.text == f"¥{cash:,}")(
            desk.find(form, name="RemainLabel", entries=entries)), 10)
        settle(desk, form, table)
    step.__name__ = f"step_settle_{table}_receivable"
    return step


def step_front_sale(desk):
    """販売 (F10), 1: the front sale; no member, one guest; order entry for the counter, then
    the settlement in cash."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F10")
    desk.wait_window(cls="TActionPanelForm")
    desk.type("1")
    desk.key("Return")
    desk.wait_window("フロント販売", cls="TFrontSaleForm")
    desk.key("Return")                                  # member number 0: no member
    desk.wait("the persons field", lambda entries: any(
        e.text == "人数を入力してください。" for e in entries if e.name == "StatusBar1"), 10)
    desk.grab("front-sale")
    desk.key("Return")                                  # one guest: 入力
    enter_orders(desk, "front", FRONT_SALE_ORDER)
    settle(desk, desk.wait_window("精算処理"), FRONT, cash=settlement_of(FRONT).handed)


def step_settlement_correction(desk):
    """The corrected table's card part re-entered through the receipts of the day."""
    settlement = CORRECTED[0]
    correct_card(desk, settlement.table, settlement.bill, settlement.booked(CARD))


def free_table(table):
    def step(desk):
        end_table_use(desk, table)
    step.__name__ = f"step_free_table_{table}"
    return step


def member_visit(table, persons, lines):
    """来店 (F2) with a member number not yet known: はい to registering the member on the spot,
    the name in 新規登録, then persons, stay and table as for any check-in; the orders follow."""
    number, name = NEW_MEMBERS[table]

    def step(desk):
        desk.wait_window(cls="TAppMainForm")
        desk.key("F2")
        form = desk.wait_window("来店処理")
        desk.field(form, "MemberNoEdit", str(number), zenkaku(f"{number:08d}"))
        desk.key("Return")
        answer(desk, "はい")                   # その会員番号は未登録です。この場で登録しますか？
        entry = desk.wait_window("新規登録", cls="TNewMemberEntryForm")
        desk.field(entry, "NameEdit", name)
        desk.wait("the new member's number", lambda entries: (lambda f: f and f.text.strip() == str(number))(
            desk.find(entry, name="MemberNoEdit", entries=entries)), 5)
        desk.grab(f"new-member-{number}")
        desk.press(entry, name="BitBtn1")     # 登録
        form = desk.wait_window("来店処理")
        desk.wait("the member on the check-in", lambda entries: (lambda p: p and name in p.text)(
            desk.find(form, name="MemberPanel", entries=entries)), 10)
        desk.grab(f"check-in-member-{number}")
        # The check-in has the keys back, in the persons field.
        desk.type(str(persons))
        desk.wait("the persons", lambda entries: (lambda f: f and f.text.strip() == zenkaku(str(persons)))(
            desk.find(form, name="NsuuEdit", entries=entries)), 10)
        desk.key("Return", "Return", "Return")          # persons, hours, minutes
        desk.type(str(table))
        desk.key("Return")
        details = desk.wait_window("来店", cls="TCheckInForm2")
        desk.grab(f"check-in-{table}-member")
        desk.press(details, name="ExecButton")          # 来店確定
        order(desk, table, lines)
    step.__name__ = f"step_member_visit_{table}"
    return step


def extend(table):
    """延長 (F3), the table: the proposed extension as it stands, 延長確定, はい."""
    def step(desk):
        desk.wait_window(cls="TAppMainForm")
        desk.key("F3")
        desk.wait_window(cls="TActionPanelForm")
        desk.type(str(table))
        desk.key("Return")
        form = desk.wait_window("延長処理", cls="TExtendEntryForm")
        minutes, charge = EXTENSIONS[table]
        desk.wait("the proposed extension", lambda entries: (lambda t, c: t and c and t.text.strip() == str(minutes)
                                                               and c.text.strip() == f"{charge:,}")(
            desk.find(form, name="ExtendTimeEdit", entries=entries), desk.find(form, name="EditCurrency0", entries=entries)), 10)
        desk.grab(f"extension-{table}")
        desk.press(form, name="ExecButton")             # 延長確定
        answer(desk, "はい")                            # この内容で延長を確定します.よろしいですか？
        desk.wait_window(cls="TAppMainForm")
    step.__name__ = f"step_extend_{table}"
    return step


def additional_arrival(table, lines):
    """The table's menu, 追加来店: one more guest as proposed, 来店確定; the orders follow."""
    def step(desk):
        menu = table_menu(desk, table)
        desk.press(menu, "追加来店")
        form = desk.wait_window("追加来店", cls="TCheckInForm2")
        desk.grab(f"additional-arrival-{table}")
        desk.press(form, name="ExecButton")             # 来店確定
        order(desk, table, lines)
    step.__name__ = f"step_additional_arrival_{table}"
    return step


def step_cash_out(desk):
    """出金処理: money taken from the register for the shop's own expense."""
    desk.key("F12")
    desk.press(desk.wait_window("業務メニュー"), "出金処理")
    form = desk.wait_window("出金処理")
    desk.field(form, "EditCurrency1", str(CASH_OUT), zenkaku(f"{CASH_OUT:,}"))
    desk.grab("cash-out")
    desk.press(form, name="ExecButton")
    desk.wait_window("業務メニュー")


def step_closing_count(desk):
    """最終締め出金処理: the counted register, the next day's float kept, the rest taken out."""
    closing_count(desk, CLOSING_COUNT, NEXT_DAY_FLOAT, CLOSING_FIGURES)


def step_end_of_business(desk):
    end_of_business(desk)



NIGHT = [
    step_new_database,
    step_tables,
    step_table_classes,
    step_charges,
    step_menu_items,
    step_tickets_and_vouchers,
    step_open_day,
    at(19, 0),
    visit(1, 2, [(1, 2), (4, 2)]),
    at(19, 10),
    visit(2, 3, [(2, 1), (3, 3)]),
    at(19, 20),
    visit(3, 2, [(1, 4)]),
    at(19, 30),
    visit(4, 1, [(3, 2)]),
    at(19, 40),
    visit(5, 2, [(1, 1)]),
    at(19, 45),
    move(4, 8),
    visit(6, 1, [(3, 1)]),
    at(19, 48),
    cancel_check_in(6),
    at(19, 50),
    settle_cash(1, 15000),
    at(19, 55),
    settle_card(2),
    at(20, 5),
    settle_cash(3, 10000),
    at(20, 15),
    settle_cash(8, 6000),
    at(20, 25),
    settle_cash(5, 6000),
    at(20, 31),
    visit(7, 2, [(1, 3)]),
    at(20, 34),
    visit(9, 3, [(2, 1)]),
    at(20, 37),
    visit(10, 2, [(4, 1), (3, 2)]),
    at(21, 10),
    settle_with(7, "F1", "割引券入力", "ticket"),
    at(21, 15),
    settle_with(9, "F3", "金券入力", "voucher"),
    at(21, 20),
    settle_cash(10, 9000),
    at(21, 30),
    free_table(1),
    member_visit(1, 2, [(1, 2), (5, 1)]),
    at(21, 35),
    free_table(2),
    member_visit(2, 2, [(3, 2), (5, 1)]),
    at(22, 0),
    extend(1),
    at(22, 5),
    additional_arrival(2, [(1, 1)]),
    at(22, 30),
    settle_cash(2, 10000),
    at(22, 34),
    settle_receivable(1),
    at(22, 36),
    step_front_sale,
    at(22, 50),
    step_settlement_correction,
    at(23, 10),
    step_cash_out,
    at(23, 20),
    step_closing_count,
    step_end_of_business,
]


# --- what the night left behind, read after the program ended ------------------------------





def table_of(text):
    if any(line.startswith("フロント販売") for line in text.splitlines()):
        return FRONT
    number = next(line for line in text.splitlines() if line.startswith("テーブル番号")).split()[1]
    return int(unicodedata.normalize("NFKC", number))


def correction_receipt(text):
    """A correction's receipt is a 明細書 too: it carries what was paid before."""
    return "明細書" in text and "前回お預かり合計" in text


def refund(settlement):
    """What the correction's commit pays out of the register (a negative difference) or takes
    in: the bill less the payments the sale now holds."""
    return settlement.bill - sum(amount for _, amount in settlement.booked_payments)


def check_receipts(desk):
    texts = spool(desk)
    bills = [text for text in texts if "明細書" in text and not correction_receipt(text)]
    expect("tables with a settlement receipt", [table_of(t) for t in bills],
           [s.table for s in SETTLEMENTS])
    slips = sorted(table_of(text) for text in texts if "来店伝票" in text)
    expect("check-in slips", slips, sorted(CHECKED_IN))
    for text, settlement in zip(bills, SETTLEMENTS):
        expect(f"table {settlement.table} billed", receipt_line(text, "請求金額"), yen(settlement.bill))
        if settlement.handed:   # exact money prints no change line
            change = settlement.handed - settlement.paid(CASH)
            expect(f"table {settlement.table} change", receipt_line(text, "おつり"),
                   yen(change) if change else None)
        receivable = settlement.paid(URIKAKE)
        expect(f"table {settlement.table} receivable", receipt_line(text, "売掛金"),
               yen(receivable) if receivable else None)
    corrections = [text for text in texts if correction_receipt(text)]
    expect("tables with a correction receipt", [table_of(t) for t in corrections], [s.table for s in CORRECTED])
    for text, settlement in zip(corrections, CORRECTED):
        what = f"table {settlement.table}'s correction"
        expect(f"{what} billed", receipt_line(text, "請求金額"), yen(settlement.bill))
        expect(f"{what} shows the stay", "**:**" in text, False)
        expect(f"{what} paid", receipt_line(text, "前回お預かり合計"),
               yen(sum(amount for _, amount in settlement.booked_payments)))
        expect(f"{what} cash", receipt_line(text, PAYMENT_NAMES[CASH]), yen(settlement.booked(CASH)))
        expect(f"{what} card", receipt_line(text, PAYMENT_NAMES[CARD]), yen(settlement.booked(CARD)))
        expect(f"{what} refund", receipt_line(text, "返金"), yen(-refund(settlement)) if refund(settlement) < 0 else None)
    expect("correction cash slips", sum("精算修正】" in t for t in texts), sum(refund(s) != 0 for s in CORRECTED))
    expect("change fund slip", sum(receipt_line(t, "釣り銭入金合計") == yen(CHANGE_FUND_TOTAL)
                                   for t in texts if "釣り銭入金" in t), 1)
    closing = [t for t in texts if "精算レシート" in t]
    expect("closing count slips", len(closing), 1)
    for caption, figure in (("当日売上", SALES), ("現金売上", CASH_SALES), ("レジ内現金", REGISTER),
                            ("締め出金", REGISTER), ("翌日釣銭準備金", NEXT_DAY_FLOAT),
                            ("預入金", REGISTER - NEXT_DAY_FLOAT)):
        expect(f"closing count {caption}", receipt_line(closing[0], caption), yen(figure))


def drawer_openings():
    return 1 + len(SETTLEMENTS) + sum(1 + (refund(s) != 0) for s in CORRECTED) + 1 + 1


def check_drawer(desk):
    """The drawer opens for the change fund, each settlement, each correction (its receipt, and
    its cash slip when money changes hands), the cash out and the close."""
    with open(os.path.join(desk.data, "Spool", "PRINTER", "Drawer.log")) as f:
        opens = [line for line in f if line.rstrip().endswith("OPEN")]
    expect("drawer openings", len(opens), drawer_openings())



def table_at(rptr):
    """The table of a sale's pointer as the tables above name it."""
    return FRONT if int(rptr) == FRONT_POINTER else int(rptr) + 1


def check_database(desk):
    # The sales: one receipt per settlement (the table's place in the floor is its number less
    # one, the front sale's the pseudo table's), its lines adding up to the bill, and its
    # payments by kind as they stand after the corrections.
    rows = isql(desk, 'SELECT u."Rptr", SUM(c."Price") FROM "Uriage" u JOIN "UriageCharge" c '
                      'ON c."ReceiptNo" = u."ReceiptNo" GROUP BY u."ReceiptNo", u."Rptr" ORDER BY u."ReceiptNo"')
    expect("sales", [(table_at(r), round(float(a))) for r, a in rows],
           [(s.table, s.bill) for s in SETTLEMENTS])
    rows = isql(desk, 'SELECT u."Rptr", s."SeisanCode", s."Price" FROM "Uriage" u JOIN "UriageSeisan" s '
                      'ON s."ReceiptNo" = u."ReceiptNo" ORDER BY u."ReceiptNo", 2')
    expect("payments", [(table_at(r), int(c), round(float(a))) for r, c, a in rows],
           [(s.table, kind, amount) for s in SETTLEMENTS for kind, amount in sorted(s.booked_payments)])
    # The cash book: the change fund, what a correction paid out or took in, the cash out, the
    # closing count's withdrawal and the next day's float carried over.
    rows = isql(desk, 'SELECT "InOutCode", "Kingaku" FROM "Suitou" WHERE "Kingaku" <> 0 ORDER BY "DateTime"')
    expect("cash book", [(int(c), round(float(a))) for c, a in rows],
           [(0, CHANGE_FUND_TOTAL)] + [(0 if refund(s) > 0 else 1, refund(s)) for s in CORRECTED if refund(s)]
           + [(1, -CASH_OUT), (3, -REGISTER), (0, NEXT_DAY_FLOAT)])
    rows = isql(desk, 'SELECT "DataDate", "Kingaku" FROM "Junbikin"')
    expect("next day's float", [(d, round(float(a))) for d, a in rows],
           [(EVENING.strftime("%Y-%m-%d"), NEXT_DAY_FLOAT)])


def check_day_figures(desk):
    """What the closing count and the end of business stored for the day: the count itself,
    the figures it was taken against as the database holds them, the audit trail of the
    correction and of the end of business, and each opening of the drawer."""
    day = EVENING.strftime("%Y-%m-%d")
    rows = isql(desk, 'SELECT "DataDate", "ExecTime", ' + ", ".join(f'"Kinshu{i}"' for i in range(len(KINSHU)))
                + ' FROM "SimeShukkin"')
    expect("closing count", [(r[0], r[2][:5], [int(n) for n in r[3:]]) for r in rows],
           [(day, "23:20", CLOSING_KINSHU)])
    expect("closing count total", sum(n * v for n, v in zip(CLOSING_KINSHU, KINSHU)), REGISTER)
    # The day's sales, cash sales and card sales as the sales tables hold them.
    rows = isql(desk, 'SELECT SUM("Price") FROM "UriageCharge"')
    expect("the day's sales", round(float(rows[0][0])), SALES)
    rows = isql(desk, 'SELECT s."SeisanCode", SUM(s."Price") FROM "UriageSeisan" s GROUP BY 1 ORDER BY 1')
    kinds = sorted({kind for s in SETTLEMENTS for kind, _ in s.booked_payments})
    expect("the day's payments by kind", [(int(c), round(float(a))) for c, a in rows],
           [(kind, sum(s.booked(kind) for s in SETTLEMENTS)) for kind in kinds])
    # The closing's own rows in the cash book, by what they say.
    rows = isql(desk, 'SELECT "InOutCode", "Memo" FROM "Suitou" WHERE "Memo" STARTING WITH \'最終締め\' '
                      'OR "Memo" = \'翌日釣銭準備金\' ORDER BY "DateTime"')
    expect("the closing's cash book rows", [(int(c), m) for c, m, *_ in rows],
           [(3, "最終締め"), (0, "翌日釣銭準備金")])
    # The audit trail: each correction with its receipt and difference, then the end of business.
    receipts = [int(r[0]) for r in isql(desk, 'SELECT "ReceiptNo" FROM "Uriage" ORDER BY "ReceiptNo"')]
    rows = isql(desk, 'SELECT "Code", "Memo" FROM "Reigai" WHERE "Code" IN (1006, 3) ORDER BY "DateTime"')
    expect("audit records", [(int(r[0]), " ".join(r[1:])) for r in rows],
           [(1006, f"ﾚｼｰﾄ番号:{receipts[SETTLEMENTS.index(s)]} 差額:￥{refund(s):,}") for s in CORRECTED] + [(3, "")])
    # The drawer's log in the database: one row per opening.
    rows = isql(desk, 'SELECT COUNT(*) FROM "ExchangeLog"')
    expect("drawer log rows", int(rows[0][0]), drawer_openings())


def check_member_visits(desk):
    """The members registered at their check-in: each on the receipt of the visit, with the
    persons (the guest who joined counted), the table charge (the extension's set in it) and
    the extension's line; the sale with its guests' sets; the member with one visit and its
    bill as sales."""
    bills = [text for text in spool(desk) if "明細書" in text]
    for v in MEMBER_VISITS:
        number = zenkaku(f"{v.number:08d}")
        mine = [text for text in bills if f"会員番号 {number}" in text]
        expect(f"receipts of member {v.number}", [table_of(text) for text in mine], [v.table])
        expect(f"member {v.number}'s name on the receipt", f"{v.name} 様" in mine[0].splitlines(), True)
        expect(f"table {v.table} persons", receipt_line(mine[0], f"テーブル番号 {zenkaku(str(v.table))} 精算時人数"),
               zenkaku(f"{v.persons}名"))
        expect(f"table {v.table} table charge", receipt_line(mine[0], "テーブル料"), yen(v.table_charge))
        extensions = [line.split()[-1] for line in mine[0].splitlines() if "延長" in line]
        expect(f"table {v.table} extensions", extensions,
               [f"\\{EXTENSIONS[v.table][1]:,}"] if v.table in EXTENSIONS else [])
    rows = isql(desk, 'SELECT u."Rptr", u."MemberNo", u."Person", c."Price" FROM "Uriage" u JOIN "UriageCharge" c '
                      'ON c."ReceiptNo" = u."ReceiptNo" AND c."UriageCode" = 0 WHERE u."MemberNo" > 0')
    expect("members' sales", sorted((int(r) + 1, int(m), int(p), round(float(a))) for r, m, p, a in rows),
           sorted((v.table, v.number, v.persons, v.table_charge) for v in MEMBER_VISITS))
    rows = isql(desk, 'SELECT u."MemberNo", s."IndexNo", s."SetNo", SUBSTRING(CAST(s."StartTime" AS VARCHAR(24)) '
                      'FROM 12 FOR 5), s."Charge" FROM "Uriage" u JOIN "UriageSetChargeRank" s '
                      'ON s."ReceiptNo" = u."ReceiptNo" WHERE u."MemberNo" > 0')
    expect("members' guest sets", sorted((int(m), int(i), int(n), t, round(float(c))) for m, i, n, t, c in rows),
           sorted((v.number, *guest_set) for v in MEMBER_VISITS for guest_set in v.sets))
    # Each member: one visit, the bill as sales, and what was left on the account as receivable.
    rows = isql(desk, 'SELECT "MemberNo", "Raiten", "Uriage", "Urikake", "Name" FROM "Member" WHERE "MemberNo" > 0')
    expect("members", sorted((int(n), int(visits), round(float(u)), round(float(k)), " ".join(name))
                             for n, visits, u, k, *name in rows),
           sorted((v.number, 1, s.bill, s.paid(URIKAKE), v.name)
                  for v in MEMBER_VISITS for s in [[s for s in SETTLEMENTS if s.table == v.table][-1]]))


def check_display(desk):
    """The line display shows the guests what is still to pay while the bill is settled (after
    a card payment nothing), and thanks them once the night is over."""
    expect("displays", [table for table, _ in DISPLAY_SEEN], [s.table for s in SETTLEMENTS])
    for (table, text), settlement in zip(DISPLAY_SEEN, SETTLEMENTS):
        shown = " ".join((text or "").split())
        head = "ﾃｰﾌﾞﾙ 0" if table == FRONT else f"ﾙｰﾑ {table}"   # the counter has no table number
        expect(f"display while table {table} pays", shown,
               f"{head} ｾｲｷｭｳ ｷﾝｶﾞｸ ¥{settlement.paid(CASH):,}")
    expect("display at the end", display(desk).strip().startswith("ｺﾞﾘﾖｳ ｱﾘｶﾞﾄｳｺﾞｻﾞｲﾏｽ"), True)


def check_tickets_and_vouchers(desk):
    """The ticket is a line of the bill, priced off it; the voucher is a payment beside the cash,
    on the receipt and in the recorded sale."""
    def signed_yen(amount):
        return zenkaku(("-" if amount < 0 else "") + f"￥{abs(amount):,}")

    bills = [text for text in spool(desk) if "明細書" in text and not correction_receipt(text)]
    name, amount = TICKET
    for text, settlement in zip(bills, SETTLEMENTS):
        tickets = TICKETS.get(settlement.table, 0)
        expect(f"table {settlement.table} ticket line", receipt_line(text, name),
               signed_yen(-tickets * amount) if tickets else None)
        vouchers = settlement.paid(KINKEN)
        expect(f"table {settlement.table} voucher line", receipt_line(text, VOUCHER[0]),
               yen(vouchers) if vouchers else None)
        if vouchers:
            expect(f"table {settlement.table} cash line", receipt_line(text, "現金 "), yen(settlement.paid(CASH)))
    rows = isql(desk, 'SELECT u."Rptr", c."UriageCode", c."Quantity", c."Price" FROM "Uriage" u JOIN "UriageCharge" c '
                      'ON c."ReceiptNo" = u."ReceiptNo" WHERE c."UriageCode" BETWEEN 100 AND 199 ORDER BY u."ReceiptNo"')
    expect("tickets in the sales", [(int(r) + 1, int(c), int(q), round(float(p))) for r, c, q, p in rows],
           [(table, 100, count, -count * amount) for table, count in TICKETS.items()])
    rows = isql(desk, 'SELECT "Code", "Name" FROM "SeisanClass" WHERE "Code" = 500')
    expect("the voucher's payment class", rows, [["500", VOUCHER[0]]])


CHECKS = [check_receipts, check_drawer, check_display, check_database, check_tickets_and_vouchers,
          check_member_visits, check_day_figures]


def main():
    program, work = sys.argv[1], sys.argv[2]
    desk = Desk(program, work, EVENING)
    failed = False
    try:
        desk.start_x()
        until = os.environ.get("FIRST_NIGHT_UNTIL")   # by hand: stop after this step
        for step in NIGHT:
            if until and step.__name__ == until:
                step(desk)
                return 0
            print(f"{datetime.datetime.now():%H:%M:%S} {step.__name__}", flush=True)
            step(desk)
        desk.stop()
        for check in CHECKS:
            print(f"{datetime.datetime.now():%H:%M:%S} {check.__name__}", flush=True)
            check(desk)
    except (DeskError, subprocess.CalledProcessError):
        traceback.print_exc()
        failed = True
    finally:
        if os.environ.get("FIRST_NIGHT_KEEP"):   # leaves the desk up for a look by hand
            print(f"DISPLAY={desk.display} orvan4 {desk.proc.pid if desk.proc else '-'} Xvfb {desk.xvfb.pid}")
        else:
            desk.stop()
    print(f"grabs in {desk.grabs}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
