"""The storage service's content hash: SHA-1 over 4 MiB blocks, URL-safe base64."""

import base64
import hashlib

BLOCK = 4 << 20


def etag(data: bytes) -> str:
    blocks = [data[i:i + BLOCK] for i in range(0, len(data), BLOCK)] or [b""]
    if len(blocks) == 1:
        digest = b"\x16" + hashlib.sha1(blocks[0]).digest()
    else:
        joined = b"".join(hashlib.sha1(b).digest() for b in blocks)
        digest = b"\x96" + hashlib.sha1(joined).digest()
    return base64.urlsafe_b64encode(digest).decode("ascii")
