#!/usr/bin/env python3
"""Plays the browser build in headless Chromium, as a player would, from a loopback web server.

    tests/web/browser_test.py SITE_FOLDER OUT_FOLDER

Chromium is driven over its DevTools protocol on a pipe (--remote-debugging-pipe): no third-party
packages. The game runs on the browser's own clock; every wait polls the page's state with a
deadline, and a page that is navigating (a reload, a new tab) is waited for by its own load event;
an evaluation that meets it between two documents counts as "not yet". The checks, in order:
  1. the page loads its content and the game reaches the main menu (a daily bonus is collected);
  2. a mouse click on the play button starts a game, and the first finger of a two-finger touch
     clears a group of stars (the score goes up); OUT_FOLDER/board.png is a screenshot of it;
  3. the store reaches IndexedDB, and the reloaded page keeps gamePlayed and credits;
  4. keys alone start a game from the menu (Tab, Tab, Enter); then a gamepad alone (the page's
     navigator.getGamepads answering with a gamepad of the test's, announced by a
     gamepadconnected event, read through SDL's joystick support, on the browser's animation
     frames only): B on the board opens the settings and B again closes them, Y opens them, the
     D-pad, the stick and A start a game from the menu (A answers the tutorial's OK), and the
     gamepad pulled out during play pauses it with the settings;
  5. a second tab opened meanwhile waits without starting the game, and plays with the same store
     once the first tab is closed;
  6. the site is installable (Chromium's installability errors are none, the manifest parses) and
     the server sends the wasm gzipped with its type and cache header;
  7. on an emulated phone (360 x 640 at device pixel ratio 3, touch) taps alone start a game and
     clear a group, in the 480 and in the 568 design, and the content fetched after the start
     (none before the first touch) all arrives; turned to landscape the canvas stays whole
     and taps still play; sound stopped while the page was hidden comes back when it is shown;
  8. a new build on the server: a tab opened meanwhile still runs the old build while the worker
     fetches the new one, and the next start runs the new one, the old one's cache deleted;
  9. with the server stopped after that visit, a new tab starts the game from the service worker,
     gets the later content from it and plays;
  10. (right after 1) names in many scripts are drawn by the page's own text drawing into the
     game's labels (as the same text drawn straight on a canvas), Hebrew right to left, a long
     Chinese name cut with an ellipsis to its box, an emoji in colour, and U+10FFFD reported as
     no font's.
Prints "N passed, N failed" and exits 1 when a check failed.
"""
import collections
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

DESIGN_WIDTH = 320
GO_ON_BUTTONS = ["da_btnCollect", "dl_btnContinue", "btnNo", "lo_btnContinue", "go_btnOk",
                 "tu_btnOk"]  # the first game's tutorial messages


class CheckFailed(Exception):
    pass


class ProtocolError(CheckFailed):
    """The browser refused a command; `error` is its answer's error object."""

    def __init__(self, method, error):
        super().__init__("%s: %s" % (method, error))
        self.error = error


class PageNavigating(CheckFailed):
    """An evaluation met the page between two documents: try again once the new one runs."""


# What the browser answers an evaluation that meets a navigation: the old document's context is
# gone and the new one's may not exist yet.
NAVIGATION_ERRORS = ("Inspected target navigated or closed", "Execution context was destroyed",
                     "Cannot find context with specified id", "Cannot find default execution context")


def met_navigation(text):
    return any(error in text for error in NAVIGATION_ERRORS)


