"""The counter terminal as staff see it: a private X server, the real orvan4 on a new data
folder, the program's clock in the test's hand, and real key and mouse events.

Where things are on screen comes from the program's window listing ($ORVAN_WINDOW_LISTING):
each visible window and widget with its caption and screen rectangle. The desk only reads
it; everything the program does is done through X events."""

import os
import shutil
import subprocess
import tempfile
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
