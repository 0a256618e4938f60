"""The answer envelope {"code", "msg", "data"} and its three forms of "data"."""

import json

from .crypto import encrypt_text
from .routing import Reply


def dumps(value) -> str:
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def body(reply: Reply, form: str, secret: str) -> bytes:
    data = reply.data
    if data is not None and reply.status == 200:
        if form == "encrypted":
            data = encrypt_text(dumps(data), secret)
        elif form == "text":
            data = dumps(data)
    out = {"code": reply.code, "msg": reply.msg, "data": data}
    if reply.alert:
        out["alert"] = reply.alert
    return dumps(out).encode("utf-8")
