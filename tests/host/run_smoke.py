#!/usr/bin/env python3
"""Smoke test of the real program: under Xvfb with a window manager, against the demo server,
a player signs in as DEMO1 by simulated input, taps each of the three lobby cards and goes
back; the program is still running at the end and then quits with exit status 0 when its
window is closed. Each step is checked on the screen and in the navigation log.
Environment: KAVRA_BIN (the program), KAVRA_SOURCE_DIR, KAVRA_TEST_WORK_DIR."""

import os
import time

import kavra_host as kh


def expect_alive(s, step):
    if not s.client.alive():
        raise kh.Failure("the client ended (status %s) %s" % (s.client.proc.returncode, step))


def wait_for_card_screen(s, card, dashboard):
    """Waits for the screen that card (0-2) opens to cover the lobby."""
    label = "card-%d" % (card + 1)
    kh.wait_until(lambda: kh.dashboard_gone(s.screenshot(label), dashboard), 10,
                  "the screen of card %d" % (card + 1), interval=0.3)
    expect_alive(s, "after the tap on card %d" % (card + 1))


def smoke(s):
    s.start_x()
    port = s.start_demo_server()
    # Each card's game answers a back request with its own exit question, so each card is
    # walked in a run of its own: sign in, open the card, ask to go back, then close the
    # window, and the program must end with exit status 0 every time.
    for card, route in ((0, None), (1, "/divi36"), (2, "/zozErozid")):
        # No session from the walk before: each run starts at the login screen.
        store = os.path.join(s.config_home, "Kavra")
        for name in os.listdir(store) if os.path.isdir(store) else []:
            os.remove(os.path.join(store, name))
        kh.start_at_login(s, port)
        kh.sign_in(s, "demo1", "demo123")
        s.client.wait_for_output(r'open "/dashboard"', 20, "the dashboard after signing in")
        kh.wait_for_dashboard(s, "dashboard-%d" % (card + 1))
        # The reference for "the lobby" once anything that animates in has settled.
        time.sleep(1)
        dashboard = kh.wait_for_dashboard(s, "dashboard-settled-%d" % (card + 1))
        s.click(*kh.card_centre(card))
        if route:
            s.client.wait_for_output(r'open "%s"' % route, 10, "the route " + route)
        wait_for_card_screen(s, card, dashboard)
        s.key("Escape")
        time.sleep(1.5)
        expect_alive(s, "after the back request on card %d" % (card + 1))
        s.screenshot("back-from-card-%d" % (card + 1))
        s.close_window()
        s.finish_client(timeout=30)


if __name__ == "__main__":
    kh.run("smoke", smoke)
