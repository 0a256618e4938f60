import re
import unittest
from urllib.parse import parse_qs, urlencode, urlsplit

from server.tests.support import Running, raw_request


class PaymentFlowTest(unittest.TestCase):
    def setUp(self):
        self.srv = Running()
        self.client = self.srv.client()
        self.client.guest()

    def tearDown(self):
        self.srv.stop()

    def _order(self, vip_id=4, pay_type="alipay"):
        a = self.client.post("/api/pay_client", {"vip_id": vip_id, "pay_type": pay_type})
        self.assertEqual(a.code, 0, a.msg)
        return a.data["order_id"], a.data["pay_url"]

    def _status(self, oid):
        return self.client.post("/api/order_query", {"oid": oid}).data["status"]

    def test_checkout_button_pays_and_extends_the_membership(self):
        oid, url = self._order()
        self.assertTrue(url.startswith(self.srv.url + "/pay/checkout?"))
        self.assertEqual(self._status(oid), 0)
        status, page, _ = raw_request(url)
        self.assertEqual(status, 200)
        self.assertIn("确认支付", page.decode())
        form = re.findall(r'name="(oid|t)" value="([^"]*)"', page.decode())
        status, page, _ = raw_request(self.srv.url + "/pay/checkout", "POST",
                                      urlencode(dict(form)).encode(),
                                      {"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(status, 200)
        self.assertIn("支付成功", page.decode())
        self.assertEqual(self._status(oid), 1)
        user = self.client.get("/api/get_userinfo").data["user"]
        self.assertEqual(user["vip_level"], 200)
        svip = next(e for e in user["info"] if e["vip_level"] == 200)
        self.assertAlmostEqual(svip["expire_at"] - self.srv.ctx.clock(), 30 * 86400, delta=5)
        orders = self.client.get("/api/order_list").data
        self.assertEqual([(o["order_id"], o["pay_status"], o["pay_price"]) for o in orders],
                         [(oid, 1, "39.90")])

    def test_order_id_alone_cannot_pay(self):
        oid, url = self._order()
        for token in ("", "guess"):
            status, _, _ = raw_request(self.srv.url + "/pay/checkout", "POST",
                                       urlencode({"oid": oid, "t": token}).encode())
            self.assertEqual(status, 404)
        self.assertEqual(self._status(oid), 0)
        self.assertEqual(parse_qs(urlsplit(url).query)["oid"], [oid])

    def test_paying_twice_extends_once_and_renewals_add_up(self):
        first, _ = self._order(vip_id=1)
        second, _ = self._order(vip_id=1)
        for oid in (first, first, second):
            self.assertEqual(self.srv.hook("POST", "order_paid", {"oid": oid})[0], 200)
        info = self.client.get("/api/get_userinfo").data["user"]["info"]
        vip = next(e for e in info if e["vip_level"] == 100)
        created = self.srv.ctx.store.data["orders"][first]["created_at"]
        self.assertAlmostEqual(vip["expire_at"] - created, 60 * 86400, delta=5)

    def test_hook_pays_the_latest_pending_order(self):
        first, _ = self._order(vip_id=1)
        second, _ = self._order(vip_id=1)
        self.assertEqual(self.srv.hook("POST", "order_paid", {"latest": True})[0], 200)
        self.assertEqual((self._status(first), self._status(second)), (0, 1))
        self.assertEqual(self.srv.hook("POST", "order_paid", {"latest": True})[0], 200)
        self.assertEqual(self._status(first), 1)
        self.assertEqual(self.srv.hook("POST", "order_paid", {"latest": True})[0], 404)

    def test_order_refusals(self):
        for body, code in (({"vip_id": 999, "pay_type": "alipay"}, 40400),
                           ({"vip_id": 1, "pay_type": "paypal"}, 40002),
                           ({"vip_id": "abc", "pay_type": "alipay"}, 40400)):
            with self.subTest(body=body):
                self.assertEqual(self.client.post("/api/pay_client", body).code, code)
        self.assertEqual(self.srv.hook("POST", "order_paid", {"oid": "nope"})[0], 404)

    def test_plans_and_channels_have_the_types_the_app_requires(self):
        plans = self.client.get("/api/vip_types").data
        self.assertEqual({p["group_id"] for p in plans}, {100, 200})
        for p in plans:
            self.assertIsInstance(p["id"], int)
            self.assertIsInstance(p["price"], str)
        keys = [c["key"] for c in self.client.get("/api/pay_channel_groups").data]
        self.assertEqual(keys, ["wechat", "alipay"])


if __name__ == "__main__":
    unittest.main()
