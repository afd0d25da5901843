#!/usr/bin/env python3
"""A club's month on the real orvan4: the casts registered, three business nights at the start
of a month on a clock the test moves (attendance on the board, nominations, drinks served by
casts, settlements in cash and by card, a correction, each night's closing), then what the
nights left behind, checked from outside the program against the test's own table of visits.

    club_month.py PATH/TO/orvan4 WORK_FOLDER

The work folder keeps the grabs of every screen the month passes through (grabs/), the data
folder with the spool, and the program's output. CLUB_MONTH_UNTIL=step_name stops after that
step and CLUB_MONTH_KEEP=1 leaves the desk up, for a look by hand; CLUB_MONTH_CHECK_ONLY=1
runs the checks (but the web's and the mails', which live in the run's servers) on the last
run's folder.
"""

import datetime
import email
import email.policy
import hashlib
import http.server
import io
import os
import re
import socket
import subprocess
import sys
import threading
import traceback
import urllib.parse
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import (KINSHU, Desk, DeskError, answer, check_in, closing_count, closing_edits, correct_card,  # noqa: E402
                  end_of_business, end_table_use, enter_charges, enter_tables, expect, isql, kinshu_count,
                  leave_settings, new_database, open_day, open_settings, open_settlement, order, pay_by_card,
                  read_csv, receipt_line, restart, save_csv, settle, spool, wait_file, yen, zenkaku)

# The report mails: the mail settings, the SMTP server on loopback and the checks of every
# message it received.
CHECK_MAILS = True

MONTH = datetime.date(2026, 9, 1)
NIGHTS = 3

TABLES = [(1, "A1"), (2, "A2"), (3, "A3"), (4, "A4")]
RANKS = {1: (5000, 2500)}          # a 60-minute set per table, every stay here is shorter

# The cast ranks: the one a new database has and a second one that earns more with its
# nominations and whisky.
CAST_RANKS = {0: "レギュラー", 1: "Ace"}

# The casts as the register holds them: code, name, mail address (those with one get the
# order-back mail), rank and hourly pay.
CASTS = [(1, "Aya", "aya@club.test", 0, 3000), (2, "Mio", "mio@club.test", 1, 4000), (3, "Rin", None, 0, 2000),
         (4, "Yui", None, 1, 2500)]
CAST = {name: code for code, name, *_ in CASTS}
RANK = {name: rank for _, name, _, rank, _ in CASTS}
PAY = {name: pay for _, name, _, _, pay in CASTS}

# Menu items: code, name, price, the check boxes of its tallies, its nomination class and what
# a cast of each rank earns with one: {rank: (nomination points, order back)}. A champagne's
# back is split among the casts nominated at the table with an item that designates them.
BEER, WHISKY, CHAMPAGNE, SHIMEI, JONAI = 1, 2, 3, 5, 6


class Item:
    def __init__(self, code, name, price, checks=(), kind=None, backs=None):
        self.code, self.name, self.price = code, name, price
        self.checks, self.kind, self.backs = list(checks), kind, backs or {}

    def earns(self, rank):
        return self.backs.get(rank, (0, 0))


DESIGNATES = "OrderChargeWhenSelectFlagCheck"
ITEMS = {i.code: i for i in [
    Item(BEER, "Beer", 1000, backs={0: (0, 100)}),
    Item(WHISKY, "Whisky", 8000, backs={0: (0, 1000), 1: (0, 1500)}),
    Item(CHAMPAGNE, "Champagne", 20000, ["OrderChargeObjectFlagCheck"], backs={0: (2, 4000)}),
    Item(SHIMEI, "Shimei", 2000, ["CompanionSumFieldCheck", "NominateResultFlagCheck", DESIGNATES], "本指名",
         {0: (1, 1000), 1: (2, 1500)}),
    Item(JONAI, "Jonai", 1000, ["CompanionSumFieldCheck", DESIGNATES], "場内指名", {0: (1, 500), 1: (1, 800)}),
]}
# The salary classes of the nominations (the period salary's count and amount columns).
SALARY_CLASS = {"本指名": 1, "場内指名": 3}

CASH, CARD = 0, 101
SET_CHARGE = RANKS[1][0]


class Visit:
    """One visit as worked out by hand: the night (0, 1, 2), the table, the persons, check-in
    and settlement "hh:mm", the orders (code, quantity, serving cast, None or the casts a
    shared item's back is split among), the payments at the counter (kind, amount; None: what
    is left of the bill), the cash handed over, and the payments the sale holds after a
    correction."""

    def __init__(self, night, table, persons, arrive, leave, orders, payments=None, handed=None, corrected=None):
        self.night, self.table, self.persons = night, table, persons
        self.arrive, self.leave, self.orders = arrive, leave, orders
        self.bill = SET_CHARGE + sum(ITEMS[code].price * n for code, n, _ in orders)
        self.payments = [(k, self.bill if a is None else a) for k, a in payments or [(CASH, None)]]
        self.handed, self.corrected = handed, corrected

    @property
    def booked_payments(self):
        return self.corrected or self.payments

    def booked(self, kind):
        return sum(a for k, a in self.booked_payments if k == kind)

    def paid(self, kind):
        return sum(a for k, a in self.payments if k == kind)

    def day(self):
        return MONTH + datetime.timedelta(days=self.night)


VISITS = [
    Visit(0, 1, 2, "19:30", "20:15", [(BEER, 2, None), (SHIMEI, 1, "Aya"), (BEER, 1, "Aya")], handed=10000),
    Visit(0, 2, 1, "20:00", "20:45", [(WHISKY, 1, "Mio"), (JONAI, 1, "Rin")], [(CARD, None)]),
    Visit(1, 1, 2, "19:10", "19:55", [(SHIMEI, 1, "Mio"), (BEER, 3, None)], handed=12000),
    # The champagne's back goes half and half to the two casts nominated at the table.
    Visit(1, 3, 3, "20:30", "21:15", [(SHIMEI, 1, "Aya"), (JONAI, 1, "Yui"), (WHISKY, 1, "Aya"),
                                      (CHAMPAGNE, 1, ("Aya", "Yui"))], [(CARD, None)]),
    # Corrected at the end of the night: 3,000 of it by card after all.
    Visit(2, 2, 2, "19:30", "20:15", [(SHIMEI, 1, "Aya"), (BEER, 1, "Rin")], handed=10000,
          corrected=[(CASH, 5000), (CARD, 3000)]),
    Visit(2, 4, 1, "20:00", "20:45", [(JONAI, 1, "Mio"), (WHISKY, 1, "Mio")], handed=15000),
]

