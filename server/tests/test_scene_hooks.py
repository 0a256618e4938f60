import json
import unittest

from server.tests.support import Running


class SceneHooksTest(unittest.TestCase):
    def setUp(self):
        self.srv = Running()

    def tearDown(self):
        self.srv.stop()

    def session(self, **body):
        status, raw, _ = self.srv.hook("POST", "session", body)
        return status, json.loads(raw.decode("utf-8"))

    def test_a_session_signs_an_account_in_on_its_device(self):
        for device in ("qz_scene_a", "qz_scene_b"):
            status, answer = self.session(account="13800000002", device_id=device, device_name=device,
                                          platform="android")
            self.assertEqual(status, 200)
        c = self.srv.client()
        c.token = answer["token"]
        devices = c.get("/api/device_list").data
        self.assertEqual([(d["device_id"], d["is_self"]) for d in devices], [("qz_scene_a", 0), ("qz_scene_b", 1)])

    def test_without_an_account_the_device_is_a_guest(self):
        status, answer = self.session(device_id="qz_scene_guest")
        self.assertEqual(status, 200)
        c = self.srv.client()
        c.token = answer["token"]
        self.assertEqual(c.get("/api/get_userinfo").code, 0)

    def test_bad_sessions_are_refused(self):
        self.assertEqual(self.session(account="13800000002")[0], 400)
        self.assertEqual(self.session(account="nobody", device_id="x")[0], 404)

    def test_unforce_drops_every_queued_answer(self):
        self.srv.hook("POST", "force", {"path": "/api/vip_types", "code": 500, "times": 3})
        self.srv.hook("POST", "unforce", {})
        self.assertEqual(self.srv.client().get("/api/vip_types").code, 0)
