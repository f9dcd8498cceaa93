#!/usr/bin/env python3
"""The real program's CPU and frame rate per table and phase, under Xvfb against the demo server,
by two measures side by side, and optionally for an older build beside this one.

For each table and each build: sign in as DEMO1 through the window, open the table from the
lobby, and measure the client's CPU (from /proc, user and system time, as a share of one core)
phase by phase, as the phases come, until --rounds betting and --rounds spin and result phases
are measured. The phases come from the demo server's ticks, read by a watcher of its own.

- The runner's measure ("runner"): the client runs with its frame report on (the "kavra.frames"
  logging category) and the navigation lines the driver reads; each phase is measured from its
  first tick to the next phase's first tick, with the frames the program reports itself over the
  same seconds. A spin phase without frames (the wheel never turned) fails the run.
- The outside measure ("outside"): another client, with the program's default logging rules (no
  rule set at all), driven by screenshots alone; its CPU from /proc/PID/stat over a fixed window
  (--window seconds, 9 ticks by default) from each phase's first tick: the first result tick for
  the spin and result phase, the first betting tick for betting. The screen must change while
  the first spin window runs (the wheel turns), or the run fails.

At the end of each visit the window is closed and the client must exit with status 0. The
summary gives, per table and phase, each round's figure, their median and range, per build and
measure.

Usage: table_cpu.py [--tables roulette,divi36,zozerozid] [--rounds N] [--tick-ms T] [--json FILE]
                    [--widgets] [--perf DIR] [--measures runner,outside] [--window S]
                    [--old-bin PATH] [--client-cpus LIST] [--host-cpus LIST]
                    [--display :N] [--port P]
--old-bin measures that program too, table by table just before this build, so that a drift of
the machine's load falls on both alike.
--client-cpus pins the client (taskset -c), --host-cpus Xvfb, its window manager and the demo
server, so that measures on a shared machine run on cores kept quiet for them.
--perf records each table's first betting and spin phases of the runner's measure with perf
(call graphs) into DIR/<table>-<phase>.data, for `perf report -i`.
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
BETTING, RESULT = 1, 2
PHASE_NAMES = {BETTING: "betting", RESULT: "spin+result"}
MEASURES = ("runner", "outside")
FRAME_LINE = re.compile(r"kavra\.frames: (\d+) frames/s, paint median ([\d.]+) ms, "
                        r"max ([\d.]+) ms, cpu ([\d.]+) %")
CLOCK_TICK = os.sysconf("SC_CLK_TCK")
# A phase whose first tick is read later than this is left for the next round: its window
# would start late.
LATE_S = 0.4


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime: fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICK


def pinned(cpus, args):
    return (["taskset", "-c", cpus] if cpus else []) + args


class Session(kh.Session):
    """The host tests' session, with the processes pinned to cores and, when asked, a fixed
    display; the outside measure's client gets no logging rule at all."""

    def __init__(self, name, client_cpus, host_cpus, display):
        super().__init__(name)
        self.client_cpus = client_cpus
        self.host_cpus = host_cpus
        self.fixed_display = display
        self.default_logging = False

    def start(self, name, args, env, pass_fds=()):
        cpus = self.client_cpus if name == "kavra" else self.host_cpus
        return super().start(name, pinned(cpus, args), env, pass_fds)

    def start_x(self):
        if not self.fixed_display:
            return super().start_x()
        xvfb = self.start("xvfb", ["Xvfb", self.fixed_display, "-screen", "0",
                                   "%dx%dx24" % (kh.SCREEN_W, kh.SCREEN_H), "-nolisten", "tcp",
                                   "-noreset"], self.base_env())
        socket_path = "/tmp/.X11-unix/X" + self.fixed_display.lstrip(":")
        kh.wait_until(lambda: os.path.exists(socket_path) or not xvfb.alive(), 15, "Xvfb")
        if not xvfb.alive():
            raise kh.Failure("Xvfb did not start on %s:\n%s" % (self.fixed_display, xvfb.output()))
        self.display = self.fixed_display
        wm = self.start("openbox", ["openbox", "--sm-disable"], self.base_env())

        def wm_ready():
            if not wm.alive():
                raise kh.Failure("openbox ended:\n" + wm.output())
            r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                               env=self.base_env(), capture_output=True, text=True)
            return "window id" in r.stdout
        kh.wait_until(wm_ready, 15, "the window manager")

    def client_env(self):
        env = super().client_env()
        if self.default_logging:
            # The program's own defaults: no rule from the driver or from whoever started it.
            env.pop("QT_LOGGING_RULES", None)
            env.pop("QT_MESSAGE_PATTERN", None)
        return env


