"""Answers a test forces on the next request(s) of a path: another form, code, status or alert."""

from .routing import Reply
from .settings import ANSWER_FORMS


def parse(order) -> dict:
    if not isinstance(order, dict):
        raise ValueError("expected an object")
    out = {"path": order.get("path"), "times": int(order.get("times", 1))}
    if out["path"] is not None and not str(out["path"]).startswith("/api/"):
        raise ValueError("path must start with /api/")
    if out["times"] < 1:
        raise ValueError("times must be at least 1")
    if "form" in order:
        if order["form"] not in ANSWER_FORMS:
            raise ValueError(f"form must be one of {ANSWER_FORMS}")
        out["form"] = order["form"]
    if "status" in order:
        out["status"] = int(order["status"])
        if not 200 <= out["status"] <= 599:
            raise ValueError("status must be 200..599")
    if "code" in order:
        out["code"] = int(order["code"])
    if "success_code" in order:
        # The route runs; its success is told with the other code the app accepts.
        out["success_code"] = int(order["success_code"])
        if out["success_code"] not in (0, 200):
            raise ValueError("success_code must be 0 or 200")
    if "delay_ms" in order:
        out["delay_ms"] = int(order["delay_ms"])
        if not 0 <= out["delay_ms"] <= 10_000:
            raise ValueError("delay_ms must be 0..10000")
    for key in ("msg", "alert"):
        if key in order:
            out[key] = str(order[key])
    if "data" in order:
        out["data"] = order["data"]
    return out


def add(store, order) -> dict:
    entry = parse(order)
    with store.lock:
        store.volatile["forced"].append(entry)
    return entry


def take(store, path: str):
    queue = store.volatile["forced"]
    for i, entry in enumerate(queue):
        if entry["path"] in (None, path):
            entry["times"] -= 1
            if entry["times"] == 0:
                del queue[i]
            return entry
    return None


def replacement(force):
    """The whole answer when the force names a status or code, else None (the route runs)."""
    if not force or ("status" not in force and "code" not in force):
        return None
    status = force.get("status", 200)
    code = force.get("code", status)
    return Reply(code, force.get("msg", "" if code == 0 else "服务器繁忙，请稍后重试"),
                 force.get("data"), status=status)


def delay_seconds(force) -> float:
    """How long the answer waits, so a test can see the client's loading state."""
    return force.get("delay_ms", 0) / 1000 if force else 0


def decorate(force, reply: Reply) -> None:
    if force and "alert" in force:
        reply.alert = force["alert"]
    if force and "success_code" in force and reply.code == 0:
        reply.code = force["success_code"]
