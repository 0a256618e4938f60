"""Hooks for tests under /__test/ (loopback callers only)."""

import base64
import ipaddress
import json
import time

from . import forced, membership, payments, sessions, users
from .routing import Response


def _json(status: int, value) -> Response:
    return Response(status, json.dumps(value, ensure_ascii=False).encode("utf-8"))


def is_loopback(address: str) -> bool:
    try:
        return ipaddress.ip_address(address).is_loopback
    except ValueError:
        return False


def _last_code(ctx, query) -> Response:
    account = query.get("account", [None])[-1]
    with ctx.store.lock:
        sent = [m for m in ctx.store.volatile["outbox"] if account in (None, m["account"])]
    if not sent:
        return _json(404, {"error": "no code sent"})
    return _json(200, sent[-1])


def _order_paid(ctx, body, now) -> Response:
    """Pays {"oid"}, or with {"latest": true} the newest pending order (a scene cannot know its id)."""
    with ctx.store.lock:
        oid = str(body.get("oid", ""))
        if not oid and body.get("latest") is True:
            pending = [o for o in ctx.store.data["orders"].values() if o["pay_status"] == payments.PENDING]
            if pending:
                oid = max(pending, key=lambda o: (o["created_at"], o["order_id"]))["order_id"]
        if not payments.mark_paid(ctx.store, oid, now):
            return _json(404, {"error": "no such order"})
        ctx.store.save()
    return _json(200, {"ok": True})


def _membership(ctx, body, now) -> Response:
    """Sets one level of an account: {"account", "level", "expire_in" seconds | "forever": true}."""
    with ctx.store.lock:
        user = users.find_by_account(ctx.store, str(body.get("account", "")))
        if user is None and "user_id" in body:
            user = ctx.store.data["users"].get(str(body["user_id"]))
        if user is None:
            return _json(404, {"error": "no such user"})
        level = int(body["level"])
        if body.get("remove"):
            user["memberships"].pop(str(level), None)
        elif body.get("forever"):
            membership.set_expiry(user, level, None, forever=True)
        else:
            membership.set_expiry(user, level, int(now + int(body.get("expire_in", 0))))
        ctx.store.save()
        return _json(200, users.view(user, now))


def _session(ctx, body, now) -> Response:
    """Signs an account (or the device's guest) in on a device without a password:
    {"account"?, "device_id", "device_name", "platform"} -> {"token"}."""
    device_id = str(body.get("device_id", "")).strip()
    if not device_id:
        raise ValueError("device_id is required")
    client = {"device_id": device_id, "device_name": str(body.get("device_name", "")),
              "platform": str(body.get("platform", "macos")), "channel": "guanwang"}
    with ctx.store.lock:
        if body.get("account"):
            user = users.find_by_account(ctx.store, str(body["account"]))
            if user is None:
                return _json(404, {"error": "no such user"})
        else:
            guests = ctx.store.data["guests"]
            user = ctx.store.data["users"].get(str(guests.get(device_id)))
            if user is None or user["kind"] != "guest":
                user = users.create(ctx.store, "guest", None, now)
                guests[device_id] = user["id"]
        token = sessions.issue(ctx.store, user, client, now)
        ctx.store.save()
    return _json(200, {"token": token})


def _reset(ctx) -> Response:
    ctx.store.reset()
    ctx.objects.clear()
    ctx.uploads.clear()
    return _json(200, {"ok": True})


def _user_of(ctx, body):
    user = users.find_by_account(ctx.store, str(body.get("account", "")))
    if user is None and "user_id" in body:
        user = ctx.store.data["users"].get(str(body["user_id"]))
    return user


def _add_feedback(ctx, body, now) -> Response:
    """Adds a feedback entry as the operator left it: {"account" (or "user_id"), "type", "content", "img_url" (list),
    "status", "reply"}; "clear": true drops the account's earlier entries first."""
    stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(now))
    with ctx.store.lock:
        user = _user_of(ctx, body)
        if user is None:
            return _json(404, {"error": "no such user"})
        if body.get("clear"):
            ctx.store.data["feedback"] = [f for f in ctx.store.data["feedback"] if f["user_id"] != user["id"]]
        urls = body.get("img_url")
        item = {"id": ctx.store.next_id("feedback"), "user_id": user["id"],
                "type": str(body.get("type", "其他问题")), "content": str(body.get("content", "")),
                "img_url": json.dumps(urls, ensure_ascii=False) if urls else None,
                "status": int(body.get("status", 0)), "reply": body.get("reply"),
                "created_at": str(body.get("created_at", stamp)), "updated_at": stamp}
        ctx.store.data["feedback"].append(item)
        ctx.store.save()
    return _json(200, item)


def _put_object(ctx, body) -> Response:
    """Stores an object in the bucket: {"key", "data" (base64), "mime"}."""
    data = base64.b64decode(str(body["data"]), validate=True)
    record = ctx.objects.put(ctx.settings.qiniu_bucket, str(body["key"]), data, str(body.get("mime", "")))
    return _json(200, {k: v for k, v in record.items() if k != "data"})


def handle(ctx, method: str, name: str, query: dict, raw: bytes, now: float) -> Response:
    try:
        body = json.loads(raw.decode("utf-8")) if raw.strip() else {}
        if not isinstance(body, dict):
            raise ValueError("body must be an object")
        if method == "POST" and name == "reset":
            return _reset(ctx)
        if method == "GET" and name == "last_code":
            return _last_code(ctx, query)
        if method == "POST" and name == "order_paid":
            return _order_paid(ctx, body, now)
        if method == "POST" and name == "force":
            return _json(200, forced.add(ctx.store, body))
        if method == "POST" and name == "unforce":
            with ctx.store.lock:
                ctx.store.volatile["forced"].clear()
            return _json(200, {"ok": True})
        if method == "POST" and name == "session":
            return _session(ctx, body, now)
        if method == "POST" and name == "membership":
            return _membership(ctx, body, now)
        if method == "POST" and name == "feedback":
            return _add_feedback(ctx, body, now)
        if method == "POST" and name == "object":
            return _put_object(ctx, body)
        if method == "GET" and name == "uploads":
            return _json(200, ctx.objects.listing())
        if method == "GET" and name == "feedback":
            with ctx.store.lock:
                return _json(200, list(ctx.store.data["feedback"]))
        if method == "GET" and name == "api_requests":
            with ctx.store.lock:
                return _json(200, list(ctx.store.volatile.get("requests", [])))
        if method == "GET" and name == "orders":
            with ctx.store.lock:
                return _json(200, [dict(o) for o in ctx.store.data["orders"].values()])
    except (ValueError, KeyError, TypeError, UnicodeDecodeError) as err:
        return _json(400, {"error": str(err)})
    return _json(404, {"error": "no such hook"})
