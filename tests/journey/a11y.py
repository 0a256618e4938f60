"""What the app shows, read over the accessibility bus (AT-SPI): the items a
person can see, with their names, roles and places on the screen. Only
reading; every press goes through the real mouse and keyboard."""

import time
from dataclasses import dataclass

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

MAX_NODES = 4000
# A busy or blocked app must not hold a look at the screen for long.
CALL_TIMEOUT_MS = 3000
WALK_SECONDS = 8
_CHOSEN = {"checked": Atspi.StateType.CHECKED, "selected": Atspi.StateType.SELECTED,
           "pressed": Atspi.StateType.PRESSED, "focused": Atspi.StateType.FOCUSED}
TEXT_ROLES = ("text", "entry", "paragraph", "password text")


@dataclass
class Node:
    name: str
    role: str
    description: str
    x: int
    y: int
    width: int
    height: int
    states: frozenset = frozenset()
    text: str = ""  # what a text field holds

    @property
    def chosen(self):
        """Checked or selected: a picked plan, tab or row."""
        return bool(self.states & {"checked", "selected", "pressed"})

    @property
    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __str__(self):
        return f"{self.role} {self.name!r} at {self.x},{self.y} {self.width}x{self.height}"


def _text_of(node):
    try:
        text = node.get_text_iface()
        return text.get_text(0, text.get_character_count()) if text else ""
    except (gi.repository.GLib.Error, AttributeError):
        return ""


class Screen:
    """The showing items of one process's windows."""

    def __init__(self, pid: int):
        self.pid = pid
        Atspi.init()
        Atspi.set_timeout(CALL_TIMEOUT_MS, CALL_TIMEOUT_MS)

    def _app(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            try:
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() == self.pid:
                    app.set_cache_mask(Atspi.Cache.NONE)
                    return app
            except gi.repository.GLib.Error:
                continue
        return None

    def nodes(self):
        """Every item that is showing on the screen, in tree order."""
        app = self._app()
        if app is None:
            return []
        out = []
        stack = [app]
        deadline = time.time() + WALK_SECONDS
        while stack and len(out) < MAX_NODES and time.time() < deadline:
            node = stack.pop()
            if node is None:  # a child that went away while we looked
                continue
            try:
                states = node.get_state_set()
                if node is not app and not states.contains(Atspi.StateType.SHOWING):
                    continue
                role = node.get_role_name()
                if node is not app and role not in ("application",):
                    box = node.get_extents(Atspi.CoordType.SCREEN)
                    if box.width > 0 and box.height > 0:
                        picked = frozenset(name for name, state in _CHOSEN.items() if states.contains(state))
                        out.append(Node(node.get_name() or "", role, node.get_description() or "", box.x, box.y,
                                        box.width, box.height, picked, _text_of(node) if role in TEXT_ROLES else ""))
                count = node.get_child_count()
                stack.extend(node.get_child_at_index(i) for i in reversed(range(count)))
            except (gi.repository.GLib.Error, AttributeError):
                continue
        return [n for n in out if n is not None]

    def find(self, name=None, contains=None, role=None, matches=None, nodes=None):
        """The showing items whose name is `name` (or holds `contains`), of a role."""
        found = []
        for n in nodes if nodes is not None else self.nodes():
            if matches is not None and not matches(n):
                continue
            if name is not None and n.name != name:
                continue
            if contains is not None and contains not in n.name and contains not in n.description:
                continue
            if role is not None and n.role not in (role if isinstance(role, tuple) else (role,)):
                continue
            found.append(n)
        return found

    def texts(self):
        return [n.name for n in self.nodes() if n.name]

    def wait(self, timeout=20, interval=0.4, **query):
        """The first item that matches, once it shows; None after the time-out."""
        deadline = time.time() + timeout
        while True:
            found = self.find(**query)
            if found:
                return found[0]
            if time.time() > deadline:
                return None
            time.sleep(interval)
