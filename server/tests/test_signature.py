import json
import time
import unittest

from server.api_server import crypto
from server.tests.support import SECRET, Running


class SignatureCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.srv = Running()

    @classmethod
    def tearDownClass(cls):
        cls.srv.stop()

    def setUp(self):
        self.client = self.srv.client()

    def test_good_request_passes(self):
        a = self.client.get("/api/region_list")
        self.assertEqual((a.status, a.code), (200, 0))

    def test_refusals_are_403_with_a_message(self):
        now_ms = int(time.time() * 1000)
        cases = {
            "wrong signature": {"X-App-Sg": "0" * 32},
            "missing signature": {"X-App-Sg": ""},
            "wrong app key": {"X-App-Key": "someoneelseskey1"},
            "stale time stamp": {"X-App-Ts": str(now_ms - 301_000)},
            "future time stamp": {"X-App-Ts": str(now_ms + 301_000)},
            "time stamp not a number": {"X-App-Ts": "12ab"},
        }
        for name, headers in cases.items():
            with self.subTest(name):
                a = self.client.get("/api/region_list", headers=headers)
                self.assertEqual(a.status, 403)
                self.assertEqual(a.code, 403)
                self.assertTrue(a.msg)

    def test_a_shifted_time_stamp_must_be_signed_as_sent(self):
        # The signature covers the time stamp: changing it alone is refused.
        ts = str(int(time.time() * 1000) - 5000)
        h = self.client.headers(ts=ts)
        self.assertEqual(self.client.get("/api/region_list", headers=h).status, 200)
        h["X-App-Ts"] = str(int(ts) + 1)
        self.assertEqual(self.client.get("/api/region_list", headers=h).status, 403)

    def test_time_stamp_inside_the_window_passes(self):
        ts = int(time.time() * 1000) - 290_000
        a = self.client.get("/api/region_list", headers=self.client.headers(ts=ts))
        self.assertEqual(a.status, 200)

    def test_same_signature_twice_is_accepted(self):
        h = self.client.headers()
        self.assertEqual(self.client.get("/api/region_list", headers=h).status, 200)
        self.assertEqual(self.client.get("/api/bulletin_list", headers=h).status, 200)

    def test_empty_fields_sign_time_stamp_and_secret_only(self):
        bare = self.srv.client(device_id="", platform="", channel="")
        ts = str(int(time.time() * 1000))
        h = bare.headers(ts=ts)
        self.assertEqual(h["X-App-Sg"], crypto.request_signature("", bare.app_key, "", "", ts, SECRET))
        self.assertEqual(bare.get("/api/region_list", headers=h).status, 200)

    def test_device_name_is_not_signed_and_may_be_chinese(self):
        c = self.srv.client(device_id="dev-cn", device_name="张三的 MacBook")
        self.assertEqual(c.guest().code, 0)
        names = [d["device_name"] for d in c.get("/api/device_list").data]
        self.assertEqual(names, ["张三的 MacBook"])

    def test_unknown_path_and_wrong_method(self):
        self.assertEqual(self.client.get("/api/nope").status, 404)
        self.assertEqual(self.client.post("/api/region_list").status, 405)

    def test_signed_requests_are_listed_for_tests_without_secrets(self):
        self.srv.hook("POST", "reset")
        self.srv.client(channel="guanwang").get("/api/region_list")
        self.client.get("/api/region_list", headers={"X-App-Sg": "0" * 32})
        status, body, _ = self.srv.hook("GET", "api_requests")
        self.assertEqual(status, 200)
        listed = json.loads(body)
        self.assertEqual(listed, [{"path": "/api/region_list", "method": "GET", "channel": "guanwang",
                                   "platform": "macos", "device_id": "qz_602652631_3", "body": {}}])


if __name__ == "__main__":
    unittest.main()
