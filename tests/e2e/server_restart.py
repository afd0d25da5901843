"""The database server stopped and started again under a running terminal: the real orvan4
under a private X server, its database on a private Firebird server on the loopback (a plain
process of its own root, port and security database, no system service).

While the server is away, 精算 (F5) says so in the system's words at every press; once it is
back, the next F5 opens the panel without a refresh of the floor; and SIGTERM with the box of
a refused F5 up ends the program.

    server_restart.py ORVAN4 WORK"""

import datetime
import glob
import os
import shutil
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import Desk, DeskError, answer  # noqa: E402

PASSWORD = "quillbarn"      # the program's fixed password, for a terminal without a site password
AWAY = "データベースが見つかりません"
REFUSED = "権限の確認ができないため、この操作は行えません。"


class FirebirdServer:
    """The installed server program run from a root folder of its own on a free loopback port."""

    def __init__(self, root):
        installed = next((d for d in glob.glob("/usr/lib/*/firebird/3.0")
                          if os.path.exists(os.path.join(d, "plugins", "libEngine12.so"))), None)
        if not installed or not os.path.exists("/usr/sbin/firebird"):
            raise DeskError("the Firebird server is not installed (scripts/install-deps)")
        self.root = root
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(os.path.join(root, "lock"))
        os.makedirs(os.path.join(root, "intl"))
        for name in ("plugins", "lib", "plugins.conf", "firebird.msg"):
            os.symlink(os.path.join(installed, name), os.path.join(root, name))
        # The character sets load only from real files in the root's own intl folder.
        for name in ("intl/fbintl.conf", "intl/libfbintl.so"):
            shutil.copy(os.path.join(installed, name), os.path.join(root, name))
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        security = os.path.join(root, "security3.fdb")
        with open(os.path.join(root, "firebird.conf"), "w") as f:
            f.write(f"RemoteServicePort = {self.port}\nRemoteBindAddress = 127.0.0.1\n"
                    f"SecurityDatabase = {security}\nServerMode = Super\nWireCrypt = Required\n")
        open(os.path.join(root, "databases.conf"), "w").close()
        made = subprocess.run(["isql-fb", "-q"], env=self.environment(), capture_output=True, text=True,
                              input=f"create database '{security}' user 'SYSDBA';\n"
                                    f"create or alter user SYSDBA password '{PASSWORD}' using plugin Srp;\ncommit;\n",
                              timeout=120)
        if made.returncode != 0:
            raise DeskError("the security database was not made: " + made.stderr)
        self.proc = None

    def environment(self):
        lock = os.path.join(self.root, "lock")
        return {**os.environ, "FIREBIRD": self.root, "FIREBIRD_LOCK": lock, "FIREBIRD_TMP": lock}

    def database(self, path):
        return f"127.0.0.1/{self.port}:{path}"

    def start(self):
        self.proc = subprocess.Popen(["/usr/sbin/firebird"], env=self.environment(),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and self.proc.poll() is None:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.1)
        raise DeskError(f"the database server does not accept connections on port {self.port}")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def refused_f5(desk, what):
    """F5 on the floor with the server away: the box says so; returns it, still up."""
    desk.wait_window(cls="TAppMainForm")
    desk.key("F5")
    box = desk.wait_window(cls="QMessageBox", timeout=30)
    texts = " ".join(e.text for e in desk.listing()
                     if e.kind == "G" and e.window == box.window and e.cls == "QLabel")
    desk.grab(what)
    if REFUSED not in texts or AWAY not in texts:
        raise DeskError(f"{what}: the box says {texts!r}")
    return box


def main():
    program, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    server = FirebirdServer(os.path.join(work, "firebird"))
    desk = Desk(program, work, datetime.datetime(2026, 9, 4, 20, 0))
    folder = os.path.join(work, "database")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    try:
        server.start()
        desk.start_x()
        os.makedirs(desk.data, exist_ok=True)
        with open(os.path.join(desk.data, "Orvan4Local.ini"), "w") as f:
            f.write("[SYSTEM]\nCustomerDisplayType=1\n"
                    f"DatabaseName={server.database(os.path.join(folder, 'Orvan4.FDB'))}\n")
        desk.start_program("TEST")
        answer(desk, "はい")                       # データベースが存在しません。新規に作成しますか？
        desk.wait_window(cls="TAppMainForm", timeout=180)
        desk.grab("floor")

        server.stop()
        for press in ("f5-away", "f5-away-again"):
            answer_box = refused_f5(desk, press)
            desk.press(answer_box, "OK")
            desk.wait(f"{press} answered", lambda entries: not any(
                e.kind == "W" and e.window == answer_box.window for e in entries), 30)

        server.start()
        desk.wait_window(cls="TAppMainForm")
        desk.key("F5")
        desk.wait_window(cls="TActionPanelForm", timeout=30)
        desk.grab("f5-back")
        desk.key("Escape")
        desk.wait_window(cls="TAppMainForm")

        # SIGTERM with a refused F5's box up: the program ends as closing its window does.
        server.stop()
        refused_f5(desk, "f5-away-before-sigterm")
        desk.proc.terminate()
        try:
            code = desk.proc.wait(20)
        except subprocess.TimeoutExpired:
            desk.grab("sigterm-not-ended")
            raise DeskError("orvan4 did not end on SIGTERM with the box up")
        if code != 0:
            raise DeskError(f"orvan4 ended with code {code} on SIGTERM")
    finally:
        desk.stop()
        server.stop()
        print(f"grabs in {desk.grabs}")


if __name__ == "__main__":
    main()
