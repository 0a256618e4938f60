"""What an API route receives and returns, and the table of routes."""

from dataclasses import dataclass, field
from typing import Any, Callable, Optional


@dataclass
class Reply:
    code: int = 0
    msg: str = "success"
    data: Any = None
    alert: Optional[str] = None
    status: int = 200


def ok(data=None, msg: str = "success") -> Reply:
    return Reply(0, msg, data)


def fail(code: int, msg: str) -> Reply:
    return Reply(code, msg, None)


NOT_FOUND_CODE = 40400


@dataclass
class Call:
    ctx: Any                 # the server's Context
    method: str
    path: str
    headers: Any
    body: dict
    now: float
    client: dict             # device id, device name, platform, channel of the caller
    user: Optional[dict] = None
    session: Optional[dict] = None

    @property
    def store(self):
        return self.ctx.store

    @property
    def data(self) -> dict:
        return self.ctx.store.data

    def text(self, key: str) -> str:
        value = self.body.get(key)
        return "" if value is None else str(value).strip()


@dataclass
class Route:
    method: str
    path: str
    fn: Callable[[Call], Reply]
    needs_user: bool


ROUTES: dict = {}


def api(method: str, path: str, user: bool = True):
    """Registers a route; `user` routes need a signed-in caller (401 otherwise)."""
    def register(fn):
        ROUTES[path] = Route(method, path, fn, user)
        return fn
    return register


@dataclass
class Response:
    status: int
    body: bytes = b""
    content_type: str = "application/json; charset=utf-8"
    headers: dict = field(default_factory=dict)
