"""The payment provider's checkout page: shows the order and a button that pays it."""

import hmac
from urllib.parse import parse_qs

from .. import payments
from .render import esc, page, template

_CHANNELS = {"wechat": "微信支付", "alipay": "支付宝"}


def _order(ctx, oid: str, token: str):
    order = ctx.store.data["orders"].get(oid)
    if order is None or not hmac.compare_digest(order["pay_token"].encode(), token.encode()):
        return None
    return order


def _render(order: dict, action_html: str):
    body = template("checkout.html").substitute(
        order_id=esc(order["order_id"]), name=esc(order["name"]), price=esc(order["pay_price"]),
        channel=esc(_CHANNELS.get(order["pay_type"], order["pay_type"])), action=action_html)
    return page("收银台", body)


def handle(ctx, method: str, query: dict, body: bytes, now: float):
    if method == "POST":
        form = parse_qs(body.decode("utf-8", "replace"))
        oid, token = form.get("oid", [""])[-1], form.get("t", [""])[-1]
    else:
        oid, token = query.get("oid", [""])[-1], query.get("t", [""])[-1]
    with ctx.store.lock:
        order = _order(ctx, oid, token)
        if order is None:
            return page("订单不存在", '<h1>订单不存在</h1><p class="error">支付链接无效或已过期</p>', 404)
        if method == "POST":
            payments.mark_paid(ctx.store, oid, now)
            ctx.store.save()
        if order["pay_status"] == payments.PAID:
            return _render(order, '<div class="card"><p class="ok">支付成功！</p>'
                                  '<p class="muted">请返回青隼客户端查看会员状态。</p></div>')
        action = ('<form method="post" action="/pay/checkout">'
                  f'<input type="hidden" name="oid" value="{esc(oid)}">'
                  f'<input type="hidden" name="t" value="{esc(token)}">'
                  '<button type="submit">确认支付</button></form>')
        return _render(order, action)
