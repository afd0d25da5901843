"""The counter terminal as staff see it: a private X server, the real orvan4 on a new data
folder, the program's clock in the test's hand, and real key and mouse events.

Where things are on screen comes from the program's window listing ($ORVAN_WINDOW_LISTING):
each visible window and widget with its caption and screen rectangle. The desk only reads
it; everything the program does is done through X events.

Below the desk, what staff do at the counter in the end-to-end scripts (masters, check-in,
orders, settlement, the closing) and how the scripts read what the program left behind (the
spool folder, the database): each script brings its own figures."""

import os
import shutil
import subprocess
import time
from dataclasses import dataclass


class DeskError(AssertionError):
    pass


@dataclass
class Entry:
    kind: str        # W window, G widget, C cell of an item view
    window: str      # window number in this listing
    cls: str         # class (W, G); the view's object name (C)
    name: str        # object name (W, G); row,column (C)
    text: str
    x: int
    y: int
    w: int
    h: int
    flags: str

    @property
    def centre(self):
        return self.x + self.w // 2, self.y + self.h // 2

    @property
    def enabled(self):
        return "D" not in self.flags


def parse_listing(data):
    entries = []
    for line in data.splitlines():
        f = line.split("\t")
        if len(f) < 7:
            continue
        x, y, w, h = (int(v) for v in f[5].split(","))
        entries.append(Entry(f[0], f[1], f[2], f[3], f[4], x, y, w, h, f[6]))
    return entries