# Each night's attendance: cast, clock-in, clock-out ("hh:mm"; before noon is after the day
# change). Yui comes late on the first night and Rin works past midnight.
ATTENDANCE = [
    [("Aya", "19:00", "23:30"), ("Mio", "19:00", "23:30"), ("Rin", "19:00", "00:30"), ("Yui", "20:30", "23:30")],
    [("Aya", "19:00", "23:00"), ("Mio", "19:00", "23:00"), ("Yui", "19:05", "23:00")],
    [("Aya", "19:00", "23:00"), ("Mio", "19:00", "23:00"), ("Rin", "19:00", "23:00")],
]
# Rin's break on the first night, entered by hand the morning after (leaving, return).
BREAKS = {(0, "Rin"): ("21:30", "22:15")}
CORRECTION_AT = "22:00"
CLOSING_AT = ["00:40", "23:20", "23:20"]

CHANGE_FUND = [("DBEdit4", 20), ("DBEdit6", 50)]     # 1,000 yen and 100 yen
CHANGE_FUND_TOTAL = 25000
NEXT_DAY_FLOAT = 25000


def night_visits(night):
    return [v for v in VISITS if v.night == night]


def cash_sales(night):
    return sum(v.booked(CASH) for v in night_visits(night))


def register(night):
    """The cash in the register at the night's close: the float it started with and the cash
    the sales hold (a correction's refund has left the register)."""
    return (CHANGE_FUND_TOTAL if night == 0 else NEXT_DAY_FLOAT) + cash_sales(night)


def at_time(night, hhmm):
    """The instant of "hh:mm" in the night's business day (before noon: the next morning)."""
    h, m = (int(v) for v in hhmm.split(":"))
    day = MONTH + datetime.timedelta(days=night + (1 if h < 12 else 0))
    return datetime.datetime.combine(day, datetime.time(h, m))


# The web reporting service: posts go to this path on the test's server, and the slots of
# the day's figures fall due at the first two times in each night (the closing sends slot 6);
# every slot needs a time, and the program never runs at the other three.
WEB_PATH = "/api/"
WEB_SEND_TIMES = ["20:00", "22:00", "12:00", "13:00", "14:00"]
WEB_NIGHT_SLOTS = [1, 2]


class WebService(http.server.ThreadingHTTPServer):
    """A web server on loopback that records every request: (path, form fields in order)."""

    def __init__(self):
        self.posts = []
        self.lock = threading.Lock()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(handler):
                body = handler.rfile.read(int(handler.headers.get("Content-Length", 0)))
                with self.lock:
                    self.posts.append((handler.path, urllib.parse.parse_qsl(body.decode("ascii"), keep_blank_values=True)))
                handler.send_response(200)
                handler.send_header("Content-Type", "text/plain")
                handler.send_header("Content-Length", "2")
                handler.end_headers()
                handler.wfile.write(b"OK")

            def log_message(handler, *args):
                pass

        super().__init__(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.serve_forever, daemon=True).start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}{WEB_PATH}"

    def commands(self):
        with self.lock:
            return [(path[len(WEB_PATH):], dict(fields), [k for k, _ in fields]) for path, fields in self.posts]


WEB = None

