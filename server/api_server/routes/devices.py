"""The caller's devices, the device rule and removing other devices."""

from .. import membership, sessions
from ..routing import NOT_FOUND_CODE, api, fail, ok


@api("GET", "/api/device_list")
def device_list(call):
    own = call.session["device"]["id"]
    return ok([{"id": d["id"], "device_id": d["device_id"], "device_name": d["name"],
                "platform": d["platform"], "last_seen_at": d["last_seen_at"],
                "is_self": 1 if d["id"] == own else 0}
               for d in sessions.user_devices(call.store, call.user["id"])])


@api("GET", "/api/device_rule")
def device_rule(call):
    limits = membership.DEVICE_LIMITS
    now_limit = membership.device_limit(call.user, call.now)
    text = (f"免费用户最多可同时在 {limits[membership.FREE]} 台设备上登录，"
            f"VIP 会员 {limits[membership.VIP]} 台，SVIP 会员 {limits[membership.SVIP]} 台；"
            f"超出时最早登录的设备将自动退出。您当前最多可使用 {now_limit} 台设备。")
    return ok({"value": text})


@api("POST", "/api/revoke_device")
def revoke_device(call):
    try:
        ref = int(call.text("id"))
    except ValueError:
        ref = None
    device = call.data["devices"].get(str(ref)) if ref is not None else None
    # Someone else's device reads the same as a missing one.
    if device is None or device["user_id"] != call.user["id"]:
        return fail(NOT_FOUND_CODE, "设备不存在")
    if device["id"] == call.session["device"]["id"]:
        return fail(40001, "不能删除当前设备，请使用退出登录")
    sessions.drop_device(call.store, device["id"])
    return ok(None, "设备已删除")
