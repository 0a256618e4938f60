"""The HTTP side: reads a request, hands it to the part of the server it belongs to."""

import json
import sys
import traceback
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qs, unquote, urlsplit

from . import api_dispatch, test_hooks
from .pages import checkout, site
from .routing import Response
from .storage import endpoints

API_LIMIT = api_dispatch.MAX_BODY
UPLOAD_LIMIT = endpoints.MAX_FORM_BODY + (1 << 20)


class TooLarge(Exception):
    pass


def _under(path: str, prefix: str):
    """The rest of `path` below `prefix`, or None when it is not below it."""
    if path == prefix:
        return ""
    if path.startswith(prefix + "/"):
        return path[len(prefix):]
    return None


def route(ctx, method, path, query, headers, body, client_ip, now) -> Response:
    s = ctx.settings
    if path.startswith("/api/"):
        return api_dispatch.handle(ctx, method, path, headers, body, now)
    rest = _under(path, s.upload_path)
    if rest is not None:
        return endpoints.handle_upload(ctx, method, rest, headers, body, now)
    rest = _under(path, s.files_path)
    if rest is not None and method in ("GET", "HEAD"):
        return endpoints.serve_object(ctx, method, rest)
    rest = _under(path, "/__test")
    if rest is not None:
        if not (s.test_hooks and test_hooks.is_loopback(client_ip)):
            return Response(404, b'{"error":"not found"}')
        return test_hooks.handle(ctx, method, rest.strip("/"), query, body, now)
    if path == "/generate_204":
        return Response(204)
    if path == "/pay/checkout":
        return checkout.handle(ctx, method, query, body, now)
    rest = _under(path, "/pages")
    if rest is not None:
        return site.handle(ctx, method, unquote(rest.strip("/")), query, headers, now)
    return Response(404, json.dumps({"code": 404, "msg": "not found"}).encode())


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "QingsunStandIn/1.0"

    def do_GET(self):
        self._handle("GET")

    def do_HEAD(self):
        self._handle("HEAD")

    def do_POST(self):
        self._handle("POST")

    def do_PUT(self):
        self._handle("PUT")

    def do_DELETE(self):
        self._handle("DELETE")

    def _read_body(self, limit: int) -> bytes:
        if "chunked" in (self.headers.get("Transfer-Encoding") or "").lower():
            chunks, total = [], 0
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return b"".join(chunks)
                total += size
                if total > limit:
                    raise TooLarge()
                chunks.append(self.rfile.read(size))
                self.rfile.readline()
        length = int(self.headers.get("Content-Length") or 0)
        if length < 0:
            raise ValueError("negative length")
        if length > limit:
            # Read a moderately oversized body away, so the refusal reaches the client
            # instead of a reset connection.
            left = length if length <= 4 * limit else 0
            while left > 0:
                got = self.rfile.read(min(left, 1 << 16))
                if not got:
                    break
                left -= len(got)
            raise TooLarge()
        return self.rfile.read(length) if length else b""

    def _handle(self, method: str) -> None:
        ctx = self.server.ctx
        url = urlsplit(self.path)
        path = url.path
        limit = API_LIMIT
        if _under(path, ctx.settings.upload_path) is not None:
            limit = UPLOAD_LIMIT
        try:
            body = self._read_body(limit)
        except (TooLarge, ValueError):
            self.close_connection = True
            self._send(Response(413, b'{"code":413,"msg":"request body too large"}'), method)
            return
        try:
            response = route(ctx, method, path, parse_qs(url.query), self.headers, body,
                             self.client_address[0], ctx.clock())
        except Exception:  # a fault here must not kill the connection thread silently
            traceback.print_exc(file=sys.stderr)
            response = Response(500, json.dumps({"code": 500, "msg": "服务器内部错误"},
                                                ensure_ascii=False).encode("utf-8"))
        self._send(response, method)

    def _send(self, response: Response, method: str) -> None:
        self.send_response(response.status)
        self.send_header("Content-Type", response.content_type)
        headers = dict(response.headers)
        headers.setdefault("Content-Length", str(len(response.body)))
        headers.setdefault("Cache-Control", "no-store")
        for name, value in headers.items():
            self.send_header(name, value)
        self.end_headers()
        if method != "HEAD":
            self.wfile.write(response.body)

    def log_request(self, code="-", size="-"):
        # The query is left out: checkout links carry their payment token there.
        if not self.server.ctx.settings.quiet:
            path = urlsplit(self.path).path
            sys.stderr.write(f"[api_server] {self.command} {path} {code}\n")

    def log_message(self, fmt, *args):
        if not self.server.ctx.settings.quiet:
            sys.stderr.write("[api_server] " + (fmt % args) + "\n")