class Desk:
    WIDTH, HEIGHT = 1366, 768

    def __init__(self, program, work, start):
        self.program = program
        self.work = work
        self.home = os.path.join(work, "home")
        self.data = os.path.join(self.home, "Orvan4")
        self.grabs = os.path.join(work, "grabs")
        self.listing_file = os.path.join(work, "windows.txt")
        self.clock_file = os.path.join(work, "clock.txt")
        self.grab_count = 0
        self.xvfb = None
        self.proc = None
        for d in (self.home, self.grabs):
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d)
        self.set_clock(start)

    # --- the X server and the program -------------------------------------------------
    def start_x(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{self.WIDTH}x{self.HEIGHT}x24",
             "-nolisten", "tcp", "-noreset"], pass_fds=(w,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        with os.fdopen(r, "rb") as pipe:
            while not number.endswith(b"\n"):
                c = pipe.read(1)
                if not c:
                    raise DeskError("Xvfb did not start")
                number += c
        self.display = ":" + number.decode().strip()

    def environment(self):
        env = dict(os.environ)
        runtime = os.path.join(self.work, "run")
        os.makedirs(runtime, exist_ok=True)
        os.chmod(runtime, 0o700)
        env.update({
            "DISPLAY": self.display, "QT_QPA_PLATFORM": "xcb", "XDG_DATA_HOME": self.home,
            "XDG_RUNTIME_DIR": runtime, "TMPDIR": runtime, "LANG": "ja_JP.UTF-8",
            "ORVAN_CLOCK_FILE": self.clock_file, "ORVAN_WINDOW_LISTING": self.listing_file,
        })
        for k in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
            env.pop(k, None)
        return env

    def start_program(self, *arguments):
        if os.path.exists(self.listing_file):
            os.remove(self.listing_file)
        self.log = open(os.path.join(self.work, "orvan4.log"), "ab")
        self.proc = subprocess.Popen([self.program, *arguments], env=self.environment(),
                                     stdout=self.log, stderr=subprocess.STDOUT)

    def wait_program_end(self, timeout=60):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise DeskError("orvan4 did not end")

    def stop(self):
        for p in (self.proc, self.xvfb):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(20)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    # --- the clock ----------------------------------------------------------------------
    def set_clock(self, at):
        self.now = at
        tmp = self.clock_file + ".new"
        with open(tmp, "w") as f:
            f.write(at.strftime("%Y-%m-%dT%H:%M:%S") + "\n")
        os.replace(tmp, self.clock_file)

    def advance(self, minutes):
        import datetime
        self.set_clock(self.now + datetime.timedelta(minutes=minutes))
        time.sleep(0.3)   # the program looks at the file every 100 ms

    # --- what is shown -----------------------------------------------------------------
    def listing(self):
        try:
            with open(self.listing_file, encoding="utf-8") as f:
                return parse_listing(f.read())
        except FileNotFoundError:
            return []

    def wait(self, what, predicate, timeout=30, grab=True):
        end = time.monotonic() + timeout
        while True:
            if self.proc and self.proc.poll() is not None:
                raise DeskError(f"orvan4 ended (code {self.proc.returncode}) waiting for {what}")
            result = predicate(self.listing())
            if result:
                return result
            if time.monotonic() > end:
                if grab:
                    self.grab("timeout")
                raise DeskError(f"not shown within {timeout} s: {what}\n" + self.dump())
            time.sleep(0.1)

    def dump(self):
        """The windows, and the captions of the one input goes to."""
        entries = self.listing()
        top = self.top(entries)
        return "\n".join(f"{e.kind} {e.window} {e.cls} {e.name} [{e.text}] {e.x},{e.y},{e.w},{e.h} {e.flags}"
                         for e in entries
                         if e.kind == "W" or (top and e.window == top.window and e.text and e.kind == "G"))

    def windows(self, entries=None):
        return [e for e in (entries or self.listing()) if e.kind == "W"]

    def top(self, entries):
        """The window input goes to: the active modal one, else the active one, else the last."""
        ws = self.windows(entries)
        for flag in ("M", "A"):
            for w in ws:
                if flag in w.flags:
                    return w
        return ws[-1] if ws else None

    def wait_window(self, title=None, cls=None, timeout=30):
        """Waits until the window with this title (part of it) or class is the top one."""
        def found(entries):
            w = self.top(entries)
            if w and (title is None or title in w.text) and (cls is None or w.cls == cls):
                return w
            return None
        return self.wait(f"window {title or cls}", found, timeout)

    def find(self, window, text=None, name=None, cls=None, kind="G", exact=True, entries=None):
        for e in entries or self.listing():
            if e.kind != kind or e.window != window.window:
                continue
            if text is not None and (e.text != text if exact else text not in e.text):
                continue
            if name is not None and e.name != name:
                continue
            if cls is not None and e.cls != cls:
                continue
            return e
        return None

    def widget(self, window, timeout=10, **kw):
        return self.wait(f"widget {kw} in {window.text}",
                         lambda entries: self.find(window, entries=entries, **kw), timeout)

    def cells(self, window, view_name, entries=None):
        return {tuple(int(v) for v in e.name.split(",")): e
                for e in entries or self.listing()
                if e.kind == "C" and e.window == window.window and e.cls == view_name}

    # --- input ----------------------------------------------------------------------------
    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": self.display}, check=True)

    def click_at(self, x, y, double=False):
        self.xdotool("mousemove", "--sync", str(x), str(y))
        self.xdotool("click", *(["--repeat", "2", "--delay", "80"] if double else []), "1")
        time.sleep(0.15)

    def click(self, entry, double=False):
        if not entry.enabled:
            raise DeskError(f"{entry.text or entry.name} is disabled")
        self.click_at(*entry.centre, double=double)

    def press(self, window, text=None, timeout=10, **kw):
        """Clicks the enabled widget with this caption (or name) in the window."""
        e = self.wait(f"enabled {text or kw} in {window.text}",
                      lambda entries: (lambda f: f if f and f.enabled else None)(
                          self.find(window, text=text, entries=entries, **kw)), timeout)
        self.click(e)
        return e

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)
        time.sleep(0.1)

    def type(self, text):
        # A character the keyboard map lacks is sent through a key code bound for it alone;
        # one at a time, with a pause, so that the program sees the new binding first.
        run = ""
        for c in text + "\0":
            if c.isascii() and c != "\0":
                run += c
                continue
            if run:
                self.xdotool("type", "--delay", "40", run)
                run = ""
            if c != "\0":
                self.xdotool("type", c)
                time.sleep(0.15)
        time.sleep(0.1)

    def field(self, window, name, text, shown=None):
        """Selects everything in the edit named name and types text over it, until the edit
        shows it (or shown, for an edit that formats what it holds)."""
        expected = (shown if shown is not None else text).strip()
        for _ in range(3):
            e = self.widget(window, name=name)
            self.click(e)
            self.key("ctrl+a")
            self.type(text)
            try:
                self.wait(f"{name} showing {expected}", lambda entries: (lambda f: f and f.text.strip() == expected)(
                    self.find(window, name=name, entries=entries)), 2, grab=False)
                return
            except DeskError:
                pass
        raise DeskError(f"{name} does not take {text}")

    # --- grabs ------------------------------------------------------------------------------
    def grab(self, what):
        self.grab_count += 1
        path = os.path.join(self.grabs, f"{self.grab_count:02d}-{what}.png")
        subprocess.run(["import", "-display", self.display, "-window", "root", path],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path



# --- what staff do at the counter ---------------------------------------------------------------

def answer(desk, caption, title=None):
    """Answers the message box that is up with the button of this caption, and waits until it
    has gone (a box that follows is then a new one)."""
    box = desk.wait_window(title, cls="QMessageBox")
    desk.press(box, caption)
    desk.wait(f"{box.text} answered", lambda entries: not any(
        e.kind == "W" and e.window == box.window for e in entries), 30)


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


def choose(desk, form, before, name, text):
    """Picks text in the list named name: from the field before it, Tab, then the arrow keys
    until the list shows it."""
    desk.click(desk.widget(form, name=before))
    desk.key("Tab")
    desk.wait(f"{name} focused", lambda entries: (lambda f: f and "F" in f.flags)(
        desk.find(form, name=name, entries=entries)), 5)
    for _ in range(10):
        shown = desk.widget(form, name=name).text
        if shown == text:
            return
        desk.key("Down")
        desk.wait(f"{name} past {shown}", lambda entries: (lambda f: f and f.text != shown)(
            desk.find(form, name=name, entries=entries)), 5)
    raise DeskError(f"{name} does not offer {text}")


def post_first_row(desk, form, name):
    """登録, and waits until the screen is back to browsing (登録 gone) with the first row's name."""
    desk.press(form, name="ExecButton")
    desk.wait(f"{name} saved", lambda entries: not desk.find(form, name="ExecButton", entries=entries) and (
        lambda c: c and c.text.strip() == name)(desk.cells(form, "DBGrid1", entries).get((0, 1))), 10)


def new_database(desk, local_settings="[SYSTEM]\nCustomerDisplayType=1\n"):
    """A test start on a new data folder (the end of business powers nothing off): the
    terminal's own settings (a line display, on the spool folder as every device here), はい to
    creating the database, and the empty floor."""
    os.makedirs(desk.data, exist_ok=True)
    with open(os.path.join(desk.data, "Orvan4Local.ini"), "w") as f:
        f.write(local_settings)
    desk.start_program("TEST")
    answer(desk, "はい")                       # データベースが存在しません。新規に作成しますか？
    desk.wait_window(cls="TAppMainForm", timeout=120)
    desk.grab("floor-empty")


def restart(desk):
    """The program started again on the data folder it left (the next business day)."""
    desk.start_program("TEST")
    desk.wait_window(cls="TAppMainForm", timeout=120)


def enter_tables(desk, tables):
    """テーブル情報設定: each table's number and name, a row each from the top; leaves the
    settings menu up."""
    open_settings(desk, "テーブル情報設定")
    form = desk.wait_window("テーブル情報設定")
    for row, (number, name) in enumerate(tables):
        save_master_row(desk, form, row, [("RoomNumberEdit", str(number)), ("RoomNameEdit", name)], 2)
    desk.grab("tables")
    desk.press(form, name="CloseButton")


def enter_table_classes(desk, names):
    desk.press(desk.wait_window("設定メニュー"), "各種区分設定")
    menu = desk.wait_window("各種区分設定")
    desk.press(menu, "テーブル種別設定")
    form = desk.wait_window("テーブル種別設定")
    for row, name in enumerate(names):
        save_master_row(desk, form, row, [("ClassNameEdit", name)], 1)
    desk.grab("table-classes")
    desk.press(form, name="CloseButton")
    desk.press(desk.wait_window("各種区分設定"), name="CloseButton")


def enter_charges(desk, ranks):
    """料金モード設定 of charge mode 1: a set and its extension per rank, {rank: (set, extension)},
    a 60-minute set and a 30-minute extension."""
    desk.press(desk.wait_window("設定メニュー"), "料金設定")
    charges = desk.wait_window("料金設定")
    desk.press(charges, name="ModeButton")
    form = desk.wait_window("料金モード設定")
    for rank, (base, extension) in ranks.items():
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


def enter_menu_items(desk, items, flags=None):
    """商品メニュー設定: each item (code, name, price) inserted with its check boxes
    (flags: {code: [check box names]}); leaves the settings menu up."""
    flags = flags or {}
    desk.press(desk.wait_window("設定メニュー"), "商品メニュー設定")
    form = desk.wait_window("商品メニュー設定")
    for code, name, price in items:
        desk.press(form, name="InsertButton")
        desk.field(form, "CodeEdit", str(code), f"{code:03d}")
        desk.field(form, "NameEdit", name)
        desk.field(form, "PriceEdit", str(price), f"{price:,}")
        for check in flags.get(code, []):
            desk.press(form, name=check)
        desk.press(form, name="ExecButton")
        desk.wait(f"menu item {code} saved", lambda entries: any(
            c.text == name for c in desk.cells(form, "DBGrid1", entries).values()), 10)
    desk.grab("menu-items")
    desk.press(form, name="CloseButton")


def open_day(desk, change_fund, total):
    """The change fund goes into the register: 業務 (F12), 釣り銭入金処理; change_fund is
    [(the count edit of a denomination, how many)]."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F12")
    desk.press(desk.wait_window("業務メニュー"), "釣り銭入金処理")
    form = desk.wait_window("釣り銭入金")
    for edit, count in change_fund:
        desk.field(form, edit, str(count))
    desk.wait("change fund total", lambda entries: (lambda f: f and f.text.strip() == f"{total:,}")(
        desk.find(form, name="EditCurrency11", entries=entries)), 5)
    desk.grab("change-fund")
    desk.press(form, name="ExecButton")
    desk.press(desk.wait_window("業務メニュー"), name="CloseButton")
    desk.wait_window(cls="TAppMainForm")


def check_in(desk, table, persons, details=None):
    """来店 (F2): no member, the persons, the stay as proposed, the table; then, on the
    check-in's details, whatever details(desk, form) does, and 来店確定."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F2")
    desk.wait_window("来店処理")
    desk.key("Return")                                  # member number 0: no member
    desk.type(str(persons))
    desk.key("Return", "Return", "Return")              # persons, hours, minutes
    desk.type(str(table))
    desk.key("Return")
    form = desk.wait_window("来店", cls="TCheckInForm2")
    if details:
        details(desk, form)
    desk.grab(f"check-in-{table}")
    desk.press(form, name="ExecButton")                 # 来店確定


def enter_orders(desk, table, lines, line_done=None):
    """Order entry: code and quantity for each line (code, quantity, ...), line_done(desk, line)
    answering what a line asks (the cast of a nomination), then 入力."""
    form = desk.wait_window("オーダー入力")
    desk.click(desk.widget(form, name="CodeEdit"))
    for line in lines:
        code, quantity = line[:2]
        desk.type(str(code))
        desk.key("Return")
        # The proposed quantity is not always selected (after a warning box): cleared first.
        desk.key("End", "BackSpace", "BackSpace", "BackSpace")
        desk.type(str(quantity))
        desk.key("Return")
        if line_done:
            line_done(desk, line)
    desk.grab(f"order-{table}")
    desk.press(form, name="EntryButton")


def order(desk, table, lines, line_done=None):
    """Order entry as it follows the check-in, back to the floor."""
    enter_orders(desk, table, lines, line_done)
    desk.wait_window(cls="TAppMainForm")


def open_settlement(desk, table):
    """精算 (F5) and the table's number."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F5")
    desk.wait_window(cls="TActionPanelForm")
    desk.type(str(table))
    desk.key("Return")
    return desk.wait_window("精算処理")


def settle(desk, form, table, cash=None, ready=None):
    """Cash handed over (when any), ready(desk) once it is entered, 精算, then 閉じる once the
    receipt is out."""
    if cash is not None:
        desk.field(form, "CashEdit", str(cash), f"{cash:,}")
        desk.key("Return")
    desk.grab(f"settlement-{table}")
    if ready:
        ready(desk)
    desk.press(form, name="CheckOutButton")
    desk.press(form, name="CloseAfterButton", timeout=20)
    desk.wait_window(cls="TAppMainForm")


def pay_by_card(desk, form, table):
    """クレジット on the settlement: the first card kind, 全額, 入力; waits until nothing is
    left to pay."""
    desk.press(form, name="CreditButton")
    card = desk.wait_window("クレジット支払額入力")
    desk.press(card, name="AllAmountButton")
    desk.grab(f"card-{table}")
    desk.press(card, name="ExecButton")
    desk.wait("nothing left to pay", lambda entries: (lambda f: f and f.text == "¥0")(
        desk.find(form, name="RemainLabel", entries=entries)), 10)


def table_menu(desk, table):
    """A click on the table's tile on the floor: the table's action menu (テーブル n)."""
    main = desk.wait_window(cls="TAppMainForm")
    desk.click(desk.widget(main, name="RoomNumber", text=str(table)))
    return desk.wait_window(f"テーブル {zenkaku(str(table))}", cls="TSelectActionForm")


def end_table_use(desk, table):
    """A settled table is being made ready until staff end its use: 使用終了 in its menu."""
    menu = table_menu(desk, table)
    desk.grab(f"table-menu-{table}")
    desk.press(menu, "使用終了")
    desk.wait_window(cls="TAppMainForm")


def correct_card(desk, table, bill, card):
    """業務 (F12), レシート再発行処理: the table's receipt, 表示; in 精算修正 the card re-entered
    (クレジット, the amount, 入力), then 修正; back to the floor."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F12")
    desk.press(desk.wait_window("業務メニュー"), "レシート再発行処理")
    receipts = desk.wait_window("レシート再発行")
    row = desk.wait(f"table {table}'s receipt", lambda entries: next(
        (cell for (r, c), cell in desk.cells(receipts, "DBGrid1", entries).items()
         if c == 2 and cell.text.strip() == str(table)), None), 10)
    desk.click(row)
    desk.grab("receipts")
    desk.press(receipts, name="EditButton")                       # 表示
    form = desk.wait_window("精算修正")
    desk.wait("the sale's payments", lambda entries: (lambda f: f and f.text == f"¥{bill:,}")(
        desk.find(form, name="SeisanAmountEdit", entries=entries)), 10)
    desk.grab("correction")
    desk.press(form, name="CreditButton")
    dialog = desk.wait_window("クレジット支払額入力")
    desk.field(dialog, "AmountEdit", str(card), f"{card:,}")
    desk.grab("correction-card")
    desk.press(dialog, name="ExecButton")
    form = desk.wait_window("精算修正")
    desk.wait("the card in the payments", lambda entries: any(
        cell.text == f"¥{card:,}" for (r, c), cell in desk.cells(form, "DBGrid2", entries).items() if c == 2), 10)
    desk.grab("correction-card-entered")
    desk.press(form, name="RegiMinusButton")                      # 修正
    desk.press(desk.wait_window("レシート再発行"), name="CloseButton")
    desk.press(desk.wait_window("業務メニュー"), name="CloseButton")
    desk.wait_window(cls="TAppMainForm")


