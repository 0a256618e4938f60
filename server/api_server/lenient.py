"""The lenient answer forms (--lenient): the same answers in the other shapes
a real server sends and the app reads. Each answer takes the next variant
in turn, so one road through the app meets every form:

- the code under each of its keys, success as 0, "0", 200 or "200";
- the message under "msg" or "message";
- JSON sent as text/plain;
- "data" encrypted, plain, or as a JSON text where the reader decodes one;
- lists with a stray element that is no object, where the reader skips it;
- numbers sent as texts, where the reader reads a text as a number.
"""

import itertools
import json
import threading

from .crypto import encrypt_text
from .envelope import dumps
from .routing import Reply, Response

CODE_KEYS = ("code", "error_code", "errorCode", "err_code", "errCode", "status")
SUCCESS_CODES = (0, "0", 200, "200")
MESSAGE_KEYS = ("msg", "message")
CONTENT_TYPES = ("application/json; charset=utf-8", "text/plain; charset=utf-8")

# The guest log-in counts only 0 as success; the check-in also any code
# whose message is "success".
ZERO_ONLY = {"/api/yk_login"}
CHECK_IN = "/api/checkin_bonus"

_USER_PATHS = ("/api/yk_login", "/api/login_pwd", "/api/login_code", "/api/register_code",
               "/api/get_userinfo", "/api/yk_bind")
_REGION_PATHS = ("/api/region_list", "/api/region_list_free")
_NODE_LIST_PATHS = ("/api/node_list", "/api/node_list_free", "/api/auto_node_list")

# Paths whose reader decodes "data" sent as the JSON text of its list or object.
TEXT_DATA = set(_USER_PATHS + _REGION_PATHS) | {
    "/api/bulletin_list", "/api/vip_types", "/api/pay_channel_groups", "/api/order_list",
    "/api/device_list", "/api/order_query", "/api/app_config", "/api/update_version", "/api/pay_client",
    "/api/checkin_bonus"}

# Lists whose reader skips elements that are no object.
STRAY_LISTS = set(_REGION_PATHS + _NODE_LIST_PATHS) | {
    "/api/bulletin_list", "/api/vip_types", "/api/pay_channel_groups", "/api/order_list", "/api/device_list"}
STRAYS = ("stray", 7, None, ["x"])

# Members whose reader takes an integer or a text that reads as one.
_USER_NUMBERS = {"vip_level", "sup_id", "today_checkin_bonus", "expire_at", "is_forever"}
NUMBER_TEXTS = {
    **{p: _USER_NUMBERS for p in _USER_PATHS},
    **{p: {"id", "sort", "auto_choose", "groups", "type"} for p in _REGION_PATHS},
    **{p: {"id", "port", "conn_port"} for p in _NODE_LIST_PATHS},
    "/api/order_query": {"status"},
}

_counter = itertools.count()
_lock = threading.Lock()


def _next() -> int:
    with _lock:
        return next(_counter)


def _as_texts(value, keys, under=None):
    """`value` with the integers under `keys` (at any depth) written as texts."""
    if isinstance(value, dict):
        return {k: _as_texts(v, keys, k) for k, v in value.items()}
    if isinstance(value, list):
        return [_as_texts(v, keys, under) for v in value]
    if under in keys and isinstance(value, int) and not isinstance(value, bool):
        return str(value)
    return value


def _with_stray(items: list, n: int) -> list:
    out = list(items)
    out.insert(min(1, len(out)), STRAYS[n % len(STRAYS)])
    return out


def _code(reply: Reply, path: str, n: int):
    if reply.code == 0 and reply.status == 200:
        forms = SUCCESS_CODES[:2] if path in ZERO_ONLY else SUCCESS_CODES
        if path == CHECK_IN and reply.msg == "success":
            forms = SUCCESS_CODES + (1,)
        return forms[n % len(forms)]
    # Other codes alternate between a number and its text.
    return reply.code if n % 2 == 0 else str(reply.code)


def answer(ctx, path: str, reply: Reply, forced_form=None) -> Response:
    n = _next()
    data = reply.data
    if data is not None and reply.status == 200:
        if path in NUMBER_TEXTS:
            data = _as_texts(data, NUMBER_TEXTS[path])
        if isinstance(data, list) and path in STRAY_LISTS:
            data = _with_stray(data, n)
        forms = ("encrypted", "plain", "text") if path in TEXT_DATA else ("encrypted", "plain")
        form = forced_form or forms[n % len(forms)]
        if form == "encrypted":
            data = encrypt_text(dumps(data), ctx.settings.api_secret)
        elif form == "text":
            data = dumps(data)
    out = {CODE_KEYS[n % len(CODE_KEYS)]: _code(reply, path, n // len(CODE_KEYS)),
           MESSAGE_KEYS[(n // 2) % 2]: reply.msg, "data": data}
    if reply.alert:
        out["alert"] = reply.alert
    body = json.dumps(out, ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    return Response(reply.status, body, content_type=CONTENT_TYPES[(n // 3) % 2])
