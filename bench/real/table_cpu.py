#!/usr/bin/env python3
"""The real program's CPU and frame rate per table and phase, under Xvfb against the demo server.

For each table: sign in as DEMO1 through the window, open the table from the lobby, wait for a
round to start, then measure the client's own CPU (from /proc, user and system time, as a share
of one core) over the betting phase and over the spin and result phase, with the frames the
program reports itself (the "kavra.frames" logging category) over the same seconds. The phases
come from the demo server's ticks, read by a watcher of its own. At the end the window is closed
and the client must exit with status 0; a spin phase without frames (the wheel never turned, or
the table never opened) fails the run.

Usage: table_cpu.py [--tables roulette,divi36,zozerozid] [--rounds N] [--tick-ms T] [--json FILE]
                    [--widgets] [--perf DIR]
--perf records each table's first betting and spin phases with perf (call graphs) into
DIR/<table>-<phase>.data, for `perf report -i`.
Environment: KAVRA_BIN (the program), KAVRA_SOURCE_DIR, KAVRA_TEST_WORK_DIR (optional)."""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "host"))
import kavra_host as kh  # noqa: E402

# Table: lobby card, the tick event its rounds follow.
TABLES = {
    "roulette": (0, "zor_zevar36"),
    "divi36": (1, "zor_divi36"),
    "zozerozid": (2, "zor_zozerozid"),
}
FRAME_LINE = re.compile(r"kavra\.frames: (\d+) frames/s, paint median ([\d.]+) ms, "
                        r"max ([\d.]+) ms, cpu ([\d.]+) %")
CLOCK_TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime: fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICK


class Ticks:
    """The watcher's lines of one event, read as they come."""

    def __init__(self, watcher, event):
        self.watcher = watcher
        self.event = event
        self.seen = 0

    def next(self, timeout):
        def line():
            lines = self.watcher.output().splitlines()
            while self.seen < len(lines):
                parts = lines[self.seen].split()
                self.seen += 1
                if len(parts) == 4 and parts[1] == self.event:
                    return int(parts[2]), int(parts[3])
            return None
        return kh.wait_until(line, timeout, "a tick of " + self.event, interval=0.05)

    def skip_to_end(self):
        self.seen = len(self.watcher.output().splitlines())


class Mark:
    def __init__(self, s):
        self.time = time.monotonic()
        self.cpu = cpu_seconds(s.client.pid)
        self.output = len(s.client.output())


def phase(s, start, end, name):
    seconds = [tuple(map(float, m.groups()))
               for m in FRAME_LINE.finditer(s.client.output()[start.output:end.output])]
    drawn = [x for x in seconds if x[0] > 0]
    wall = end.time - start.time
    return {
        "phase": name,
        "seconds": round(wall, 1),
        "cpu_percent": round(100 * (end.cpu - start.cpu) / wall, 1) if wall > 0 else 0,
        "frames": int(sum(x[0] for x in seconds)),
        # Over the seconds in which anything was drawn: how smooth the motion was.
        "fps_median": statistics.median(x[0] for x in drawn) if drawn else 0,
        "fps_max": max((x[0] for x in seconds), default=0),
        "paint_median_ms": round(statistics.median(x[1] for x in drawn), 2) if drawn else 0,
        "paint_max_ms": max((x[2] for x in seconds), default=0),
    }