def closing_count(desk, count, next_day_float, figures, send_data=None):
    """最終締め出金処理 from the operations menu: the counted register ([(edit, how many)]), the
    next day's float kept, the figures the screen shows checked ({edit name: amount}), the rest
    taken out; waits for the slip. With a sales data address set the closing asks whether to
    send the day's data: send_data answers it (None: no address, no question)."""
    desk.press(desk.wait_window("業務メニュー"), "最終締め出金処理")
    form = desk.wait_window("締め出金金種入力")
    for edit, n in count:
        desk.field(form, edit, str(n))
    desk.field(form, "Junbikin", str(next_day_float), zenkaku(f"{next_day_float:,}"))
    shown = {e.name: e.text.strip() for e in desk.listing() if e.window == form.window}
    for name, figure in figures.items():
        expected = zenkaku(f"{figure:,}".replace("-", "－"))
        if shown.get(name) != expected:
            raise DeskError(f"closing count {name}: shown {shown.get(name)}, worked out {expected}")
    desk.grab("closing-count")
    slips = sum("精算レシート" in t for t in spool(desk))
    desk.press(form, name="ExecButton")
    answer(desk, "はい", "確認")        # 翌日釣銭準備金を残してレジ内金を全額出金しますか？
    if send_data is not None:
        answer(desk, "はい" if send_data else "いいえ", "確認")   # 売上データを転送しますか？
        if send_data:
            done = desk.wait_window(cls="QMessageBox", timeout=120)
            if not desk.find(done, text="売上データを転送しました", exact=False):
                raise DeskError("the sales data was not sent:\n" + desk.dump())
            desk.press(done, "OK")
    desk.wait_window("業務メニュー")
    # The printer works through its queue a job a second; staff wait for the slip before they
    # end the day (what is still queued at the end prints at the next start).
    desk.wait("the closing count's slip", lambda _: sum("精算レシート" in t for t in spool(desk)) > slips, 60)


