"""Password hashes for stored accounts (never kept in the clear)."""

import hashlib
import hmac
import secrets

_ITERATIONS = 20000


def hash_password(password: str) -> str:
    salt = secrets.token_hex(8)
    digest = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt.encode(), _ITERATIONS)
    return f"pbkdf2${_ITERATIONS}${salt}${digest.hex()}"


def check_password(password: str, stored) -> bool:
    if not isinstance(stored, str) or stored.count("$") != 3:
        return False
    _, iterations, salt, digest = stored.split("$")
    got = hashlib.pbkdf2_hmac("sha256", password.encode("utf-8"), salt.encode(), int(iterations))
    return hmac.compare_digest(got.hex(), digest)
