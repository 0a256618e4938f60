import unittest

from server.api_server.routing import ROUTES
from server.tests.support import Running


class TokenRulesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.srv = Running()

    @classmethod
    def tearDownClass(cls):
        cls.srv.stop()

    def _call(self, client, route):
        return client.call(route.method, route.path, {} if route.method == "POST" else None)

    def test_protected_paths_answer_401_without_or_with_a_bad_token(self):
        protected = [r for r in ROUTES.values() if r.needs_user]
        self.assertGreater(len(protected), 10)
        for token in ("", "not-a-token"):
            client = self.srv.client()
            client.token = token
            for route in protected:
                with self.subTest(path=route.path, token=token):
                    self.assertEqual(self._call(client, route).status, 401)

    def test_public_paths_never_answer_401(self):
        public = [r for r in ROUTES.values() if not r.needs_user]
        for token in ("", "not-a-token"):
            client = self.srv.client(device_id="public-" + token)
            client.token = token
            for route in public:
                with self.subTest(path=route.path, token=token):
                    self.assertNotEqual(self._call(client, route).status, 401)

    def test_logout_ends_the_token(self):
        client = self.srv.client(device_id="logout-dev")
        client.guest()
        self.assertEqual(client.get("/api/get_userinfo").status, 200)
        self.assertEqual(client.get("/api/login_out").code, 0)
        self.assertEqual(client.get("/api/get_userinfo").status, 401)

    def test_a_new_login_on_the_same_device_replaces_the_old_token(self):
        client = self.srv.client(device_id="relogin-dev")
        client.login("13800000001")
        old = client.token
        client.login("13800000001")
        self.assertNotEqual(old, client.token)
        self.assertEqual(client.get("/api/get_userinfo").status, 200)
        client.token = old
        self.assertEqual(client.get("/api/get_userinfo").status, 401)

    def test_state_keeps_only_token_digests(self):
        client = self.srv.client(device_id="digest-dev")
        client.guest()
        with self.srv.ctx.store.lock:
            self.assertNotIn(client.token, self.srv.ctx.store.data["tokens"])


if __name__ == "__main__":
    unittest.main()
