import unittest

from server.tests.support import Running


class OwnershipTest(unittest.TestCase):
    """Ids in a body (device, order, node) must belong to the caller."""

    def setUp(self):
        self.srv = Running()
        self.alice = self.srv.client(device_id="alice-mac")
        self.alice.login("13800000001")
        self.alice_phone = self.srv.client(device_id="alice-phone", platform="ios")
        self.alice_phone.login("13800000001")
        self.bob = self.srv.client(device_id="bob-mac")
        self.bob.login("13800000002")

    def tearDown(self):
        self.srv.stop()

    def _devices(self, client):
        return {d["device_id"]: d for d in client.get("/api/device_list").data}

    def test_device_list_marks_the_caller(self):
        devices = self._devices(self.alice)
        self.assertEqual(set(devices), {"alice-mac", "alice-phone"})
        self.assertEqual(devices["alice-mac"]["is_self"], 1)
        self.assertEqual(devices["alice-phone"]["is_self"], 0)

    def test_another_users_device_cannot_be_removed(self):
        bobs = self._devices(self.bob)["bob-mac"]["id"]
        a = self.alice.post("/api/revoke_device", {"id": str(bobs)})
        self.assertEqual(a.code, 40400)
        self.assertEqual(self.bob.get("/api/get_userinfo").status, 200)

    def test_own_other_device_is_removed_and_signed_out(self):
        phone = self._devices(self.alice)["alice-phone"]["id"]
        self.assertEqual(self.alice.post("/api/revoke_device", {"id": str(phone)}).code, 0)
        self.assertEqual(self.alice_phone.get("/api/get_userinfo").status, 401)
        self.assertEqual(set(self._devices(self.alice)), {"alice-mac"})

    def test_current_device_and_bad_ids_are_refused(self):
        own = self._devices(self.alice)["alice-mac"]["id"]
        for body, code in (({"id": str(own)}, 40001), ({"id": "x"}, 40400), ({}, 40400)):
            with self.subTest(body=body):
                self.assertEqual(self.alice.post("/api/revoke_device", body).code, code)

    def test_another_users_order_reads_as_missing(self):
        oid = self.bob.post("/api/pay_client", {"vip_id": 1, "pay_type": "wechat"}).data["order_id"]
        self.assertEqual(self.alice.post("/api/order_query", {"oid": oid}).code, 40400)
        self.assertEqual(self.bob.post("/api/order_query", {"oid": oid}).code, 0)
        self.assertEqual(self.alice.get("/api/order_list").data, [])

    def test_nodes_outside_the_membership_are_refused(self):
        # Alice is VIP: British (SVIP) nodes are not hers; Bob (SVIP) may use them.
        self.assertEqual(self.alice.post("/api/start_connect", {"id": 701}).code, 40043)
        self.assertEqual(self.bob.post("/api/start_connect", {"id": 701}).code, 0)
        self.assertEqual(self.alice.post("/api/start_connect", {"id": 99999}).code, 40400)

    def test_feedback_lists_only_the_callers_items(self):
        self.bob.post("/api/feedback_commit", {"type": "其他问题", "content": "bob's"})
        self.assertEqual(self.alice.get("/api/feedback_list").data, [])

    def test_device_limit_signs_out_the_oldest_device(self):
        # A VIP account keeps 3 devices; the fourth log-in ends the least recently seen one.
        third = self.srv.client(device_id="alice-ipad")
        third.login("13800000001")
        self.alice.get("/api/get_userinfo")
        fourth = self.srv.client(device_id="alice-work")
        fourth.login("13800000001")
        self.assertEqual(self.alice_phone.get("/api/get_userinfo").status, 401)
        for c in (self.alice, third, fourth):
            self.assertEqual(c.get("/api/get_userinfo").status, 200)
        self.assertIn("3", self.alice.get("/api/device_rule").data["value"])


if __name__ == "__main__":
    unittest.main()
