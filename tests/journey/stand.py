"""The world around the app: the stand-in API server, a shadowsocks and a
trojan node, the desktop's proxy setting as a file and a web page to fetch
through the app's local proxy port."""

import http.server
import json
import secrets
import shutil
import socket
import subprocess
import threading
import time

PAGE_TEXT = "journey page through the node"
# What the desktop's proxy setting holds before the app starts; it must
# hold it again once the app has ended.
DESKTOP_BEFORE = {"mode": "auto", "http": "10.0.0.1:3128", "https": "", "socks": ""}


# The engine's fixed local ports (mixed, DNS) that the connect flow writes.
ENGINE_PORTS = (12334, 17650)


def port_taken(port):
    with socket.socket() as s:
        # Connections of an earlier run waiting out TIME_WAIT do not count.
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            return True
    return False


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_listening(port, proc, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if proc.poll() is not None:
            return False
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.1)
    return False


class Stand:
    def __init__(self, services, work, lenient=False):
        self.services = services
        self.work = work
        self.lenient = lenient
        self.desktop_proxy = work / "desktop-proxy.json"

    def start(self):
        taken = [p for p in ENGINE_PORTS if port_taken(p)]
        if taken:
            raise RuntimeError(f"the engine's fixed local ports {taken} are taken by another process")
        nodes = [self._shadowsocks(), self._trojan()]
        self.services.start_api(nodes, ["--lenient"] if self.lenient else [])
        self.api = self.services.api
        self.settings = self.services.settings
        self.desktop_proxy.write_text(json.dumps(DESKTOP_BEFORE))
        self._start_page()

    def _shadowsocks(self):
        port, password, method = free_port(), secrets.token_urlsafe(18), "chacha20-ietf-poly1305"
        p = self.services._spawn(["ss-server", "-s", "127.0.0.1", "-p", str(port), "-k", password, "-m", method],
                                 "ss-server.log")
        if not wait_listening(port, p):
            raise RuntimeError(f"ss-server is not listening; see {self.work / 'ss-server.log'}")
        return {"type": "shadowsocks", "host": "127.0.0.1", "port": port, "method": method, "password": password}

    def _trojan(self):
        d = self.work / "trojan"
        d.mkdir()
        # A self-signed certificate: the app uses operator nodes without checking theirs.
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", d / "key.pem", "-out", d / "cert.pem", "-days", "2", "-subj",
                        "/CN=localhost", "-addext", "subjectAltName=DNS:localhost"], check=True, capture_output=True)
        port, fallback, password = free_port(), free_port(), secrets.token_urlsafe(18)
        (d / "server.json").write_text(json.dumps({
            "run_type": "server", "local_addr": "127.0.0.1", "local_port": port, "remote_addr": "127.0.0.1",
            "remote_port": fallback, "password": [password], "log_level": 3,
            "ssl": {"cert": str(d / "cert.pem"), "key": str(d / "key.pem"), "key_password": "",
                    "alpn": ["http/1.1"]}}))
        p = self.services._spawn([shutil.which("trojan"), "-c", str(d / "server.json")], "trojan.log")
        if not wait_listening(port, p):
            raise RuntimeError(f"trojan is not listening; see {self.work / 'trojan.log'}")
        return {"type": "trojan", "host": "127.0.0.1", "port": port, "password": password, "sni": "localhost"}

    def _start_page(self):
        class Page(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                body = PAGE_TEXT.encode()
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.page_server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Page)
        self.page_url = f"http://127.0.0.1:{self.page_server.server_address[1]}/"
        threading.Thread(target=self.page_server.serve_forever, daemon=True).start()

    def desktop_setting(self):
        try:
            return json.loads(self.desktop_proxy.read_text())
        except (OSError, ValueError):
            return None

    def hook(self, path, body=None, method=None):
        """A call of the stand-in server's test hooks (/__test/...)."""
        import urllib.request
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.api + "/__test/" + path, data=data, method=method)
        with urllib.request.urlopen(req, timeout=10) as r:
            return json.loads(r.read() or b"null")
