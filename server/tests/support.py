"""A server on a free port in this process, and a client that signs like the app."""

import json
import threading
import time
import urllib.error
import urllib.request

from server.api_server import crypto
from server.api_server.server import ApiServer
from server.api_server.settings import Settings

APP_KEY = "qstestappkey0001"
SECRET = "t3stsecret0abc12"
QN_AK = "TestAccessKey000000000000000000000000001"
QN_SK = "TestSecretKey000000000000000000000000001"
BUCKET = "test-bucket"
PASSWORD = "demo-pass-1"


def make_settings(**overrides) -> Settings:
    s = Settings(port=0, app_key=APP_KEY, api_secret=SECRET, qiniu_access_key=QN_AK,
                 qiniu_secret_key=QN_SK, qiniu_bucket=BUCKET, quiet=True, send_code_interval=0,
                 demo_accounts=[
                     {"account": "13800000001", "password": PASSWORD, "vip": [[100, 30]]},
                     {"account": "13800000002", "password": PASSWORD, "vip": [[200, 30]]},
                     {"account": "lapsed@example.com", "password": PASSWORD, "vip": [[100, -2]]},
                 ])
    for key, value in overrides.items():
        setattr(s, key, value)
    return s


class Running:
    """Starts a server for one test (class); stop() shuts it down."""

    def __init__(self, **overrides):
        self.server = ApiServer(make_settings(**overrides))
        self.url = self.server.url
        self.ctx = self.server.ctx
        self._thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self._thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self._thread.join(5)

    def client(self, **kw) -> "Client":
        return Client(self.url, **kw)

    def hook(self, method: str, name: str, body=None):
        return raw_request(self.url + "/__test/" + name, method,
                           json.dumps(body).encode() if body is not None else None)


def raw_request(url: str, method: str = "GET", body: bytes = None, headers: dict = None):
    """(status, body bytes, headers) without raising for error statuses."""
    req = urllib.request.Request(url, data=body, method=method, headers=headers or {})
    try:
        with urllib.request.urlopen(req, timeout=10) as r:
            return r.status, r.read(), r.headers
    except urllib.error.HTTPError as e:
        return e.code, e.read(), e.headers


class Answer:
    def __init__(self, status: int, body: dict, raw_data):
        self.status = status
        self.body = body
        self.code = body.get("code")
        self.msg = body.get("msg")
        self.data = body.get("data")
        self.raw_data = raw_data   # "data" as it came over the wire
        self.alert = body.get("alert")


class Client:
    def __init__(self, url, device_id="qz_602652631_3", device_name="MacBookPro18,1",
                 platform="macos", channel="guanwang", app_key=APP_KEY, secret=SECRET):
        self.url = url
        self.device_id, self.device_name = device_id, device_name
        self.platform, self.channel = platform, channel
        self.app_key, self.secret = app_key, secret
        self.token = ""

    def headers(self, ts=None) -> dict:
        ts = str(int(time.time() * 1000)) if ts is None else str(ts)
        h = {"X-App-Key": self.app_key, "X-App-Platform": self.platform,
             "X-App-Device-Id": self.device_id,
             "X-App-Device-Name": self.device_name.encode("utf-8").decode("latin-1"),
             "X-App-Ad-Channel": self.channel, "X-App-Ts": ts,
             "X-App-Sg": crypto.request_signature(self.channel, self.app_key, self.device_id,
                                                  self.platform, ts, self.secret),
             "Accept": "application/json"}
        if self.token:
            h["Authorization"] = "Bearer " + self.token
        return h

    def call(self, method, path, body=None, headers=None) -> Answer:
        h = self.headers()
        h.update(headers or {})
        data = None
        if method in ("POST", "PUT"):
            h["Content-Type"] = "application/json"
            data = json.dumps(body if body is not None else {}).encode("utf-8")
        status, raw, _ = raw_request(self.url + path, method, data, h)
        envelope = json.loads(raw.decode("utf-8"))
        wire = envelope.get("data")
        if isinstance(wire, str) and status == 200:
            try:
                envelope["data"] = json.loads(crypto.decrypt_text(wire, self.secret))
            except ValueError:
                envelope["data"] = json.loads(wire)   # the JSON-as-text form
        return Answer(status, envelope, wire)

    def get(self, path, **kw) -> Answer:
        return self.call("GET", path, **kw)

    def post(self, path, body=None, **kw) -> Answer:
        return self.call("POST", path, body, **kw)

    # Flows the tests share.
    def guest(self) -> Answer:
        a = self.get("/api/yk_login")
        self.token = a.data["token"]
        return a

    def login(self, account, pwd=PASSWORD) -> Answer:
        a = self.post("/api/login_pwd", {"account": account, "pwd": pwd})
        if a.code == 0:
            self.token = a.data["token"]
        return a


def last_code(running: Running, account: str) -> str:
    status, raw, _ = running.hook("GET", "last_code?account=" + account)
    assert status == 200, raw
    return json.loads(raw)["code"]


def register(running: Running, client: Client, account: str, pwd=PASSWORD) -> Answer:
    assert client.post("/api/send_code", {"account": account}).code == 0
    a = client.post("/api/register_code",
                    {"account": account, "pwd": pwd, "code": last_code(running, account)})
    assert a.code == 0, a.msg
    return client.login(account, pwd)