class Ticks:
    """The watcher's lines of one event, read as they come."""

    def __init__(self, watcher, event):
        self.watcher = watcher
        self.event = event
        self.seen = 0

    def next(self, timeout):
        """(sent at, in epoch seconds; timerBetTime; timerStatus) of the next tick."""
        def line():
            lines = self.watcher.output().splitlines()
            while self.seen < len(lines):
                parts = lines[self.seen].split()
                self.seen += 1
                if len(parts) == 4 and parts[1] == self.event:
                    return int(parts[0]) / 1000, int(parts[2]), int(parts[3])
            return None
        return kh.wait_until(line, timeout, "a tick of " + self.event, interval=0.02)

    def skip_to_end(self):
        self.seen = len(self.watcher.output().splitlines())

    def boundary(self, status, timeout):
        """Waits for the next first tick of a phase; returns (sent at, its status). `status` is
        the phase the last tick read belongs to (None when unknown)."""
        while True:
            sent, _, now = self.next(timeout)
            if status is not None and now != status:
                return sent, now
            status = now


class Mark:
    def __init__(self, s):
        self.time = time.monotonic()
        self.cpu = cpu_seconds(s.client.pid)
        self.output = len(s.client.output())


def runner_phase(s, start, end, name):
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


def open_table(s, port, table, measure):
    """Starts the client, signs in and opens the table; with the default logging the driver
    has only the screen to go by."""
    card, _ = TABLES[table]
    store = os.path.join(s.config_home, "Kavra")
    for name in os.listdir(store):
        os.remove(os.path.join(store, name))
    s.default_logging = measure == "outside"
    if s.default_logging:
        s.start_client(["--rest-url", "http://127.0.0.1:%d/api/" % port,
                        "--live-url", "http://127.0.0.1:%d" % port])
        s.wait_full_screen(timeout=30)
        kh.wait_for_login_screen(s, timeout=30)
        kh.sign_in(s, "demo1", "demo123")
        dashboard = kh.wait_for_dashboard(s, table + "-lobby", timeout=30)
    else:
        kh.start_at_login(s, port)
        kh.sign_in(s, "demo1", "demo123")
        s.client.wait_for_output(r'open "/dashboard"', 30, "the lobby after signing in")
        dashboard = kh.wait_for_dashboard(s, table + "-lobby")
    # The lobby settles (its pictures, the balance) before the table opens.
    time.sleep(2)
    dashboard = kh.wait_for_dashboard(s, table + "-lobby", reference=dashboard)
    s.click(*kh.card_centre(card))
    kh.wait_until(lambda: kh.dashboard_gone(s.screenshot(table + "-open"), dashboard), 15,
                  "the table " + table, interval=0.3)


