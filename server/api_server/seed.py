"""The data set a fresh state starts from: regions, nodes, plans, channels, bulletins, demo users."""

import hashlib
import time

from . import membership, passwords

# id, ISO code, name, flag, minimum paid level, also in the free list, alert
_REGIONS = [
    (1, "HK", "香港", "🇭🇰", membership.VIP, True, None),
    (2, "TW", "台湾", "🇹🇼", membership.VIP, False, None),
    (3, "JP", "日本", "🇯🇵", membership.VIP, True, None),
    (4, "SG", "新加坡", "🇸🇬", membership.VIP, False, None),
    (5, "KR", "韩国", "🇰🇷", membership.VIP, False, None),
    (6, "US", "美国", "🇺🇸", membership.VIP, True,
     "美国线路当前负载较高，晚间高峰期可能出现卡顿，建议切换到专线以获得更稳定的体验。"),
    (7, "GB", "英国", "🇬🇧", membership.SVIP, False, None),
    (8, "DE", "德国", "🇩🇪", membership.SVIP, False, None),
    (9, "CA", "加拿大", "🇨🇦", membership.SVIP, False, None),
    (10, "AU", "澳大利亚", "🇦🇺", membership.SVIP, False, None),
]

_LEVEL_DESC = {membership.VIP: {"name": "VIP", "type": 1},
               membership.SVIP: {"name": "SVIP", "type": 2}}

# id, name, description, price, former price, saved, per day, group, days
_PLANS = [
    (1, "VIP 月卡", "VIP 线路 30 天", "25.00", "39.00", "14.00", "0.83", 100, 30),
    (2, "VIP 季卡", "VIP 线路 90 天", "68.00", "117.00", "49.00", "0.76", 100, 90),
    (3, "VIP 年卡", "VIP 线路 365 天", "228.00", "468.00", "240.00", "0.62", 100, 365),
    (4, "SVIP 月卡", "全部线路 30 天", "39.90", "59.00", "19.10", "1.33", 200, 30),
    (5, "SVIP 季卡", "全部线路 90 天", "108.00", "177.00", "69.00", "1.20", 200, 90),
    (6, "SVIP 年卡", "全部线路 365 天", "368.00", "708.00", "340.00", "1.00", 200, 365),
]

_BULLETINS = [
    ("青隼加速器 1.0 正式上线", "感谢您选择青隼！新用户注册即送免费体验时长，每日签到还可领取额外时长。", 1),
    ("节点扩容公告", "我们新增了英国、德国、加拿大、澳大利亚高速节点，SVIP 会员即可畅享。", 3),
    ("", "", 4),  # left empty on purpose: the app drops bulletins without text
    ("系统维护通知", "我们将于本周日凌晨 2:00-4:00 进行系统维护，届时部分线路可能短暂不可用，请提前做好安排。", 6),
]


def _placeholder_password(node_id: int, secret: str) -> str:
    # Nodes without a real local server get a stable, meaningless credential.
    return hashlib.sha256(f"{secret}:{node_id}".encode()).hexdigest()[:16]


def _nodes(local_nodes: list, secret: str) -> list:
    nodes = []
    for rid, iso, name, _flag, _lvl, free, _alert in _REGIONS:
        tiers = [("paid", rid * 100 + n, f"{name} {n:02d}") for n in (1, 2)]
        if free:
            tiers.append(("free", 9000 + rid, f"{name} 免费"))
        for tier, nid, label in tiers:
            kind = "trojan" if nid % 2 == 0 and tier == "paid" else "shadowsocks"
            node = {"id": nid, "region_id": rid, "tier": tier, "name": label, "type": kind,
                    "host": "127.0.0.1", "port": 20000 + nid,
                    "password": _placeholder_password(nid, secret)}
            if kind == "shadowsocks":
                node["method"] = "chacha20-ietf-poly1305"
            else:
                node["sni"] = "localhost"
            nodes.append(node)
    assert len({n["id"] for n in nodes}) == len(nodes), "node ids must be unique"
    if local_nodes:
        # Every node carries traffic through one of the servers the run started.
        for i, node in enumerate(nodes):
            real = local_nodes[i % len(local_nodes)]
            for key in ("method", "sni"):
                node.pop(key, None)
            node.update(real)
    return nodes


def _regions(now: int) -> list:
    stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(now - 30 * 86400))
    out = []
    for sort, (rid, iso, name, flag, lvl, free, alert) in enumerate(_REGIONS, start=1):
        out.append({
            "id": rid, "iso_code": iso, "country_name": name, "icon": flag,
            "min_level": lvl, "free": free, "alert": alert, "sort": sort,
            "auto_choose": 1 if iso == "HK" else 0,
            "level_desc": _LEVEL_DESC[lvl],
            "groups": [membership.VIP, membership.SVIP] if lvl == membership.VIP else [membership.SVIP],
            "created_at": stamp, "updated_at": stamp,
        })
    return out


def _plans() -> list:
    return [{"id": i, "name": n, "desc": d, "price": p, "break_price": b, "off_price": o,
             "avg_price": a, "group_id": g, "days": days}
            for i, n, d, p, b, o, a, g, days in _PLANS]


def _channels(now: int) -> list:
    stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(now - 60 * 86400))
    return [
        {"id": 1, "name": "微信支付", "key": "wechat", "pay_type": "wechat", "type": "wechat",
         "status": 1, "created_at": stamp, "updated_at": stamp},
        {"id": 2, "name": "支付宝", "key": "alipay", "pay_type": "alipay", "type": "alipay",
         "status": 1, "created_at": stamp, "updated_at": stamp},
    ]


def _bulletins(now: int) -> list:
    return [{"id": i, "title": t, "content": c, "type": "normal",
             "publish_time": time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(now - days * 86400))}
            for i, (t, c, days) in enumerate(_BULLETINS, start=1)]


def _demo_users(accounts: list, now: int) -> dict:
    users = {}
    for uid, acc in enumerate(accounts, start=1):
        account = str(acc["account"])
        kind = "email" if "@" in account else "phone"
        user = {
            "id": uid, "kind": kind, "account": account,
            "tel": account if kind == "phone" else None,
            "email": account if kind == "email" else None,
            "nickname": acc.get("nickname") or "青隼用户", "avatar": None,
            "password": passwords.hash_password(str(acc["password"])),
            "memberships": {}, "checkin_day": None, "created_at": now - 40 * 86400,
        }
        membership.grant(user, membership.FREE, membership.TRIAL_SECONDS, now - 40 * 86400)
        for level, days in acc.get("vip", []):
            membership.set_expiry(user, int(level), now + int(days) * 86400)
        users[str(uid)] = user
    return users


def build(settings, now: int) -> dict:
    users = _demo_users(settings.demo_accounts, now)
    return {
        "version": 1,
        "counters": {"user": len(users), "device": 0, "feedback": 0, "connection": 0, "order": 0},
        "users": users,
        "tokens": {},
        "devices": {},
        "guests": {},
        "regions": _regions(now),
        "nodes": _nodes(settings.local_nodes, settings.api_secret),
        "plans": _plans(),
        "channels": _channels(now),
        "bulletins": _bulletins(now),
        "orders": {},
        "feedback": [],
        "connections": [],
    }
