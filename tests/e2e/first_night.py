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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import Desk, DeskError  # noqa: E402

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


# --- the steps of the night -------------------------------------------------------------------

def open_settings(desk, screen):
    """From the floor: 業務 (F12), 設定処理, then the settings screen with this caption."""
    main = desk.wait_window(cls="TAppMainForm")
    desk.key("F12")
    menu = desk.wait_window("業務メニュー")
    desk.press(menu, "設定処理")
    settings = desk.wait_window("設定メニュー")
    desk.press(settings, screen)
    return main


def leave_settings(desk):
    """Back from the settings menu and the operations menu to the floor."""
    desk.press(desk.wait_window("設定メニュー"), name="CloseButton")
    desk.press(desk.wait_window("業務メニュー"), name="CloseButton")
    desk.wait_window(cls="TAppMainForm")


def answer(desk, caption, title=None):
    """Answers the message box that is up with the button of this caption."""
    box = desk.wait_window(title, cls="QMessageBox")
    desk.press(box, caption)


def save_master_row(desk, form, row, fields, column):
    """Selects the row of a master list, types the fields, registers (登録), and waits until
    the list shows the last field's text in that column."""
    desk.click(desk.cells(form, "DBGrid1")[(row, 0)])
    for name, text in fields:
        desk.field(form, name, text)
    desk.press(form, name="ExecButton")
    shown = fields[-1][1]
    desk.wait(f"row {row} saved", lambda entries: (lambda c: c and c.text.strip() == shown)(
        desk.cells(form, "DBGrid1", entries).get((row, column))), 10)


def step_new_database(desk):
    desk.start_program()
    answer(desk, "はい")                       # データベースが存在しません。新規に作成しますか？
    desk.wait_window(cls="TAppMainForm", timeout=120)
    desk.grab("floor-empty")


def step_tables(desk):
    open_settings(desk, "テーブル情報設定")
    form = desk.wait_window("テーブル情報設定")
    for row, (number, name) in enumerate(TABLES):
        save_master_row(desk, form, row, [("RoomNumberEdit", str(number)), ("RoomNameEdit", name)], 2)
    desk.grab("tables")
    desk.press(form, name="CloseButton")


def step_table_classes(desk):
    desk.press(desk.wait_window("設定メニュー"), "各種区分設定")
    menu = desk.wait_window("各種区分設定")
    desk.press(menu, "テーブル種別設定")
    form = desk.wait_window("テーブル種別設定")
    for row, name in enumerate(TABLE_CLASSES):
        save_master_row(desk, form, row, [("ClassNameEdit", name)], 1)
    desk.grab("table-classes")
    desk.press(form, name="CloseButton")
    desk.press(desk.wait_window("各種区分設定"), name="CloseButton")


def step_charges(desk):
    desk.press(desk.wait_window("設定メニュー"), "料金設定")
    charges = desk.wait_window("料金設定")
    desk.press(charges, name="ModeButton")
    form = desk.wait_window("料金モード設定")
    for rank, (base, extension) in RANKS.items():
        if rank > 1:
            desk.click(desk.cells(form, "RankList")[(rank - 1, 0)])
            answer(desk, "はい", "確認")                 # 変更内容を登録しますか？
            form = desk.wait_window("料金モード設定")
        desk.field(form, "BaseTimeEdit", "1:00")
        desk.field(form, "BaseRoomChargeEdit", str(base), f"{base:,}")
        desk.field(form, "ExtendTimeEdit", "0:30")
        desk.field(form, "ExtendRoomChargeEdit", str(extension), f"{extension:,}")
        desk.grab(f"charge-rank{rank}")
    desk.press(form, name="ExecButton")
    charges = desk.wait_window("料金設定")
    desk.press(charges, name="CloseButton")
    desk.wait_window("設定メニュー")


