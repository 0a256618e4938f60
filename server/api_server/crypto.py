"""Answer encryption and request signatures shared with the app."""

import base64
import hashlib
import hmac

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def _cipher(secret: str) -> Cipher:
    # One 16-character secret is both the AES-128 key and the IV.
    key = secret.encode("utf-8")
    return Cipher(algorithms.AES(key), modes.CBC(key))


def encrypt_text(plain: str, secret: str) -> str:
    padder = padding.PKCS7(128).padder()
    data = padder.update(plain.encode("utf-8")) + padder.finalize()
    enc = _cipher(secret).encryptor()
    return base64.b64encode(enc.update(data) + enc.finalize()).decode("ascii")


def decrypt_text(b64: str, secret: str) -> str:
    raw = base64.b64decode(b64, validate=True)
    dec = _cipher(secret).decryptor()
    data = dec.update(raw) + dec.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    return (unpadder.update(data) + unpadder.finalize()).decode("utf-8")


def request_signature(channel: str, app_key: str, device_id: str, platform: str,
                      ts: str, secret: str) -> str:
    base = channel + app_key + device_id + platform + ts + secret
    return hashlib.md5(base.encode("utf-8")).hexdigest()


def signatures_match(expected: str, given: str) -> bool:
    return hmac.compare_digest(expected.encode("utf-8"), given.lower().encode("utf-8"))


def urlsafe_b64(data: bytes) -> str:
    return base64.urlsafe_b64encode(data).decode("ascii")


def hmac_sha1(key: str, data: str) -> bytes:
    return hmac.new(key.encode("utf-8"), data.encode("utf-8"), hashlib.sha1).digest()