def measure_table(s, port, watcher, table, measure, rounds, tick_s, window_s, perf_dir=None):
    """Returns {phase name: [figures of each round]} and the resident size at the end."""
    _, event = TABLES[table]
    open_table(s, port, table, measure)
    ticks = Ticks(watcher, event)
    ticks.skip_to_end()
    timeout = 120 * tick_s + 10
    done = {BETTING: [], RESULT: []}
    checked_motion = False
    sent, status = ticks.boundary(None, timeout)
    while len(done[BETTING]) < rounds or len(done[RESULT]) < rounds:
        late = time.time() - sent
        wanted = len(done[status]) < rounds
        if late > LATE_S or not wanted:
            sent, status = ticks.boundary(status, timeout)
            continue
        name = PHASE_NAMES[status]
        first = len(done[status]) == 0
        start = Mark(s)
        if measure == "runner":
            profile = Profile(s, perf_dir if first else None, "%s-%s" % (table, name))
            if status == RESULT and first:
                # Two seconds in, the wheels turn.
                time.sleep(2)
                s.screenshot(table + "-spin")
            next_sent, next_status = ticks.boundary(status, timeout)
            profile.stop()
            figures = runner_phase(s, start, Mark(s), name)
            if status == RESULT and figures["frames"] == 0:
                raise kh.Failure("%s: no frame painted while the wheel should turn" % table)
        else:
            if status == RESULT and not checked_motion:
                # Two seconds in the wheels turn: two screens 0.2 s apart must differ.
                time.sleep(2)
                a = s.screenshot(table + "-spin-a")
                time.sleep(0.2)
                b = s.screenshot(table + "-spin-b")
                if kh.difference(a, b, (0, 0, kh.SCREEN_W, kh.SCREEN_H)) < 0.05:
                    raise kh.Failure("%s: the screen stood still while the wheel should turn"
                                     % table)
                checked_motion = True
            time.sleep(max(0.0, start.time + window_s - time.monotonic()))
            end = Mark(s)
            wall = end.time - start.time
            figures = {"phase": name, "seconds": round(wall, 1),
                       "cpu_percent": round(100 * (end.cpu - start.cpu) / wall, 1)}
            next_sent, next_status = ticks.boundary(status, timeout)
        done[status].append(figures)
        kh.log("%-10s %-8s %-12s %s" % (table, measure, name, describe(figures)))
        sent, status = next_sent, next_status
    rss = kh.rss_mb(s.client.pid)
    s.close_window()
    s.finish_client(timeout=30)
    # The next visit's client writes its own log: keep this one's.
    shutil.copy(s.client.log_path, os.path.join(s.workdir, "kavra-%s-%s-%d.log"
                                                % (table, measure, s.shots)))
    return {PHASE_NAMES[k]: v for k, v in done.items()}, rss


def describe(p):
    text = "%5.1f s  cpu %5.1f %%" % (p["seconds"], p["cpu_percent"])
    if "frames" in p:
        text += ("  frames %5d  fps median %3d max %3d  paint median %.2f ms max %.2f ms"
                 % (p["frames"], p["fps_median"], p["fps_max"], p["paint_median_ms"],
                    p["paint_max_ms"]))
    return text


def summary_cell(rounds):
    cpu = [r["cpu_percent"] for r in rounds]
    text = "%.1f (%.1f–%.1f)" % (statistics.median(cpu), min(cpu), max(cpu))
    if rounds and "fps_median" in rounds[0]:
        text += ", fps %g" % statistics.median(r["fps_median"] for r in rounds)
    return text


