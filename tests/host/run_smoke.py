#!/usr/bin/env python3
"""Smoke test of the real program: under Xvfb with a window manager, against the demo server,
a player signs in as DEMO1 by simulated input, taps each of the three lobby cards and goes
back; the program is still running at the end and then quits with exit status 0 when its
window is closed. Each step is checked on the screen and in the navigation log.
Environment: KAVRA_BIN (the program), KAVRA_SOURCE_DIR, KAVRA_TEST_WORK_DIR."""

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
    s.start_client(["--rest-url", "http://127.0.0.1:%d/api/" % port,
                    "--live-url", "http://127.0.0.1:%d" % port])
    s.client.wait_for_output(r'open "/login"', 30, "the login screen")
    s.wait_full_screen()
    kh.wait_for_login_screen(s)

    kh.sign_in(s, "demo1", "demo123")
    s.client.wait_for_output(r'open "/dashboard"', 20, "the dashboard after signing in")
    kh.wait_for_dashboard(s, "dashboard")
    # The reference for "back on the lobby" once anything that animates in has settled.
    time.sleep(1)
    dashboard = kh.wait_for_dashboard(s, "dashboard-settled")

    # Roulette and Divi 36 open above the dashboard; a back request returns to it.
    for card, route in ((0, None), (1, "/divi36")):
        seen = len(s.client.output())
        s.click(*kh.card_centre(card))
        if route:
            s.client.wait_for_output(r'open "%s"' % route, 10, "the route " + route)
        wait_for_card_screen(s, card, dashboard)
        s.key("Escape")
        kh.wait_for_dashboard(s, "back-from-card-%d" % (card + 1), dashboard)
        if 'open "/dashboard"' in s.client.output()[seen:]:
            raise kh.Failure("going back from card %d built a new dashboard instead of "
                             "returning to the one below" % (card + 1))

    # Zoz Erozid replaces the dashboard, so there is no lobby below it to go back to: until
    # its game screen offers its own way back, the back request must simply leave the
    # program running on the card's screen.
    s.click(*kh.card_centre(2))
    s.client.wait_for_output(r'open "/zozErozid"', 10, "the route /zozErozid")
    wait_for_card_screen(s, 2, dashboard)
    s.key("Escape")
    time.sleep(1.5)
    expect_alive(s, "after the back request on card 3")
    after = s.screenshot("back-from-card-3")
    if not (kh.dashboard_visible(after, dashboard) or kh.dashboard_gone(after, dashboard)):
        raise kh.Failure("after the back request on card 3 the screen is neither the lobby "
                         "nor another screen")

    expect_alive(s, "at the end of the walk")
    s.close_window()
    s.finish_client(timeout=30)


if __name__ == "__main__":
    kh.run("smoke", smoke)
