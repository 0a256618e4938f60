"""Membership plans and payment channels."""

from ..routing import api, ok

_PLAN_KEYS = ("id", "name", "desc", "price", "break_price", "off_price", "avg_price", "group_id")


@api("GET", "/api/vip_types", user=False)
def vip_types(call):
    return ok([{k: p[k] for k in _PLAN_KEYS} for p in call.data["plans"]])


@api("GET", "/api/pay_channel_groups", user=False)
def pay_channel_groups(call):
    return ok([dict(c) for c in call.data["channels"]])