class Browser:
    """Headless Chromium and one flattened DevTools session per page."""

    def __init__(self, profile):
        self._to_browser_r, self._to_browser_w = os.pipe()
        self._from_browser_r, self._from_browser_w = os.pipe()
        chromium = shutil.which("chromium") or shutil.which("chromium-browser")
        if not chromium:
            raise CheckFailed("chromium is not installed (scripts/setup.sh installs it)")
        args = [chromium, "--headless=new", "--remote-debugging-pipe", "--no-first-run",
                "--no-default-browser-check", "--user-data-dir=" + profile,
                "--window-size=360,640", "--mute-audio", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--disable-gpu-sandbox", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(
            args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=self._child_pipes)
        os.close(self._to_browser_r)
        os.close(self._from_browser_w)
        self._next_id = 0
        self._buffer = b""
        self.events = collections.deque(maxlen=10000)

    def _child_pipes(self):
        # Chromium reads commands from fd 3 and writes answers to fd 4.
        os.dup2(self._to_browser_r, 3)
        os.dup2(self._from_browser_w, 4)

    def send(self, method, params=None, session=None, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser_w, json.dumps(message).encode() + b"\0")
        deadline = time.time() + timeout
        while time.time() < deadline:
            reply = self._read(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise ProtocolError(method, reply["error"])
                return reply.get("result", {})
            self.events.append(reply)
        raise CheckFailed("%s: no answer within %d s" % (method, timeout))

    def wait_event(self, method, session, timeout):
        """The first event `method` of `session` since the last drop_events(session)."""
        deadline = time.time() + timeout
        while True:
            for event in self.events:
                if event.get("method") == method and event.get("sessionId") == session:
                    self.events.remove(event)
                    return event
            if time.time() >= deadline:
                raise CheckFailed("no %s within %d s" % (method, timeout))
            reply = self._read(deadline)
            if reply:
                self.events.append(reply)

    def drop_events(self, session):
        for event in [e for e in self.events if e.get("sessionId") == session]:
            self.events.remove(event)

    def _read(self, deadline):
        while b"\0" not in self._buffer:
            ready, _, _ = select.select([self._from_browser_r], [], [], max(0, deadline - time.time()))
            if not ready:
                return {}
            chunk = os.read(self._from_browser_r, 1 << 20)
            if not chunk:
                raise CheckFailed("chromium closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def open_page(self, url):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        self.send("Runtime.enable", session=session)
        self.send("Page.enable", session=session)
        # A phone-shaped view, 360 x 640 CSS pixels: the tall design fits it.
        self.send("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 640,
                  "deviceScaleFactor": 1, "mobile": False}, session=session)
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5},
                  session=session)
        page.navigate(url)
        return page

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except (CheckFailed, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Page:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def navigate(self, url, timeout=120):
        """Opens `url` and returns once its document has loaded."""
        self.browser.drop_events(self.session)
        self.send("Page.navigate", {"url": url})
        self.browser.wait_event("Page.loadEventFired", self.session, timeout)

    def reload(self, timeout=120):
        """Reloads the page and returns once the new document has loaded."""
        self.browser.drop_events(self.session)
        self.send("Page.reload")
        self.browser.wait_event("Page.loadEventFired", self.session, timeout)

    def evaluate(self, expression):
        try:
            result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        except ProtocolError as error:
            if met_navigation(str(error.error.get("message", ""))):
                raise PageNavigating(str(error)) from error
            raise
        if "exceptionDetails" in result:
            if met_navigation(json.dumps(result["exceptionDetails"])):
                raise PageNavigating("page script met a navigation: %s" % expression)
            raise CheckFailed("page script failed: %s (%s)" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def state(self):
        text = self.evaluate("window.lumigridPage && lumigridPage.phase === 'running' ? "
                             "lumigridPage.describe() : null")
        return json.loads(text) if text else None

    def wait_for(self, what, test, timeout=90):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = test()
            except PageNavigating:
                value = None  # between two documents: not yet
            if value:
                return value
            time.sleep(0.1)
        try:
            seen = self.evaluate("window.lumigridPage ? lumigridPage.phase + ' ' + "
                                 "(lumigridPage.describe() || '') : 'no page script'")
        except PageNavigating:
            seen = "navigating"
        raise CheckFailed("timed out after %d s waiting for %s (page: %s)" % (timeout, what, seen))

    def client_point(self, design_point):
        """The page point (CSS pixels) of a design point, from where the canvas is laid out."""
        box = self.evaluate("(() => { const r = document.getElementById('canvas')"
                            ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height,"
                            " lumigridPage.designHeight]; })()")
        left, top, width, height, design_height = box
        x, y = design_point
        return left + x / DESIGN_WIDTH * width, top + (1 - y / design_height) * height

    def click(self, design_point):
        x, y = self.client_point(design_point)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "buttons": 1 if kind == "mousePressed" else 0,
                                                   "clickCount": 1})
            time.sleep(0.1)  # a finger rests a few frames

    def two_finger_tap(self, first, second):
        """The first finger taps `first` while a second one rests on `second`."""
        a = dict(zip(("x", "y"), self.client_point(first)), id=1)
        b = dict(zip(("x", "y"), self.client_point(second)), id=2)
        touch = lambda kind, points: self.send("Input.dispatchTouchEvent",
                                               {"type": kind, "touchPoints": points})
        for kind, points in (("touchStart", [a]), ("touchStart", [a, b]), ("touchEnd", [])):
            touch(kind, points)
            time.sleep(0.1)

    def key(self, name, code):
        """A key pressed and let go, as the keyboard sends it."""
        for kind in ("keyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                                                 "windowsVirtualKeyCode": code})
            time.sleep(0.1)

    def press(self, button):
        point = self.evaluate("lumigridPage.buttonPoint(%s)" % json.dumps(button))
        if not point:
            return False
        self.click(point)
        return True

    def screenshot(self, path):
        import base64
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
        return os.path.getsize(path)

    def synced(self):
        """The store's copies to IndexedDB have all finished (and at least one has)."""
        return self.evaluate("lumigridPage.syncs > 0 && !lumigridPage.syncing && "
                             "lumigridPage.syncErrors === 0")


# The buttons of the browser's "standard" gamepad layout.
PAD_BUTTONS = {"a": 0, "b": 1, "x": 2, "y": 3, "start": 9, "dpup": 12, "dpdown": 13, "dpleft": 14,
               "dpright": 15}

# A gamepad of the test's: navigator.getGamepads answers with it while it is plugged in, and the
# page hears it come and go by the events a browser sends. Its reads are counted, and apart from
# them those made outside the browser's animation frames (by a game loop on some other timer).
INSTALL_PAD = """(() => {
  let inAnimationFrame = false;
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestFrame((time) => {
    inAnimationFrame = true;
    try { callback(time); } finally { inAnimationFrame = false; }
  });
  const pad = {id: 'Lumigrid test gamepad', index: 0, connected: true, mapping: 'standard',
               timestamp: 1, axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  window.lumigridTestPad = {
    pad: pad, plugged: false, reads: 0, readsOffFrames: 0,
    announce(type) {
      const event = new Event(type);
      Object.defineProperty(event, 'gamepad', {value: pad});
      window.dispatchEvent(event);
    },
    plug() { this.plugged = true; pad.connected = true; this.announce('gamepadconnected'); },
    unplug() { this.plugged = false; pad.connected = false; this.announce('gamepaddisconnected'); },
    set(button, down) {
      pad.buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
      pad.timestamp += 1;
    },
    stick(axis, value) {
      pad.axes[axis] = value;
      pad.timestamp += 1;
    },
  };
  navigator.getGamepads = () => {
    window.lumigridTestPad.reads += 1;  // the game reads the pads once a frame
    if (!inAnimationFrame) window.lumigridTestPad.readsOffFrames += 1;
    return [window.lumigridTestPad.plugged ? pad : null, null, null, null];
  };
  return true;
})()"""


def settle(test, seconds):
    """Polls `test` for up to `seconds`: after a press, time for what it started to finish before
    the caller presses again (a press that came too early is simply made again)."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            if test():
                return True
        except PageNavigating:
            pass
        time.sleep(0.1)
    return False


def pad_set(page, change):
    """Changes the test gamepad (a script of lumigridTestPad) and returns once the game has read
    it in two frames, so one whole frame saw the change, however slow the frames are."""
    reads = page.evaluate("%s; lumigridTestPad.reads" % change)
    page.wait_for("the game to read the gamepad", lambda: page.evaluate(
        "lumigridTestPad.reads") >= reads + 2, 30)


def pad_read_on_animation_frames(page):
    """The game reads the test gamepad on the browser's animation frames only (its frames are the
    display's: what it counts in frames, as a held direction's repeat, lasts as long as meant).
    The browser had asked for its next frame before the pad's script wrapped requestAnimationFrame:
    that frame's reads are left out, those after it count."""
    page.wait_for("the game to read the gamepad", lambda: page.evaluate("lumigridTestPad.reads") > 0, 30)
    reads, off = page.evaluate("[lumigridTestPad.reads, lumigridTestPad.readsOffFrames]")
    page.wait_for("the game to read the gamepad again", lambda: page.evaluate(
        "lumigridTestPad.reads") >= reads + 20, 30)
    reads_now, off_now = page.evaluate("[lumigridTestPad.reads, lumigridTestPad.readsOffFrames]")
    if off_now != off:
        raise CheckFailed("%d of the game's %d reads of the gamepad came outside the browser's "
                          "animation frames" % (off_now - off, reads_now - reads))


