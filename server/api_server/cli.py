"""Command line: settings from a file and options, then serve until stopped."""

import argparse
import json
import os
import signal
import sys
import threading

from . import settings as settings_mod
from .server import ApiServer


def _parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(prog="python3 -m server.api_server",
                                description="Local stand-in API server (listens on 127.0.0.1).")
    p.add_argument("--config", help="settings file (flat JSON, the app's shape); "
                                    f"default {settings_mod.DEFAULT_CONFIG}")
    p.add_argument("--port", type=int, help="port to listen on; 0 picks a free one")
    p.add_argument("--port-file", help="write the port actually used to this file")
    p.add_argument("--write-app-settings", metavar="PATH",
                   help="write the app's settings file to match this server (other keys stay)")
    p.add_argument("--app-key")
    p.add_argument("--api-secret")
    p.add_argument("--qiniu-access-key")
    p.add_argument("--qiniu-secret-key")
    p.add_argument("--qiniu-bucket")
    p.add_argument("--domain-keyword")
    p.add_argument("--state-file", help="keep the state in this JSON file")
    p.add_argument("--storage-dir", help="keep uploaded objects in this directory")
    p.add_argument("--local-nodes", metavar="JSON",
                   help='local node servers: [{"type":"shadowsocks","host":"127.0.0.1",'
                        '"port":8388,"method":"chacha20-ietf-poly1305","password":"..."}]')
    p.add_argument("--local-nodes-file", help="the same list read from a JSON file")
    p.add_argument("--answer-form", action="append", default=[], metavar="PATH=FORM",
                   help="answer form of one path: encrypted, plain or text (repeatable)")
    p.add_argument("--default-form", choices=settings_mod.ANSWER_FORMS)
    p.add_argument("--offer-update", action="store_true",
                   help="answer the update check with latest_version (default: no update)")
    p.add_argument("--no-test-hooks", action="store_true", help="turn /__test/ off")
    p.add_argument("--quiet", action="store_true", help="no request log")
    p.add_argument("--lenient", action="store_true",
                   help="answer in the lenient forms a real server sends (see lenient.py)")
    return p


def build_settings(args) -> settings_mod.Settings:
    path = args.config or (settings_mod.DEFAULT_CONFIG
                           if os.path.exists(settings_mod.DEFAULT_CONFIG) else None)
    data = settings_mod.load_file(path) if path else {}
    overrides = {"port": args.port, "app_key": args.app_key, "api_secret": args.api_secret,
                 "qiniu_access_key": args.qiniu_access_key,
                 "qiniu_secret_key": args.qiniu_secret_key, "qiniu_bucket": args.qiniu_bucket,
                 "domain_keyword": args.domain_keyword, "state_file": args.state_file,
                 "storage_dir": args.storage_dir, "default_form": args.default_form}
    data.update({k: v for k, v in overrides.items() if v is not None})
    if args.local_nodes_file:
        with open(args.local_nodes_file, encoding="utf-8") as f:
            data["local_nodes"] = json.load(f)
    if args.local_nodes:
        data["local_nodes"] = json.loads(args.local_nodes)
    forms = dict(data.get("answer_forms") or {})
    for item in args.answer_form:
        path_, sep, form = item.partition("=")
        if not sep:
            raise settings_mod.SettingsError(f"--answer-form wants PATH=FORM, got {item!r}")
        forms[path_] = form
    data["answer_forms"] = forms
    if args.no_test_hooks:
        data["test_hooks"] = False
    if args.quiet:
        data["quiet"] = True
    if args.offer_update:
        data["offer_update"] = True
    if args.lenient:
        data["lenient"] = True
    s = settings_mod.from_mapping(data)
    s.validate()
    return s


def _write_port(path: str, port: int) -> None:
    tmp = f"{path}.tmp{os.getpid()}"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(f"{port}\n")
    os.replace(tmp, path)


def main(argv=None) -> int:
    args = _parser().parse_args(argv)
    try:
        settings = build_settings(args)
        server = ApiServer(settings)
    except (settings_mod.SettingsError, ValueError, OSError) as err:
        print(f"api_server: {err}", file=sys.stderr)
        return 2
    if args.write_app_settings:
        settings_mod.write_app_settings(args.write_app_settings, settings, server.port)
    if args.port_file:
        _write_port(args.port_file, server.port)
    print(f"api_server listening on {server.url}", flush=True)

    def stop(_signum, _frame):
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        server.serve_forever()
    finally:
        server.ctx.store.save()
        server.server_close()
    return 0
