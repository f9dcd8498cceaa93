#!/usr/bin/env python3
"""The real program against a hostile server, one case at a time: under Xvfb with a window
manager, the client signs in as DEMO1 against hostile_server.js in the case's mode and meets the
hostile answer (at the lobby, or at the roulette table for the live ticks). For each case the
client must stay alive, keep its resident size under the case's bound all along, keep its event
loop turning (its own once-a-second frame report never more than 1.5 s apart), show the player
what the case expects, and exit with status 0 when its window is closed.
Environment: KAVRA_BIN (the program), KAVRA_SOURCE_DIR, KAVRA_TEST_WORK_DIR.
Arguments: case names to run only those (all by default)."""

import os
import re
import sys
import time

from PIL import ImageChops

import kavra_host as kh

# The client's frame report, stamped with the process's clock (seconds since it started) by the
# message pattern below, so the gaps are measured where the lines are made, not where they are read.
FRAME_LINE = re.compile(r"^\s*(\d+\.\d+) kavra\.frames: (\d+) frames/s", re.M)
MAX_GAP_S = 1.5
# How long each case plays once the hostile input is on its way: the profile answer comes at
# once in the lobby; the ticks are given a few more seconds at the table.
PLAY_S = {"lobby": 4, "table": 6}

# name, server mode, where the case plays, resident bound (MiB), what the player must see.
# The bounds are the signed-in client's size (about 75 MiB in the lobby and 105 at the table
# here) with room for another machine's fonts and drivers, and below what the hostile input would
# cost if it were taken in whole (a 50 MB answer held and decoded, 70,000 levels of nesting built
# as objects, a flood of ticks queued).
CASES = (
    ("depth", "depth", "lobby", 250, "lobby-untaken"),
    ("size", "size", "lobby", 250, "lobby-untaken"),
    ("long-name", "long-name", "lobby", 250, "lobby-name"),
    ("bidi-name", "bidi-name", "lobby", 250, "lobby-name"),
    ("redirect", "redirect", "lobby", 250, "lobby-untaken"),
    ("redirect-loop", "redirect-loop", "lobby", 250, "lobby-untaken"),
    ("tick-flood", "tick-flood", "table", 300, "table"),
)

# The lobby's top bar (screen pixels at 1920x1080): the insides of the name box and of the
# balance box, whose texts are white on dark, left-aligned.
NAME_BOX = (359, 56, 641, 93)
BALANCE_BOX = (1364, 26, 1646, 70)


# "0.00", the balance before any profile is taken, is about 60 px wide; "5000.00" about 110.
UNTAKEN_BALANCE_W = 85
# A name that runs past the box fills it to its right edge (the box is 282 px inside).
FULL_NAME_W = 240


def text_width(image, box):
    """How far the white text in box reaches from the box's left edge, in pixels (0 for none)."""
    r, g, b = image.crop(box).split()
    white = [c.point(lambda v: 255 if v > 200 else 0) for c in (r, g, b)]
    both = ImageChops.darker(ImageChops.darker(white[0], white[1]), white[2])
    bounds = both.getbbox()
    return bounds[2] if bounds else 0


class HostileSession(kh.Session):
    def client_env(self):
        env = super().client_env()
        env["QT_LOGGING_RULES"] += ";kavra.frames.debug=true"
        env["QT_MESSAGE_PATTERN"] = "%{time process} %{category}: %{message}"
        return env

    def start_hostile_server(self, mode):
        server = self.start("hostile-" + mode,
                            ["node", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                  "hostile_server.js"), "--mode", mode],
                            self.base_env())
        m = server.wait_for_output(r"listening on http://127\.0\.0\.1:(\d+)", 15,
                                   "the hostile server to listen")
        return server, int(m.group(1))


def frame_times(s):
    return [float(m.group(1)) for m in FRAME_LINE.finditer(s.client.output())]


