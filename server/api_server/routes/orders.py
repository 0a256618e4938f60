"""Creating, querying and listing the caller's orders."""

from .. import payments
from ..routing import NOT_FOUND_CODE, api, fail, ok


@api("POST", "/api/pay_client")
def pay_client(call):
    try:
        plan_id = int(call.text("vip_id"))
    except ValueError:
        plan_id = None
    plan = next((p for p in call.data["plans"] if p["id"] == plan_id), None)
    if plan is None:
        return fail(NOT_FOUND_CODE, "套餐不存在")
    key = call.text("pay_type")
    channel = next((c for c in call.data["channels"] if c["key"] == key), None)
    if channel is None:
        return fail(40002, "不支持的支付方式")
    order = payments.create(call.store, call.user, plan, channel, call.now)
    return ok({"order_id": order["order_id"],
               "pay_url": payments.checkout_url(call.ctx.base_url, order)}, "下单成功")


def _own_order(call):
    order = call.data["orders"].get(call.text("oid"))
    # Someone else's order reads the same as a missing one.
    return order if order is not None and order["user_id"] == call.user["id"] else None


@api("POST", "/api/order_query")
def order_query(call):
    order = _own_order(call)
    if order is None:
        return fail(NOT_FOUND_CODE, "订单不存在")
    return ok({"order_id": order["order_id"], "status": order["pay_status"]})


@api("GET", "/api/order_list")
def order_list(call):
    mine = [o for o in call.data["orders"].values() if o["user_id"] == call.user["id"]]
    mine.sort(key=lambda o: (o["created_at"], o["order_id"]), reverse=True)
    return ok([payments.view(o) for o in mine])
