import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from server.api_server import settings as settings_mod
from server.tests import support

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class SettingsTest(unittest.TestCase):
    def test_app_shaped_file_gives_port_and_storage_paths(self):
        s = settings_mod.from_mapping({"api_base_url": "http://127.0.0.1:18555",
                                       "upload_host": "http://127.0.0.1:18555/up",
                                       "qiniu_domain": "http://127.0.0.1:18555/obj/",
                                       "app_key": "k", "something_of_the_app": 1})
        self.assertEqual((s.port, s.upload_path, s.files_path), (18555, "/up", "/obj"))

    def test_validation(self):
        cases = {"short secret": {"api_secret": "abc"},
                 "upper-case secret": {"api_secret": "ABCDEFGHIJKLMNOP"},
                 "bad node type": {"local_nodes": [{"type": "vmess", "port": 1, "password": "p"}]},
                 "node without password": {"local_nodes": [{"port": 1}]},
                 "storage under /api": {"upload_path": "/api/up"},
                 "bad form": {"default_form": "xml"}}
        for name, change in cases.items():
            with self.subTest(name):
                s = support.make_settings(**change)
                with self.assertRaises(settings_mod.SettingsError):
                    s.validate()

    def test_app_settings_file_is_merged_and_private(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "app.json")
            with open(path, "w") as f:
                json.dump({"analytics_key": "keep-me", "app_key": "old"}, f)
            settings_mod.write_app_settings(path, support.make_settings(), 18123)
            with open(path) as f:
                data = json.load(f)
            self.assertEqual(data["analytics_key"], "keep-me")
            self.assertEqual(data["app_key"], support.APP_KEY)
            self.assertEqual(data["api_base_url"], "http://127.0.0.1:18123")
            self.assertEqual(data["upload_host"], "http://127.0.0.1:18123/qiniu")
            self.assertEqual(data["qiniu_domain"], "http://127.0.0.1:18123/files")
            self.assertEqual(data["connection_test_url"], "http://127.0.0.1:18123/generate_204")
            # Every resolver and host of the generated engine configuration is local.
            for key in ("dns_resolver_a", "dns_resolver_b", "connectivity_check_host"):
                self.assertEqual(data[key], "127.0.0.1", key)
            self.assertEqual(data["doh_host"], "localhost")
            self.assertTrue(all(a in ("::1",) or a.startswith("127.") for a in data["doh_addresses"]))
            self.assertEqual(os.stat(path).st_mode & 0o077, 0)


class CommandLineTest(unittest.TestCase):
    """The entry point on a free port, its files, and a state file across restarts."""

    def _start(self, d, *extra):
        port_file = os.path.join(d, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        proc = subprocess.Popen(
            [sys.executable, "-m", "server.api_server", "--port", "0", "--port-file", port_file,
             "--write-app-settings", os.path.join(d, "app.json"),
             "--state-file", os.path.join(d, "state.json"), "--quiet", *extra],
            cwd=REPO, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        deadline = time.time() + 10
        while not os.path.exists(port_file):
            if proc.poll() is not None or time.time() > deadline:
                proc.kill()
                self.fail(proc.communicate()[1].decode())
            time.sleep(0.05)
        with open(port_file) as f:
            return proc, int(f.read())

    def _stop(self, proc):
        proc.send_signal(signal.SIGTERM)
        self.assertEqual(proc.wait(10), 0)
        proc.stdout.close()
        proc.stderr.close()

    def test_runs_announces_its_port_and_keeps_state(self):
        with tempfile.TemporaryDirectory() as d:
            proc, port = self._start(d, "--answer-form", "/api/region_list=plain")
            try:
                with open(os.path.join(d, "app.json")) as f:
                    app = json.load(f)
                self.assertEqual(app["api_base_url"], f"http://127.0.0.1:{port}")
                client = support.Client(app["api_base_url"], app_key=app["app_key"],
                                        secret=app["api_secret"])
                uid = client.guest().data["user"]["id"]
                self.assertIsInstance(client.get("/api/region_list").raw_data, list)
            finally:
                self._stop(proc)
            nodes = json.dumps([{"type": "shadowsocks", "port": 18999, "password": "p2"}])
            proc, port = self._start(d, "--local-nodes", nodes)
            try:
                client.url = f"http://127.0.0.1:{port}"
                a = client.get("/api/get_userinfo")
                self.assertEqual((a.status, a.data["user"]["id"]), (200, uid))
                # The nodes follow this run's local servers, not the stored ones.
                node = client.get("/api/auto_node_list").data[0]
                self.assertEqual(client.post("/api/start_connect", {"id": node["id"]})
                                 .data["conn_port"], 18999)
            finally:
                self._stop(proc)

    def test_bad_settings_exit_with_a_message(self):
        with tempfile.TemporaryDirectory() as d:
            r = subprocess.run([sys.executable, "-m", "server.api_server", "--port", "0",
                                "--api-secret", "short"], cwd=REPO, capture_output=True, timeout=10)
            self.assertEqual(r.returncode, 2)
            self.assertIn(b"api_secret", r.stderr)
            self.assertFalse(os.listdir(d))


if __name__ == "__main__":
    unittest.main()
