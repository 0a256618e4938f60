"""One-time codes: what was sent to whom, and checking what comes back."""

import secrets

CODE_TTL = 300
MAX_TRIES = 5


def send(store, account: str, now: float, interval: int):
    """The new code, or None when the last one went out less than `interval` s ago."""
    codes = store.volatile["codes"]
    last = codes.get(account)
    if last and now - last["sent_at"] < interval:
        return None
    code = f"{secrets.randbelow(10**6):06d}"
    codes[account] = {"code": code, "sent_at": now, "tries": 0}
    # Stands in for the SMS / e-mail gateway; the test hooks read it.
    store.volatile["outbox"].append({"account": account, "code": code, "sent_at": int(now)})
    return code


def check(store, account: str, code: str, now: float) -> bool:
    """True once for the right code; wrong tries use the code up after a few attempts."""
    entry = store.volatile["codes"].get(account)
    if not entry or now - entry["sent_at"] > CODE_TTL:
        return False
    if secrets.compare_digest(entry["code"].encode(), code.encode()):
        del store.volatile["codes"][account]
        return True
    entry["tries"] += 1
    if entry["tries"] >= MAX_TRIES:
        del store.volatile["codes"][account]
    return False
