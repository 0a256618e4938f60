"""Builds the running server: settings, state, storage and the listening socket."""

import time
from dataclasses import dataclass, field
from http.server import ThreadingHTTPServer
from typing import Callable

from . import seed
from .handler import Handler
from .settings import Settings, base_url
from .storage.multipart import Uploads
from .storage.objects import ObjectStore
from .store import Store

HOST = "127.0.0.1"


@dataclass
class Context:
    settings: Settings
    store: Store
    objects: ObjectStore
    uploads: Uploads
    base_url: str = ""
    clock: Callable[[], float] = field(default=time.time)


class ApiServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, settings: Settings):
        settings.validate()
        super().__init__((HOST, settings.port), Handler)
        self.port = self.server_address[1]
        try:
            store = Store(lambda: seed.build(settings, int(time.time())), settings.state_file)
            objects = ObjectStore(settings.storage_dir)
        except Exception:
            self.server_close()
            raise
        self.ctx = Context(settings, store, objects, Uploads(), base_url(self.port))

    @property
    def url(self) -> str:
        return self.ctx.base_url
