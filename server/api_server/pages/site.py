"""The /pages/ routes."""

import json

from .. import sessions, users
from ..routing import Response
from . import documents
from .render import document, esc, page, template

_DOCUMENTS = {
    "agreement": documents.AGREEMENT,
    "privacy": documents.PRIVACY,
    "delete-agreement": documents.DELETE_AGREEMENT,
    "tutorial": documents.TUTORIAL,
    "official": documents.OFFICIAL,
}


def _json(status: int, value) -> Response:
    return Response(status, json.dumps(value, ensure_ascii=False).encode("utf-8"))


def _invite(ctx) -> Response:
    bridge = json.dumps(ctx.settings.invite_bridge_name)
    body = template("invite.html").substitute(bridge_json=bridge)
    return page("邀请好友", body)


def _invite_me(ctx, headers, now) -> Response:
    with ctx.store.lock:
        session = sessions.lookup(ctx.store, headers, now)
        if session is None:
            return _json(401, {"error": "登录已失效"})
        user = session["user"]
        return _json(200, {"invite_code": f"QS{user['id']:06d}", "invited_count": 0,
                           "nickname": users.view(user, now)["nickname"]})


def _download(ctx) -> Response:
    s = ctx.settings
    changelog = "".join(f"<li>{esc(line)}</li>" for line in s.changelog.splitlines() if line.strip())
    body = (f"<h1>下载青隼 v{esc(s.latest_version)}</h1>"
            f'<div class="card"><h2>更新内容</h2><ul>{changelog}</ul></div>'
            '<div class="card"><p>适用于 macOS 10.15 及以上版本。</p>'
            '<p class="muted">本地测试环境不提供安装包下载。</p></div>')
    return page("下载青隼", body)


def handle(ctx, method: str, name: str, query: dict, headers, now: float) -> Response:
    if name == "invite/me":
        return _invite_me(ctx, headers, now)
    if method not in ("GET", "HEAD"):
        return page("错误", "<p>请求方法不被允许</p>", 405)
    if name == "invite":
        return _invite(ctx)
    if name == "customer-service":
        uid = query.get("uid", [""])[-1]
        return page("在线客服", template("customer_service.html").substitute(uid=esc(uid or "未登录")))
    if name == "download":
        return _download(ctx)
    if name in _DOCUMENTS:
        return document(_DOCUMENTS[name])
    return page("页面不存在", "<h1>页面不存在</h1>", 404)
