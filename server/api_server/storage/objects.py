"""Stored objects, in memory and optionally mirrored into a directory."""

import hashlib
import json
import mimetypes
import os
import threading
import time

from .etag import etag


class ObjectStore:
    def __init__(self, directory: str = ""):
        self.lock = threading.Lock()
        self.directory = directory
        self.objects = {}        # (bucket, key) -> record with "data"
        if directory:
            os.makedirs(directory, exist_ok=True)
            self._load()

    def _file(self, bucket: str, key: str) -> str:
        # Keys are outside input: files are named by digest, never by the key itself.
        name = hashlib.sha256(f"{bucket}\0{key}".encode("utf-8")).hexdigest()
        return os.path.join(self.directory, name)

    def _load(self) -> None:
        for name in os.listdir(self.directory):
            if not name.endswith(".json"):
                continue
            with open(os.path.join(self.directory, name), encoding="utf-8") as f:
                meta = json.load(f)
            with open(os.path.join(self.directory, name[:-5]), "rb") as f:
                meta["data"] = f.read()
            self.objects[(meta["bucket"], meta["key"])] = meta

    def get(self, bucket: str, key: str):
        with self.lock:
            return self.objects.get((bucket, key))

    def put(self, bucket: str, key: str, data: bytes, mime: str = "", overwrite: bool = True,
            via: str = "form"):
        """The stored record, or None when the key exists with other content and may not be replaced.
        `via` names the upload way ("form" or "multipart") for the tests' listing."""
        record = {"bucket": bucket, "key": key, "hash": etag(data), "size": len(data),
                  "mime": mime or mimetypes.guess_type(key)[0] or "application/octet-stream",
                  "put_time": int(time.time()), "via": via}
        with self.lock:
            old = self.objects.get((bucket, key))
            if old is not None and not overwrite and old["hash"] != record["hash"]:
                return None
            self.objects[(bucket, key)] = dict(record, data=data)
            if self.directory:
                path = self._file(bucket, key)
                with open(path, "wb") as f:
                    f.write(data)
                with open(path + ".json", "w", encoding="utf-8") as f:
                    json.dump(record, f, ensure_ascii=False)
        return record

    def listing(self) -> list:
        with self.lock:
            return [{k: v for k, v in r.items() if k != "data"} for r in self.objects.values()]

    def clear(self) -> None:
        with self.lock:
            for bucket, key in list(self.objects):
                if self.directory:
                    for path in (self._file(bucket, key), self._file(bucket, key) + ".json"):
                        if os.path.exists(path):
                            os.remove(path)
            self.objects.clear()
