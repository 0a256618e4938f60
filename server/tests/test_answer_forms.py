import json
import time
import unittest

from server.api_server import crypto
from server.tests.support import SECRET, Running


class AnswerFormsTest(unittest.TestCase):
    def setUp(self):
        self.srv = Running(answer_forms={"/api/region_list": "plain",
                                         "/api/bulletin_list": "text"})
        self.client = self.srv.client()

    def tearDown(self):
        self.srv.stop()

    def test_forms_per_path(self):
        enc = self.client.get("/api/vip_types")
        self.assertIsInstance(enc.raw_data, str)
        self.assertEqual(json.loads(crypto.decrypt_text(enc.raw_data, SECRET)), enc.data)
        plain = self.client.get("/api/region_list")
        self.assertIsInstance(plain.raw_data, list)
        text = self.client.get("/api/bulletin_list")
        self.assertIsInstance(json.loads(text.raw_data), list)

    def test_forced_answer_applies_once_to_its_path(self):
        self.srv.hook("POST", "force", {"path": "/api/vip_types", "code": 500, "msg": ""})
        self.assertEqual(self.client.get("/api/region_list").code, 0)   # other path untouched
        forced = self.client.get("/api/vip_types")
        self.assertEqual((forced.status, forced.code, forced.msg, forced.data), (200, 500, "", None))
        self.assertEqual(self.client.get("/api/vip_types").code, 0)

    def test_forced_status_form_and_alert(self):
        self.srv.hook("POST", "force", {"path": "/api/app_config", "status": 404,
                                        "msg": "not here"})
        a = self.client.get("/api/app_config")
        self.assertEqual((a.status, a.code, a.msg), (404, 404, "not here"))
        self.srv.hook("POST", "force", {"form": "plain", "alert": "线路繁忙", "times": 2})
        for _ in range(2):
            a = self.client.get("/api/vip_types")
            self.assertIsInstance(a.raw_data, list)
            self.assertEqual(a.alert, "线路繁忙")
        self.assertIsInstance(self.client.get("/api/vip_types").raw_data, str)

    def test_forced_delay_holds_the_answer(self):
        self.srv.hook("POST", "force", {"path": "/api/vip_types", "delay_ms": 300})
        started = time.monotonic()
        self.assertEqual(self.client.get("/api/vip_types").code, 0)
        self.assertGreaterEqual(time.monotonic() - started, 0.3)

    def test_forced_success_code_keeps_the_real_answer(self):
        expected = self.client.get("/api/vip_types").data
        self.srv.hook("POST", "force", {"path": "/api/vip_types", "success_code": 200})
        a = self.client.get("/api/vip_types")
        self.assertEqual((a.code, a.data), (200, expected))
        self.assertEqual(self.client.get("/api/vip_types").code, 0)

    def test_bad_force_specs_are_refused(self):
        for order in ({"form": "xml"}, {"path": "/x"}, {"status": 99}, {"times": 0}, {"delay_ms": 10_001},
                      {"success_code": 1}):
            with self.subTest(order=order):
                self.assertEqual(self.srv.hook("POST", "force", order)[0], 400)

    def test_reset_restores_the_seed(self):
        c = self.srv.client()
        c.guest()
        c.post("/api/feedback_commit", {"type": "连接问题", "content": "连不上"})
        self.srv.hook("POST", "force", {"code": 1})
        self.assertEqual(self.srv.hook("POST", "reset")[0], 200)
        self.assertEqual(json.loads(self.srv.hook("GET", "feedback")[1]), [])
        self.assertEqual(c.get("/api/get_userinfo").status, 401)
        self.assertEqual(c.get("/api/vip_types").code, 0)


if __name__ == "__main__":
    unittest.main()
