"""Unfinished multi-part uploads: initiated, parts put, then completed or aborted."""

import hashlib
import secrets
import threading
import time

from .etag import etag

UPLOAD_TTL = 7 * 86400
MAX_PART = 64 << 20
MAX_PARTS = 10000


class Uploads:
    def __init__(self):
        self.lock = threading.Lock()
        self.pending = {}

    def start(self, bucket: str, key, now: float) -> dict:
        upload = {"id": secrets.token_hex(16), "bucket": bucket, "key": key,
                  "expire_at": int(now) + UPLOAD_TTL, "parts": {}}
        with self.lock:
            self.pending[upload["id"]] = upload
        return upload

    def find(self, upload_id: str, bucket: str, key, now: float):
        with self.lock:
            upload = self.pending.get(upload_id)
            if upload is None or upload["expire_at"] < now:
                return None
            if upload["bucket"] != bucket or upload["key"] != key:
                return None
            return upload

    def put_part(self, upload: dict, number: int, data: bytes) -> dict:
        part = {"etag": etag(data), "md5": hashlib.md5(data).hexdigest(), "size": len(data),
                "data": data, "put_time": int(time.time())}
        with self.lock:
            upload["parts"][number] = part
        return part

    def finish(self, upload: dict, wanted: list) -> bytes:
        """The joined content of the listed parts; ValueError when the list does not match."""
        with self.lock:
            numbers = []
            for item in wanted:
                if not isinstance(item, dict):
                    raise ValueError("bad part entry")
                number, tag = item.get("partNumber"), item.get("etag")
                part = upload["parts"].get(number) if isinstance(number, int) else None
                if part is None or part["etag"] != tag:
                    raise ValueError(f"part {number} missing or etag mismatch")
                numbers.append(number)
            if not numbers or numbers != sorted(set(numbers)):
                raise ValueError("parts must be listed once each, in ascending order")
            self.pending.pop(upload["id"], None)
            return b"".join(upload["parts"][n]["data"] for n in numbers)

    def abort(self, upload: dict) -> None:
        with self.lock:
            self.pending.pop(upload["id"], None)

    def clear(self) -> None:
        with self.lock:
            self.pending.clear()
