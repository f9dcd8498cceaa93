#!/usr/bin/env python3
"""The real program by keyboard alone: under Xvfb with a window manager, against the demo
server, with the mouse never touched (xdotool key and type only). A player signs in as DEMO1,
opens Divi 36 from the lobby, picks the chip 10, puts it on a number, on a dozen and on a
neighbour bet in the neighbour dialog, confirms, leaves the table, logs out and exits from the
login screen's exit question; the program must end with exit status 0. The bets are checked in
the demo server's own record, and each step on the screen (the focus ring shows).
Environment: KAVRA_BIN (the program), KAVRA_SOURCE_DIR, KAVRA_TEST_WORK_DIR."""

import json
import os
import re
import time
import urllib.request

from PIL import ImageChops

import kavra_host as kh

DEMO1_ID = 1  # devserver/data/seed.json
CHIP_KEY = "3"  # the third chip of the Divi 36 tray: 10
CHIP = 10
# From the ring's first place (34, the board's first number) to "1st 12" on the board as it is
# drawn at 1920 x 1080 (the arrows follow the projection; the table test finds the same way).
TO_FIRST_DOZEN = ["Left", "Down", "Down", "Down", "Right", "Right", "Right", "Right", "Up", "Up"]
RING_GOLD = (247, 208, 0)


def start_server(s):
    """The demo server with its test switches, for its record of the bets."""
    server = s.start("devserver",
                     ["node", os.path.join(s.source_dir, "devserver", "server.js"),
                      "--port", "0", "--test-control"], s.base_env())
    m = server.wait_for_output(r"listening on http://127\.0\.0\.1:(\d+)", 15,
                               "the demo server to listen")
    return int(m.group(1))


def record(port):
    url = "http://127.0.0.1:%d/__test/record?user_id=%d" % (port, DEMO1_ID)
    with urllib.request.urlopen(url, timeout=5) as r:
        return json.loads(r.read().decode())


def divi_bets(port):
    rounds = record(port).get("games", {}).get("divi36", [])
    return rounds[-1]["bets"] if rounds else []


class Ticks:
    """The Divi 36 ticks as a second client of the live server sees them."""

    def __init__(self, s, port):
        self.proc = s.start("ticks", ["node", os.path.join(s.source_dir, "tests", "host",
                                                            "tick_watch.js"),
                                      "--port", str(port), "--event", "zor_divi36"],
                            s.base_env())
        self.proc.wait_for_output(r"connected", 15, "the tick watcher")

    def last(self):
        ticks = re.findall(r"tick (\d+) (\d+)", self.proc.output())
        return (int(ticks[-1][0]), int(ticks[-1][1])) if ticks else None

    def wait_betting(self, at_least, timeout=120):
        """Waits for a round's betting stretch with at least `at_least` seconds left."""
        def open_now():
            t = self.last()
            return t if t and t[1] == 1 and t[0] >= at_least else None
        return kh.wait_until(open_now, timeout, "betting with %d s left" % at_least, 0.2)


def ring_shows(image):
    """Whether the gold of the focus ring is on the screen: enough pixels of its colour."""
    r, g, b = image.split()
    near = [c.point(lambda v, want=want: 255 if abs(v - want) < 14 else 0)
            for c, want in ((r, RING_GOLD[0]), (g, RING_GOLD[1]))]
    blue = b.point(lambda v: 255 if v < 40 else 0)
    gold = ImageChops.multiply(ImageChops.multiply(near[0], near[1]), blue)
    return sum(1 for v in gold.getdata() if v) > 200


def keyboard(s):
    s.start_x()
    port = start_server(s)
    ticks = Ticks(s, port)
    kh.start_at_login(s, port)

    # The user name field has the focus as the screen opens: no click anywhere.
    s.type_text("demo1")
    s.key("Tab")
    s.type_text("demo123")
    s.screenshot("login-typed")
    s.key("Return")
    s.client.wait_for_output(r'open "/dashboard"', 20, "the lobby after Enter")
    kh.wait_for_dashboard(s, "lobby")

    # Right moves the ring to the Divi 36 card, Enter opens it.
    s.key("Right")
    time.sleep(0.5)
    if not ring_shows(s.screenshot("lobby-ring-on-divi36")):
        raise kh.Failure("no focus ring on the lobby after an arrow key")
    s.key("Return")
    s.client.wait_for_output(r'open "/divi36"', 15, "Divi 36 after Enter on its card")
    time.sleep(1.5)
    ticks.wait_betting(28)

    s.key(CHIP_KEY)
    s.key("Return")  # the ring's first place: the number 34
    for k in TO_FIRST_DOZEN:
        s.key(k)
    time.sleep(0.3)
    board = s.screenshot("divi36-ring-on-first-dozen")
    if not ring_shows(board):
        raise kh.Failure("no focus ring over the board")
    s.key("Return")
    s.key("n")  # the neighbour dialog; its track takes the focus
    time.sleep(1.0)
    s.key("Right")
    s.key("Return")
    time.sleep(0.3)
    s.screenshot("neighbour-bet")
    s.key("Escape")
    time.sleep(0.8)
    s.key("b")  # confirm ("Bet Ok")
    bets = kh.wait_until(lambda: divi_bets(port) or None, 15, "the server's record of the bets")
    s.screenshot("confirmed")
    codes = {b["game_id"]: b["amount"] for b in bets}
    kinds = {
        "a number": [c for c in codes if 0 <= c <= 36],
        "a dozen": [c for c in codes if 40 <= c <= 42],
        "a neighbour bet": [c for c in codes if 206 <= c <= 246],
    }
    for what, found in kinds.items():
        if len(found) != 1 or codes[found[0]] != CHIP:
            raise kh.Failure("the server holds no single chip of %d on %s: %s" % (CHIP, what, bets))
    kh.log("the server holds", bets)

    # Leave: L asks (while more than 5 s are left), Enter on its Yes leaves.
    t = ticks.last()
    if not t or t[1] != 1 or t[0] <= 7:
        ticks.wait_betting(20)
    s.key("l")
    time.sleep(1.0)
    s.screenshot("leave-question")
    s.key("Return")
    s.client.wait_for_output(r'open "/dashboard".*[\s\S]*open "/dashboard"', 15,
                             "the lobby after leaving the table")
    time.sleep(1.0)
    kh.wait_for_dashboard(s, "lobby-again")

    # Log out: Escape asks, Enter on its Yes logs out.
    s.key("Escape")
    time.sleep(1.0)
    s.screenshot("logout-question")
    s.key("Return")
    s.client.wait_for_output(r'open "/login"[\s\S]*open "/login"', 15, "the login screen")
    kh.wait_for_login_screen(s)

    # Exit: Escape asks, Enter on its Yes closes the window.
    s.key("Escape")
    time.sleep(1.0)
    s.screenshot("exit-question")
    s.key("Return")
    s.finish_client(timeout=30)


if __name__ == "__main__":
    kh.run("keyboard", keyboard)