def pad_press(page, name):
    """A button of the test's gamepad pressed and let go, each read by the game."""
    for down in ("true", "false"):
        pad_set(page, "lumigridTestPad.set(%d, %s)" % (PAD_BUTTONS[name], down))


def pad_push_stick_down(page):
    """The test gamepad's left stick pushed down for a few frames (less than its repeat delay).
    It starts a little off centre, as a real stick does: SDL takes the first value the browser
    reports for an axis after a gamepad comes as its resting value, without an event."""
    for value in ("0.1", "1", "0"):
        pad_set(page, "lumigridTestPad.stick(1, %s)" % value)


def answer_dialog(page, state):
    """Presses the first go-on button a dialog shows; true when there was a dialog."""
    if not state or not state["dialog"]:
        return False
    for button in GO_ON_BUTTONS:
        if page.press(button):
            time.sleep(0.5)
            break
    return True


def reach_main_menu(page, timeout=120):
    """Waits for the main menu with its play button on screen and no dialog over it for 4 s
    (the daily bonus comes up 3 s after the menu; it is collected)."""
    calm_since = [None]

    def at_menu():
        state = page.state()
        if answer_dialog(page, state) or not state or state["screen"] != "mm" or \
                not page.evaluate("!!lumigridPage.buttonPoint('mm_btnPlay')"):
            calm_since[0] = None
            return False
        calm_since[0] = calm_since[0] or time.time()
        return time.time() - calm_since[0] >= 4
    page.wait_for("the main menu", at_menu, timeout)


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import web_server  # noqa: E402  the project's own server: compressed copies, types, cache headers
# Draws a text straight on a canvas of the page, white, at `px` pixels in the page's fonts (the
# bundled font first, as the game's labels), letter after letter from the left when `oneByOne`;
# answers its ink per column.
CANVAS_INK = """((text, px, oneByOne) => {
  const c = document.createElement('canvas');
  c.width = 4000; c.height = 4 * px;
  const g = c.getContext('2d', {willReadFrequently: true});
  g.font = 'bold ' + px + 'px LumigridBundled, sans-serif';
  g.fillStyle = '#fff';
  let x = 10;
  for (const part of oneByOne ? Array.from(text) : [text]) {
    g.fillText(part, x, 3 * px);
    x += g.measureText(part).width;
  }
  const d = g.getImageData(0, 0, c.width, c.height).data;
  const columns = new Array(c.width).fill(0);
  for (let i = 3; i < d.length; i += 4) columns[((i - 3) / 4) % c.width] += d[i];
  return columns;
})"""


