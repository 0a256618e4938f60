"""Server settings: a flat JSON file of the app's shape plus a few server-only keys."""

import json
import os
import re
from dataclasses import dataclass, field
from urllib.parse import urlsplit

SERVER_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_CONFIG = os.path.join(SERVER_DIR, "config", "dev.json")

ANSWER_FORMS = ("encrypted", "plain", "text")
NODE_TYPES = ("shadowsocks", "trojan")
_SECRET_RE = re.compile(r"^[a-z0-9]{16}$")
_VERSION_RE = re.compile(r"^\d+(\.\d+)*$")
_IDENT_RE = re.compile(r"^[A-Za-z_$][A-Za-z0-9_$]*$")


class SettingsError(ValueError):
    pass


@dataclass
class Settings:
    port: int = 18080
    app_key: str = ""
    api_secret: str = ""
    domain_keyword: str = "127"
    qiniu_access_key: str = ""
    qiniu_secret_key: str = ""
    qiniu_bucket: str = ""
    upload_path: str = "/qiniu"
    files_path: str = "/files"
    state_file: str = ""
    storage_dir: str = ""
    local_nodes: list = field(default_factory=list)
    answer_forms: dict = field(default_factory=dict)
    default_form: str = "encrypted"
    test_hooks: bool = True
    # The update check answers "no update" unless asked to offer
    # latest_version (a newcomer's run would otherwise start behind the dialog).
    offer_update: bool = False
    latest_version: str = "1.0.0"
    min_version: str = "0.0.0"
    changelog: str = ""
    demo_accounts: list = field(default_factory=list)
    send_code_interval: int = 60
    invite_bridge_name: str = "QingsunBridge"
    quiet: bool = False
    lenient: bool = False

    def validate(self) -> None:
        if not self.app_key:
            raise SettingsError("app_key is required")
        if not _SECRET_RE.fullmatch(self.api_secret):
            raise SettingsError("api_secret must be 16 lower-case letters and digits")
        if not (self.qiniu_access_key and self.qiniu_secret_key and self.qiniu_bucket):
            raise SettingsError("qiniu_access_key, qiniu_secret_key and qiniu_bucket are required")
        if not 0 <= self.port <= 65535:
            raise SettingsError("port out of range")
        if self.default_form not in ANSWER_FORMS:
            raise SettingsError(f"default_form must be one of {ANSWER_FORMS}")
        for path, form in self.answer_forms.items():
            if form not in ANSWER_FORMS:
                raise SettingsError(f"answer form for {path} must be one of {ANSWER_FORMS}")
        for name in ("latest_version", "min_version"):
            if not _VERSION_RE.fullmatch(str(getattr(self, name))):
                raise SettingsError(f"{name} must be digits and dots")
        if not _IDENT_RE.fullmatch(self.invite_bridge_name):
            raise SettingsError("invite_bridge_name must be a script identifier")
        if not isinstance(self.local_nodes, list):
            raise SettingsError("local_nodes must be a list")
        self.local_nodes = [validate_local_node(n) for n in self.local_nodes]
        for path in (self.upload_path, self.files_path):
            if not path.startswith("/") or path == "/" or path.startswith(("/api", "/__test")):
                raise SettingsError(f"bad storage path {path!r}")


def validate_local_node(node) -> dict:
    if not isinstance(node, dict):
        raise SettingsError("a local node must be an object")
    kind = str(node.get("type", "shadowsocks"))
    if kind not in NODE_TYPES:
        raise SettingsError(f"local node type must be one of {NODE_TYPES}")
    try:
        port = int(node["port"])
    except (KeyError, TypeError, ValueError):
        raise SettingsError("a local node needs a numeric port") from None
    password = node.get("password")
    if not isinstance(password, str) or not password:
        raise SettingsError("a local node needs a password")
    out = {"type": kind, "host": str(node.get("host") or "127.0.0.1"), "port": port,
           "password": password}
    if kind == "shadowsocks":
        out["method"] = str(node.get("method") or "chacha20-ietf-poly1305")
    else:
        out["sni"] = str(node.get("sni") or "localhost")
    return out


def load_file(path: str) -> dict:
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    if not isinstance(data, dict):
        raise SettingsError(f"{path}: settings must be a JSON object")
    return data


def from_mapping(data: dict) -> Settings:
    """Builds settings from a flat mapping; unknown keys (the app's own) are ignored."""
    s = Settings()
    names = set(Settings.__dataclass_fields__)
    for key, value in data.items():
        if key in names:
            setattr(s, key, value)
    # The app's URL keys fix the port and the storage paths when given.
    if "port" not in data and data.get("api_base_url"):
        port = urlsplit(str(data["api_base_url"])).port
        if port is not None:
            s.port = port
    if "upload_path" not in data and data.get("upload_host"):
        s.upload_path = urlsplit(str(data["upload_host"])).path.rstrip("/") or s.upload_path
    if "files_path" not in data and data.get("qiniu_domain"):
        s.files_path = urlsplit(str(data["qiniu_domain"])).path.rstrip("/") or s.files_path
    s.port = int(s.port)
    s.send_code_interval = int(s.send_code_interval)
    return s


def base_url(port: int) -> str:
    return f"http://127.0.0.1:{port}"


def app_settings(settings: Settings, port: int) -> dict:
    base = base_url(port)
    return {
        "api_base_url": base,
        "app_key": settings.app_key,
        "api_secret": settings.api_secret,
        "domain_keyword": settings.domain_keyword,
        "upload_host": base + settings.upload_path,
        "qiniu_access_key": settings.qiniu_access_key,
        "qiniu_secret_key": settings.qiniu_secret_key,
        "qiniu_bucket": settings.qiniu_bucket,
        "qiniu_domain": base + settings.files_path,
        "invite_bridge_name": settings.invite_bridge_name,
        # The about page's official site when the configuration names none.
        "official_site": "www.qingsun.example",
        # The engine's delay tests need an address that answers on this machine.
        "connection_test_url": base + "/generate_204",
        # The resolvers and hosts the app's generated engine configuration
        # names stay on this machine too.
        "dns_resolver_a": "127.0.0.1",
        "dns_resolver_b": "127.0.0.1",
        "doh_host": "localhost",
        "doh_addresses": ["127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "::1", "::1"],
        "connectivity_check_host": "127.0.0.1",
    }


def write_app_settings(path: str, settings: Settings, port: int) -> None:
    """Writes the app's settings file; keys of the app's own that are already there stay."""
    current = {}
    if os.path.exists(path):
        try:
            current = load_file(path)
        except (OSError, ValueError):
            current = {}
    current.update(app_settings(settings, port))
    write_private_json(path, current)


def write_private_json(path: str, data) -> None:
    # Holds secrets: written atomically and readable by the owner only.
    directory = os.path.dirname(os.path.abspath(path))
    os.makedirs(directory, exist_ok=True)
    tmp = f"{path}.tmp{os.getpid()}"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=2)
        f.write("\n")
    os.replace(tmp, path)
