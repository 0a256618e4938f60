"""The server's state: one JSON-shaped document behind one lock, optionally kept in a file."""

import json
import os
import threading

from .settings import write_private_json


# Data the API only reads; taken from the seed at every start, so a state file
# picks up this run's local node servers.
CATALOGS = ("regions", "nodes", "plans", "channels", "bulletins")


class Store:
    def __init__(self, seed_fn, path: str = ""):
        self.lock = threading.RLock()
        self._seed_fn = seed_fn
        self.path = path
        self._saved_text = None
        # Short-lived things that never reach the file: one-time codes, the code
        # outbox, forced answers, unfinished multi-part uploads.
        self.volatile = {}
        self.data = self._load() if path and os.path.exists(path) else seed_fn()
        self._reset_volatile()

    def _load(self) -> dict:
        with open(self.path, encoding="utf-8") as f:
            data = json.load(f)
        if not isinstance(data, dict) or data.get("version") != 1:
            raise ValueError(f"{self.path}: not a state file of this server")
        self._saved_text = json.dumps(data, ensure_ascii=False, sort_keys=True)
        fresh = self._seed_fn()
        for key in CATALOGS:
            data[key] = fresh[key]
        return data

    def _reset_volatile(self) -> None:
        self.volatile = {"codes": {}, "outbox": [], "forced": [], "uploads": {}}

    def reset(self) -> None:
        with self.lock:
            self.data = self._seed_fn()
            self._reset_volatile()
            self.save()

    def next_id(self, name: str) -> int:
        counters = self.data["counters"]
        counters[name] = counters.get(name, 0) + 1
        return counters[name]

    def save(self) -> None:
        """Writes the file when the state changed since the last write."""
        if not self.path:
            return
        with self.lock:
            text = json.dumps(self.data, ensure_ascii=False, sort_keys=True)
            if text == self._saved_text:
                return
            write_private_json(self.path, self.data)
            self._saved_text = text
