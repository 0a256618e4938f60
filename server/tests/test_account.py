import unittest

from server.tests.support import PASSWORD, Running, last_code, register


class AccountTest(unittest.TestCase):
    def setUp(self):
        self.srv = Running()

    def tearDown(self):
        self.srv.stop()

    def test_guest_is_one_user_per_device(self):
        a = self.srv.client(device_id="dev-a").guest()
        again = self.srv.client(device_id="dev-a").guest()
        other = self.srv.client(device_id="dev-b").guest()
        self.assertEqual(a.code, 0)   # the app takes only 0 as success here
        self.assertEqual(a.data["user"]["id"], again.data["user"]["id"])
        self.assertNotEqual(a.data["user"]["id"], other.data["user"]["id"])
        self.assertEqual(a.data["user"]["vip_level"], 50)
        self.assertEqual(self.srv.client(device_id="").get("/api/yk_login").code, 40001)

    def test_register_then_password_and_code_login(self):
        client = self.srv.client()
        a = register(self.srv, client, "13911112222")
        self.assertEqual(a.code, 0)
        self.assertEqual(a.data["user"]["account"], "13911112222")
        self.assertEqual(client.login("13911112222", "wrong-pass").code, 40003)
        client.post("/api/send_code", {"account": "13911112222"})
        code = last_code(self.srv, "13911112222")
        first = client.post("/api/login_code", {"account": "13911112222", "code": code})
        self.assertEqual(first.code, 0)
        self.assertTrue(first.data["token"])
        reused = client.post("/api/login_code", {"account": "13911112222", "code": code})
        self.assertEqual(reused.code, 40005)

    def test_registration_refusals(self):
        client = self.srv.client()
        cases = [
            ({"account": "12345", "pwd": PASSWORD, "code": "000000"}, 40002),
            ({"account": "a@b.cn", "pwd": "12345", "code": "000000"}, 40002),
            ({"account": "13800000001", "pwd": PASSWORD, "code": "000000"}, 40009),
            ({"account": "a@b.cn", "pwd": PASSWORD, "code": "000000"}, 40005),
        ]
        for body, code in cases:
            with self.subTest(body=body):
                self.assertEqual(client.post("/api/register_code", body).code, code)

    def test_code_sending_is_rate_limited(self):
        self.srv.ctx.settings.send_code_interval = 60
        client = self.srv.client()
        self.assertEqual(client.post("/api/send_code", {"account": "a@b.cn"}).code, 0)
        self.assertEqual(client.post("/api/send_code", {"account": "a@b.cn"}).code, 40029)
        self.assertEqual(client.post("/api/send_code", {"account": "bad"}).code, 40002)

    def test_wrong_codes_use_the_code_up(self):
        client = self.srv.client()
        client.post("/api/send_code", {"account": "13800000001"})
        code = last_code(self.srv, "13800000001")
        wrong = "000000" if code != "000000" else "111111"
        for _ in range(5):
            client.post("/api/login_code", {"account": "13800000001", "code": wrong})
        self.assertEqual(client.post("/api/login_code",
                                     {"account": "13800000001", "code": code}).code, 40005)

    def test_reset_password_ends_every_session(self):
        client = self.srv.client()
        client.login("13800000001")
        client.post("/api/send_code", {"account": "13800000001"})
        a = client.post("/api/reset_pwd", {"account": "13800000001", "pwd": "new-pass-9",
                                           "code": last_code(self.srv, "13800000001")})
        self.assertEqual(a.code, 0)
        self.assertEqual(client.get("/api/get_userinfo").status, 401)
        self.assertEqual(client.login("13800000001", "new-pass-9").code, 0)

    def test_guest_binds_an_account_and_keeps_its_id(self):
        client = self.srv.client(device_id="bind-dev")
        uid = client.guest().data["user"]["id"]
        client.post("/api/send_code", {"account": "bind@example.com"})
        a = client.post("/api/yk_bind", {"account": "bind@example.com", "pwd": PASSWORD,
                                         "code": last_code(self.srv, "bind@example.com")})
        self.assertEqual(a.code, 0)
        info = client.get("/api/get_userinfo").data["user"]
        self.assertEqual((info["id"], info["email"]), (uid, "bind@example.com"))
        self.assertEqual(client.post("/api/yk_bind", {}).code, 40006)
        # The device now gets a fresh guest, not the bound account.
        self.assertNotEqual(self.srv.client(device_id="bind-dev").guest().data["user"]["id"], uid)
        self.assertEqual(self.srv.client().login("bind@example.com").code, 0)

    def test_revoke_account_removes_the_user(self):
        client = self.srv.client()
        register(self.srv, client, "gone@example.com")
        self.assertEqual(client.post("/api/revoke_account").code, 0)
        self.assertEqual(client.get("/api/get_userinfo").status, 401)
        self.assertEqual(self.srv.client().login("gone@example.com").code, 40003)

    def test_checkin_once_a_day_adds_free_time(self):
        client = self.srv.client()
        client.guest()
        before = client.get("/api/get_userinfo").data["user"]
        self.assertNotEqual(before["today_checkin_bonus"], 0)
        self.assertEqual(client.get("/api/checkin_bonus").code, 0)
        after = client.get("/api/get_userinfo").data["user"]
        self.assertEqual(after["today_checkin_bonus"], 0)
        free = lambda u: next(e for e in u["info"] if e["vip_level"] == 50)["expire_at"]  # noqa: E731
        self.assertEqual(free(after) - free(before), 3600)
        self.assertNotEqual(client.get("/api/checkin_bonus").code, 0)

    def test_user_view_reports_the_best_active_membership(self):
        client = self.srv.client()
        user = client.login("13800000002").data["user"]
        self.assertEqual(user["vip_level"], 200)
        self.assertEqual({e["vip_level"] for e in user["info"]}, {50, 200})
        lapsed = self.srv.client().login("lapsed@example.com").data["user"]
        self.assertEqual(lapsed["vip_level"], 100)   # none active: the highest, with its past date


if __name__ == "__main__":
    unittest.main()
