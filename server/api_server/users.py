"""User records and the user object of the answers."""

import re
import time

from . import membership, passwords

_PHONE = re.compile(r"1[3-9]\d{9}", re.ASCII)
_EMAIL = re.compile(r"[\w\-.]+@([\w-]+\.)+[\w-]{2,4}", re.ASCII)
MIN_PASSWORD = 6


def account_kind(account: str):
    """"phone", "email" or None for an account text the server does not accept."""
    if _PHONE.fullmatch(account):
        return "phone"
    if _EMAIL.fullmatch(account):
        return "email"
    return None


def find_by_account(store, account: str):
    for user in store.data["users"].values():
        if user.get("account") == account and user["kind"] != "guest":
            return user
    return None


def create(store, kind: str, account, now: float, password: str = None,
           nickname: str = None) -> dict:
    uid = store.next_id("user")
    user = {
        "id": uid, "kind": kind, "account": account,
        "tel": account if kind == "phone" else None,
        "email": account if kind == "email" else None,
        "nickname": nickname or ("游客用户" if kind == "guest" else f"青隼用户{uid:04d}"),
        "avatar": None,
        "password": passwords.hash_password(password) if password else None,
        "memberships": {}, "checkin_day": None, "created_at": int(now),
    }
    membership.grant(user, membership.FREE, membership.TRIAL_SECONDS, now)
    store.data["users"][str(uid)] = user
    return user


def bind(user: dict, kind: str, account: str, password: str) -> None:
    user.update(kind=kind, account=account, password=passwords.hash_password(password))
    user["tel" if kind == "phone" else "email"] = account


def today(now: float) -> str:
    return time.strftime("%Y-%m-%d", time.localtime(now))


def checked_in_today(user: dict, now: float) -> bool:
    return user.get("checkin_day") == today(now)


def view(user: dict, now: float) -> dict:
    level, expire = membership.summary(user, now)
    return {
        "id": user["id"],
        "account": user["account"] if user["kind"] != "guest" else "guest",
        "nickname": user["nickname"],
        "avatar": user.get("avatar"),
        "tel": user.get("tel"),
        "email": user.get("email"),
        "is_guest": 1 if user["kind"] == "guest" else 0,
        "today_checkin_bonus": 0 if checked_in_today(user, now) else membership.CHECKIN_BONUS_MINUTES,
        "vip_level": level,
        "sup_id": level,
        "vip_expire_at": expire,
        "info": membership.info_list(user),
    }