def end_of_business(desk):
    """業務終了 from the operations menu: 営業を終了し電源を切る, 終了; the program ends (a test
    start powers nothing off)."""
    desk.press(desk.wait_window("業務メニュー"), "業務終了")
    form = desk.wait_window("業務終了")
    # A radio button takes a click on its mark and caption only, not on the rest of its width.
    radio = desk.widget(form, name="EndOfBusiness")
    desk.click_at(radio.x + 8, radio.y + radio.h // 2)
    desk.grab("end-of-business")
    desk.press(form, name="BitBtn1")
    while True:   # whatever the end of business still asks is answered as staff would
        try:
            box = desk.wait_window(cls="QMessageBox", timeout=5)
        except DeskError:
            break
        desk.grab("end-of-business-question")
        for caption in ("はい", "OK"):
            if desk.find(box, text=caption):
                desk.press(box, caption)
                break
    desk.wait_program_end(120)


# The denominations of the count, in the order of the count's edits (DBEdit1 ...) and of the
# stored counts ("Kinshu0" ...).
KINSHU = [10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1]


def kinshu_count(amount, used=(10000, 1000, 500, 100)):
    """How many of each denomination make the amount, from the largest of those used."""
    counts = [0] * len(KINSHU)
    for value in used:
        counts[KINSHU.index(value)], amount = divmod(amount, value)
    if amount:
        raise ValueError(f"{amount} left over")
    return counts


def closing_edits(counts):
    """The closing count's edits (DBEdit1 ...) with what each denomination counts."""
    return [(f"DBEdit{i + 1}", n) for i, n in enumerate(counts) if n]


def save_csv(desk, folder):
    """The save dialog of a CSV: the folder put before the name it proposes, Return."""
    dialog = desk.wait_window(cls="QFileDialog")
    desk.click(desk.widget(dialog, name="fileNameEdit"))
    desk.key("Home")
    desk.type(folder.rstrip("/") + "/")
    desk.key("Return")


def wait_file(desk, folder, name_part, before):
    """Waits for a new file in folder whose name holds name_part (before: the names there
    before); its path."""
    def new(_):
        names = [n for n in os.listdir(folder) if name_part in n and n not in before and not n.endswith(".tmp")]
        return os.path.join(folder, names[0]) if names else None
    return desk.wait(f"a new {name_part} file", new, 30)


def read_csv(path):
    """The rows of a CSV the program wrote: CP932, CR LF."""
    import csv
    with open(path, encoding="cp932", newline="") as f:
        return list(csv.reader(f))


# --- what the program left behind ----------------------------------------------------------------

def spool(desk):
    """The texts of the receipt printer's spool folder, in the order they were printed."""
    folder = os.path.join(desk.data, "Spool", "PRINTER")
    texts = []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".txt"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                texts.append(f.read())
    return texts


def expect(what, shown, worked_out):
    if shown != worked_out:
        raise DeskError(f"{what}: {shown!r}, worked out {worked_out!r}")


def zenkaku(text):
    return "".join(chr(ord(c) + 0xFEE0) if "!" <= c <= "~" else c for c in text)


def yen(amount):
    return zenkaku(f"￥{amount:,}")


def receipt_line(text, caption):
    """The figure after a caption on a receipt, as printed (full-width yen)."""
    for line in text.splitlines():
        if line.strip().startswith(caption):
            return line.strip()[len(caption):].strip().replace("\u3000", "")
    return None


def isql(desk, statement):
    """Rows of a statement, read with the Firebird tools from the program's database."""
    lock = os.path.join(desk.work, "firebird-lock")
    os.makedirs(lock, exist_ok=True)
    script = f"SET HEADING OFF;\n{statement};\n"
    out = subprocess.run(["isql-fb", "-user", "SYSDBA", "-ch", "UTF8", "-q",
                          os.path.join(desk.data, "Data", "Orvan4.FDB")], input=script, text=True,
                         capture_output=True, env={**os.environ, "FIREBIRD_LOCK": lock}, timeout=120)
    if out.returncode != 0 or "Statement failed" in out.stdout + out.stderr:
        raise DeskError(f"isql-fb: {out.stdout}{out.stderr}")
    return [line.split() for line in out.stdout.splitlines() if line.strip()]
