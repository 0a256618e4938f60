"""Membership levels, their expiry and which lines they open."""

import time

FREE = 50
VIP = 100
SVIP = 200
TRIAL_SECONDS = 2 * 3600        # free time for a new account
CHECKIN_SECONDS = 3600          # free time a daily check-in adds
CHECKIN_BONUS_MINUTES = 60
DEVICE_LIMITS = {FREE: 2, VIP: 3, SVIP: 5}


def _entries(user: dict) -> dict:
    return user.setdefault("memberships", {})


def set_expiry(user: dict, level: int, expire_at, forever: bool = False) -> None:
    _entries(user)[str(level)] = {"expire_at": expire_at, "forever": forever}


def grant(user: dict, level: int, seconds: int, now: float) -> None:
    """Extends a level by `seconds`, counted from its expiry when that still lies ahead."""
    entry = _entries(user).get(str(level))
    if entry and entry.get("forever"):
        return
    start = now
    if entry and entry.get("expire_at") and entry["expire_at"] > now:
        start = entry["expire_at"]
    set_expiry(user, level, int(start + seconds))


def is_active(entry: dict, now: float) -> bool:
    return bool(entry.get("forever")) or (entry.get("expire_at") or 0) > now


def best_active(user: dict, now: float) -> int:
    levels = [int(k) for k, e in _entries(user).items() if is_active(e, now)]
    return max(levels, default=0)


def ever_had(user: dict, level: int) -> bool:
    return any(int(k) >= level for k in _entries(user))


def device_limit(user: dict, now: float) -> int:
    best = best_active(user, now)
    limit = DEVICE_LIMITS[FREE]
    for level, n in DEVICE_LIMITS.items():
        if best >= level:
            limit = n
    return limit


def _local_text(ts: float) -> str:
    return time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(ts))


def summary(user: dict, now: float):
    """(level, expiry text) the way the app shows it: the best active level, else the highest."""
    entries = _entries(user)
    if not entries:
        return 0, None
    best = best_active(user, now)
    level = best if best else max(int(k) for k in entries)
    entry = entries[str(level)]
    if entry.get("forever"):
        return level, "forever"
    return level, _local_text(entry["expire_at"]) if entry.get("expire_at") else None


def info_list(user: dict) -> list:
    return [{"vip_level": int(k), "is_forever": 1 if e.get("forever") else 0,
             "expire_at": e.get("expire_at") or 0}
            for k, e in sorted(_entries(user).items(), key=lambda kv: int(kv[0]))]


# Refusals of the node lists, in the codes the app knows for a lapsed membership.
NOT_MEMBER = (40041, "该线路为会员专享，请开通会员后使用")
VIP_EXPIRED = (40042, "您的VIP会员已过期，请续费后继续使用")
NEEDS_SVIP = (40043, "该线路为SVIP专享，请升级SVIP会员后使用")
FREE_USED_UP = (40044, "免费时长已用完，请开通会员或每日签到领取时长")
SVIP_EXPIRED = (40045, "您的SVIP会员已过期，请续费后继续使用")


def _lapsed(user: dict):
    if ever_had(user, SVIP):
        return SVIP_EXPIRED
    if ever_had(user, VIP):
        return VIP_EXPIRED
    return None


def paid_refusal(user: dict, min_level: int, now: float):
    """None when the user may use a paid line of `min_level`, else (code, msg)."""
    best = best_active(user, now)
    if best >= min_level:
        return None
    if best >= VIP:
        return NEEDS_SVIP
    return _lapsed(user) or NOT_MEMBER


def free_refusal(user: dict, now: float):
    if best_active(user, now) >= FREE:
        return None
    return _lapsed(user) or FREE_USED_UP
