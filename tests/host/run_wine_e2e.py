#!/usr/bin/env python3
"""The installed Windows client end to end, under Wine on an X server of its own with a window
manager, against the demo server: it reaches the login screen full screen, signs in as DEMO1
through the window, shows the lobby with the server's balance, then opens each table from the
lobby. At each table the timer counts (the live ticks arrive), a chip goes on the board while
betting is open, and the server's own record shows the bet accepted for that game. The player
leaves each table by the back key and "yes", and the program ends with exit status 0 when its
window is closed. Screenshots of every step stay in the work folder.

Run by scripts/windows/test.sh after a silent install. Environment: WINEPREFIX (where the
client is installed), KAVRA_BIN (the installed program, as Wine names it), KAVRA_X_DISPLAY (the
X server of Wine's server for that prefix), KAVRA_SOURCE_DIR, KAVRA_TEST_WORK_DIR."""

import glob
import json
import os
import shutil
import subprocess
import time
import urllib.request

import kavra_host as kh
from PIL import ImageChops, ImageStat

WINE = "/usr/lib/wine/wine64"
# Ticks four times as fast as the real server's, so that rounds come round quickly.
TICK_MS = 250
USER_ID = "1"  # DEMO1
PANEL_T36 = "assets/timer_36/close_bg.png"


def scaled(x, y):
    """A point of a 1456x819 screenshot on the 1920x1080 screen."""
    return (round(x * kh.SCREEN_W / 1456), round(y * kh.SCREEN_H / 819))


# Per table: its lobby card, the tick event its rounds follow, the game in the server's
# record, the timer's box on the screen, the taps that place a chip (the five-point chip, then
# the number 17, or 5 at Zoz Erozid), and the picture of its exit question.
TABLES = (
    ("roulette", 0, "zor_zevar36", "roulette", (15, 225, 340, 295),
     [scaled(136, 270), scaled(689, 536)], PANEL_T36),
    ("divi36", 1, "zor_divi36", "divi36", (1680, 790, 1880, 1030),
     [scaled(937, 558), scaled(632, 338)], PANEL_T36),
    ("zozerozid", 2, "zor_zozerozid", "zozerozid", (25, 175, 290, 245),
     [scaled(109, 318), scaled(655, 718)], "assets/zoz_erozid/close_bg.png"),
)


class WineSession(kh.Session):
    """The client is the installed Windows program, started through Wine; its session store is
    in the prefix's application-data folder."""

    def __init__(self, name):
        super().__init__(name)
        self.prefix = os.environ["WINEPREFIX"]

    def start_x(self):
        """The X server that Wine's server for the prefix already draws on, with openbox."""
        self.display = os.environ["KAVRA_X_DISPLAY"]
        self.start_window_manager()

    def client_env(self):
        env = self.base_env()
        env["WINEPREFIX"] = self.prefix
        env["WINEDEBUG"] = "-all"
        return env

    def start_client(self, args):
        # KAVRA_BIN: the installed program inside the prefix.
        self.client = self.start("kavra", [WINE, self.kavra, *args], self.client_env())
        return self.client

    def client_window(self):
        # Wine's window is found by its title: its process is not the one started here.
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kavra$"],
                           env=self.base_env(), capture_output=True, text=True)
        ids = r.stdout.split()
        return ids[-1] if ids else None

    def clear_session_store(self):
        for store in glob.glob(os.path.join(self.prefix, "drive_c", "users", "*", "AppData",
                                            "Local", "Kavra")):
            shutil.rmtree(store)


class Ticks:
    """The demo server's ticks as a watcher of its own sees them."""

    def __init__(self, s, port):
        self.watcher = s.start("ticks", ["node", os.path.join(s.source_dir, "bench", "real",
                                                              "tick_watch.js"),
                                         "http://127.0.0.1:%d" % port], s.base_env())
        self.watcher.wait_for_output(r"zor_", 15, "the first tick")

    def latest(self, event):
        for line in reversed(self.watcher.output().splitlines()):
            parts = line.split()
            if len(parts) == 4 and parts[1] == event:
                return int(parts[2]), int(parts[3])
        return None

    def wait_betting(self, event, at_least, timeout):
        """Waits until the round of event is in its betting phase with at least `at_least`
        seconds of betting left."""
        def open_enough():
            t = self.latest(event)
            return t if t and t[1] == 1 and t[0] >= at_least else None
        return kh.wait_until(open_enough, timeout, "betting open at " + event, interval=0.05)


def record(port):
    with urllib.request.urlopen("http://127.0.0.1:%d/__test/record?user_id=%s"
                                % (port, USER_ID), timeout=10) as r:
        return json.load(r)


def changed(a, b, box):
    """The largest difference of a channel between two screenshots inside box."""
    diff = ImageChops.difference(a.crop(box), b.crop(box))
    return max(high for _, high in ImageStat.Stat(diff).extrema)


def play(s):
    s.start_x()
    server = s.start("devserver", ["node", os.path.join(s.source_dir, "devserver", "server.js"),
                                   "--port", "0", "--tick-ms", str(TICK_MS), "--test-control"],
                     s.base_env())
    port = int(server.wait_for_output(r"listening on http://127\.0\.0\.1:(\d+)", 15,
                                      "the demo server").group(1))
    ticks = Ticks(s, port)
    s.clear_session_store()

    kh.start_at_login(s, port)
    kh.sign_in(s, "demo1", "demo123")
    s.client.wait_for_output(r'open "/dashboard"', 60, "the lobby after signing in")
    time.sleep(2)
    dashboard = kh.wait_for_dashboard(s, "lobby", timeout=30)
    wallet = record(port)["wallet"]
    kh.log("lobby shown; the server's wallet is", wallet)

    round_s = TICK_MS / 1000
    for name, card, event, game, timer_box, taps, panel in TABLES:
        kh.open_table(s, name, card, dashboard, name)
        # The timer counts: the live ticks arrive.
        first = s.screenshot(name + "-timer-a")
        kh.wait_until(lambda: changed(first, s.screenshot(name + "-timer-b"), timer_box) > 60,
                      20, "the timer of %s to move" % name, interval=1)
        before = len(record(port)["games"][game])
        # A round with a good part of its betting still ahead (a tap takes a while under Wine).
        ticks.wait_betting(event, 10, 200 * round_s + 30)
        for x, y in taps:
            s.click(x, y)
            time.sleep(0.3)
        s.screenshot(name + "-chip")
        kh.wait_until(lambda: len(record(port)["games"][game]) > before, 120 * round_s + 30,
                      "the server to accept the bet at " + name, interval=0.5)
        rounds = record(port)["games"][game]
        kh.log(name, "bet accepted by the server:", json.dumps(rounds[-1]["bets"]))
        s.screenshot(name + "-accepted")
        dashboard = kh.leave_table(s, name, panel, name)
        if not s.client.alive():
            raise kh.Failure("the client ended at " + name)

    s.close_window()
    s.finish_client(timeout=60)


if __name__ == "__main__":
    kh.run("wine-e2e", play, WineSession)