def summarize(report, tables, builds, measures):
    kh.log("\nCPU %% of one core per round: median (range)%s" %
           (", runner's fps median over the rounds" if "runner" in measures else ""))
    columns = ["%s %s" % (b, m) for b in builds for m in measures]
    kh.log("%-10s %-12s | %s" % ("table", "phase", " | ".join("%-26s" % c for c in columns)))
    for table in tables:
        for phase in ("spin+result", "betting"):
            cells = [summary_cell(report[table][b][m]["phases"][phase])
                     for b in builds for m in measures]
            kh.log("%-10s %-12s | %s" % (table, phase, " | ".join("%-26s" % c for c in cells)))
            for b in builds:
                for m in measures:
                    kh.log("%-10s %-12s   %s %s rounds: %s" % (
                        "", "", b, m, ", ".join("%.1f" % r["cpu_percent"]
                                                for r in report[table][b][m]["phases"][phase])))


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
    ap.add_argument("--measures", default=",".join(MEASURES))
    ap.add_argument("--window", type=float,
                    help="the outside measure's window in seconds (default 9 ticks)")
    ap.add_argument("--old-bin", help="an older build of the program, measured beside this one")
    ap.add_argument("--client-cpus", help="cores for the client (taskset -c)")
    ap.add_argument("--host-cpus", help="cores for Xvfb, its window manager and the demo server")
    ap.add_argument("--display", help="the X display to start Xvfb on (default: a free one)")
    ap.add_argument("--port", type=int, default=0, help="the demo server's port (default: free)")
    args = ap.parse_args()
    if args.perf and shutil.which("perf") is None:
        sys.exit("--perf needs perf (Debian package linux-perf)")
    if (args.client_cpus or args.host_cpus) and shutil.which("taskset") is None:
        sys.exit("--client-cpus and --host-cpus need taskset (Debian package util-linux)")
    tables = args.tables.split(",")
    for t in tables:
        if t not in TABLES:
            sys.exit("unknown table %r (one of %s)" % (t, ", ".join(TABLES)))
    measures = args.measures.split(",")
    for m in measures:
        if m not in MEASURES:
            sys.exit("unknown measure %r (one of %s)" % (m, ", ".join(MEASURES)))
    if args.rounds < 1:
        sys.exit("--rounds must be at least 1")
    tick_s = args.tick_ms / 1000
    window_s = args.window if args.window else 9 * tick_s
    builds = {"new": os.environ["KAVRA_BIN"]}
    if args.old_bin:
        if not os.access(args.old_bin, os.X_OK):
            sys.exit("--old-bin %s is not a program" % args.old_bin)
        builds = {"old": args.old_bin, **builds}

    report = {}

    def body(s):
        s.start_x()
        server = s.start("devserver", ["node", os.path.join(s.source_dir, "devserver",
                                                            "server.js"),
                                       "--port", str(args.port), "--tick-ms", str(args.tick_ms)],
                         s.base_env())
        port = int(server.wait_for_output(r"listening on http://127\.0\.0\.1:(\d+)", 15,
                                          "the demo server").group(1))
        watcher = s.start("ticks", ["node", os.path.join(s.source_dir, "bench", "real",
                                                         "tick_watch.js"),
                                    "http://127.0.0.1:%d" % port], s.base_env())
        watcher.wait_for_output(r"zor_", 15, "the first tick")
        kh.log("client on cores %s, Xvfb and the demo server on %s; outside window %.1f s"
               % (args.client_cpus or "any", args.host_cpus or "any", window_s))
        for table in tables:
            report[table] = {}
            for build, program in builds.items():
                report[table][build] = {}
                s.kavra = program
                for measure in measures:
                    phases, rss = measure_table(s, port, watcher, table, measure, args.rounds,
                                                tick_s, window_s,
                                                args.perf if build == "new" else None)
                    report[table][build][measure] = {"phases": phases, "rss_mb": rss}
                    kh.log("%-10s %s %s: rss at the end %.0f MB" % (table, build, measure, rss))
        summarize(report, tables, list(builds), measures)
        if args.json:
            with open(args.json, "w") as f:
                json.dump({"window_s": window_s, "client_cpus": args.client_cpus,
                           "host_cpus": args.host_cpus, "builds": builds, "tables": report},
                          f, indent=1)

    # The frame report, and the category prefix the lines above are parsed by.
    os.environ["KAVRA_EXTRA_LOGGING_RULES"] = "kavra.frames.debug=true" + (
        ";kavra.frames.widgets.debug=true" if args.widgets else "")
    kh.run("table-cpu", body,
           lambda name: Session(name, args.client_cpus, args.host_cpus, args.display))


if __name__ == "__main__":
    main()