class Profile:
    """perf recording the client over one phase, when a folder for the recordings is given."""

    def __init__(self, s, folder, name):
        self.proc = None
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.proc = subprocess.Popen(
                ["perf", "record", "-q", "-g", "-p", str(s.client.pid), "-o",
                 os.path.join(folder, name + ".data")],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        if self.proc:
            self.proc.send_signal(signal.SIGINT)
            # perf writes its file on the interrupt, then ends by it.
            if self.proc.wait(timeout=60) not in (0, -signal.SIGINT):
                raise kh.Failure("perf record ended with status %d" % self.proc.returncode)


def measure_table(s, port, watcher, table, rounds, tick_s, perf_dir=None):
    card, event = TABLES[table]
    store = os.path.join(s.config_home, "Kavra")
    for name in os.listdir(store):
        os.remove(os.path.join(store, name))
    kh.start_at_login(s, port)
    kh.sign_in(s, "demo1", "demo123")
    s.client.wait_for_output(r'open "/dashboard"', 30, "the lobby after signing in")
    time.sleep(2)
    dashboard = kh.wait_for_dashboard(s, table + "-lobby")
    s.click(*kh.card_centre(card))
    kh.wait_until(lambda: kh.dashboard_gone(s.screenshot(table + "-open"), dashboard), 15,
                  "the table " + table, interval=0.3)
    ticks = Ticks(watcher, event)
    ticks.skip_to_end()
    # A round starts with the first betting tick after a result tick.
    timeout = 120 * tick_s + 10
    status = None
    while True:
        _, now = ticks.next(timeout)
        if status == 2 and now == 1:
            break
        status = now
    results = []
    for n in range(rounds):
        betting = Mark(s)
        profile = Profile(s, perf_dir if n == 0 else None, table + "-betting")
        while ticks.next(timeout)[1] == 1:
            pass
        profile.stop()
        spin = Mark(s)
        profile = Profile(s, perf_dir if n == 0 else None, table + "-spin")
        if n == 0:
            # Two seconds in, the wheels turn.
            time.sleep(2)
            s.screenshot(table + "-spin")
        while ticks.next(timeout)[1] == 2:
            pass
        profile.stop()
        done = Mark(s)
        results.append((phase(s, betting, spin, "betting"), phase(s, spin, done, "spin+result")))
    rss = kh.rss_mb(s.client.pid)
    s.close_window()
    s.finish_client(timeout=30)
    # The next table's client writes its own log: keep this one's.
    shutil.copy(s.client.log_path, os.path.join(s.workdir, "kavra-%s.log" % table))
    return results, rss


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tables", default="roulette,divi36,zozerozid")
    ap.add_argument("--rounds", type=int, default=1)
    ap.add_argument("--tick-ms", type=int, default=1000)
    ap.add_argument("--json")
    ap.add_argument("--perf", metavar="DIR",
                    help="record the first round's phases with perf into DIR")
    ap.add_argument("--widgets", action="store_true",
                    help="also log which widgets paint each second (kavra.frames.widgets)")
    args = ap.parse_args()
    if args.perf and shutil.which("perf") is None:
        sys.exit("--perf needs perf (Debian package linux-perf)")
    tables = args.tables.split(",")
    for t in tables:
        if t not in TABLES:
            sys.exit("unknown table %r (one of %s)" % (t, ", ".join(TABLES)))

    report = {}

    def body(s):
        s.start_x()
        server = s.start("devserver", ["node", os.path.join(s.source_dir, "devserver",
                                                            "server.js"),
                                       "--port", "0", "--tick-ms", str(args.tick_ms)],
                         s.base_env())
        port = int(server.wait_for_output(r"listening on http://127\.0\.0\.1:(\d+)", 15,
                                          "the demo server").group(1))
        watcher = s.start("ticks", ["node", os.path.join(s.source_dir, "bench", "real",
                                                         "tick_watch.js"),
                                    "http://127.0.0.1:%d" % port], s.base_env())
        watcher.wait_for_output(r"zor_", 15, "the first tick")
        for table in tables:
            results, rss = measure_table(s, port, watcher, table, args.rounds,
                                         args.tick_ms / 1000, args.perf)
            report[table] = {"rounds": [dict(b=b, s=sp) for b, sp in results], "rss_mb": rss}
            for b, sp in results:
                for p in (b, sp):
                    kh.log("%-10s %-12s %5.1f s  cpu %5.1f %%  frames %5d  fps median %3d max %3d"
                           "  paint median %.2f ms max %.2f ms"
                           % (table, p["phase"], p["seconds"], p["cpu_percent"], p["frames"],
                              p["fps_median"], p["fps_max"], p["paint_median_ms"],
                              p["paint_max_ms"]))
                if sp["frames"] == 0:
                    raise kh.Failure("%s: no frame painted while the wheel should turn" % table)
            kh.log("%-10s rss at the end %.0f MB" % (table, rss))
        if args.json:
            with open(args.json, "w") as f:
                json.dump(report, f, indent=1)

    # The frame report, and the category prefix the lines above are parsed by.
    os.environ["KAVRA_EXTRA_LOGGING_RULES"] = "kavra.frames.debug=true" + (
        ";kavra.frames.widgets.debug=true" if args.widgets else "")
    kh.run("table-cpu", body)


if __name__ == "__main__":
    main()