def watch(s, seconds, bound, figures):
    """Samples the client's resident size every 0.2 s for `seconds`; fails as soon as it passes
    the bound or the client ends."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not s.client.alive():
            raise kh.Failure("the client ended (status %s)" % s.client.proc.returncode)
        rss = kh.rss_mb(s.client.pid)
        figures["rss_max"] = max(figures.get("rss_max", 0), rss)
        if rss > bound:
            raise kh.Failure("the client's resident size is %.0f MiB, over the bound of %d MiB"
                             % (rss, bound))
        time.sleep(0.2)


def run_case(s, name, mode, where, bound, expect):
    server, port = s.start_hostile_server(mode)
    store = os.path.join(s.config_home, "Kavra")
    for f in os.listdir(store):
        os.remove(os.path.join(store, f))
    kh.start_at_login(s, port)
    figures = {"case": name}
    kh.sign_in(s, "demo1", "demo123")
    s.client.wait_for_output(r'open "/dashboard"', 20, "the lobby after signing in")
    kh.wait_for_dashboard(s, name + "-lobby")
    if where == "table":
        time.sleep(1)
        lobby = kh.wait_for_dashboard(s, name + "-lobby-settled")
        kh.open_table(s, "Roulette", 0, lobby, name)
    else:
        # The hostile answer has gone out: the lobby asks for the profile as it opens.
        server.wait_for_output(r"hostile %s: GET /api/profile/" % re.escape(mode), 10,
                               "the client to ask for its profile")
    watch(s, PLAY_S[where], bound, figures)
    if "elsewhere: " in server.output():
        raise kh.Failure("the client followed a redirect to another port")
    image = s.screenshot(name + "-seen")
    if expect.startswith("lobby"):
        if not kh.dashboard_visible(image, None, s.source_dir):
            raise kh.Failure("the lobby is not shown after the hostile answer")
        figures["name_w"] = text_width(image, NAME_BOX)
        figures["balance_w"] = text_width(image, BALANCE_BOX)
        if expect == "lobby-untaken" and figures["balance_w"] > UNTAKEN_BALANCE_W:
            raise kh.Failure("the balance shows something (%d px of text) from an answer the "
                             "client must refuse" % figures["balance_w"])
        if expect == "lobby-name":
            if figures["balance_w"] <= UNTAKEN_BALANCE_W:
                raise kh.Failure("the balance was not taken from a profile within the bounds")
            if figures["name_w"] < FULL_NAME_W:
                raise kh.Failure("the long name shows %d px of text, not the box's width"
                                 % figures["name_w"])
    elif expect == "table":
        if kh.dashboard_visible(image, None, s.source_dir):
            raise kh.Failure("the roulette table closed under the ticks")
        # The table counts what it drops: the flood reached it and was held to the round's pace.
        s.client.wait_for_output(r"zor_zevar36: ticks faster than a round allows are dropped",
                                 5, "the table to drop the flood's ticks")
    times = frame_times(s)
    if len(times) < PLAY_S[where]:
        raise kh.Failure("only %d frame reports after %d s of play" % (len(times), PLAY_S[where]))
    gaps = [b - a for a, b in zip(times, times[1:])]
    figures["gap_max"] = max(gaps)
    figures["reports"] = len(times)
    if figures["gap_max"] > MAX_GAP_S:
        raise kh.Failure("the event loop stalled: %.2f s between two frame reports"
                         % figures["gap_max"])
    s.close_window()
    s.finish_client(timeout=30)
    server.stop()
    kh.log("hostile case %-14s rss max %5.0f MiB (bound %d), longest frame-report gap %.2f s, "
           "%d reports, name text %s px, balance text %s px"
           % (name, figures["rss_max"], bound, figures["gap_max"], figures["reports"],
              figures.get("name_w", "-"), figures.get("balance_w", "-")))
    return figures


def hostile(s):
    chosen = sys.argv[1:]
    s.start_x()
    results = [run_case(s, *case) for case in CASES if not chosen or case[0] in chosen]
    if not results:
        raise kh.Failure("no such case: %s" % " ".join(chosen))
    kh.log("figures:")
    for f in results:
        kh.log("  %-14s rss max %5.0f MiB, longest gap %.2f s" % (f["case"], f["rss_max"],
                                                                  f["gap_max"]))


if __name__ == "__main__":
    kh.run("hostile", hostile, HostileSession)