def step_menu_items(desk):
    desk.press(desk.wait_window("設定メニュー"), "商品メニュー設定")
    form = desk.wait_window("商品メニュー設定")
    for code, name, price in MENU_ITEMS:
        desk.press(form, name="InsertButton")
        desk.field(form, "CodeEdit", str(code), f"{code:03d}")
        desk.field(form, "NameEdit", name)
        desk.field(form, "PriceEdit", str(price), f"{price:,}")
        if name == MENU_ITEMS[-1][1]:
            for check in NOMINATION_FLAGS:
                desk.press(form, name=check)
        desk.press(form, name="ExecButton")
        desk.wait(f"menu item {code} saved", lambda entries: any(
            c.text == name for c in desk.cells(form, "DBGrid1", entries).values()), 10)
    desk.grab("menu-items")
    desk.press(form, name="CloseButton")
    leave_settings(desk)


def step_open_day(desk):
    """The change fund goes into the register: 業務 (F12), 釣り銭入金処理."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F12")
    desk.press(desk.wait_window("業務メニュー"), "釣り銭入金処理")
    form = desk.wait_window("釣り銭入金")
    for edit, count in CHANGE_FUND:
        desk.field(form, edit, str(count))
    desk.wait("change fund total", lambda entries: (lambda f: f and f.text.strip() == f"{CHANGE_FUND_TOTAL:,}")(
        desk.find(form, name="EditCurrency11", entries=entries)), 5)
    desk.grab("change-fund")
    desk.press(form, name="ExecButton")
    desk.press(desk.wait_window("業務メニュー"), name="CloseButton")
    desk.wait_window(cls="TAppMainForm")


def check_in(desk, table, persons):
    """来店 (F2): no member, the persons, the stay as proposed, the table; then 来店確定."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F2")
    form = desk.wait_window("来店処理")
    desk.key("Return")                                  # member number 0: no member
    desk.type(str(persons))
    desk.key("Return", "Return", "Return")              # persons, hours, minutes
    desk.type(str(table))
    desk.key("Return")
    details = desk.wait_window("来店", cls="TCheckInForm2")
    desk.grab(f"check-in-{table}")
    desk.press(details, name="ExecButton")              # 来店確定


def order(desk, table, lines):
    """Order entry, as it follows the check-in: code and quantity for each line, then 入力."""
    form = desk.wait_window("オーダー入力")
    desk.click(desk.widget(form, name="CodeEdit"))
    for code, quantity in lines:
        desk.type(str(code))
        desk.key("Return")
        desk.type(str(quantity))
        desk.key("Return")
    desk.grab(f"order-{table}")
    desk.press(form, name="EntryButton")
    desk.wait_window(cls="TAppMainForm")


def open_settlement(desk, table):
    """精算 (F5) and the table's number."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F5")
    desk.wait_window(cls="TActionPanelForm")
    desk.type(str(table))
    desk.key("Return")
    return desk.wait_window("精算処理")


def settle(desk, form, table, cash=None):
    """Cash handed over (when any), 精算, then 閉じる once the receipt is out."""
    if cash is not None:
        desk.field(form, "CashEdit", str(cash), f"{cash:,}")
        desk.key("Return")
    desk.grab(f"settlement-{table}")
    desk.press(form, name="CheckOutButton")
    desk.press(form, name="CloseAfterButton", timeout=20)
    desk.wait_window(cls="TAppMainForm")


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


def step_settle_1_cash(desk):
    form = open_settlement(desk, 1)
    settle(desk, form, 1, cash=15000)


NIGHT = [
    step_new_database,
    step_tables,
    step_table_classes,
    step_charges,
    step_menu_items,
    step_open_day,
    at(19, 0),
    visit(1, 2, [(1, 2), (4, 2)]),
    at(19, 50),
    step_settle_1_cash,
]


def main():
    program, work = sys.argv[1], sys.argv[2]
    desk = Desk(program, work, EVENING)
    failed = False
    try:
        desk.start_x()
        for step in NIGHT:
            print(f"{datetime.datetime.now():%H:%M:%S} {step.__name__}", flush=True)
            step(desk)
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