# The report mails: the club's own address, the owner who gets the sales report at each
# closing, and where the sales data goes; the report's own send time falls when the program
# is not running, so that each night sends the closing's report alone.
CLUB_ADDRESS = "club@club.test"
OWNER = "owner@club.test"
DATA_ADDRESS = "data@club.test"
REPORT_SEND_TIME = "12:30"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class MailServer:
    """The tests' SMTP server on loopback (tests/support/smtp_server.py, aiosmtpd under the
    system's Python): each message it takes is N.eml with its envelope in N.txt."""

    def __init__(self, work):
        self.folder = os.path.join(work, "mail")
        subprocess.run(["rm", "-rf", self.folder], check=True)
        server = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "smtp_server.py")
        self.proc = subprocess.Popen(["/usr/bin/python3", server, "--folder", self.folder],
                                     stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line.startswith("PORT "):
            raise DeskError("the SMTP server did not start")
        self.port = int(line.split()[1])

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(20)

    def messages(self):
        """Every message taken, in order, as (subject, recipients, message)."""
        out = []
        n = 1
        while os.path.exists(os.path.join(self.folder, f"{n}.eml")):
            with open(os.path.join(self.folder, f"{n}.eml"), "rb") as f:
                message = email.message_from_binary_file(f, policy=email.policy.default)
            with open(os.path.join(self.folder, f"{n}.txt")) as f:
                to = " ".join(line.split()[1] for line in f if line.startswith("to "))
            out.append((str(message["Subject"]), to, message))
            n += 1
        return out


MAIL = None


# --- the set-up ----------------------------------------------------------------------------------

def step_new_database(desk):
    new_database(desk)


def step_tables(desk):
    enter_tables(desk, TABLES)


def step_charges(desk):
    enter_charges(desk, RANKS)


def pick_list(desk, form, name, text):
    """Sets the drop-down list named name to text: a click gives it the focus (Esc closes the
    list it opens, once that is up), then the arrow keys."""
    def popup(entries):
        return any(e.kind == "W" and "ComboBox" in e.cls for e in entries)

    desk.click(desk.widget(form, name=name))
    desk.wait(f"{name}'s list open", popup, 10)
    desk.key("Escape")
    desk.wait(f"{name}'s list closed", lambda entries: not popup(entries), 10)
    for key in ("Down", "Up"):
        for _ in range(12):
            shown = desk.widget(form, name=name).text
            if shown == text:
                return
            desk.key(key)
            try:
                desk.wait(f"{name} past {shown}", lambda entries: (lambda f: f and f.text != shown)(
                    desk.find(form, name=name, entries=entries)), 5, grab=False)
            except DeskError:
                break
    raise DeskError(f"{name} does not offer {text}")


def enter_back_points(desk, form, item):
    """バック設定 of the item: each cast rank's row (in rank order) with its nomination points
    and order back, 更新."""
    desk.press(form, name="BackPointButton")
    backs = desk.wait_window("女子バック設定")
    for rank, values in item.backs.items():
        for column, value in zip((1, 2), values):
            if not value:
                continue
            cell = desk.wait(f"the back grid's cell {rank},{column}",
                             lambda entries: desk.cells(backs, "DBGrid1", entries).get((rank, column)), 10)
            desk.click(cell, double=True)
            desk.key("ctrl+a")
            desk.type(str(value))
            desk.key("Return")
            desk.wait(f"back {rank},{column} at {value}", lambda entries: (lambda c: c and c.text.strip().replace(",", "") in (str(value), f"{value}.00"))(
                desk.cells(backs, "DBGrid1", entries).get((rank, column))), 5)
    desk.grab(f"back-points-{item.code}")
    desk.press(backs, name="UpdateButton")
    desk.press(backs, name="CloseButton")
    desk.wait_window("商品メニュー設定")


def enter_cast_ranks(desk):
    """各種区分設定, キャスト区分設定: the ranks a new database lacks; back to the settings menu."""
    desk.press(desk.wait_window("設定メニュー"), "各種区分設定")
    menu = desk.wait_window("各種区分設定")
    desk.press(menu, "キャスト区分設定")
    form = desk.wait_window("キャスト区分設定")
    for rank, name in CAST_RANKS.items():
        if rank == 0:
            continue
        desk.press(form, name="InsertButton")
        desk.field(form, "RankNoEdit", str(rank), f"{rank:02d}")
        desk.field(form, "NameEdit", name)
        desk.press(form, name="ExecButton")
        desk.wait(f"cast rank {rank} saved", lambda entries: any(
            c.text == name for c in desk.cells(form, "DBGrid1", entries).values()), 10)
    desk.grab("cast-ranks")
    desk.press(form, name="CloseButton")
    desk.press(desk.wait_window("各種区分設定"), name="CloseButton")


def step_menu_items(desk):
    """The cast ranks, then the items with their tallies and, for those a cast earns with,
    their back points at each rank."""
    enter_cast_ranks(desk)
    desk.press(desk.wait_window("設定メニュー"), "商品メニュー設定")
    form = desk.wait_window("商品メニュー設定")
    for item in ITEMS.values():
        desk.press(form, name="InsertButton")
        desk.field(form, "CodeEdit", str(item.code), f"{item.code:03d}")
        desk.field(form, "NameEdit", item.name)
        desk.field(form, "PriceEdit", str(item.price), f"{item.price:,}")
        for check in item.checks:
            desk.press(form, name=check)
        if item.kind:
            pick_list(desk, form, "CompanionSummaryClassList", item.kind)
        desk.press(form, name="ExecButton")
        desk.wait(f"menu item {item.code} saved", lambda entries: any(
            c.text == item.name for c in desk.cells(form, "DBGrid1", entries).values()), 10)
        if item.backs:
            enter_back_points(desk, form, item)
    desk.grab("menu-items")
    desk.press(form, name="CloseButton")
    leave_settings(desk)


def step_casts(desk):
    """キャスト設定: each cast's code, name, rank and hourly pay; a mail address with the
    result mail on."""
    open_settings(desk, "キャスト設定")
    form = desk.wait_window("キャスト登録")
    for code, name, mail, rank, pay in CASTS:
        desk.press(form, name="InsertButton")
        desk.field(form, "CodeEdit", str(code), f"{code:04d}")
        desk.field(form, "NameEdit", name)
        if rank:
            pick_list(desk, form, "RankNoList", CAST_RANKS[rank])
        desk.field(form, "PaymentPerHourEdit", str(pay))
        if mail:
            desk.field(form, "MailAddressEdit", mail)
            desk.press(form, name="SendMailFlagCheck")
        desk.grab(f"cast-{code}")
        desk.press(form, name="ExecButton")
        desk.wait(f"cast {code} saved", lambda entries: any(
            c.text == name for c in desk.cells(form, "DBGrid1", entries).values()), 10)
    desk.grab("casts")
    desk.press(form, name="CloseButton")
    leave_settings(desk)


def step_web_reporting(desk):
    """システム制御項目設定: the guests of one turn (a new database has none, and the screen
    saves nothing until it is set); on WEBサーバー連携 the service's address and the send
    times; 登録."""
    open_settings(desk, "システム制御項目設定")
    form = desk.wait_window("システム制御項目設定")
    desk.field(form, "FillRateBaseEdit", "2")
    desk.press(form, "WEBサーバー連携", cls="tab")
    desk.field(form, "ServerApiUrlEdit", WEB.url)
    for n, at in enumerate(WEB_SEND_TIMES, 1):
        desk.field(form, f"ServerSendTimeEdit{n}", at.replace(":", ""), at)
    desk.grab("web-reporting")
    desk.press(form, name="ExecButton")
    desk.wait_window("設定メニュー")
    leave_settings(desk)


def step_mail(desk):
    """システム制御項目設定, メール関係: the mail server, the club's address, the report's
    recipient and send time, the report at the closing, and the sales data's address; on the
    common tab the casts' order-back mails; 登録."""
    open_settings(desk, "システム制御項目設定")
    form = desk.wait_window("システム制御項目設定")
    desk.press(form, "メール関係", cls="tab")
    for name, text in (("SMTPServerEdit", "127.0.0.1"), ("MailAddressEdit", CLUB_ADDRESS),
                       ("ReportRecipientEdit1", OWNER), ("SendToAddressEdit1", DATA_ADDRESS)):
        desk.field(form, name, text)
    desk.field(form, "ReportSendTimeEdit1", REPORT_SEND_TIME.replace(":", ""), REPORT_SEND_TIME)
    desk.press(form, name="SendReportWhenTerminateCheck")          # the closing's report mail
    desk.grab("mail-settings")
    desk.press(form, "システム共通の設定", cls="tab")
    desk.press(form, name="SendCompanionMailCheck")                # the casts' order-back mails
    desk.grab("mail-casts")
    desk.press(form, name="ExecButton")
    desk.wait_window("設定メニュー")
    leave_settings(desk)


SETUP = [step_new_database, step_tables, step_charges, step_menu_items, step_casts, step_web_reporting]
if CHECK_MAILS:
    SETUP.append(step_mail)


# --- the nights --------------------------------------------------------------------------------

def clock_action(desk, cast, leaving):
    """出勤 (F1), キャスト, the cast's panel on the board, 登録 of the proposed time (はい to
    leaving), then the board is closed."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F1")
    desk.press(desk.wait_window("男子・女子選択"), name="CastButton")
    board = desk.wait_window("女子キャスト出勤登録")
    desk.press(board, name=f"Panel{CAST[cast]}")
    times = desk.wait_window("出退勤時刻")
    desk.grab(f"clock-{'out' if leaving else 'in'}-{cast}")
    desk.press(times, name="ExecButton")
    if leaving:
        answer(desk, "はい")                      # 退勤しますか？
    board = desk.wait_window("女子キャスト出勤登録")
    desk.press(board, name="CloseButton")
    desk.wait_window(cls="TAppMainForm")


def split(desk, item, casts):
    """オーダーポイント分割 of a shared item: the casts it proposes, each with an equal share of
    the item's back, checked and confirmed."""
    form = desk.wait_window("オーダーポイント分割")
    points, back = item.earns(0)
    rows = desk.wait("the split's casts", lambda entries: (lambda cells: sorted(
        (cells[r, 0].text, figure(cells[r, 1].text), figure(cells[r, 2].text)) for r, c in cells if c == 0
        and (r, 2) in cells and cells[r, 0].text) or None)(desk.cells(form, "StringGrid1", entries)), 10)
    expect(f"the split of {item.name}", rows, sorted((cast, points / len(casts), back / len(casts)) for cast in casts))
    desk.grab(f"split-{item.code}")
    desk.press(form, name="ExecButton")                    # 確定


def figure(text):
    """The number a cell shows, without its yen sign, separators and blanks."""
    return float(re.sub(r"[^0-9.-]", "", text) or "nan")


def serve(desk, line):
    """The cast a line of an item with back points asks for: her name in the picker, or 未指定
    for a line nobody served; a nomination's guest, the first; a shared item's split. Several
    of such an item in one line are warned about first."""
    code, quantity, cast = line
    item = ITEMS[code]
    if not item.backs:
        return
    if quantity > 1:
        # この商品はキャスト選択可能商品です 数量を２以上するとキャストを指定できなくなります
        answer(desk, "OK", "警告")
    if isinstance(cast, tuple):
        split(desk, item, cast)
        desk.wait_window("オーダー入力")
        return
    picker = desk.wait_window("キャスト選択")
    if not cast:
        desk.press(picker, name="BitBtn1")                 # 未指定
        desk.wait_window("オーダー入力")
        return
    desk.press(picker, cast)
    if item.kind:
        assign = desk.wait_window("指名割付")
        # A radio button takes a click on its mark only.
        radio = desk.widget(assign, name="RadioButton1")
        desk.click_at(radio.x + 10, radio.y + radio.h // 2)
        desk.grab(f"assign-{cast}")
        desk.press(assign, name="ExecButton")
    desk.wait_window("オーダー入力")


def arrive(desk, visit):
    check_in(desk, visit.table, visit.persons)
    order(desk, visit.table, visit.orders, serve)


def leave(desk, visit):
    form = open_settlement(desk, visit.table)
    if visit.paid(CARD):
        pay_by_card(desk, form, visit.table)
    settle(desk, form, visit.table, visit.handed)
    end_table_use(desk, visit.table)


def correct(desk, visit):
    """The visit's card part re-entered through the receipts of the day."""
    correct_card(desk, visit.table, visit.bill, visit.booked(CARD))


def csv_folder(desk):
    folder = os.path.join(desk.work, "csv")
    os.makedirs(folder, exist_ok=True)
    return folder


MANAGER_PASSWORD = "6137"     # level 3 of a new database: the managers' reports


def open_guarded(desk, menu, caption, title):
    """A report the managers' password guards: its button, the password, 決定."""
    desk.press(menu, caption)
    check = desk.wait_window("パスワードの入力")
    desk.click(desk.widget(check, name="PassWordEdit"))
    desk.type(MANAGER_PASSWORD)
    desk.press(check, name="ExecButton")
    return desk.wait_window(title)


def report_csv(desk, form, button, name_part, warned=False):
    """The report's CSV button, saved into the test's CSV folder (after its warning, where it
    warns first); its path."""
    folder = csv_folder(desk)
    before = set(os.listdir(folder))
    desk.press(form, name=button)
    if warned:
        answer(desk, "OK", "警告")
    save_csv(desk, folder)
    return wait_file(desk, folder, name_part, before)


def daily_reports(desk, night):
    """会員 (F11), 日報印刷: 売上総括日報(新) on the receipt printer and as CSV, then
    キャスト成績日報 worked out and as CSV."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F11")
    desk.press(desk.wait_window("帳票印刷・会員登録処理"), "日報印刷")
    menu = desk.wait_window("日報印刷")
    desk.press(menu, "売上総括日報(新)")
    form = desk.wait_window("売上総括日報(新)")
    printed = len(spool(desk))
    desk.press(form, name="ReceiptButton")
    desk.wait("the summary on the receipt printer", lambda _: len(spool(desk)) > printed, 60)
    report_csv(desk, form, "CSVButton", "売上総括日報")
    desk.grab(f"daily-summary-{night + 1}")
    desk.press(form, name="CloseButton")
    form = open_guarded(desk, desk.wait_window("日報印刷"), "キャスト成績日報", "キャスト成績日報")
    desk.press(form, name="CalcButton")
    desk.wait("the cast results", lambda entries: (lambda f: f and f.enabled)(
        desk.find(form, name="CSVButton", entries=entries)), 30)
    desk.grab(f"cast-results-{night + 1}")
    report_csv(desk, form, "CSVButton", "キャスト成績日報")
    desk.press(form, name="CloseButton")
    desk.press(desk.wait_window("日報印刷"), name="CloseButton")
    desk.press(desk.wait_window("帳票印刷・会員登録処理"), name="CloseButton")
    desk.wait_window(cls="TAppMainForm")


def close_night(desk, night):
    """The closing count against the night's figures, and the end of business."""
    figures = {"UriageTotal": sum(v.bill for v in night_visits(night)), "CashUriageTotal": cash_sales(night),
               "RegiCashTotal": register(night), "CashDifference": 0, "Junbikin": NEXT_DAY_FLOAT}
    daily_reports(desk, night)
    desk.key("F12")
    closing_count(desk, closing_edits(kinshu_count(register(night))), NEXT_DAY_FLOAT, figures,
                  send_data=True if CHECK_MAILS else None)
    end_of_business(desk)


def night_events(night):
    """The night's doings in the order of the clock: (instant, what, function)."""
    events = []
    for cast, start, end in ATTENDANCE[night]:
        events.append((at_time(night, start), f"clock-in {cast}", lambda d, c=cast: clock_action(d, c, False)))
        events.append((at_time(night, end), f"clock-out {cast}", lambda d, c=cast: clock_action(d, c, True)))
    for v in night_visits(night):
        events.append((at_time(night, v.arrive), f"arrive {v.table}", lambda d, v=v: arrive(d, v)))
        events.append((at_time(night, v.leave), f"leave {v.table}", lambda d, v=v: leave(d, v)))
        if v.corrected:
            events.append((at_time(night, CORRECTION_AT), f"correct {v.table}", lambda d, v=v: correct(d, v)))
    events.sort(key=lambda e: e[0])
    events.append((at_time(night, CLOSING_AT[night]), "closing", lambda d: close_night(d, night)))
    return events


def run_night(desk, night):
    """The night's doings on the clock; the first opens the register with the change fund, the
    others start the program again on the float the closing kept."""
    desk.set_clock(at_time(night, "18:00"))
    if night > 0:
        restart(desk)
    else:
        open_day(desk, CHANGE_FUND, CHANGE_FUND_TOTAL)
    for when, what, action in night_events(night):
        print(f"{datetime.datetime.now():%H:%M:%S}   night {night + 1} {when:%H:%M} {what}", flush=True)
        desk.set_clock(when)
        action(desk)


def monthly_report(desk, caption, title, outputs, guarded=False, warned=False):
    """From the monthly menu: the report of this caption with its dates as proposed (the
    month), each of outputs: ("calc", None), ("receipt", None) or ("csv", a part of its file name);
    warned: each output warns first (answered OK)."""
    menu = desk.wait_window("月報印刷")
    if guarded:
        form = open_guarded(desk, menu, caption, title)
    else:
        desk.press(menu, caption)
        form = desk.wait_window(title)
    for what, arg in outputs:
        if what == "calc":
            desk.press(form, name="CalcButton")
            desk.wait(f"{title} worked out", lambda entries: (lambda f: f and f.enabled)(
                desk.find(form, name="CSVButton", entries=entries)), 30)
        elif what == "receipt":
            printed = len(spool(desk))
            desk.press(form, name="ReceiptButton")
            if warned:
                answer(desk, "OK", "警告")
            desk.wait(f"{title} on the receipt printer", lambda _: len(spool(desk)) > printed, 60)
        else:
            report_csv(desk, form, "CSVButton", arg, warned)
    desk.grab(f"month-{title}")
    desk.press(form, name="CloseButton")


def enter_breaks(desk):
    """個別キャスト給与集計: for each break, the cast, the night's date (held at the left)
    double-clicked, the leaving and return times in 休憩時間入力, 登録."""
    form = open_guarded(desk, desk.wait_window("月報印刷"), "個別キャスト給与集計", "個別キャスト給与集計")
    for (night, cast), (leaving, back) in BREAKS.items():
        pick_list(desk, form, "CompanionComboBox", cast)
        desk.press(form, name="CalcButton")
        row = desk.wait(f"{cast}'s day {night + 1}", lambda entries: (lambda c: c if c and c.text.strip() else None)(
            desk.cells(form, "ReportFixedRows", entries).get((night, 0))), 30)
        desk.click(row, double=True)
        dialog = desk.wait_window("休憩時間入力")
        desk.field(dialog, "StartEdit", leaving.replace(":", ""), leaving)
        desk.field(dialog, "EndEdit", back.replace(":", ""), back)
        desk.grab(f"break-{cast}")
        desk.press(dialog, name="ExecButton")
        form = desk.wait_window("個別キャスト給与集計")
    desk.press(form, name="CloseButton")


def salary_reports(desk):
    """個別給与期間集計 of the month for each cast in turn (the first worked out by 集計, the
    others on their choice), as CSV; the pay to hand over as shown."""
    form = open_guarded(desk, desk.wait_window("月報印刷"), "個別給与期間集計", "個別給与期間集計")
    shown = {}
    for n, (_, name, *_) in enumerate(CASTS):
        if n:
            pick_list(desk, form, "CompanionComboBox", name)
        else:
            desk.press(form, name="CalcButton")
        desk.wait(f"{name}'s pay", lambda entries: (lambda f: f and f.enabled)(
            desk.find(form, name="CSVButton", entries=entries)), 30)
        shown[name] = desk.widget(form, name="EditCurrency1").text.strip()
        desk.grab(f"salary-{name}")
        report_csv(desk, form, "CSVButton", f"個別給与期間集計({name})")
    desk.press(form, name="CloseButton")
    with open(os.path.join(desk.work, "pay-shown.txt"), "w") as f:
        f.writelines(f"{name}\t{text}\n" for name, text in shown.items())


def step_morning_after(desk):
    """The morning after the third night: 会員 (F11), 月報印刷: the casts' breaks, each cast's
    period salary as CSV, 売上総括月報(新) on the receipt printer and as CSV, the provisional
    profit and loss as CSV, the cast ranking as CSV."""
    desk.set_clock(at_time(NIGHTS - 1, "11:00"))
    restart(desk)
    desk.key("F11")
    desk.press(desk.wait_window("帳票印刷・会員登録処理"), "月報印刷")
    enter_breaks(desk)
    salary_reports(desk)
    # The club marks no day in the business-day calendar: the summary says so before each
    # output ("期間内に営業日が登録されていません"), its averages 0.
    monthly_report(desk, "売上総括月報(新)", "売上総括月報(新)",
                   [("receipt", None), ("csv", "売上総括月報")], warned=True)
    monthly_report(desk, "暫定損益計算表", "暫定損益集計表", [("calc", None), ("csv", "暫定損益")],
                   guarded=True)
    monthly_report(desk, "キャストランク集計", "キャストランク集計", [("csv", "キャストランク集計")],
                   guarded=True)
    desk.press(desk.wait_window("月報印刷"), name="CloseButton")
    desk.press(desk.wait_window("帳票印刷・会員登録処理"), name="CloseButton")
    desk.wait_window(cls="TAppMainForm")
    desk.stop()


# --- what the month left behind ------------------------------------------------------------------

def check_attendance(desk):
    # The board gives every cast a row of the day when it opens; one who never came keeps it empty.
    rows = isql(desk, 'SELECT "DataDate", "CompanionCode", SUBSTRING(CAST("StartTime" AS VARCHAR(24)) FROM 1 FOR 16), '
                      'SUBSTRING(CAST("EndTime" AS VARCHAR(24)) FROM 1 FOR 16) FROM "Kintai" '
                      'WHERE "StartTime" IS NOT NULL ORDER BY 1, 2')
    expect("attendance", [(d, int(c), f"{s1} {s2}", f"{e1} {e2}") for d, c, s1, s2, e1, e2 in rows],
           sorted((str(MONTH + datetime.timedelta(days=n)), CAST[cast],
                   f"{at_time(n, start):%Y-%m-%d %H:%M}", f"{at_time(n, end):%Y-%m-%d %H:%M}")
                  for n, night in enumerate(ATTENDANCE) for cast, start, end in night))


def check_sales(desk):
    rows = isql(desk, 'SELECT u."Rptr", SUBSTRING(CAST(u."CheckOutTime" AS VARCHAR(24)) FROM 1 FOR 16), SUM(c."Price") '
                      'FROM "Uriage" u JOIN "UriageCharge" c ON c."ReceiptNo" = u."ReceiptNo" '
                      'GROUP BY u."ReceiptNo", u."Rptr", u."CheckOutTime" ORDER BY u."ReceiptNo"')
    settled = sorted(VISITS, key=lambda v: at_time(v.night, v.leave))
    expect("sales", [(int(r) + 1, f"{d} {t}", round(float(a))) for r, d, t, a in rows],
           [(v.table, f"{at_time(v.night, v.leave):%Y-%m-%d %H:%M}", v.bill) for v in settled])
    rows = isql(desk, 'SELECT u."Rptr", s."SeisanCode", s."Price" FROM "Uriage" u JOIN "UriageSeisan" s '
                      'ON s."ReceiptNo" = u."ReceiptNo" ORDER BY u."ReceiptNo", 2')
    expect("payments", [(int(r) + 1, int(c), round(float(a))) for r, c, a in rows],
           [(v.table, k, a) for v in settled for k, a in sorted(v.booked_payments)])


def check_casts_orders(desk):
    """Each order line with the cast who served it or was nominated with it."""
    rows = isql(desk, 'SELECT "MenuCode", "Quantity", COALESCE("Tanto", 0) FROM "UriageOrder"')
    expect("orders with their casts", sorted((int(m), int(q), int(t)) for m, q, t in rows),
           sorted((code, n, CAST.get(cast, 0)) for v in VISITS for code, n, cast in v.orders))


def shares(cast, night=None):
    """The order lines the cast earned with on the night (every night: None): (item, quantity,
    points, back), at her rank, or her share of a split at the split's rank (0)."""
    out = []
    for v in VISITS:
        if night is not None and v.night != night:
            continue
        for code, n, c in v.orders:
            item = ITEMS[code]
            if c == cast:
                points, back = item.earns(RANK[cast])
                out.append((item, n, points * n, back * n))
            elif isinstance(c, tuple) and cast in c:
                points, back = item.earns(0)
                out.append((item, n, points * n / len(c), back * n / len(c)))
    return out


def earned(cast, night=None):
    """What the cast earned on the night (every night: None): main and in-house nominations,
    nomination points, back."""
    lines = shares(cast, night)
    return (sum(n for item, n, _, _ in lines if item.kind == "本指名"),
            sum(n for item, n, _, _ in lines if item.kind == "場内指名"),
            sum(p for _, _, p, _ in lines), round(sum(b for _, _, _, b in lines)))


def check_cast_results(desk):
    """Each night's キャスト成績日報 as CSV: every cast who worked with her clock times, her
    nominations, nomination points and back."""
    for n in range(NIGHTS):
        rows = read_csv(csv_file(desk, f"キャスト成績日報({night_day(n).replace('-', '')})"))
        head = rows[0]
        at = {name: head.index(name) for name in ("名前", "出勤", "退勤", "本指名", "場内指名", "ポイント", "バック")}
        shown = sorted((r[at["名前"]], r[at["出勤"]], r[at["退勤"]], int(r[at["本指名"]]), int(r[at["場内指名"]]),
                        round(float(r[at["ポイント"]])), int(r[at["バック"]])) for r in rows[1:] if r and r[0].isdigit())
        expect(f"night {n + 1} cast results", shown,
               sorted((cast, start, end, *earned(cast, n)) for cast, start, end in ATTENDANCE[n]))


def minutes(hhmm):
    h, m = (int(v) for v in hhmm.split(":"))
    return h * 60 + m


def salary_day(cast, night):
    """The cast's period salary figures of the night, worked out from the table: the time
    worked ("h:mm"), the count and amount of each nomination class, the order back, the backs,
    the pay, the income tax and the deductions."""
    clock = next(((start, end) for c, start, end in ATTENDANCE[night] if c == cast), None)
    worked = (minutes(clock[1]) - minutes(clock[0])) % 1440 if clock else 0
    rest = (lambda b: minutes(b[1]) - minutes(b[0]) if b else 0)(BREAKS.get((night, cast)))
    paid = (worked - rest) // 30 * 30                     # the pay counts whole half hours
    classes = {k: [0, 0] for k in SALARY_CLASS.values()}
    order_back = 0
    for item, n, _, back in shares(cast, night):
        if item.kind:
            classes[SALARY_CLASS[item.kind]][0] += n
            classes[SALARY_CLASS[item.kind]][1] += back
        else:
            order_back += back
    backs = sum(a for _, a in classes.values())
    pay = paid * PAY[cast] // 60 + order_back + backs
    tax = max(0, (pay - 5000) * 1021 // 10000)
    return [worked, *[v for k in sorted(classes) for v in classes[k]], order_back, backs, order_back + backs, pay, tax, tax]


def check_salaries(desk):
    """Each cast's 個別給与期間集計 of the month as CSV: a row per day, the nights she worked or
    earned with worked out from the table (hours less her break, cut to half hours, at her
    hourly pay; nomination backs by class; drinks and split shares as order back; the tax above
    5,000 yen a day), the other days empty, and the month's totals; the pay shown on screen."""
    with open(os.path.join(desk.work, "pay-shown.txt")) as f:
        shown = dict(line.rstrip("\n").split("\t") for line in f)
    columns = [1, *[2 + 2 * (k - 1) + i for k in sorted(SALARY_CLASS.values()) for i in (0, 1)], 15, 16, 17, 18, 19, 25]

    def hours(text):
        h, m = text.split(":")
        return int(h) * 60 + int(m)

    for _, cast, *_ in CASTS:
        rows = read_csv(csv_file(desk, f"個別給与期間集計({cast})"))
        expect(f"{cast}'s salary columns", [rows[0][c] for c in columns],
               ["勤務H", "", "本指名", "", "場内指名", "OrderB", "バック", "Ｂ総額", "給与", "所得税", "控除総額"])
        days = {}
        for n in range(MONTH.replace(month=MONTH.month % 12 + 1).toordinal() - MONTH.toordinal()):
            day = MONTH + datetime.timedelta(days=n)
            days[f"{day.year}/{day.month}/{day.day}"] = salary_day(cast, n) if n < NIGHTS else [0] * len(columns)
        total = [sum(v) for v in zip(*days.values())]
        days["合計"] = total
        read = {r[0]: [hours(r[1]), *[money(r[c]) for c in columns[1:]]] for r in rows[1:] if r}
        expect(f"{cast}'s period salary", read, days)
        expect(f"{cast}'s pay shown", shown[cast], zenkaku(f"{round(total[-3] - total[-1]):,}"))


def check_month(desk):
    """The month's 売上総括月報, provisional profit and loss and cast ranking as CSV."""
    rows = csv_rows(csv_file(desk, "売上総括月報"))
    for caption, figure in (("売上", sum(v.bill for v in VISITS)), ("現金売上", sum(v.booked(CASH) for v in VISITS)),
                            ("カード売上", sum(v.booked(CARD) for v in VISITS)), ("客数", sum(v.persons for v in VISITS)),
                            ("組数", len(VISITS))):
        expect(f"month summary {caption}", rows[caption][0], str(figure))
    rows = read_csv(csv_file(desk, "暫定損益集計表"))
    head = rows[0]
    at = {name: head.index(name) for name in ("日付", "売上", "組数", "客数", "ｷｬｽﾄ出数", "ｷｬｽﾄﾊﾞｯｸ")}
    days = {r[at["日付"]]: r for r in rows[1:]}
    for n in range(NIGHTS):
        day = MONTH + datetime.timedelta(days=n)
        r = days[f"{day.month}/{day.day}"]
        night = night_visits(n)
        expect(f"profit and loss of {day}", [int(r[at[k]]) for k in ("売上", "組数", "客数", "ｷｬｽﾄ出数", "ｷｬｽﾄﾊﾞｯｸ")],
               [sum(v.bill for v in night), len(night), sum(v.persons for v in night), len(ATTENDANCE[n]),
                sum(earned(cast, n)[3] for cast in CAST)])
    rows = read_csv(csv_file(desk, "キャストランク集計"))
    head = rows[0]
    shown = sorted((r[head.index("キャスト")], int(r[head.index("出勤")]), int(r[head.index("指名売上")])) for r in rows[1:] if r)
    nominated = {cast: sum(ITEMS[code].price * n for v in VISITS for code, n, c in v.orders
                           if c == cast and "NominateResultFlagCheck" in ITEMS[code].checks) for cast in CAST}
    expect("cast ranking", shown,
           sorted((cast, sum(cast in [c for c, _, _ in night] for night in ATTENDANCE), nominated[cast]) for cast in CAST))


def check_closings(desk):
    rows = isql(desk, 'SELECT "DataDate", ' + ", ".join(f'"Kinshu{i}"' for i in range(len(KINSHU)))
                + ' FROM "SimeShukkin" ORDER BY 1')
    expect("closing counts", [(r[0], [int(n) for n in r[1:]]) for r in rows],
           [(str(MONTH + datetime.timedelta(days=n)), kinshu_count(register(n))) for n in range(NIGHTS)])
    closing = [t for t in spool(desk) if "精算レシート" in t]
    expect("closing slips", len(closing), NIGHTS)
    for n, text in enumerate(closing):
        night = night_visits(n)
        for caption, figure in (("当日売上", sum(v.bill for v in night)), ("現金売上", cash_sales(n)),
                                ("レジ内現金", register(n)), ("翌日釣銭準備金", NEXT_DAY_FLOAT)):
            expect(f"night {n + 1} closing {caption}", receipt_line(text, caption), yen(figure))


def night_day(night):
    return str(MONTH + datetime.timedelta(days=night))


def money(value):
    return round(float(value))


def check_web_posts(desk):
    """What the web service received: each clock action's attendance, each send time's slot,
    and at each closing the day's aggregate, slot 6 and the accounts; figures from the table.
    The accounts count the business days the staff board recorded: none here, as no staff
    member clocks in."""
    posts = WEB.commands()
    expect("posts outside the service's path", [c for c, _, _ in posts if "/" in c], [])
    kintai = [(f["data_date"], int(f["companion_code"]), f.get("start_time", "")[:16], f.get("end_time", "")[:16])
              for c, f, _ in posts if c == "set_kintai"]
    worked_out = []
    for n, night in enumerate(ATTENDANCE):
        for cast, start, end in night:
            worked_out.append((night_day(n), CAST[cast], f"{at_time(n, start):%Y-%m-%d %H:%M}", ""))
            worked_out.append((night_day(n), CAST[cast], f"{at_time(n, start):%Y-%m-%d %H:%M}",
                               f"{at_time(n, end):%Y-%m-%d %H:%M}"))
    expect("attendance posts", sorted(kintai), sorted(worked_out))
    slots = [(f["data_date"], int(f["time_zone"])) for c, f, _ in posts if c == "set_realtime_sales"]
    expect("time zone posts", slots,
           [(night_day(n), slot) for n in range(NIGHTS) for slot in WEB_NIGHT_SLOTS + [6]])
    aggregates = [(f, keys) for c, f, keys in posts if c == "set_aggregate_sales"]
    expect("aggregate posts", [f["data_date"] for f, _ in aggregates], [night_day(n) for n in range(NIGHTS)])
    for n, (f, keys) in enumerate(aggregates):
        night = night_visits(n)
        expect(f"night {n + 1} aggregate fields", keys,
               ["store_no", "data_date", "uriage", "kumisuu", "ninzuu", "shukkin", "shimei_uriage", "free_uriage",
                "a_shimei", "a_enchou", "b_shimei", "b_enchou", "douhan", "joshi_kyuuyo"])
        expect(f"night {n + 1} aggregate", (money(f["uriage"]), int(f["kumisuu"]), int(f["ninzuu"]), int(f["shukkin"])),
               (sum(v.bill for v in night), len(night), sum(v.persons for v in night), len(ATTENDANCE[n])))
    realtime6 = [f for c, f, _ in posts if c == "set_realtime_sales" and f["time_zone"] == "6"]
    for n, f in enumerate(realtime6):
        expect(f"night {n + 1} slot 6 sales", money(f["uriage"]), sum(v.bill for v in night_visits(n)))
    kaikei = [(f, keys) for c, f, keys in posts if c == "set_kaikei"]
    expect("account posts", [f["data_date"] for f, _ in kaikei], [night_day(n) for n in range(NIGHTS)])
    for n, (f, keys) in enumerate(kaikei):
        expect(f"night {n + 1} account fields", keys,
               ["store_no", "data_date", "nissuu", "uriage", "ruikei_uriage", "shishutsu_goukei", "shime_shukkin",
                "tsurisen_junbikin", "nyuukin_goukei", "credit", "urikake"])
        sales = [sum(v.bill for v in night_visits(i)) for i in range(n + 1)]
        expect(f"night {n + 1} accounts",
               (int(f["nissuu"]), money(f["uriage"]), money(f["ruikei_uriage"]), money(f["credit"]),
                money(f["shime_shukkin"]), money(f["tsurisen_junbikin"])),
               (0, sales[-1], sum(sales), sum(v.booked(CARD) for v in night_visits(n)), register(n), NEXT_DAY_FLOAT))


def body_lines(message):
    part = message.get_body(("plain",)) if message.is_multipart() else message
    return [line.rstrip() for line in part.get_content().splitlines()]


def check_mails(desk):
    """Every message the SMTP server received: each night's sales report to the owner, the
    order-back mail of each cast with an address, and each night's sales data with its
    archive and check line."""
    messages = MAIL.messages()
    reports = [(m, r) for subject, r, m in messages if subject == "売上報告メール"]
    expect("sales report mails", [r for _, r in reports], [OWNER] * NIGHTS)
    for n, (m, _) in enumerate(reports):
        sales = sum(v.bill for v in night_visits(n))
        expect(f"night {n + 1} report's sales", any(f"{sales:,}" in line for line in body_lines(m)), True)
    backs = [(r, body_lines(m)) for subject, r, m in messages if subject == "オーダーバック集計"]
    mailed = [(code, name, mail) for code, name, mail, *_ in CASTS if mail]
    # The casts' mails of one closing go out side by side: a night's come in any order.
    order = {mail: k for k, (_, _, mail) in enumerate(mailed)}
    backs = [b for n in range(0, len(backs), len(mailed))
             for b in sorted(backs[n:n + len(mailed)], key=lambda b: order.get(b[0], len(order)))]
    expect("order-back mails", [r for r, _ in backs], [mail for _ in range(NIGHTS) for _, _, mail in mailed])
    for i, (_, lines) in enumerate(backs):
        night, (_, name, _) = divmod(i, len(mailed))[0], mailed[i % len(mailed)]
        expect(f"order-back mail {i + 1} addressed", lines[0], f"{name} 様")
        points, back = earned(name, night)[2:]
        # The day block's "合計" with its points and back on the line below.
        total = lines[next(k for k, line in enumerate(lines) if line.startswith("合計")) + 1].split()
        expect(f"{name}'s order backs of night {night + 1}",
               [total[0], total[1].lstrip("\\¥￥")], [f"{points:.2f}", f"{back:,}"])
    data = [m for subject, _, m in messages if subject == "===売上データ==="]
    expect("sales data mails", len(data), NIGHTS)
    for n, m in enumerate(data):
        lines = body_lines(m)
        attachment = next(p for p in m.iter_attachments() if p.get_filename() == "SendData.zip")
        archive = attachment.get_content()
        expect(f"night {n + 1} archive", zipfile.ZipFile(io.BytesIO(archive)).namelist(), ["SendData.fbk"])
        expect(f"night {n + 1} data line", lines[0].split()[0], f"{MONTH + datetime.timedelta(days=n):%Y/%m/%d}")
        check = hashlib.md5("ふきまつえ".encode("shift_jis") + lines[0].encode("shift_jis") + archive).hexdigest()
        expect(f"night {n + 1} check line", lines[1], check)
    rows = isql(desk, 'SELECT "DataDate" FROM "SendLog" ORDER BY 1')
    expect("sent dates", [r[0] for r in rows], [night_day(n) for n in range(NIGHTS)])


def csv_file(desk, name_part):
    """The one CSV the month saved whose name holds name_part."""
    names = [n for n in os.listdir(csv_folder(desk)) if name_part in n]
    expect(f"CSV files named {name_part}", len(names), 1)
    return os.path.join(csv_folder(desk), names[0])


def csv_rows(path):
    """The first figure columns of each named row of a CSV, by the row's name (the first row
    of a name where names repeat)."""
    table = {}
    for row in read_csv(path):
        if row and row[0] and row[0] not in table:
            table[row[0]] = row[1:]
    return table


def summary_figures(n):
    """The night's figures of the sales summary by caption: (the night's, the month's so far)."""
    figures = (("売上", lambda i: sum(v.bill for v in night_visits(i))), ("現金", cash_sales),
               ("カード", lambda i: sum(v.booked(CARD) for v in night_visits(i))),
               ("客数", lambda i: sum(v.persons for v in night_visits(i))), ("組数", lambda i: len(night_visits(i))))
    return {caption: (figure(n), sum(figure(i) for i in range(n + 1))) for caption, figure in figures}


def printed_row(text, caption):
    """The figures of the printed row whose first word is the caption."""
    return next((line.split()[1:] for line in text.splitlines() if line.split()[:1] == [caption]), None)


def check_daily_summaries(desk):
    """Each night's 売上総括日報, as CSV and on the receipt printer: the night's and the
    month's sales by payment, the guests and parties, and the casts who worked; the month's
    売上総括月報 on the receipt printer."""
    printed = [t for t in spool(desk) if t.strip().startswith("売上総括日報")]
    expect("daily summaries printed", len(printed), NIGHTS)
    for n in range(NIGHTS):
        rows = csv_rows(csv_file(desk, f"売上総括日報({night_day(n)})"))
        for caption, (night, month) in summary_figures(n).items():
            expect(f"night {n + 1} summary {caption}", rows[caption][:2], [str(night), str(month)])
            expect(f"night {n + 1} printed summary {caption}", printed_row(printed[n], caption),
                   [f"{night:,}", f"{month:,}"])
        expect(f"night {n + 1} summary casts", rows["キャスト出勤数"][:1], [str(len(ATTENDANCE[n]))])
    printed = [t for t in spool(desk) if t.strip().startswith("売上総括月報")]
    expect("monthly summaries printed", len(printed), 1)
    for caption, figure in (("売上", sum(v.bill for v in VISITS)), ("現金売上", sum(v.booked(CASH) for v in VISITS)),
                            ("カード売上", sum(v.booked(CARD) for v in VISITS))):
        expect(f"printed month summary {caption}", printed_row(printed[0], caption)[:1], [f"{figure:,}"])


CHECKS = [check_attendance, check_sales, check_casts_orders, check_closings, check_daily_summaries,
          check_cast_results, check_salaries, check_month, check_web_posts]
if CHECK_MAILS:
    CHECKS.append(check_mails)


def main():
    program, work = sys.argv[1], sys.argv[2]
    global WEB, MAIL
    WEB = WebService()
    check_only = os.environ.get("CLUB_MONTH_CHECK_ONLY")   # by hand: the checks of the last run again
    kept = [os.path.join(work, "home"), os.path.join(work, "grabs")] if check_only else []
    for folder in kept:                 # a new desk starts from empty ones
        os.replace(folder, folder + ".kept")
    desk = Desk(program, work, at_time(0, "16:00"))
    for folder in kept:
        subprocess.run(["rm", "-rf", folder], check=True)
        os.replace(folder + ".kept", folder)
    if not check_only:
        subprocess.run(["rm", "-rf", csv_folder(desk)], check=True)
    if CHECK_MAILS and not check_only:
        MAIL = MailServer(work)
        os.environ["ORVAN_MAIL_PORTS"] = f"25={MAIL.port},110={free_port()}"
    failed = False
    until = os.environ.get("CLUB_MONTH_UNTIL")
    try:
        desk.start_x()
        nights = [lambda d, n=n: run_night(d, n) for n in range(NIGHTS)]
        for n, night in enumerate(nights):
            night.__name__ = f"night_{n + 1}"
        steps = [] if check_only else SETUP + nights + [step_morning_after]
        for step in steps:
            print(f"{datetime.datetime.now():%H:%M:%S} {step.__name__}", flush=True)
            step(desk)
            if until and step.__name__ == until:
                return 0
        desk.stop()
        for check in CHECKS if steps else [c for c in CHECKS if c not in (check_web_posts, check_mails)]:
            print(f"{datetime.datetime.now():%H:%M:%S} {check.__name__}", flush=True)
            check(desk)
    except (DeskError, subprocess.CalledProcessError):
        traceback.print_exc()
        failed = True
    finally:
        if os.environ.get("CLUB_MONTH_KEEP"):
            print(f"DISPLAY={desk.display} orvan4 {desk.proc.pid if desk.proc else '-'} Xvfb {desk.xvfb.pid}")
        else:
            desk.stop()
        if MAIL:
            MAIL.stop()
        WEB.shutdown()
    print(f"grabs in {desk.grabs}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
