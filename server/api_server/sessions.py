"""Sign-in tokens and the devices they belong to."""

import hashlib
import secrets

from . import membership


def _digest(token: str) -> str:
    # Only digests are kept, so a state file never holds a usable token.
    return hashlib.sha256(token.encode("utf-8")).hexdigest()


def bearer_token(headers) -> str:
    value = (headers.get("Authorization") or "").strip()
    scheme, _, token = value.partition(" ")
    return token.strip() if scheme.lower() == "bearer" else ""


def lookup(store, headers, now: float):
    """The session of the request's bearer token: (user, device), or None."""
    token = bearer_token(headers)
    if not token:
        return None
    record = store.data["tokens"].get(_digest(token))
    if record is None:
        return None
    user = store.data["users"].get(str(record["user_id"]))
    device = store.data["devices"].get(str(record["device_ref"]))
    if user is None or device is None:
        return None
    device["last_seen_at"], device["seen"] = int(now), now
    return {"user": user, "device": device, "token": _digest(token)}


def _device_for(store, user: dict, client: dict, now: float) -> dict:
    for device in store.data["devices"].values():
        if device["user_id"] == user["id"] and device["device_id"] == client["device_id"]:
            device.update(name=client["device_name"], platform=client["platform"],
                          last_seen_at=int(now), seen=now)
            return device
    ref = store.next_id("device")
    device = {"id": ref, "user_id": user["id"], "device_id": client["device_id"],
              "name": client["device_name"], "platform": client["platform"],
              "last_seen_at": int(now), "seen": now, "created_at": int(now)}
    store.data["devices"][str(ref)] = device
    return device


def _enforce_limit(store, user: dict, keep: dict, now: float) -> None:
    devices = sorted((d for d in store.data["devices"].values()
                      if d["user_id"] == user["id"] and d is not keep),
                     key=lambda d: (d.get("seen", d["last_seen_at"]), d["id"]))
    excess = len(devices) + 1 - membership.device_limit(user, now)
    for device in devices[:max(excess, 0)]:
        drop_device(store, device["id"])


def issue(store, user: dict, client: dict, now: float) -> str:
    """Signs `user` in on the calling device; the device's earlier token ends."""
    device = _device_for(store, user, client, now)
    _enforce_limit(store, user, device, now)
    tokens = store.data["tokens"]
    for digest in [d for d, r in tokens.items() if r["device_ref"] == device["id"]]:
        del tokens[digest]
    token = secrets.token_urlsafe(32)
    tokens[_digest(token)] = {"user_id": user["id"], "device_ref": device["id"],
                              "created_at": int(now)}
    return token


def end(store, session: dict) -> None:
    store.data["tokens"].pop(session["token"], None)


def drop_device(store, ref: int) -> None:
    store.data["devices"].pop(str(ref), None)
    tokens = store.data["tokens"]
    for digest in [d for d, r in tokens.items() if r["device_ref"] == ref]:
        del tokens[digest]


def drop_all(store, user_id: int) -> None:
    for device in [d for d in store.data["devices"].values() if d["user_id"] == user_id]:
        drop_device(store, device["id"])


def user_devices(store, user_id: int) -> list:
    return sorted((d for d in store.data["devices"].values() if d["user_id"] == user_id),
                  key=lambda d: d["id"])