def trimmed(columns):
    """The columns from the first with ink to the last."""
    inked = [i for i, v in enumerate(columns) if v > 0]
    return columns[inked[0]:inked[-1] + 1] if inked else []


def likeness(a, b):
    """The correlation of two ink profiles, `b` stretched to the length of `a` (1: alike)."""
    a, b = trimmed(a), trimmed(b)
    if len(a) < 2 or len(b) < 2:
        return 0.0
    step = (len(b) - 1) / (len(a) - 1)
    b = [b[int(i * step)] + (b[min(len(b) - 1, int(i * step) + 1)] - b[int(i * step)]) * (i * step % 1)
         for i in range(len(a))]
    ma, mb = sum(a) / len(a), sum(b) / len(b)
    ab = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    aa = sum((x - ma) ** 2 for x in a)
    bb = sum((y - mb) ** 2 for y in b)
    return ab / (aa * bb) ** 0.5 if aa > 0 and bb > 0 else 0.0


def check_text_in_every_script(page):
    """Names the bundled font cannot draw, as the game draws them (its text probe), against the
    same names drawn straight by the page's canvas."""
    page.wait_for("the bundled font in the page", lambda: page.evaluate(
        "document.fonts.check('bold 20px LumigridBundled')"), 30)

    def label(text, box=0):
        return json.loads(page.evaluate("Module.ccall('lumigrid_text_probe', 'string', "
                                        "['string', 'number'], [%s, %d])" % (json.dumps(text), box)))

    def canvas(text, px, one_by_one=False):
        return page.evaluate("%s(%s, %d, %s)" % (CANVAS_INK, json.dumps(text), px,
                                                 "true" if one_by_one else "false"))
    latin = label("Ada")
    px = round(20 * latin["scale"])  # the names' 20 points
    problems = []
    for name in ["さくら", "王小明", "김민준", "ليلى حداد", "अर्जुन", "สมชาย", "Ζωή", "שלום",
                 "সুমন"]:
        drawn = label(name)
        if drawn["height"] != latin["height"]:
            problems.append("%s is %d px high, a name's line %d" % (name, drawn["height"],
                                                                  latin["height"]))
        if any("no font draws" in line for line in drawn["logs"]):
            problems.append("%s: %s" % (name, drawn["logs"]))
        # At the size the label came out (a line's letters may be made smaller to fit it).
        first = len(trimmed(canvas(name, px)))
        alike = likeness(drawn["columns"], canvas(name, round(px * len(trimmed(drawn["columns"])) / first)))
        boxes = likeness(drawn["columns"], canvas("\u0378" * len(name), px))
        if alike < 0.8 or alike < boxes + 0.3:
            problems.append("%s: %.2f like the canvas's own drawing, %.2f like boxes"
                            % (name, alike, boxes))
    hebrew = label("שלום")["columns"]
    read_right_to_left = likeness(hebrew, canvas("שלום", px))
    letters_from_left = likeness(hebrew, canvas("שלום", px, one_by_one=True))
    if not read_right_to_left > letters_from_left + 0.1:
        problems.append("Hebrew: %.2f like the word, %.2f like its letters from the left"
                        % (read_right_to_left, letters_from_left))
    emoji = label("Zoë \U0001F600")
    if emoji["coloured"] < 200:
        problems.append("the emoji has %d coloured pixels" % emoji["coloured"])
    long_name = "王小明王小明王小明王小明"
    cut = label(long_name, 80)
    if cut["width"] != round(80 * latin["scale"]):
        problems.append("the long name's label is %d px wide for a box of 80 points" % cut["width"])
    widths = [label(long_name[:k] + "\u2026")["width"] for k in range(1, len(long_name))]
    kept = max(k for k, w in enumerate(widths, 1) if w <= cut["width"])
    expected = label(long_name[:kept] + "\u2026")["columns"]
    if trimmed(cut["columns"]) != trimmed(expected):
        problems.append("the long name is not cut to its first %d letters and an ellipsis" % kept)
    # A name longer than any canvas may be is cut, not lost.
    huge = label("王" * 4000)
    if not 0 < huge["width"] <= 8192 or huge["columns"][-40:] == [0] * 40:
        problems.append("a name of 4,000 letters is drawn %d px wide" % huge["width"])
    missing = label("Ada \U0010FFFD")["logs"]
    if "no font draws U+10FFFD" not in missing:
        problems.append("U+10FFFD logs %s" % missing)
    if problems:
        raise CheckFailed("; ".join(problems))


