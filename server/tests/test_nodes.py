import unittest
import json

from server.tests.support import Running

LOCAL = [{"type": "shadowsocks", "host": "127.0.0.1", "port": 18388,
          "method": "aes-256-gcm", "password": "local-pass"}]


class NodeAccessTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.srv = Running(local_nodes=LOCAL)
        cls.vip = cls.srv.client(device_id="vip")
        cls.vip.login("13800000001")
        cls.svip = cls.srv.client(device_id="svip")
        cls.svip.login("13800000002")
        cls.lapsed = cls.srv.client(device_id="lapsed")
        cls.lapsed.login("lapsed@example.com")
        cls.guest = cls.srv.client(device_id="guest")
        cls.guest.guest()

    @classmethod
    def tearDownClass(cls):
        cls.srv.stop()

    def test_membership_decides_the_answer(self):
        cases = [
            ("guest, free line", self.guest, "/api/node_list_free", "HK", 0),
            ("guest, paid line", self.guest, "/api/node_list", "HK", 40041),
            ("VIP, VIP line", self.vip, "/api/node_list", "hk", 0),
            ("VIP, SVIP line", self.vip, "/api/node_list", "GB", 40043),
            ("SVIP, SVIP line", self.svip, "/api/node_list", "GB", 0),
            ("lapsed VIP, VIP line", self.lapsed, "/api/node_list", "JP", 40042),
            ("lapsed VIP, free line", self.lapsed, "/api/node_list_free", "JP", 40042),
            ("unknown region", self.vip, "/api/node_list", "ZZ", 40400),
            ("no free line there", self.vip, "/api/node_list_free", "GB", 40400),
        ]
        for name, client, path, iso, code in cases:
            with self.subTest(name):
                self.assertEqual(client.post(path, {"iso_code": iso}).code, code)

    def test_used_up_free_time(self):
        guest = self.srv.client(device_id="used-up")
        uid = guest.guest().data["user"]["id"]
        self.srv.hook("POST", "membership", {"user_id": uid, "level": 50, "expire_in": -1})
        self.assertEqual(guest.post("/api/node_list_free", {"iso_code": "HK"}).code, 40044)
        self.assertEqual(guest.get("/api/auto_node_list").code, 40044)

    def test_alert_rides_on_some_regions(self):
        self.assertTrue(self.vip.post("/api/node_list", {"iso_code": "US"}).alert)
        self.assertIsNone(self.vip.post("/api/node_list", {"iso_code": "HK"}).alert)

    def test_start_connect_points_at_the_local_node(self):
        node = self.vip.post("/api/node_list", {"iso_code": "HK"}).data[0]
        self.assertNotIn("wg_key", node)    # lists carry no credentials
        a = self.vip.post("/api/start_connect", {"id": node["id"]})
        self.assertEqual(a.code, 0)
        self.assertEqual({k: a.data[k] for k in ("conn_host", "conn_port", "wg_key", "cipher",
                                                 "node_type_client")},
                         {"conn_host": "127.0.0.1", "conn_port": 18388, "wg_key": "local-pass",
                          "cipher": "aes-256-gcm", "node_type_client": "shadowsocks"})
        self.assertIsInstance(a.data["connect_id"], int)

    def test_auto_list_by_level(self):
        svip = self.svip.get("/api/auto_node_list").data
        free = self.guest.get("/api/auto_node_list").data
        self.assertTrue(svip and free)
        nodes = {n["id"]: n for n in self.srv.ctx.store.data["nodes"]}
        self.assertTrue(all(nodes[n["id"]]["tier"] == "paid" for n in svip))
        self.assertTrue(all(nodes[n["id"]]["tier"] == "free" for n in free), free)
        for n in free:
            self.assertEqual(self.guest.post("/api/start_connect", {"id": str(n["id"])}).code, 0)

    def test_region_lists(self):
        full = self.guest.get("/api/region_list").data
        free = self.guest.get("/api/region_list_free").data
        self.assertEqual(len(full), 10)
        self.assertEqual({r["iso_code"] for r in free}, {"HK", "JP", "US"})
        self.assertTrue(all(isinstance(r["id"], int) and r["country_name"] for r in full))
        self.assertEqual(full[0]["level_desc"], {"name": "VIP", "type": 1})


class PlaceholderNodesTest(unittest.TestCase):
    def test_without_local_nodes_both_kinds_appear(self):
        srv = Running()
        try:
            kinds = {n["type"] for n in srv.ctx.store.data["nodes"]}
            self.assertEqual(kinds, {"shadowsocks", "trojan"})
            c = srv.client()
            c.login("13800000001")
            a = c.post("/api/start_connect", {"id": 102})
            self.assertEqual((a.data["node_type_client"], a.data["cipher"]), ("trojan", None))
            self.assertTrue(a.data["sni"])
        finally:
            srv.stop()


if __name__ == "__main__":
    unittest.main()


class RequestLogTest(unittest.TestCase):
    def test_requests_are_listed_in_order_with_bodies_until_reset(self):
        srv = Running()
        try:
            guest = srv.client(device_id="log")
            guest.guest()
            srv.client(device_id="log2").post("/api/login_pwd", {"account": "13800000001", "pwd": "secret-pw"})
            guest.post("/api/node_list_free", {"iso_code": "HK"})
            guest.get("/api/auto_node_list")
            status, body, _ = srv.hook("GET", "api_requests")
            self.assertEqual(status, 200)
            seen = [(r["method"], r["path"], r["body"]) for r in json.loads(body)]
            self.assertNotIn(b"secret-pw", body)
            self.assertEqual(seen[-2:], [("POST", "/api/node_list_free", {"iso_code": "HK"}),
                                         ("GET", "/api/auto_node_list", {})])
            srv.hook("POST", "reset")
            self.assertEqual(json.loads(srv.hook("GET", "api_requests")[1]), [])
        finally:
            srv.stop()
