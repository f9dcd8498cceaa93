#!/usr/bin/env python3
"""An evening at the tables with the real program, under Xvfb against the demo server, the way a
player spends it: sign in through the window, open each table from the lobby, watch it for a
while, leave by the back key and "yes" on its exit question, and go round again, many times.
On the way the server misbehaves the way servers do: once it stalls (stopped for some seconds
while a table is open: connections stay up, nothing answers) and once it vanishes (killed while
a table is open, and started again on the same port a little later).

Checked on the way: every table opens and every visit ends back in the lobby, the live channel
connects again after each outage, and the client exits with status 0 when its window is closed
at the end. Reported: the client's resident size in the lobby after the first round of the
tables and after the last, and its growth.

Usage: evening.py [--cycles N] [--stay S] [--tick-ms T] [--json FILE]
Environment: KAVRA_BIN (the program), KAVRA_SOURCE_DIR, KAVRA_TEST_WORK_DIR (optional)."""

import argparse
import json
import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "host"))
import kavra_host as kh  # noqa: E402

# Table, lobby card, the picture of its exit question.
TABLES = (("roulette", 0, "assets/timer_36/close_bg.png"),
          ("divi36", 1, "assets/timer_36/close_bg.png"),
          ("zozerozid", 2, "assets/zoz_erozid/close_bg.png"))
CONNECTED = re.compile(r"kavra\.sio: connected over")


class Server:
    """The demo server on a port that stays the same across a kill and a new start."""

    def __init__(self, s, tick_ms):
        self.s = s
        self.tick_ms = tick_ms
        self.port = 0
        self.starts = 0
        self.proc = None
        self.start()

    def start(self):
        self.starts += 1
        self.proc = self.s.start("devserver-%d" % self.starts,
                                 ["node", os.path.join(self.s.source_dir, "devserver",
                                                       "server.js"),
                                  "--port", str(self.port), "--tick-ms", str(self.tick_ms)],
                                 self.s.base_env())
        m = self.proc.wait_for_output(r"listening on http://127\.0\.0\.1:(\d+)", 15,
                                      "the demo server")
        self.port = int(m.group(1))

    def stall(self, seconds):
        os.killpg(self.proc.pid, signal.SIGSTOP)
        time.sleep(seconds)
        os.killpg(self.proc.pid, signal.SIGCONT)

    def kill(self):
        os.killpg(self.proc.pid, signal.SIGKILL)
        self.proc.proc.wait(10)


def connections(s):
    return len(CONNECTED.findall(s.client.output()))


def wait_connected_again(s, before, what):
    kh.wait_until(lambda: connections(s) > before, 60, "the live channel again after " + what)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cycles", type=int, default=20,
                    help="rounds of the three tables (at least 3)")
    ap.add_argument("--stay", type=float, default=4, help="seconds at each table")
    ap.add_argument("--tick-ms", type=int, default=250)
    ap.add_argument("--json")
    args = ap.parse_args()
    if args.cycles < 3:
        sys.exit("--cycles must be 3 or more: the stall and the outage take a round each")
    stall_cycle, kill_cycle = args.cycles // 3, 2 * args.cycles // 3

    def body(s):
        s.start_x()
        server = Server(s, args.tick_ms)
        kh.start_at_login(s, server.port)
        kh.sign_in(s, "demo1", "demo123")
        s.client.wait_for_output(r'open "/dashboard"', 30, "the lobby after signing in")
        kh.wait_until(lambda: connections(s) > 0, 30, "the live channel")
        time.sleep(2)
        dashboard = kh.wait_for_dashboard(s, "lobby")
        readings = []
        visits = 0
        for cycle in range(args.cycles):
            for name, card, panel in TABLES:
                label = "c%02d-%s" % (cycle, name)
                kh.open_table(s, name, card, dashboard, label)
                visits += 1
                if cycle == stall_cycle and name == "divi36":
                    before = connections(s)
                    kh.log("the server stalls for 30 s")
                    server.stall(30)
                    s.screenshot(label + "-after-stall")
                    # The channel's pings went unanswered: it reconnects, or it never noticed.
                    time.sleep(args.stay)
                    kh.log("connections: %d before the stall, %d after"
                           % (before, connections(s)))
                elif cycle == kill_cycle and name == "zozerozid":
                    before = connections(s)
                    kh.log("the server vanishes for 8 s")
                    server.kill()
                    time.sleep(8)
                    s.screenshot(label + "-server-gone")
                    server.start()
                    wait_connected_again(s, before, "the server came back")
                    s.screenshot(label + "-server-back")
                else:
                    time.sleep(args.stay)
                dashboard = kh.leave_table(s, name, panel, label)
            time.sleep(1)
            readings.append(kh.rss_mb(s.client.pid))
            kh.log("cycle %d: %d visits, rss %.1f MB" % (cycle + 1, visits, readings[-1]))
        if not s.client.alive():
            raise kh.Failure("the client ended during the evening")
        warm, end = min(readings[:3]), min(readings[-3:])
        growth = 100 * (end - warm) / warm
        kh.log("rss after the first rounds %.1f MB, at the end %.1f MB: %+.1f %% over %d visits"
               % (warm, end, growth, visits))
        s.close_window()
        s.finish_client(timeout=30)
        if args.json:
            with open(args.json, "w") as f:
                json.dump({"visits": visits, "rss_mb": readings, "growth_percent": growth,
                           "server_starts": server.starts}, f, indent=1)

    os.environ["KAVRA_EXTRA_LOGGING_RULES"] = "kavra.sio.info=true"
    kh.run("evening", body)


if __name__ == "__main__":
    main()