def serve(folder, port=0):
    return web_server.serve(folder, port)


# --- The page as a phone and a web app ---------------------------------------------------------

PHONE = {"width": 360, "height": 640, "deviceScaleFactor": 3, "mobile": True,
         "screenOrientation": {"type": "portraitPrimary", "angle": 0}}
PHONE_LANDSCAPE = dict(PHONE, width=640, height=360,
                       screenOrientation={"type": "landscapePrimary", "angle": 90})


def close_pages(browser):
    """Closes every open tab, so that the next one takes the store's lock."""
    for target in browser.send("Target.getTargets")["targetInfos"]:
        if target["type"] == "page":
            browser.send("Target.closeTarget", {"targetId": target["targetId"]})


def tap(page, design_point):
    """One finger down and up on a design point, as a phone's touch screen sends it."""
    x, y = page.client_point(design_point)
    for kind, points in (("touchStart", [{"x": x, "y": y, "id": 1}]), ("touchEnd", [])):
        page.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
        time.sleep(0.1)


def board_ready(page):
    """The board waiting for a touch (go-on dialogs answered), or None."""
    state = page.state()
    if answer_dialog(page, state):
        return None
    return state if state and state["screen"] == "gp" and state["move"] else None


def touch_clears_a_group(page, what):
    state = page.wait_for("the board waiting for a touch (%s)" % what, lambda: board_ready(page), 120)
    before = state["score"]
    tap(page, state["move"])
    page.wait_for("the score to rise after a tap (%s)" % what,
                  lambda: (page.state() or {}).get("score", before) > before, 20)


