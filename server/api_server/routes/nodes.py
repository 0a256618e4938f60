"""Regions, node lists and connection registration."""

from .. import membership
from ..routing import NOT_FOUND_CODE, api, fail, ok

AUTO_NODES = 4


def _region_view(region: dict) -> dict:
    return {"id": region["id"], "iso_code": region["iso_code"],
            "country_name": region["country_name"], "icon": region["icon"], "icon_url": None,
            "level_desc": region["level_desc"], "sort": region["sort"],
            "auto_choose": region["auto_choose"], "is_auto_selected": False,
            "created_at": region["created_at"], "updated_at": region["updated_at"],
            "groups": region["groups"]}


@api("GET", "/api/region_list", user=False)
def region_list(call):
    return ok([_region_view(r) for r in sorted(call.data["regions"], key=lambda r: r["sort"])])


@api("GET", "/api/region_list_free", user=False)
def region_list_free(call):
    out = []
    for region in sorted(call.data["regions"], key=lambda r: r["sort"]):
        if region["free"]:
            view = _region_view(region)
            # The free list speaks looser types; the app reads both.
            view.update(id=str(region["id"]), level_desc="免费",
                        groups=[membership.FREE, membership.VIP, membership.SVIP])
            out.append(view)
    return ok(out)


def _region(call):
    iso = call.text("iso_code").upper()
    for region in call.data["regions"]:
        if region["iso_code"] == iso:
            return region
    return None


def _nodes_of(call, region_id: int, tier: str) -> list:
    return [n for n in call.data["nodes"] if n["region_id"] == region_id and n["tier"] == tier]


def _list_item(node: dict) -> dict:
    # Lists carry no credentials; /api/start_connect hands them out per node.
    return {"id": node["id"], "name": node["name"], "host": node["host"], "port": node["port"],
            "cipher": node.get("method"), "sni": node.get("sni"),
            "node_type_client": node["type"]}


@api("POST", "/api/node_list")
def node_list(call):
    region = _region(call)
    if region is None:
        return fail(NOT_FOUND_CODE, "该地区暂无可用线路")
    refusal = membership.paid_refusal(call.user, region["min_level"], call.now)
    if refusal:
        return fail(*refusal)
    reply = ok([_list_item(n) for n in _nodes_of(call, region["id"], "paid")])
    reply.alert = region.get("alert")
    return reply


@api("POST", "/api/node_list_free")
def node_list_free(call):
    region = _region(call)
    if region is None or not region["free"]:
        return fail(NOT_FOUND_CODE, "该地区暂无免费线路")
    refusal = membership.free_refusal(call.user, call.now)
    if refusal:
        return fail(*refusal)
    items = [{"connect_id": str(n["id"]), "conn_host": n["host"], "conn_port": str(n["port"]),
              "cipher": n.get("method"), "sni": n.get("sni"), "node_type_client": n["type"]}
             for n in _nodes_of(call, region["id"], "free")]
    reply = ok(items)
    reply.alert = region.get("alert")
    return reply


@api("GET", "/api/auto_node_list")
def auto_node_list(call):
    best = membership.best_active(call.user, call.now)
    regions = sorted(call.data["regions"], key=lambda r: r["sort"])
    picked = []
    if best >= membership.VIP:
        for region in regions:
            if region["min_level"] <= best:
                picked += _nodes_of(call, region["id"], "paid")[:1]
    else:
        refusal = membership.free_refusal(call.user, call.now)
        if refusal:
            return fail(*refusal)
        for region in regions:
            picked += _nodes_of(call, region["id"], "free")
    return ok([{"id": n["id"], "conn_host": n["host"], "conn_port": n["port"],
                "cipher": n.get("method"), "sni": n.get("sni"), "node_type_client": n["type"]}
               for n in picked[:AUTO_NODES]])


def _node_refusal(call, node: dict):
    region = next((r for r in call.data["regions"] if r["id"] == node["region_id"]), None)
    if region is None:
        return (NOT_FOUND_CODE, "节点不存在")
    if node["tier"] == "free":
        return membership.free_refusal(call.user, call.now)
    return membership.paid_refusal(call.user, region["min_level"], call.now)


@api("POST", "/api/start_connect")
def start_connect(call):
    try:
        node_id = int(call.text("id"))
    except ValueError:
        node_id = None
    node = next((n for n in call.data["nodes"] if n["id"] == node_id), None)
    if node is None:
        return fail(NOT_FOUND_CODE, "节点不存在")
    # A node the caller's membership does not open is not theirs to connect to.
    refusal = _node_refusal(call, node)
    if refusal:
        return fail(*refusal)
    cid = call.store.next_id("connection")
    log = call.data["connections"]
    log.append({"id": cid, "user_id": call.user["id"], "node_id": node["id"],
                "device_ref": call.session["device"]["id"], "created_at": int(call.now)})
    del log[:-200]
    return ok({"cipher": node.get("method"), "conn_host": node["host"], "conn_port": node["port"],
               "connect_id": cid, "wg_key": node["password"], "node_type_client": node["type"],
               "sni": node.get("sni")})
