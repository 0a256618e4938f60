"""Feedback, app configuration, update check, bulletins and pages."""

import json
import unittest

from server.tests.support import Running, raw_request


class FeedbackTest(unittest.TestCase):
    def setUp(self):
        self.srv = Running()
        self.client = self.srv.client()
        self.client.guest()

    def tearDown(self):
        self.srv.stop()

    def test_commit_and_list(self):
        urls = ["http://127.0.0.1/files/feedback/1_a.png", "http://127.0.0.1/files/feedback/2_b.png"]
        a = self.client.post("/api/feedback_commit",
                             {"type": "充值问题", "content": "  未到账  ", "img_url": json.dumps(urls)})
        self.assertEqual(a.code, 0)
        self.client.post("/api/feedback_commit", {"type": "其他问题", "content": "建议"})
        items = self.client.get("/api/feedback_list").data
        self.assertEqual([i["content"] for i in items], ["未到账", "建议"])
        self.assertEqual(json.loads(items[0]["img_url"]), urls)
        self.assertIsNone(items[1]["img_url"])
        for key in ("id", "user_id", "status"):
            self.assertIsInstance(items[0][key], int)
        for key in ("type", "content", "created_at", "updated_at"):
            self.assertIsInstance(items[0][key], str)
        self.assertEqual(len(json.loads(self.srv.hook("GET", "feedback")[1])), 2)

    def test_refusals(self):
        cases = [{"type": "连接问题", "content": " \n "}, {"type": "bug", "content": "x"},
                 {"type": "连接问题", "content": "x", "img_url": "not json"},
                 {"type": "连接问题", "content": "x", "img_url": json.dumps(["javascript:x"])}]
        for body in cases:
            with self.subTest(body=body):
                self.assertEqual(self.client.post("/api/feedback_commit", body).code, 40002)


class ConfigAndUpdateTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.srv = Running(offer_update=True, latest_version="1.2.0", min_version="1.0.0", changelog="修复问题")
        cls.client = cls.srv.client()

    @classmethod
    def tearDownClass(cls):
        cls.srv.stop()

    def test_app_config_points_at_this_server(self):
        cfg = self.client.get("/api/app_config").data
        self.assertEqual(cfg["qn_domain_https"], self.srv.url + "/files")
        self.assertEqual(cfg["qn_bucket"], self.srv.ctx.settings.qiniu_bucket)
        self.assertIsInstance(json.loads(cfg["privilege"]), dict)   # a text holding JSON
        for key in ("invite_url", "customer_address", "tutorial_url", "delete_url",
                    "agreement_url", "privacy_url"):
            with self.subTest(key=key):
                self.assertEqual(raw_request(cfg[key])[0], 200)

    def test_update_check(self):
        cases = [("1.0.5", 1, False), ("0.9", 1, True), ("1.2.0", 0, False),
                 ("1.10.0", 0, False)]
        for version, has, force in cases:
            with self.subTest(version=version):
                d = self.client.post("/api/update_version", {"version": version}).data
                self.assertEqual((d["has_update"], d["force_update"]), (has, force))
        self.assertEqual(self.client.post("/api/update_version", {"version": "abc"}).code, 40002)

    def test_no_update_unless_asked(self):
        quiet = Running(latest_version="9.0.0", min_version="8.0.0", changelog="修复问题")
        try:
            d = quiet.client().post("/api/update_version", {"version": "1.0.0"}).data
            self.assertEqual((d["has_update"], d["force_update"], d["changelog"]), (0, False, None))
        finally:
            quiet.stop()

    def test_bulletins_have_texts_and_times(self):
        items = self.client.get("/api/bulletin_list").data
        self.assertTrue(any(b["title"] for b in items))
        self.assertTrue(all(isinstance(b["publish_time"], str) for b in items))


class PagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.srv = Running()

    @classmethod
    def tearDownClass(cls):
        cls.srv.stop()

    def test_customer_service_escapes_the_uid(self):
        status, page, _ = raw_request(self.srv.url + "/pages/customer-service?uid=%3Cscript%3E1")
        self.assertEqual(status, 200)
        self.assertNotIn("<script>1", page.decode())
        self.assertIn("&lt;script&gt;1", page.decode())

    def test_invite_page_talks_to_the_bridge_and_knows_the_caller(self):
        page = raw_request(self.srv.url + "/pages/invite")[1].decode()
        self.assertIn("window.loadInviteInfo", page)
        self.assertIn('"QingsunBridge"', page)
        self.assertIn('"copyToClipboard_"', page)
        self.assertIn('"refreshUserInfo"', page)
        c = self.srv.client()
        c.guest()
        status, me, _ = raw_request(self.srv.url + "/pages/invite/me",
                                    headers={"Authorization": "Bearer " + c.token})
        self.assertEqual(status, 200)
        self.assertTrue(json.loads(me)["invite_code"].startswith("QS"))
        self.assertEqual(raw_request(self.srv.url + "/pages/invite/me")[0], 401)

    def test_unknown_page(self):
        self.assertEqual(raw_request(self.srv.url + "/pages/nope")[0], 404)


if __name__ == "__main__":
    unittest.main()
