"""Feedback: submitting and the caller's history."""

import json
import time

from ..routing import api, fail, ok

TYPES = ("连接问题", "充值问题", "其他问题")
MAX_CONTENT = 2000
MAX_IMAGES = 4


def _image_list(raw):
    """The addresses of "img_url" (JSON text of a list of texts), or None when malformed."""
    if raw is None or raw == "":
        return []
    try:
        urls = json.loads(raw) if isinstance(raw, str) else raw
    except ValueError:
        return None
    if not isinstance(urls, list) or len(urls) > MAX_IMAGES:
        return None
    if not all(isinstance(u, str) and u.startswith(("http://", "https://")) for u in urls):
        return None
    return urls


@api("POST", "/api/feedback_commit")
def feedback_commit(call):
    kind = call.text("type")
    if kind not in TYPES:
        return fail(40002, "请选择问题类型")
    content = call.text("content")
    if not content:
        return fail(40002, "请输入问题描述")
    if len(content) > MAX_CONTENT:
        return fail(40002, f"问题描述不能超过{MAX_CONTENT}字")
    urls = _image_list(call.body.get("img_url"))
    if urls is None:
        return fail(40002, "图片地址无效")
    stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(call.now))
    item = {"id": call.store.next_id("feedback"), "user_id": call.user["id"], "type": kind,
            "content": content, "img_url": json.dumps(urls, ensure_ascii=False) if urls else None,
            "status": 0, "reply": None, "created_at": stamp, "updated_at": stamp}
    call.data["feedback"].append(item)
    return ok({"id": item["id"]}, "提交成功")


@api("GET", "/api/feedback_list")
def feedback_list(call):
    return ok([dict(f) for f in call.data["feedback"] if f["user_id"] == call.user["id"]])
