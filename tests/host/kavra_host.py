"""Drives the real kavra program for the host tests: an X server of its own (Xvfb with the
openbox window manager), the demo server on a free port, the client with an isolated
configuration, simulated input through xdotool and screenshots checked with Pillow.

Every process started here is stopped again by close(); every test checks the client's exit
status itself."""

import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops, ImageGrab, ImageStat

SCREEN_W, SCREEN_H = 1920, 1080


class Failure(Exception):
    pass


def log(*parts):
    print(*parts, flush=True)


def wait_until(predicate, timeout, what, interval=0.1):
    """Polls predicate until it returns something true; fails with `what` after timeout s."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


def free_port():
    """A loopback port nobody listens on (connections to it are refused)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class BlackHole:
    """A loopback address where TCP connections hang: a listener that never accepts and whose
    one-slot backlog is already full, so the kernel drops every further SYN."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(0)
        self.port = self.listener.getsockname()[1]
        self.fillers = []
        for _ in range(3):
            c = socket.socket()
            c.setblocking(False)
            try:
                c.connect(("127.0.0.1", self.port))
            except BlockingIOError:
                pass
            self.fillers.append(c)

    def syn_sent_count(self):
        """Connections to the hole still waiting for an answer (TCP state SYN_SENT)."""
        return sum(1 for _, remote, state in tcp_sockets()
                   if state == "02" and int(remote.rsplit(":", 1)[1], 16) == self.port)

    def close(self):
        for c in self.fillers:
            c.close()
        self.listener.close()


def tcp_sockets():
    """(local address, remote address, state) of every TCP socket, IPv4 and IPv6, in the
    kernel's hex notation."""
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as f:
                next(f)
                for line in f:
                    fields = line.split()
                    yield fields[1], fields[2], fields[3]
        except FileNotFoundError:
            pass


def rss_mb(pid):
    """A process's resident size in MiB."""
    with open("/proc/%d/statm" % pid) as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") / 2**20


