"""Orders: creation, the payment that completes one, and their answer form."""

import secrets
import time
from urllib.parse import urlencode

from . import membership

PENDING = 0
PAID = 1


def create(store, user: dict, plan: dict, channel: dict, now: float) -> dict:
    seq = store.next_id("order")
    oid = time.strftime("QS%Y%m%d%H%M%S", time.localtime(now)) + f"{seq:06d}"
    order = {"order_id": oid, "user_id": user["id"], "plan_id": plan["id"],
             "name": plan["name"], "pay_price": plan["price"], "pay_type": channel["key"],
             "pay_status": PENDING, "created_at": int(now), "paid_at": None,
             # Secret part of the checkout link, so an order id alone cannot pay.
             "pay_token": secrets.token_urlsafe(16)}
    store.data["orders"][oid] = order
    return order


def mark_paid(store, oid: str, now: float) -> bool:
    """Completes a pending order and extends the membership; False for an unknown order."""
    order = store.data["orders"].get(oid)
    if order is None:
        return False
    if order["pay_status"] == PAID:
        return True
    user = store.data["users"].get(str(order["user_id"]))
    plan = next((p for p in store.data["plans"] if p["id"] == order["plan_id"]), None)
    if user is not None and plan is not None:
        membership.grant(user, plan["group_id"], plan["days"] * 86400, now)
    order["pay_status"] = PAID
    order["paid_at"] = int(now)
    return True


def view(order: dict) -> dict:
    return {"order_id": order["order_id"], "name": order["name"],
            "pay_price": order["pay_price"], "pay_status": order["pay_status"],
            "pay_type": order["pay_type"],
            "created_at": time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(order["created_at"]))}


def checkout_url(base_url: str, order: dict) -> str:
    return f"{base_url}/pay/checkout?" + urlencode({"oid": order["order_id"], "t": order["pay_token"]})
