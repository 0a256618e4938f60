"""Runs one /api/ request: checks, the route, forced answers, the envelope."""

import json
import time

from . import envelope, forced, lenient, routes, sessions  # noqa: F401  (routes registers them)
from .request_checks import client_of, signature_problem
from .routing import ROUTES, Call, Reply, Response

MAX_BODY = 1 << 20
# Signed requests kept for the test hook "api_requests" (oldest dropped first).
REQUEST_LOG_LIMIT = 200


# Body members that hold secrets; the log shows them masked.
_SECRET_MEMBERS = ("pwd", "password", "token")


def _loggable_body(method: str, raw: bytes):
    try:
        body = _json_body(method, raw)
    except (ValueError, UnicodeDecodeError):
        return None
    return {k: ("***" if k in _SECRET_MEMBERS else v) for k, v in body.items()}


def _note_request(ctx, method: str, path: str, client: dict, raw: bytes) -> None:
    """Path, method, public parameters and body of a signed request; no key, token, signature or password."""
    entry = {"path": path, "method": method, "channel": client["channel"], "platform": client["platform"],
             "device_id": client["device_id"], "body": _loggable_body(method, raw)}
    with ctx.store.lock:
        log = ctx.store.volatile.setdefault("requests", [])
        log.append(entry)
        del log[:-REQUEST_LOG_LIMIT]


def _answer(ctx, path: str, reply: Reply, form: str = None) -> Response:
    if ctx.settings.lenient:
        return lenient.answer(ctx, path, reply, form)
    form = form or ctx.settings.answer_forms.get(path, ctx.settings.default_form)
    return Response(reply.status, envelope.body(reply, form, ctx.settings.api_secret))


def _refusal(ctx, path, status: int, msg: str) -> Response:
    return _answer(ctx, path, Reply(status, msg, None, status=status))


def _json_body(method: str, raw: bytes):
    if method == "GET" or not raw.strip():
        return {}
    value = json.loads(raw.decode("utf-8"))
    if not isinstance(value, dict):
        raise ValueError("body is not an object")
    return value


def handle(ctx, method: str, path: str, headers, raw: bytes, now: float) -> Response:
    problem = signature_problem(ctx.settings, headers, now)
    if problem:
        # 403, never 401: a bad signature must not sign the user out.
        return _refusal(ctx, path, 403, problem)
    _note_request(ctx, method, path, client_of(headers), raw)
    route = ROUTES.get(path)
    if route is None:
        return _refusal(ctx, path, 404, "接口不存在")
    if route.method != method:
        return _refusal(ctx, path, 405, "请求方法不被允许")
    try:
        body = _json_body(method, raw)
    except (ValueError, UnicodeDecodeError):
        return _refusal(ctx, path, 400, "请求体不是有效的 JSON 对象")
    with ctx.store.lock:
        call = Call(ctx, method, path, headers, body, now, client_of(headers))
        if route.needs_user:
            session = sessions.lookup(ctx.store, headers, now)
            if session is None:
                return _refusal(ctx, path, 401, "登录已失效，请重新登录")
            call.user, call.session = session["user"], session
        force = forced.take(ctx.store, path)
        reply = forced.replacement(force) or route.fn(call)
        forced.decorate(force, reply)
        ctx.store.save()
    # Outside the lock: other requests go on while this answer waits.
    if forced.delay_seconds(force):
        time.sleep(forced.delay_seconds(force))
    return _answer(ctx, path, reply, force.get("form") if force else None)