class Process:
    """A child process whose output goes to a log file that can be searched while it runs."""

    def __init__(self, name, args, env, workdir, pass_fds=()):
        self.name = name
        self.log_path = os.path.join(workdir, name + ".log")
        self.log_file = open(self.log_path, "wb")
        self.proc = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.log_file, stderr=subprocess.STDOUT,
                                     pass_fds=pass_fds, start_new_session=True)

    @property
    def pid(self):
        return self.proc.pid

    def alive(self):
        return self.proc.poll() is None

    def output(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def wait_for_output(self, pattern, timeout, what=None):
        regex = re.compile(pattern)

        def seen():
            m = regex.search(self.output())
            if m:
                return m
            if not self.alive():
                raise Failure("%s ended (status %s) before %s:\n%s" % (
                    self.name, self.proc.returncode, what or pattern, self.output()[-4000:]))
            return None
        return wait_until(seen, timeout, what or repr(pattern))

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not exit within %.0f s" % (self.name, timeout))

    def stop(self):
        if self.alive():
            try:
                os.killpg(self.proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait(5)
        self.log_file.close()


class Session:
    """One test's world: a work folder, and on demand an X server with a window manager, the
    demo server and the client."""

    def __init__(self, name):
        self.source_dir = os.environ["KAVRA_SOURCE_DIR"]
        self.kavra = os.environ["KAVRA_BIN"]
        # The last run's logs and screenshots stay in the build tree for a look afterwards.
        base = os.environ.get("KAVRA_TEST_WORK_DIR")
        if base:
            self.workdir = os.path.join(base, name)
            shutil.rmtree(self.workdir, ignore_errors=True)
            os.makedirs(self.workdir)
        else:
            self.workdir = tempfile.mkdtemp(prefix=name + "-")
        self.config_home = os.path.join(self.workdir, "config")
        os.makedirs(os.path.join(self.config_home, "Kavra"))
        self.processes = []
        self.display = None
        self.client = None
        self.client_class = None  # find the window by its class instead of the client's pid
        self.shots = 0
        log("work folder:", self.workdir)

    # -- environment ---------------------------------------------------------------------------

    def base_env(self):
        env = dict(os.environ)
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "KAVRA_CONFIG",
                    "KAVRA_REST_URL", "KAVRA_LIVE_URL"):
            env.pop(key, None)
        if self.display:
            env["DISPLAY"] = self.display
        return env

    def client_env(self):
        env = self.base_env()
        # A configuration and a session store of the test's own: no stored session unless the
        # test writes one, and nothing shared with other runs.
        env["XDG_CONFIG_HOME"] = self.config_home
        env["QT_QPA_PLATFORM"] = "xcb" if self.display else "offscreen"
        rules = ["kavra.nav.debug=true", "kavra.session.info=true"]
        # A driver that reads more of the client's log (the frame report) adds its categories.
        rules += filter(None, os.environ.get("KAVRA_EXTRA_LOGGING_RULES", "").split(";"))
        env["QT_LOGGING_RULES"] = ";".join(rules)
        env["QT_MESSAGE_PATTERN"] = "%{category}: %{message}"
        return env

    def write_ini(self, name, lines):
        with open(os.path.join(self.config_home, "Kavra", name), "w") as f:
            f.write("[General]\n" + "".join(l + "\n" for l in lines))

    def start(self, name, args, env, pass_fds=()):
        p = Process(name, args, env, self.workdir, pass_fds)
        self.processes.append(p)
        return p

    # -- X server ------------------------------------------------------------------------------

    def start_x(self):
        """Xvfb on a display it picks itself (free whatever else runs), then openbox."""
        for tool in ("Xvfb", "openbox", "xdotool", "wmctrl", "xprop"):
            if not shutil.which(tool):
                raise Failure("%s is missing: run scripts/deps.sh test" % tool)
        # -displayfd: Xvfb takes the first free display itself and writes its number once it
        # accepts connections, so parallel runs never collide.
        read_fd, write_fd = os.pipe()
        xvfb = self.start("xvfb", ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                   "%dx%dx24" % (SCREEN_W, SCREEN_H), "-nolisten", "tcp",
                                   "-noreset"], self.base_env(), pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd, "rb") as r:
            number = r.readline().strip()
        if not number:
            raise Failure("Xvfb did not start:\n" + xvfb.output())
        self.display = ":" + number.decode()
        log("X server on", self.display)
        self.start_window_manager()

    def start_window_manager(self):
        """openbox on the session's display, once it has taken the screen."""
        wm = self.start("openbox", ["openbox", "--sm-disable"], self.base_env())

        def wm_ready():
            if not wm.alive():
                raise Failure("openbox ended:\n" + wm.output())
            r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                               env=self.base_env(), capture_output=True, text=True)
            return "window id" in r.stdout
        wait_until(wm_ready, 15, "the window manager")

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *map(str, args)], env=self.base_env(),
                           capture_output=True, text=True, timeout=20)
        if r.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(map(str, args)), r.stderr))
        return r.stdout

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", 1)

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", 40, text)

    def client_window(self):
        """The id of the client's visible top-level window, once it is mapped."""
        query = (["--classname", self.client_class] if self.client_class
                 else ["--pid", str(self.client.pid)])
        r = subprocess.run(["xdotool", "search", "--onlyvisible", *query],
                           env=self.base_env(), capture_output=True, text=True)
        ids = r.stdout.split()
        return ids[-1] if ids else None

    def window_geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def wait_full_screen(self, timeout=20):
        """Waits for the client's window to cover the whole screen; returns its id."""
        state = {}

        def covers():
            if not self.client.alive():
                raise Failure("the client ended (status %s):\n%s"
                              % (self.client.proc.returncode, self.client.output()[-4000:]))
            window = self.client_window()
            if not window:
                return None
            state["geometry"] = self.window_geometry(window)
            return window if state["geometry"] == (0, 0, SCREEN_W, SCREEN_H) else None
        try:
            return wait_until(covers, timeout, "a full-screen client window")
        except Failure:
            raise Failure("the client's window is at %s, not full screen"
                          % (state.get("geometry"),))

    def close_window(self):
        """Asks the window manager to close the client's window, as its close button would."""
        window = self.client_window()
        if not window:
            raise Failure("no client window to close")
        r = subprocess.run(["wmctrl", "-i", "-c", window], env=self.base_env(),
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise Failure("wmctrl could not close the window: " + r.stderr)

    def screenshot(self, label):
        """Saves the screen as <work>/NN-label.png and returns it as an RGB image."""
        self.shots += 1
        path = os.path.join(self.workdir, "%02d-%s.png" % (self.shots, label))
        image = ImageGrab.grab(xdisplay=self.display).convert("RGB")
        image.save(path, compress_level=1)
        log("screenshot:", path)
        return image

    # -- demo server and client ----------------------------------------------------------------

    def start_demo_server(self):
        server = self.start("devserver",
                            ["node", os.path.join(self.source_dir, "devserver", "server.js"),
                             "--port", "0"], self.base_env())
        m = server.wait_for_output(r"listening on http://127\.0\.0\.1:(\d+)", 15,
                                   "the demo server to listen")
        port = int(m.group(1))
        log("demo server on port", port)
        return port

    def start_client(self, args):
        self.client = self.start("kavra", [self.kavra, *args], self.client_env())
        return self.client

    def finish_client(self, timeout=30):
        """Waits for the client to end and checks that it ended with status 0."""
        status = self.client.wait_exit(timeout)
        if status != 0:
            raise Failure("the client exited with status %s:\n%s"
                          % (status, self.client.output()[-6000:]))
        log("client exited with status 0")

    def close(self):
        for p in reversed(self.processes):
            p.stop()


def run(name, body, session_class=None):
    """Runs body(session); prints the client's output on failure; exits with the test result."""
    session = (session_class or Session)(name)
    try:
        body(session)
    except Failure as e:
        log("FAIL:", e)
        if session.client is not None:
            log("---- client output ----")
            log(session.client.output()[-6000:])
        session.close()
        sys.exit(1)
    session.close()
    log("PASS")
    sys.exit(0)


# -- pictures ------------------------------------------------------------------------------------

def _share(mask):
    """The share of set pixels in a mode "L" mask of 0 and 255."""
    hist = mask.histogram()
    return hist[255] / (mask.width * mask.height)


def share_where_all(image, box, test):
    """The share of pixels inside box = (x0, y0, x1, y1) whose three channels all pass test."""
    r, g, b = image.crop(box).split()
    masks = [c.point(lambda v: 255 if test(v) else 0) for c in (r, g, b)]
    return _share(ImageChops.darker(ImageChops.darker(masks[0], masks[1]), masks[2]))


def share_where_any(image, box, test):
    """The share of pixels inside box with at least one channel passing test."""
    r, g, b = image.crop(box).split()
    masks = [c.point(lambda v: 255 if test(v) else 0) for c in (r, g, b)]
    return _share(ImageChops.lighter(ImageChops.lighter(masks[0], masks[1]), masks[2]))


def mean_colour(image, box):
    return tuple(ImageStat.Stat(image.crop(box)).mean)


def black_share(image, box):
    """The share of pure black pixels (what Xvfb shows where no window covers the screen)."""
    return 1.0 - share_where_any(image, box, lambda v: v > 3)


def difference(a, b, box):
    """Mean absolute difference per channel between two screenshots inside box."""
    diff = ImageChops.difference(a.crop(box), b.crop(box))
    return sum(ImageStat.Stat(diff).mean) / 3


def is_white_page(image):
    """The "No Route Found!" page: white all over but for its line of text."""
    return share_where_all(image, (0, 0, SCREEN_W, SCREEN_H), lambda v: v > 235) > 0.97


# -- the screens, as laid out on the 1920x1080 screen ----------------------------------------------
#
# Sizes are fractions of the screen: the login panel is the bottom 27 % of the height, in
# columns 4 : 4 : 2 (tips, fields, login button); the close button sits 16 px from the top
# right corner; the lobby's cards are 27 % of the width by 55 % of the height, 2 % of the width
# apart, their row centred 9 % + 15 % of the height from the top.

LOGIN_PANEL_TOP = SCREEN_H - round(0.27 * SCREEN_H)
LOGIN_CLOSE_BUTTON = (SCREEN_W - 16 - 22, 16 + 22)
_COLUMN_UNIT = (SCREEN_W - 2 * 24 - 2 * 24) / 10
LOGIN_FIELDS_COLUMN = (round(24 + 4 * _COLUMN_UNIT + 24), round(24 + 8 * _COLUMN_UNIT + 24))
LOGIN_BUTTON_COLUMN = (LOGIN_FIELDS_COLUMN[1] + 24, SCREEN_W - 24)
CARD_W, CARD_H = int(0.27 * SCREEN_W), int(0.55 * SCREEN_H)
CARD_GAP = int(0.02 * SCREEN_W)
CARD_TOP = int(0.09 * SCREEN_H) + int(0.15 * SCREEN_H)
CARD_IMAGES = ("3.png", "4.png", "2.png")  # Roulette, Divi 36, Zoz Erozid


def card_box(index):
    left = (SCREEN_W - (3 * CARD_W + 2 * CARD_GAP)) // 2 + index * (CARD_W + CARD_GAP)
    return (left, CARD_TOP, left + CARD_W, CARD_TOP + CARD_H)


def card_centre(index):
    x0, y0, x1, y1 = card_box(index)
    return ((x0 + x1) // 2, (y0 + y1) // 2)


def _inset(box, by):
    return (box[0] + by, box[1] + by, box[2] - by, box[3] - by)


def check_fills_screen(image):
    """Fails when the screen shows Xvfb's black where the client should be: a band along the
    right or the bottom edge, or anywhere outside a 1280x720 window in the top-left corner."""
    for name, box in (("right edge", (SCREEN_W - 24, 0, SCREEN_W, SCREEN_H)),
                      ("bottom edge", (0, SCREEN_H - 24, SCREEN_W, SCREEN_H)),
                      ("area right of 1280", (1280, 0, SCREEN_W, SCREEN_H)),
                      ("area below 720", (0, 720, SCREEN_W, SCREEN_H))):
        share = black_share(image, box)
        if share > 0.02:
            raise Failure("the client does not fill the screen: %.0f %% of the %s is black"
                          % (100 * share, name))


def login_panel_visible(image):
    """(ok, why): the translucent panel along the bottom with its two white input fields and
    the login button, over the login background."""
    # Just above the panel the background shows as it is; just inside the panel's top margin,
    # the same background darkened by the translucent black.
    above = sum(mean_colour(image, (200, LOGIN_PANEL_TOP - 14, SCREEN_W - 200, LOGIN_PANEL_TOP - 4)))
    inside = sum(mean_colour(image, (200, LOGIN_PANEL_TOP + 4, SCREEN_W - 200, LOGIN_PANEL_TOP + 12)))
    if not (above > 60 and 0.2 * above < inside < 0.7 * above):
        return False, "no darker panel at y=%d (brightness %.0f above, %.0f inside)" % (
            LOGIN_PANEL_TOP, above, inside)
    fields = white_bands(image, LOGIN_FIELDS_COLUMN, (LOGIN_PANEL_TOP, SCREEN_H))
    if len(fields) != 2:
        return False, "%d white input fields in the middle column, not 2: %s" % (len(fields), fields)
    x0, x1 = LOGIN_BUTTON_COLUMN
    bright = share_where_any(image, (x0, LOGIN_PANEL_TOP + 16, x1, SCREEN_H - 16), lambda v: v > 150)
    if bright < 0.15:
        return False, "no login button in the right column"
    return True, ""


def white_bands(image, columns, rows):
    """The centres (x, y) of the white boxes (rows mostly white across the middle of the
    column) between rows[0] and rows[1]."""
    x0, x1 = columns
    # The boxes start after the labels: look at the right half of the column.
    xs = (x0 + (x1 - x0) // 2, x1 - 8)
    white = [share_where_all(image, (xs[0], y, xs[1], y + 1), lambda v: v > 240) > 0.9
             for y in range(rows[0], rows[1])]
    bands, start = [], None
    for i, w in enumerate(white + [False]):
        if w and start is None:
            start = i
        elif not w and start is not None:
            if i - start >= 20:
                bands.append(((x0 + x1) // 2 + (x1 - x0) // 4, rows[0] + (start + i) // 2))
            start = None
    return bands


def start_at_login(s, port):
    """Starts the client against the demo server on port and waits for its login screen,
    full screen."""
    s.start_client(["--rest-url", "http://127.0.0.1:%d/api/" % port,
                    "--live-url", "http://127.0.0.1:%d" % port])
    s.client.wait_for_output(r'open "/login"', 30, "the login screen")
    s.wait_full_screen()
    wait_for_login_screen(s)


def wait_for_login_screen(s, timeout=20):
    def shown():
        image = s.screenshot("login")
        ok, why = login_panel_visible(image)
        shown.why = why
        return image if ok else None
    shown.why = ""
    try:
        return wait_until(shown, timeout, "the login screen", interval=0.5)
    except Failure:
        raise Failure("the login screen did not show: " + shown.why)


def sign_in(s, user, password):
    """Types the user name and password into the login screen's fields and taps login."""
    image = s.screenshot("before-sign-in")
    fields = white_bands(image, LOGIN_FIELDS_COLUMN, (LOGIN_PANEL_TOP, SCREEN_H))
    (ux, uy), (px, py) = fields
    s.click(ux, uy)
    s.type_text(user)
    s.click(px, py)
    s.type_text(password)
    typed = s.screenshot("typed")
    # The fields now hold text: dark glyphs in the white boxes.
    for (x, y), what in (((ux, uy), "user name"), ((px, py), "password")):
        x0, x1 = LOGIN_FIELDS_COLUMN
        if share_where_all(typed, (x0 + (x1 - x0) // 2 - 300, y - 10, x1 - 8, y + 10), lambda v: v < 90) < 0.01:
            raise Failure("the %s field shows no text after typing" % what)
    x0, x1 = LOGIN_BUTTON_COLUMN
    s.click((x0 + x1) // 2, (LOGIN_PANEL_TOP + SCREEN_H) // 2)


_card_pictures = {}


def card_picture(source_dir, index):
    if index not in _card_pictures:
        picture = Image.open(os.path.join(source_dir, "assets", CARD_IMAGES[index])).convert("RGB")
        _card_pictures[index] = picture.resize((CARD_W, CARD_H))
    return _card_pictures[index]


def dashboard_visible(image, reference=None, source_dir=None):
    """The lobby's three cards where they belong: like the reference screenshot of the lobby,
    or without one like the cards' pictures."""
    for i in range(3):
        box = _inset(card_box(i), 40)
        if reference is not None:
            if difference(image, reference, box) > 12:
                return False
        else:
            picture = card_picture(source_dir, i)
            local = (40, 40, CARD_W - 40, CARD_H - 40)
            diff = ImageChops.difference(image.crop(box), picture.crop(local))
            if sum(ImageStat.Stat(diff).mean) / 3 > 30:
                return False
    return True


def dashboard_gone(image, reference):
    """Another screen covers the lobby: none of the three cards shows where it was (a pressed
    card alone, still scaled up, does not count)."""
    return all(difference(image, reference, _inset(card_box(i), 40)) > 40 for i in range(3))


def wait_for_dashboard(s, label, reference=None, timeout=15):
    return wait_until(
        lambda: (lambda im: im if dashboard_visible(im, reference, s.source_dir) else None)(
            s.screenshot(label)),
        timeout, "the lobby with its three cards", interval=0.5)


def find_table_yes_button(image, panel):
    """The centre of the green Yes button of a table's exit question, or None while the question
    is not shown. The question is a panel half the screen wide and 0.6 of it high in the middle
    of it, showing the picture `panel` (a path): it counts as shown where the screen matches the
    picture at most points of the panel's upper part, and the tables' own greens (the felt, the
    wheel) do not count until it covers them."""
    w, h = SCREEN_W // 2, SCREEN_H * 6 // 10
    box = ((SCREEN_W - w) // 2, (SCREEN_H - h) // 2, (SCREEN_W + w) // 2, (SCREEN_H + h) // 2)
    crop = image.crop(box)
    picture = Image.open(panel).convert("RGB").resize(crop.size)
    points = [(crop.width * (2 + i) // 24, crop.height * (2 + j) // 24)
              for i in range(21) for j in range(5)]
    alike = sum(1 for p in points
                if max(abs(a - b) for a, b in zip(crop.getpixel(p), picture.getpixel(p))) < 40)
    if alike < 0.7 * len(points):
        return None
    r, g, b = crop.split()

    def above(x, y, by):
        return ImageChops.subtract(x, y, 1, -by).point(lambda v: 255 if v > 0 else 0)
    # Inside the panel's rounded corners, where the table still shows.
    inset = (crop.width // 8, crop.height // 8)
    green = ImageChops.darker(above(g, r, 40), above(g, b, 40)).crop(
        (inset[0], inset[1], crop.width - inset[0], crop.height - inset[1]))
    bounds = green.getbbox()
    if not bounds or _share(green) < 0.01:
        return None
    return (box[0] + inset[0] + (bounds[0] + bounds[2]) // 2,
            box[1] + inset[1] + (bounds[1] + bounds[3]) // 2)


def find_yes_button(image):
    """The centre of the exit dialog's green Yes button, or None while it is not shown."""
    box = (SCREEN_W // 4, SCREEN_H // 5, 3 * SCREEN_W // 4, 4 * SCREEN_H // 5)
    crop = image.crop(box)
    r, g, b = crop.split()
    green = ImageChops.darker(ImageChops.subtract(g, r, 1, -40).point(lambda v: 255 if v > 0 else 0),
                              ImageChops.subtract(g, b, 1, -40).point(lambda v: 255 if v > 0 else 0))
    bounds = green.getbbox()
    if not bounds or _share(green) < 0.01:
        return None
    return (box[0] + (bounds[0] + bounds[2]) // 2, box[1] + (bounds[1] + bounds[3]) // 2)


def open_table(s, name, card, dashboard, label):
    s.click(*card_centre(card))
    wait_until(lambda: dashboard_gone(s.screenshot(label + "-open"), dashboard), 20,
                  "the table " + name, interval=0.5)


def leave_table(s, name, panel, label):
    """The back key until the table lets the player go (some refuse late in a round, with a
    spoken "Can't leave the game"), then "yes" on its exit question; a question still open
    after a while (the tap came as the round moved on) is answered again, as a player would."""
    picture = os.path.join(s.source_dir, panel)
    deadline = time.monotonic() + 120
    while True:
        yes = find_table_yes_button(s.screenshot(label + "-exit"), picture)
        if not yes:
            s.key("Escape")
            try:
                yes = wait_until(
                    lambda: find_table_yes_button(s.screenshot(label + "-exit"), picture), 3,
                    "the exit question of " + name, interval=0.5)
            except Failure:
                if time.monotonic() > deadline:
                    raise
                time.sleep(1)
                continue
        s.click(*yes)
        try:
            return wait_for_dashboard(s, label + "-lobby", timeout=10)
        except Failure:
            if time.monotonic() > deadline:
                raise
