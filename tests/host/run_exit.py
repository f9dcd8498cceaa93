#!/usr/bin/env python3
"""The real program ends with exit status 0 however it is quit.

Usage: run_exit.py first-frame | pending | dialog-yes
  first-frame  --exit-after-first-frame, offscreen;
  pending      the window is closed while the splash's profile retries and the connectivity
               probe are still pending (a stored session, a REST server that refuses, a probe
               target that never answers);
  dialog-yes   the login screen's close button, then Yes in the exit dialog, clicked under Xvfb.
Environment: KAVRA_BIN (the program), KAVRA_SOURCE_DIR, KAVRA_TEST_WORK_DIR."""

import sys

import kavra_host as kh


def first_frame(s):
    closed = kh.free_port()
    s.start_client(["--exit-after-first-frame",
                    "--rest-url", "http://127.0.0.1:%d/api/" % closed,
                    "--live-url", "http://127.0.0.1:%d" % closed])
    s.finish_client(timeout=45)
    if "first-frame-ms" not in s.client.output():
        raise kh.Failure("no first frame was reported:\n" + s.client.output())


def pending(s):
    hole = kh.BlackHole()
    closed = kh.free_port()
    # A stored session makes the splash ask for the profile; the refused request is retried
    # after a delay. The probe connects to an address that never answers, for a minute.
    # The session is written where the store reads it and beside the settings, so the test
    # does not depend on which of the two files holds it.
    session = ["token=1", "device=host-test-device"]
    s.write_ini("preferences.ini", session)
    s.write_ini("kavra.ini", ["probe_target=127.0.0.1:%d" % hole.port,
                              "probe_timeout_ms=60000"] + session)
    s.start_x()
    s.start_client(["--rest-url", "http://127.0.0.1:%d/api/" % closed,
                    "--live-url", "http://127.0.0.1:%d" % closed])
    s.client.wait_for_output(r"no profile, attempt 1", 30, "the splash's first failed attempt")
    kh.wait_until(lambda: hole.syn_sent_count() > 0, 10, "the connectivity probe's connection")
    s.wait_full_screen()
    s.screenshot("splash")
    s.close_window()
    s.finish_client(timeout=30)
    out = s.client.output()
    if 'open "/login"' in out or "attempt 3" in out:
        raise kh.Failure("the splash had finished its retries before the window closed; the "
                         "test did not quit with them pending:\n" + out)
    hole.close()


def dialog_yes(s):
    s.start_x()
    port = s.start_demo_server()
    s.start_client(["--rest-url", "http://127.0.0.1:%d/api/" % port,
                    "--live-url", "http://127.0.0.1:%d" % port])
    s.client.wait_for_output(r'open "/login"', 30, "the login screen")
    s.wait_full_screen()
    kh.wait_for_login_screen(s)
    x, y = kh.LOGIN_CLOSE_BUTTON
    s.click(x, y)
    yes = kh.wait_until(lambda: kh.find_yes_button(s.screenshot("exit-dialog")), 10,
                        "the exit dialog with its Yes button")
    if not s.client.alive():
        raise kh.Failure("the client ended before Yes was clicked")
    s.click(*yes)
    s.finish_client(timeout=30)


MODES = {"first-frame": first_frame, "pending": pending, "dialog-yes": dialog_yes}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in MODES:
        sys.exit(__doc__)
    kh.run("exit-" + sys.argv[1], MODES[sys.argv[1]])
