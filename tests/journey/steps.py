"""The road, step by step. Each step presses what a person would press and
checks what the window then shows."""

import json
import os
import re
import subprocess
import time
import urllib.request
from pathlib import Path

from a11y import Screen
from stand import DESKTOP_BEFORE, PAGE_TEXT

MIXED_PORT = 12334
BUTTONS = ("push button", "toggle button", "check box", "radio button", "list item", "page tab", "menu item")
TAB_NAMES = ("主页", "套餐", "我的")
MODES = ("极速模式", "安全模式")
CLOCK = re.compile(r"\b(\d\d):(\d\d):(\d\d)\b")


class Failed(Exception):
    pass


def slug(name):
    return re.sub(r"[^0-9A-Za-z\u4e00-\u9fff]+", "-", name).strip("-").lower()


class Context:
    def __init__(self, desktop, stand, app_path, home, work, out, screens):
        self.desktop = desktop
        self.stand = stand
        self.app_path = app_path
        self.home = home
        self.work = work
        self.out = out
        self.screens = screens
        self.app = None
        self.window = None
        self.screen = None
        self.region = None  # the region the home page's card names
        self.paid = False
        self.browser_log = work / "browser.log"
        self.step_prefix = "00"

    # The app

    def start_app(self):
        env = self.desktop.full_env(
            QINGSUN_SETTINGS=str(self.stand.settings), QT_QPA_PLATFORM="xcb",
            ENGINE_SYSTEM_PROXY=f"file:{self.stand.desktop_proxy}",
            PATH=f"{Path(__file__).resolve().parent / 'browser'}:{os.environ.get('PATH', '')}",
            JOURNEY_BROWSER_LOG=str(self.browser_log),
            # Qt's bridge to the accessibility bus, on without a screen reader.
            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for key in ("QINGSUN_START_ROUTE", "QINGSUN_START_EXTRA", "QT_QPA_PLATFORMTHEME"):
            env.pop(key, None)
        if os.geteuid() == 0:
            env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"  # Chromium's sandbox refuses root (CI)
        if env.get("ASAN_OPTIONS"):
            # Under Xvfb the app's exit reports leaks only in the GL and X
            # driver libraries Qt has unloaded by then (one "<unknown module>"
            # frame each, which no suppression can name), as the host recovery
            # test found; the app's own code is leak-checked in process.
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
        self.app_log = self.work / "app.log"
        self.app = subprocess.Popen([str(self.app_path)], env=env, cwd=self.home, stdout=open(self.app_log, "w"),
                                    stderr=subprocess.STDOUT)
        self.desktop.services.procs.append(self.app)
        self.window = self.screens.find_window(self.desktop.display, self.app, timeout=60)
        if not self.window:
            raise Failed(f"no window within 60 s (see {self.app_log})")
        self.screen = Screen(self.app.pid)

    def alive(self):
        return self.app is not None and self.app.poll() is None

    def window_shown(self):
        return self.window is not None and self.desktop.is_viewable(self.window)

    # Looking and pressing

    def nodes(self):
        return self.screen.nodes() if self.screen and self.alive() else []

    def shown_texts(self):
        try:
            return [n.name + (f" ({n.description})" if n.description else "") for n in self.nodes() if n.name]
        except Exception:  # the app may be gone
            return []

    def see(self, timeout=30, what=None, **query):
        node = self.screen.wait(timeout=timeout, **query)
        if node is None:
            raise Failed(f"{what or describe(query)} did not show within {timeout} s")
        return node

    def seen(self, **query):
        return bool(self.screen.find(**query))

    def press(self, timeout=30, what=None, **query):
        query.setdefault("role", BUTTONS)
        node = self.see(timeout=timeout, what=what, **query)
        node = self.scrolled_into_view(node, query)
        self.click(node)
        return node

    def wheel(self, down=True):
        box = self.window_box()
        if box:
            self.desktop.click(box.x + box.width // 2, box.y + box.height // 2, button=5 if down else 4)
            time.sleep(0.3)

    def find_scrolling(self, what=None, **query):
        """An item of a long page: the page is scrolled down, then up, until it shows."""
        for down, turns in ((True, 0), (True, 12), (False, 24)):
            for _ in range(turns + 1):
                found = self.screen.find(**query)
                if found:
                    return found[0]
                if turns:
                    self.wheel(down)
        raise Failed(f"{what or describe(query)} is nowhere on the page")

    def window_box(self):
        frames = [n for n in self.nodes() if n.role == "frame" and n.width == 395 and n.x > 0]
        return frames[0] if frames else None

    def scrolled_into_view(self, node, query):
        """The node again once the page is scrolled (mouse wheel) so that it lies in the window."""
        for _ in range(12):
            box = self.window_box()
            if box is None:
                return node
            x, y = node.centre
            # Rows scrolled under the tab bar are in the window but hidden.
            tabs = [n.y for n in self.screen.find(role=BUTTONS) if n.name in TAB_NAMES
                    and n.y > box.y + box.height - 120]
            bottom = min(tabs) - 4 if tabs and node.name not in TAB_NAMES else box.y + box.height - 4
            if box.y <= y <= bottom:
                return node
            self.desktop.click(box.x + box.width // 2, box.y + box.height // 2, button=5 if y > box.y else 4)
            time.sleep(0.4)
            found = self.screen.find(**query)
            if found:
                node = found[0]
        raise Failed(f"{describe(query)} stays outside the window")

    def type_into(self, query, text, what):
        """Types into a field once it has the keyboard focus; a loaded machine may take a while to hand it over."""
        for _ in range(3):
            field = self.see(what=what, **query)
            self.desktop.activate(self.window)
            self.click(field)
            try:
                self.desktop.wait_for(lambda: any("focused" in n.states for n in self.screen.find(**query)), 5, "")
            except TimeoutError:
                continue
            self.desktop.type_text(text)
            try:
                self.desktop.wait_for(lambda: any(text in n.text for n in self.screen.find(**query)), 5, "")
                return
            except TimeoutError:
                self.desktop.key("ctrl+a")
                self.desktop.key("BackSpace")
        raise Failed(f"{what} did not take the typed text")

    def click(self, node):
        x, y = node.centre
        self.desktop.click(x, y)
        time.sleep(0.4)

    def expect_chosen(self, names, want, what):
        """Of the items named in `names`, `want` alone says to assistive technology that it is chosen."""
        deadline = time.time() + 5
        while True:
            nodes = [n for n in self.screen.find(role=BUTTONS) if n.name in names]
            chosen = sorted({n.name for n in nodes if n.chosen})
            if chosen == [want]:
                return
            if time.time() > deadline:
                seen = sorted({n.name for n in nodes})
                raise Failed(f"{what}: assistive technology hears {chosen or 'none'} chosen of {seen}, not {want!r}")
            time.sleep(0.3)

    def gone(self, timeout=20, what=None, **query):
        deadline = time.time() + timeout
        while self.screen.find(**query):
            if time.time() > deadline:
                raise Failed(f"{what or describe(query)} still shows after {timeout} s")
            time.sleep(0.3)

    def snap(self, label):
        """A picture in the middle of a step, named after the step's number."""
        self.screenshot(self.out / f"{self.step_prefix}-{slug(label)}.png")

    def screenshot(self, path):
        window = self.window if self.window and self.alive() and self.window_shown() else None
        self.desktop.screenshot(path, window)

    def dismiss_dialogs(self, seconds=3):
        """Closes the dialogs a start may show (the update dialog, a bulletin) with their close button."""
        deadline = time.time() + seconds
        closed = []
        while time.time() < deadline:
            nodes = self.nodes()
            close = self.screen.find(name="关闭", role=BUTTONS, nodes=nodes)
            if not close:
                time.sleep(0.3)
                continue
            closed.append(close[0])
            self.click(close[0])
            time.sleep(0.6)
            deadline = time.time() + 1.5
        return closed

    def fetch_through_proxy(self, url):
        opener = urllib.request.build_opener(
            urllib.request.ProxyHandler({"http": f"http://127.0.0.1:{MIXED_PORT}"}))
        with opener.open(url, timeout=15) as r:
            return r.read().decode("utf-8", "replace")


def describe(query):
    parts = [f"{k} {v!r}" for k, v in query.items() if k != "role" and v is not None]
    return "an item with " + ", ".join(parts) if parts else "the item"


# The steps


def first_start(c):
    c.start_app()
    node = c.see(contains="第1页", what="the onboarding's first page")
    return node.name


def onboarding(c):
    for _ in range(5):
        node = c.see(what="下一步 or 开始使用", role=BUTTONS,
                     matches=lambda n: n.name in ("下一步", "开始使用"))
        if node.name == "开始使用":
            break
        page = c.see(contains="页，共").name
        c.click(node)
        c.desktop.wait_for(lambda: not c.seen(name=page), 10, f"下一步 did not leave {page}")
    c.press(name="开始使用")
    c.gone(name="开始使用", role=BUTTONS, what="the onboarding")


def guest_login(c):
    c.see(name="游客体验", role=BUTTONS, what="the log-in page's 游客体验")
    c.expect_chosen(("手机号", "邮箱"), "手机号", "the account kind tabs")
    c.press(name="游客体验")


def home(c):
    c.see(name="点击连接", role=BUTTONS, timeout=40, what="the home page's connect button")
    closed = c.dismiss_dialogs(seconds=4)
    card = c.see(contains="当前节点", what="the current-node card")
    c.region = card.name.replace("当前节点", "").strip()
    c.expect_chosen(TAB_NAMES, "主页", "the tab bar")
    modes = [n for n in c.screen.find(role=BUTTONS) if n.name in MODES]
    if sum(n.chosen for n in modes) != 1:
        raise Failed(f"the connection modes tell assistive technology {[(n.name, n.chosen) for n in modes]}")
    return f"region {c.region!r}" + (f"; closed {len(closed)} dialog(s)" if closed else "")


def connect(c):
    if c.stand.desktop_setting() != DESKTOP_BEFORE:
        raise Failed(f"the desktop proxy changed before connecting: {c.stand.desktop_setting()}")
    c.press(name="点击连接", timeout=10)
    c.see(name="已连接", role=BUTTONS, timeout=60, what="已连接")


def clock_runs(c):
    first = clock_of(c)
    time.sleep(2.5)
    second = clock_of(c)
    if second <= first:
        raise Failed(f"the connection clock stands still: {first} then {second}")
    return f"{fmt(first)} then {fmt(second)}"


def clock_of(c):
    node = c.see(name="已连接", role=BUTTONS, timeout=5)
    m = CLOCK.search(node.description) or CLOCK.search(" ".join(c.screen.texts()))
    if not m:
        raise Failed(f"no connection clock beside 已连接 (description {node.description!r})")
    h, mi, s = map(int, m.groups())
    return h * 3600 + mi * 60 + s


def fmt(seconds):
    return f"{seconds // 3600:02d}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"


def page_through_proxy(c):
    setting = c.stand.desktop_setting()
    expected = f"127.0.0.1:{MIXED_PORT}"
    if not setting or setting.get("mode") != "manual" or setting.get("http") != expected:
        raise Failed(f"the desktop proxy does not point at {expected}: {setting}")
    body = c.fetch_through_proxy(c.stand.page_url)
    if PAGE_TEXT not in body:
        raise Failed(f"the page through {expected} read {body[:80]!r}")
    return f"desktop proxy {expected}"


def node_page(c):
    c.press(contains="当前节点")
    c.see(name="选择节点", what="the node page's title 选择节点")


# Regions a guest may use, first choice first (the US one carries an alert).
PREFERRED_REGIONS = ("日本", "香港")


def pick_region(c):
    c.see(name="自动匹配最优线路", what="the node page's list", timeout=20)
    chosen = [n.name for n in c.screen.find(role=BUTTONS) if n.chosen]
    if len(chosen) != 1 or not chosen[0].startswith(c.region):
        raise Failed(f"the node page tells assistive technology {chosen} is chosen; the card names {c.region!r}")
    for region in PREFERRED_REGIONS:
        if c.region and c.region.startswith(region):
            continue
        # A region can be listed twice, free and for members: a guest takes the
        # free row, the top-most one, whatever order the tree hands them in.
        rows = sorted((n for n in c.screen.find(role=BUTTONS) if n.name.startswith(region)),
                      key=lambda n: ("免费" not in n.name + n.description, n.y))
        if rows:
            c.click(rows[0])
            c.picked = region
            return f"{region} (was {c.region!r})"
    raise Failed(f"none of {PREFERRED_REGIONS} is on the node page")


def connected_to_it(c):
    c.gone(name="选择节点", what="the node page")
    c.see(contains="当前节点 " + c.picked, timeout=20, what=f"the card naming {c.picked}")
    c.see(name="已连接", role=BUTTONS, timeout=60, what="已连接 again")
    c.region = c.picked
    body = c.fetch_through_proxy(c.stand.page_url)
    if PAGE_TEXT not in body:
        raise Failed(f"the page through the new node read {body[:80]!r}")
    return f"card shows {c.picked}"


def plans_tab(c):
    c.press(name="套餐", role=("page tab",) + BUTTONS)
    c.expect_chosen(TAB_NAMES, "套餐", "the tab bar")
    pay = c.see(name="立即支付", role=BUTTONS, timeout=30, what="立即支付")
    nodes = c.nodes()
    # The pay bar names the plan it would pay: the preselected one.
    in_bar = [n for n in nodes if n.role == "label" and n.name.endswith("卡") and n.y >= pay.y - 30]
    if not in_bar:
        raise Failed("the pay bar names no preselected plan")
    marked = [n.name for n in nodes if n.chosen and n.name.startswith(in_bar[0].name)]
    if not marked:
        raise Failed(f"the card of {in_bar[0].name!r} does not tell assistive technology it is chosen")
    return f"preselected {in_bar[0].name!r}"


def pay(c):
    c.browser_log.unlink(missing_ok=True)
    c.press(name="立即支付")
    c.desktop.wait_for(lambda: c.browser_log.exists() and "paid" in c.browser_log.read_text(), 40,
                       "the browser was not opened on a checkout that pays")
    c.browser = c.desktop.wait_for(lambda: c.desktop.windows_by_class("journey-browser"), 10,
                                   "the browser window did not open")[0]
    time.sleep(0.5)
    c.desktop.screenshot(c.out / f"{c.step_prefix}-the-browser.png")
    return c.browser_log.read_text().splitlines()[0].split("?")[0]


def back_from_payment(c):
    c.desktop.activate(c.browser)
    c.desktop.key("Return", window=c.browser)
    c.desktop.wait_for(lambda: not c.desktop.windows_by_class("journey-browser"), 10, "the browser stayed open")
    c.desktop.activate(c.window)
    # The window manager can mark the app active while the keyboard focus
    # stays where the closed browser left it: later typing would be lost.
    note = None
    focused = c.desktop.xdotool("getwindowfocus").stdout.strip()
    if focused != str(c.window):
        c.desktop.xdotool("windowfocus", "--sync", c.window)
        note = f"keyboard focus was on window {focused}, given back to the app"
    c.see(contains="支付成功", timeout=40, what="支付成功")
    c.paid = True
    ok = c.screen.wait(timeout=3, name="知道了", role=BUTTONS)
    if ok:
        c.click(ok)
    return note


def profile_tab(c):
    c.dismiss_dialogs(seconds=1)
    c.press(name="我的", role=("page tab",) + BUTTONS)
    c.expect_chosen(TAB_NAMES, "我的", "the tab bar")
    want = "VIP" if c.paid else "免费"
    node = c.see(contains=want, timeout=30, what=f"the membership ({want})")
    return node.name


def check_in(c):
    c.press(matches=lambda n: n.name in ("领取奖励", "每日签到") or "签到" in n.name)
    c.see(contains="今日已签到", timeout=30, what="今日已签到")


def open_from_profile(c, entry, title):
    row = c.find_scrolling(contains=entry, role=BUTTONS)
    c.click(c.scrolled_into_view(row, {"contains": entry, "role": BUTTONS}))
    # The profile page names its entries too: the pushed page has a back arrow.
    c.see(name="返回", role=BUTTONS, what=f"the page {title} (its back arrow)")
    c.see(name=title, what=f"the page {title}")


def notifications(c):
    open_from_profile(c, "消息通知", "消息通知")
    c.see(contains="青隼加速器 1.0", timeout=20, what="the official bulletins")
    c.expect_chosen(NOTICE_TABS, "官方公告", "the notification tabs")
    c.snap("official bulletins")
    c.press(name="我的消息", role=("page tab",) + BUTTONS)
    c.expect_chosen(NOTICE_TABS, "我的消息", "the notification tabs")
    c.see(matches=lambda n: n.name in ("暂无消息",) or n.role == "list item", timeout=20,
          what="the personal messages (or 暂无消息)")
    c.snap("my messages")
    back(c)


NOTICE_TABS = ("官方公告", "我的消息")
FEEDBACK_TYPES = ("连接问题", "充值问题", "其他问题")
FEEDBACK_TEXT = "journey: the app stays connected after waking from sleep"


def feedback(c):
    open_from_profile(c, "反馈建议", "反馈建议")
    before = len(c.stand.hook("feedback") or [])
    c.press(name="连接问题")
    c.expect_chosen(FEEDBACK_TYPES, "连接问题", "the feedback types")
    c.type_into(dict(role=("text", "paragraph", "entry")), FEEDBACK_TEXT, "the description field")
    c.press(name="添加截图")
    picture = sorted(c.out.glob("*home*.png"))[0]
    label = c.see(name="File name:", role=("label",), timeout=15, what="the picture chooser")
    time.sleep(0.5)
    boxes = [n for n in c.screen.find(role=("text", "combo box", "entry"))
             if abs(n.centre[1] - label.centre[1]) < 15 and n.x > label.x]
    if not boxes:
        raise Failed("the picture chooser has no file name field")
    c.click(boxes[0])
    c.desktop.key("ctrl+a")
    c.desktop.type_text(str(picture))
    time.sleep(0.5)
    c.desktop.screenshot(c.out / f"{c.step_prefix}-the-picture-chooser.png")
    # The first Return may only take the completer's suggestion.
    for _ in range(3):
        c.desktop.key("Return")
        time.sleep(0.8)
        if not c.seen(name="File name:", role=("label",)):
            break
    c.gone(name="File name:", role=("label",), timeout=10, what="the picture chooser")
    c.see(name="截图", timeout=20, what="the attached screenshot")
    c.snap("feedback filled in")
    c.see(contains="1/", timeout=20, what="the counter 1/…")
    # While the picture still uploads the page says so and stays, and the
    # press has to come again. On a loaded machine that note can come late,
    # so the sign that the press took is the server's or the page's own.
    for _ in range(10):
        c.press(name="提交反馈")
        for _ in range(20):
            if (len(c.stand.hook("feedback") or []) > before or not c.seen(name="提交反馈")
                    or c.seen(contains="正在提交")):
                break
            time.sleep(0.5)
        else:
            continue
        break
    c.gone(name="提交反馈", timeout=30, what="the feedback page")
    sent = c.stand.hook("feedback") or []
    if len(sent) != before + 1:
        raise Failed(f"the server holds {len(sent)} feedback, {before} before")
    return f"{picture.name} attached"


def orders(c):
    open_from_profile(c, "我的订单", "我的订单")
    if c.paid:
        c.see(contains="已支付", timeout=30, what="the paid order (已支付)")
    c.snap("orders page")
    back(c)


def devices(c):
    open_from_profile(c, "设备管理", "设备管理")
    c.see(contains="当前设备", timeout=30, what="this device (当前设备)")
    c.snap("device page")
    back(c)


def about(c):
    open_from_profile(c, "关于我们", "关于我们")
    node = c.see(contains="版本", timeout=20, what="the version")
    c.snap("about page")
    back(c)
    return node.name


def back(c):
    c.press(name="返回")
    time.sleep(0.8)


def log_out(c):
    row = c.find_scrolling(contains="退出登录", role=BUTTONS)
    c.click(c.scrolled_into_view(row, {"contains": "退出登录", "role": BUTTONS}))
    c.see(contains="确定要退出当前账号吗", timeout=10, what="the log-out question")
    c.press(name="确定")
    c.see(name="游客体验", role=BUTTONS, timeout=40, what="the log-in page")


def close_window(c):
    # The window manager closes the window that has the focus: a click on
    # the title bar gives it that, as a person would.
    box = c.window_box()
    for _ in range(3):
        if box:
            c.desktop.click(box.x + box.width // 2, box.y - 10)
        c.desktop.activate(c.window)
        c.desktop.key("alt+F4")
        try:
            c.desktop.wait_for(lambda: not c.window_shown(), 5, "")
            break
        except TimeoutError:
            continue
    else:
        raise Failed("the window is still shown after alt+F4")
    time.sleep(1.5)
    if not c.alive():
        raise Failed(f"the process ended with {c.app.returncode} when its window closed")
    return "hidden, the process lives on"


def tray_item(c, keys):
    """Opens the tray icon's menu with the right button and picks a row by keyboard."""
    x, y, w, h = tray_icon(c)
    before = set(c.desktop.windows_of(c.app.pid))
    c.desktop.click(x + w // 2, y + h // 2, button=3)
    menu = c.desktop.wait_for(lambda: set(c.desktop.windows_of(c.app.pid)) - before - {c.window}, 10,
                              "the tray menu did not open")
    time.sleep(0.5)
    c.desktop.screenshot(c.out / f"tray-menu-{keys[0].lower()}.png")
    for k in keys:
        c.desktop.key(k)
        time.sleep(0.2)
    return menu


def tray_icon(c):
    """The app's small window that the tray embeds."""
    for w in c.desktop.windows_of(c.app.pid, visible=False):
        g = c.desktop.geometry(w)
        if g and g[2] <= 64 and g[3] <= 64 and w != c.window:
            return g
    raise Failed("the app has no icon in the tray")


def console_from_tray(c):
    # The menu: 控制台, a separator, 退出.
    tray_item(c, ["Down", "Return"])
    c.desktop.wait_for(c.window_shown, 10, "控制台 did not show the window")
    time.sleep(1)


def quit_from_tray(c):
    tray_item(c, ["Up", "Return"])
    try:
        c.app.wait(20)
    except subprocess.TimeoutExpired:
        raise Failed("the process still runs 20 s after 退出")
    if c.app.returncode != 0:
        raise Failed(f"the process ended with {c.app.returncode} (a crash; see {c.app_log})")
    setting = c.stand.desktop_setting()
    if setting != DESKTOP_BEFORE:
        raise Failed(f"the desktop proxy was left as {json.dumps(setting)}; before it was {json.dumps(DESKTOP_BEFORE)}")
    return f"exit status {c.app.returncode}, desktop proxy as before"


def journey():
    """(name, step) in the order a person goes."""
    return [
        ("first start shows the onboarding", first_start),
        ("onboarding: 开始使用", onboarding),
        ("log-in page: 游客体验", guest_login),
        ("home", home),
        ("connect: 已连接", connect),
        ("the connection clock runs", clock_runs),
        (f"a page through 127.0.0.1:{MIXED_PORT}", page_through_proxy),
        ("current-node card opens the node page", node_page),
        ("pick another region", pick_region),
        ("connected to it, the card shows it", connected_to_it),
        ("套餐 tab: the preselected plan", plans_tab),
        ("立即支付 opens the payment page in the browser", pay),
        ("back in the app: 支付成功", back_from_payment),
        ("我的 tab shows the membership", profile_tab),
        ("check in: 今日已签到", check_in),
        ("notifications", notifications),
        ("feedback with one screenshot", feedback),
        ("orders list the paid order", orders),
        ("devices", devices),
        ("about", about),
        ("log out: the log-in page", log_out),
        ("closing the window hides it", close_window),
        ("控制台 from the tray brings it back", console_from_tray),
        ("退出 ends the process, the desktop proxy as before", quit_from_tray),
    ]
