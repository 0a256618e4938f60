"""Upload tokens: access key, HMAC-SHA1 signature and the encoded put policy."""

import base64
import hmac
import json

from ..crypto import hmac_sha1, urlsafe_b64


class TokenError(Exception):
    """Refusal of an upload token; the message goes into the storage answer."""


def make(access_key: str, secret_key: str, scope: str, deadline: int) -> str:
    policy = json.dumps({"scope": scope, "deadline": deadline}, separators=(",", ":"))
    encoded = urlsafe_b64(policy.encode("utf-8"))
    return f"{access_key}:{urlsafe_b64(hmac_sha1(secret_key, encoded))}:{encoded}"


def _b64decode(text: str) -> bytes:
    return base64.urlsafe_b64decode(text + "=" * (-len(text) % 4))


def verify(token: str, settings, now: float) -> dict:
    """The put policy of a good token for the configured bucket; TokenError otherwise."""
    parts = (token or "").strip().split(":")
    if len(parts) != 3:
        raise TokenError("bad token")
    access_key, signature, encoded = parts
    if not hmac.compare_digest(access_key.encode(), settings.qiniu_access_key.encode()):
        raise TokenError("bad token")
    expected = urlsafe_b64(hmac_sha1(settings.qiniu_secret_key, encoded))
    # Some clients strip the padding; compare the digests themselves.
    try:
        given = _b64decode(signature)
    except ValueError:
        raise TokenError("bad token") from None
    if not hmac.compare_digest(given, _b64decode(expected)):
        raise TokenError("bad token")
    try:
        policy = json.loads(_b64decode(encoded).decode("utf-8"))
    except ValueError:
        raise TokenError("bad token") from None
    if not isinstance(policy, dict) or not isinstance(policy.get("scope"), str):
        raise TokenError("bad token")
    deadline = policy.get("deadline")
    if not isinstance(deadline, int) or isinstance(deadline, bool):
        raise TokenError("bad token")
    if deadline < now:
        raise TokenError("expired token")
    bucket, _, key = policy["scope"].partition(":")
    if bucket != settings.qiniu_bucket:
        raise TokenError("incorrect bucket name")
    policy["_bucket"] = bucket
    policy["_key"] = key if ":" in policy["scope"] else None
    return policy


def key_for(policy: dict, requested):
    """The object key an upload may use under this policy; TokenError when it may not."""
    scoped = policy["_key"]
    if scoped is None:
        return requested
    if requested is not None and requested != scoped:
        raise TokenError("key doesn't match with scope")
    return scoped
