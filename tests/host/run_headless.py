#!/usr/bin/env python3
"""The headless path of scripts/run.sh, as a user without a display runs it: Xvfb with a
window manager, the client full screen on the 1920x1080 screen, a VNC view on loopback only,
and scripts/shot.sh for a screenshot. The client is then closed and must exit with status 0,
and run.sh with it, leaving nothing behind.

The script runs with the program of this build tree (KAVRA_BIN, which skips installing and
building) and with a demo server on a free port; everything else is its ordinary path.
Environment: KAVRA_BIN, KAVRA_SOURCE_DIR, KAVRA_TEST_WORK_DIR."""

import os
import socket
import subprocess

import kavra_host as kh
from PIL import Image


def listening_addresses(port):
    """The local addresses of listening TCP sockets on port (IPv4 and IPv6, as hex)."""
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                next(f)
                for line in f:
                    fields = line.split()
                    address, state = fields[1], fields[3]
                    host, hex_port = address.rsplit(":", 1)
                    if state == "0A" and int(hex_port, 16) == port:
                        found.append(host)
        except FileNotFoundError:
            pass
    return found


LOOPBACK = {"0100007F", "00000000000000000000000001000000"}  # 127.0.0.1 and ::1


def check_vnc(run_dir):
    with open(os.path.join(run_dir, "vnc-port")) as f:
        port = int(f.read().strip())
    addresses = listening_addresses(port)
    if not addresses:
        raise kh.Failure("nothing listens on the printed VNC port %d" % port)
    if any(a not in LOOPBACK for a in addresses):
        raise kh.Failure("the VNC server listens beyond loopback: %s" % addresses)
    with socket.create_connection(("127.0.0.1", port), timeout=10) as c:
        greeting = c.recv(12)
    if not greeting.startswith(b"RFB "):
        raise kh.Failure("port %d does not speak VNC: %r" % (port, greeting))
    kh.log("VNC on 127.0.0.1:%d answers %r" % (port, greeting.strip()))
    return port


def headless(s):
    run_dir = os.path.join(s.workdir, "run")
    env = s.client_env()
    env.pop("QT_QPA_PLATFORM")  # run.sh picks the platform for the display it starts
    env.update({"KAVRA_RUN_DIR": run_dir, "KAVRA_DEMO_PORT": "0", "KAVRA_BIN": s.kavra})
    run = s.start("run", [os.path.join(s.source_dir, "scripts", "run.sh")], env)
    s.client = run  # the client's output and exit status come through run.sh

    run.wait_for_output(r"runs under Xvfb on (:\d+)", 30, "run.sh's Xvfb session")
    with open(os.path.join(run_dir, "display")) as f:
        s.display = f.read().strip()
    kh.log("run.sh uses display", s.display)
    run.wait_for_output(r"vncviewer localhost::\d+", 15, "the VNC command")
    run.wait_for_output(r'open "/login"', 30, "the login screen")
    s.client_class = "kavra"
    s.wait_full_screen()
    kh.wait_for_login_screen(s)
    vnc_port = check_vnc(run_dir)

    # The screenshot command as a user types it, finding the display through run.sh's state.
    shot = os.path.join(s.workdir, "shot.png")
    shot_env = s.base_env()
    shot_env.pop("DISPLAY", None)
    shot_env["KAVRA_RUN_DIR"] = run_dir
    r = subprocess.run([os.path.join(s.source_dir, "scripts", "shot.sh"), shot], env=shot_env,
                       capture_output=True, text=True, timeout=30)
    if r.returncode != 0:
        raise kh.Failure("shot.sh failed: " + r.stdout + r.stderr)
    image = Image.open(shot).convert("RGB")
    if image.size != (kh.SCREEN_W, kh.SCREEN_H):
        raise kh.Failure("the screenshot is %dx%d, not the whole screen" % image.size)
    kh.check_fills_screen(image)
    ok, why = kh.login_panel_visible(image)
    if not ok:
        raise kh.Failure("the login panel is not in the screenshot: " + why)

    s.close_window()
    status = run.wait_exit(30)
    if status != 0:
        raise kh.Failure("run.sh (with the client) exited with status %s:\n%s"
                         % (status, run.output()[-6000:]))
    if os.path.exists(os.path.join(run_dir, "display")):
        raise kh.Failure("run.sh left its display state file behind")
    gone = subprocess.run(["xdpyinfo", "-display", s.display], capture_output=True)
    if gone.returncode == 0:
        raise kh.Failure("the Xvfb of run.sh still runs on " + s.display)
    if listening_addresses(vnc_port):
        raise kh.Failure("the VNC server still listens on port %d" % vnc_port)
    kh.log("run.sh and the client exited with status 0")


if __name__ == "__main__":
    kh.run("headless-run", headless)