def canvas_box(page):
    return page.evaluate("(() => { const r = document.getElementById('canvas')"
                         ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")


def check_installable(browser, url):
    """Chromium finds nothing missing for installing the site, its manifest parses, and the
    server sends the wasm compressed with its own type and the cache header the worker expects."""
    page = browser.open_page(url)
    page.wait_for("the page to start", lambda: page.evaluate(
        "window.lumigridPage && lumigridPage.phase === 'running'"), 120)
    errors = page.send("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        raise CheckFailed("installability errors: %s" % errors)
    manifest = page.send("Page.getAppManifest")
    if manifest.get("errors") or not manifest.get("data"):
        raise CheckFailed("the manifest: %s" % manifest.get("errors") or "missing")
    request = urllib.request.Request(url.split("?")[0] + "lumigrid.wasm",
                                     headers={"Accept-Encoding": "gzip"})
    with urllib.request.urlopen(request) as reply:
        headers = {key.lower(): value for key, value in reply.headers.items()}
    wanted = {"content-encoding": "gzip", "content-type": "application/wasm",
              "cache-control": "no-cache"}
    if any(headers.get(key) != value for key, value in wanted.items()):
        raise CheckFailed("lumigrid.wasm is served with %s" % headers)


def check_phone_play(browser, url, design):
    """On a phone's screen (360 x 640 at device pixel ratio 3, touch): the page starts in the
    design asked for, the canvas fills the width keeping its aspect, and taps alone start a game
    and clear a group."""
    page = browser.open_page(url + "&design=%d" % design)
    page.send("Emulation.setDeviceMetricsOverride", PHONE)
    page.reload()
    page.wait_for("the phone's page to start", lambda: page.evaluate(
        "window.lumigridPage && lumigridPage.phase === 'running'"), 120)
    left, top, width, height = canvas_box(page)
    if page.evaluate("lumigridPage.designHeight") != design or abs(width - 360) > 1 or \
            abs(width / height - DESIGN_WIDTH / design) > 0.01:
        raise CheckFailed("canvas %gx%g for design %d on the phone" % (width, height, design))
    reach_main_menu(page)
    late = page.evaluate("lumigridPage.lateContent()")
    if late["arrived"] != 0:
        raise CheckFailed("content fetched before the first touch: %s" % late)
    tap(page, page.evaluate("lumigridPage.buttonPoint('mm_btnPlay')"))
    touch_clears_a_group(page, "design %d" % design)
    late_content_in(page, "design %d" % design)
    return page


def late_content_in(page, what):
    """Every file fetched after the start is in the game and none failed."""
    def all_in():
        late = page.evaluate("lumigridPage.lateContent()")
        return late["listed"] > 0 and late["arrived"] == late["listed"] and late["failed"] == 0
    page.wait_for("the later content to arrive (%s)" % what, all_in, 120)


def check_landscape_and_sound(page):
    """Turned to landscape, the whole canvas stays on screen at its aspect and a tap still plays;
    sound the browser stopped while the page was hidden plays again once it is shown."""
    page.send("Emulation.setDeviceMetricsOverride", PHONE_LANDSCAPE)
    page.wait_for("the canvas to fit the landscape screen", lambda: abs(canvas_box(page)[3] - 360) <= 1)
    left, top, width, height = canvas_box(page)
    design = page.evaluate("lumigridPage.designHeight")
    if left < 0 or top < 0 or left + width > 640 or abs(width / height - DESIGN_WIDTH / design) > 0.01:
        raise CheckFailed("canvas at %g,%g %gx%g on a 640 x 360 screen" % (left, top, width, height))
    touch_clears_a_group(page, "landscape")
    if page.evaluate("lumigridPage.audioState()") == "none":
        raise CheckFailed("the page has no sound")
    page.wait_for("sound to run after the taps",
                  lambda: page.evaluate("lumigridPage.audioState()") == "running", 10)
    # Hidden: the browser suspends the sound (as phones do) and the page hears of it.
    page.evaluate("(() => { Object.defineProperty(document, 'visibilityState', {value: 'hidden',"
                  " configurable: true}); document.dispatchEvent(new Event('visibilitychange'));"
                  " Module.SDL2.audioContext.suspend(); })()")
    page.wait_for("sound to stop while hidden",
                  lambda: page.evaluate("lumigridPage.audioState()") == "suspended", 10)
    page.evaluate("(() => { delete document.visibilityState;"
                  " document.dispatchEvent(new Event('visibilitychange')); })()")
    page.wait_for("sound to come back once shown",
                  lambda: page.evaluate("lumigridPage.audioState()") == "running", 10)


def check_new_build(browser, site):
    """A new build on the server: the tab open meanwhile goes on with the old one, the worker
    fetches the new one beside it, and the next start (a reload of that tab, where the old worker
    still answers) runs the new build, with the old build's cache gone."""
    import gzip
    folder = tempfile.mkdtemp(prefix="lumigrid-site-")
    copy = os.path.join(folder, "site")
    shutil.copytree(site, copy)
    server = serve(copy)  # an origin of its own: a worker of its own
    url = "http://127.0.0.1:%d/?seed=11" % server.server_address[1]
    build = "document.querySelector('meta[name=lumigrid-build]') ? 'new' : 'old'"
    try:
        page = browser.open_page(url)
        page.wait_for("the worker to keep the first build", lambda: page.evaluate(
            "!!navigator.serviceWorker.controller"), 120)
        close_pages(browser)

        def rewrite(name, change):
            path = os.path.join(copy, name)
            with open(path) as f:
                text = change(f.read())
            with open(path, "w") as f:
                f.write(text)
            with open(path + ".gz", "wb") as f:
                f.write(gzip.compress(text.encode()))
        rewrite("index.html", lambda text: text.replace(
            "<head>", '<head>\n<meta name="lumigrid-build" content="new">'))
        rewrite("sw.js", lambda text: text.replace("const kVersion = '", "const kVersion = 'new-"))

        page = browser.open_page(url)
        page.wait_for("the old build to start while the new one is fetched", lambda: page.evaluate(
            "window.lumigridPage && lumigridPage.phase === 'running'"), 120)
        if page.evaluate(build) != "old":
            raise CheckFailed("a tab started while the new build was coming runs the new page")
        page.wait_for("the new build to wait", lambda: page.evaluate(
            "navigator.serviceWorker.getRegistration().then(r => window.__waiting = !!(r && r.waiting))"
            " && window.__waiting"), 60)
        # The player starts again in the same tab: the old build still answers that page, which
        # lets the new one take over before it loads the game.
        page.reload()
        page.wait_for("the next start to run the new build", lambda: page.evaluate(
            "window.lumigridPage && lumigridPage.phase === 'running' && (%s) === 'new'" % build), 120)
        page.wait_for("the old build's cache to go", lambda: page.evaluate(
            "caches.keys().then(k => window.__caches = k) && window.__caches && "
            "window.__caches.length === 1 && window.__caches[0].startsWith('lumigrid-new-')"), 30)
        close_pages(browser)
    finally:
        server.shutdown()
        server.server_close()
        shutil.rmtree(folder, ignore_errors=True)


def check_offline_start(browser, server, url):
    """After one visit the service worker keeps the site: with the server gone, a new tab still
    starts the game and reaches the main menu."""
    page = browser.open_page(url)
    page.wait_for("the service worker to keep the site", lambda: page.evaluate(
        "!!navigator.serviceWorker.controller"), 120)
    close_pages(browser)
    server.shutdown()
    server.server_close()
    page = browser.open_page(url)
    page.wait_for("the game to start offline", lambda: page.evaluate(
        "window.lumigridPage && lumigridPage.phase === 'running'"), 120)
    reach_main_menu(page)
    tap(page, page.evaluate("lumigridPage.buttonPoint('mm_btnPlay')"))
    late_content_in(page, "offline, from the service worker")
    touch_clears_a_group(page, "offline")


def main():
    site, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    server = serve(site)
    url = "http://127.0.0.1:%d/?seed=11" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="lumigrid-chromium-")
    browser = Browser(profile)
    passed, failed = 0, 0

    def check(name, step):
        nonlocal passed, failed
        started = time.time()
        try:
            step()
            passed += 1
            print("PASS %s (%.1f s)" % (name, time.time() - started), flush=True)
        except CheckFailed as error:
            failed += 1
            print("FAIL %s: %s" % (name, error), flush=True)

    kept = {}
    try:
        page = browser.open_page(url)

        def main_menu():
            page.wait_for("the page to start", lambda: page.evaluate(
                "window.lumigridPage && lumigridPage.phase === 'running'"), 120)
            # The canvas keeps the design's aspect inside the 360 x 640 window.
            w, h = page.evaluate("(() => { const r = document.getElementById('canvas')"
                                 ".getBoundingClientRect(); return [r.width, r.height]; })()")
            design = page.evaluate("lumigridPage.designHeight")
            if design != 568 or abs(w / h - DESIGN_WIDTH / design) > 0.01:
                raise CheckFailed("canvas %gx%g for design %s" % (w, h, design))
            reach_main_menu(page)
            page.screenshot(os.path.join(out, "main-menu.png"))

        def play_and_clear():
            if not page.press("mm_btnPlay"):
                raise CheckFailed("no play button to press")
            if page.evaluate("lumigridPage.audioState()") not in ("running", "none"):
                page.wait_for("sound to start after the click",
                              lambda: page.evaluate("lumigridPage.audioState()") == "running", 10)

            def ready_move():
                state = page.state()
                if answer_dialog(page, state):
                    return None
                return state if state and state["screen"] == "gp" and state["move"] else None
            state = page.wait_for("the board waiting for a touch", ready_move, 120)
            before = state["score"]
            # The second finger rests on the settings button: were it passed on, the settings
            # panel would open over the board.
            settings = page.evaluate("lumigridPage.buttonPoint('st_btnSettings')")
            if not settings:
                raise CheckFailed("no settings button on the board")
            page.two_finger_tap(state["move"], settings)
            after = page.wait_for("the score to rise", lambda: (
                page.state() or {}).get("score", before) > before and page.state(), 20)
            time.sleep(1.0)  # the cleared stars' particles and the falling stars on screen
            size = page.screenshot(os.path.join(out, "board.png"))
            if size < 50000:
                raise CheckFailed("the board's screenshot is only %d bytes: nothing drawn?" % size)
            opened = page.state()["dialog"]
            if opened and opened != "tu":  # the tutorial's next message comes by itself
                raise CheckFailed("the second finger opened %r" % opened)

        def reload_keeps_store():
            page.wait_for("the store to reach IndexedDB", page.synced, 20)
            kept["gamePlayed"] = page.evaluate("lumigridPage.storeValue('gamePlayed')")
            kept["credits"] = page.evaluate("lumigridPage.storeValue('credits')")
            if not kept["gamePlayed"] or int(kept["gamePlayed"]) < 1:
                raise CheckFailed("gamePlayed is %r after a game" % kept["gamePlayed"])
            page.evaluate("window.beforeReload = true")
            page.reload()
            page.wait_for("the reloaded page to start", lambda: page.evaluate(
                "!window.beforeReload && window.lumigridPage && lumigridPage.phase === 'running'"), 120)
            again = {key: page.evaluate("lumigridPage.storeValue(%s)" % json.dumps(key))
                     for key in ("gamePlayed", "credits")}
            if again != {"gamePlayed": kept["gamePlayed"], "credits": kept["credits"]}:
                raise CheckFailed("after the reload the store holds %s, before it %s" % (again, kept))

        def keys_start_a_game():
            # As the window's keyboard play: Tab to the settings button, Tab to Play, Enter.
            reach_main_menu(page)
            page.key("Tab", 9)
            page.key("Tab", 9)
            page.key("Enter", 13)
            page.wait_for("the board after Tab, Tab, Enter on the menu",
                          lambda: (page.state() or {}).get("screen") == "gp", 20)

        def gamepad_plays():
            page.evaluate(INSTALL_PAD)
            page.evaluate("lumigridTestPad.plug()")
            pad_read_on_animation_frames(page)

            def board_ready():
                # The tutorial's messages (this is a new player's first game) are answered by A.
                state = page.state()
                if state and state["dialog"] == "tu":
                    pad_press(page, "a")
                    return None
                if answer_dialog(page, state):
                    return None
                return state if state and state["screen"] == "gp" and state["move"] else None

            def settings_shown():
                return (page.state() or {}).get("dialog") == "st"

            def back_opens_settings():
                # A tutorial message that comes by itself takes Back: answer it and try again.
                if not board_ready():
                    return False
                pad_press(page, "b")
                return settings_shown()
            page.wait_for("the settings after B on the board", back_opens_settings, 60)

            def board_again():
                return not settings_shown() and (page.state() or {}).get("screen") == "gp"
            # B closes the panel once its buttons are live (it takes no key while it opens).
            def close_by_b():
                if board_again():
                    return True
                if settings_shown():
                    pad_press(page, "b")
                    return settle(board_again, 3)
                return False
            page.wait_for("the board again after B in the settings", close_by_b, 30)
            page.wait_for("the settings after Y on the board",
                          lambda: settings_shown() or pad_press(page, "y") or settings_shown(), 30)
            # To the menu by the mouse (a way there, not a check), pressed until the panel, done
            # opening, takes it.
            def at_menu():
                return (page.state() or {}).get("screen") == "mm"

            def home():
                if at_menu():
                    return True
                return settings_shown() and page.press("st_btnHome") and settle(at_menu, 5)
            page.wait_for("the menu after the settings' home button", home, 30)
            reach_main_menu(page)
            pad_press(page, "dpdown")  # as Tab, Tab, Enter: the settings button, Play, press
            pad_push_stick_down(page)
            pad_press(page, "a")

            def unplug_pauses():
                if not board_ready():
                    return False
                page.evaluate("lumigridTestPad.unplug()")
                deadline = time.time() + 3
                while time.time() < deadline and not settings_shown():
                    time.sleep(0.1)
                if settings_shown():
                    return True
                page.evaluate("lumigridTestPad.plug()")  # a tutorial message was in the way
                return False
            page.wait_for("the board after D-pad, stick, A on the menu, paused when the gamepad "
                          "is pulled out", unplug_pauses, 60)

        def second_tab_waits():
            second = browser.open_page(url)
            second.wait_for("the second tab to say that it waits", lambda: second.evaluate(
                "window.lumigridPage && lumigridPage.phase !== 'waiting' ? lumigridPage.phase : "
                "!document.getElementById('notice').hidden"), 60)
            # It has asked for the lock and been told to wait; it must go on waiting.
            time.sleep(2)
            phase = second.evaluate("lumigridPage.phase")
            notice = second.evaluate("!document.getElementById('notice').hidden")
            if phase != "waiting" or not notice:
                raise CheckFailed("a second tab is %r (notice shown: %r) while the first plays"
                                  % (phase, notice))
            browser.send("Target.closeTarget", {"targetId": page.target})
            second.wait_for("the second tab to start", lambda: second.evaluate(
                "lumigridPage.phase === 'running'"), 120)
            played = second.evaluate("lumigridPage.storeValue('gamePlayed')")
            if played != kept["gamePlayed"]:
                raise CheckFailed("the second tab reads gamePlayed %r, the first left %r"
                                  % (played, kept["gamePlayed"]))

        check("the page reaches the main menu", main_menu)
        check("names in every script are drawn by the page's text",
              lambda: check_text_in_every_script(page))
        check("a click starts a game and the first finger clears a group", play_and_clear)
        check("a reload keeps gamePlayed and credits", reload_keeps_store)
        check("keys alone start a game from the menu", keys_start_a_game)
        check("a gamepad alone backs out, starts a game and pauses it when pulled out", gamepad_plays)
        check("a second tab waits for the first and then plays its store", second_tab_waits)
        close_pages(browser)
        check("the site is installable and served compressed",
              lambda: check_installable(browser, url))
        close_pages(browser)
        phone = {}
        check("a phone's taps play the 480 design", lambda: check_phone_play(browser, url, 480))
        close_pages(browser)
        check("a phone's taps play the 568 design",
              lambda: phone.update(page=check_phone_play(browser, url, 568)))
        check("landscape keeps the game playable and sound comes back after hiding",
              lambda: check_landscape_and_sound(phone["page"]))
        close_pages(browser)
        check("a new build starts at the next start, never mixed with the old",
              lambda: check_new_build(browser, site))
        check("the game starts offline after one visit",
              lambda: check_offline_start(browser, server, url))
    except CheckFailed as error:
        failed += 1
        print("FAIL %s" % error)
    finally:
        browser.close()
        server.shutdown()  # (again, after the offline check: harmless)
        shutil.rmtree(profile, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
