import json
import unittest

from server.api_server import crypto, lenient
from server.tests.support import SECRET, Running, raw_request


def read(client, method, path, body=None):
    """What a tolerant reader takes from one lenient answer: code key and value,
    message key, content type and the decoded data."""
    h = client.headers()
    data = None
    if method == "POST":
        h["Content-Type"] = "application/json"
        data = json.dumps(body or {}).encode()
    status, raw, headers = raw_request(client.url + path, method, data, h)
    envelope = json.loads(raw.decode("utf-8"))
    code_key = next(k for k in lenient.CODE_KEYS if k in envelope)
    msg_key = next(k for k in lenient.MESSAGE_KEYS if k in envelope)
    wire = envelope.get("data")
    form = "plain"
    if isinstance(wire, str):
        try:
            value, form = json.loads(crypto.decrypt_text(wire, SECRET)), "encrypted"
        except ValueError:
            value, form = json.loads(wire), "text"
    else:
        value = wire
    return {"status": status, "code_key": code_key, "code": envelope[code_key], "msg_key": msg_key,
            "type": headers.get("Content-Type", "").split(";")[0], "form": form, "data": value}


class LenientFormsTest(unittest.TestCase):
    def setUp(self):
        self.lenient = Running(lenient=True)
        self.strict = Running()
        self.client = self.lenient.client()
        self.strict_client = self.strict.client()

    def tearDown(self):
        self.lenient.stop()
        self.strict.stop()

    def test_one_list_meets_every_form_and_keeps_its_objects(self):
        want = self.strict_client.get("/api/vip_types").data
        seen = [read(self.client, "GET", "/api/vip_types") for _ in range(24)]
        self.assertEqual({s["code_key"] for s in seen}, set(lenient.CODE_KEYS))
        self.assertEqual({s["code"] for s in seen}, set(lenient.SUCCESS_CODES))
        self.assertEqual({s["msg_key"] for s in seen}, set(lenient.MESSAGE_KEYS))
        self.assertEqual({s["type"] for s in seen}, {"application/json", "text/plain"})
        self.assertEqual({s["form"] for s in seen}, {"encrypted", "plain", "text"})
        for s in seen:
            self.assertTrue(any(not isinstance(item, dict) for item in s["data"]), "a stray element")
            self.assertEqual([item for item in s["data"] if isinstance(item, dict)], want)

    def test_forms_stay_within_what_each_reader_takes(self):
        for _ in range(6):
            self.assertIn(read(self.client, "GET", "/api/yk_login")["code"], (0, "0"))
        self.client.guest()
        nodes = read(self.client, "POST", "/api/node_list_free", {"iso_code": "HK"})["data"]
        node = next(n for n in nodes if isinstance(n, dict))
        self.assertIsInstance(node["connect_id"], str)
        for _ in range(6):
            answer = read(self.client, "POST", "/api/start_connect", {"id": int(node["connect_id"])})
            self.assertNotEqual(answer["form"], "text")
            self.assertIsInstance(answer["data"]["conn_port"], int)
            feedback = read(self.client, "GET", "/api/feedback_list")
            self.assertNotEqual(feedback["form"], "text")
            self.assertTrue(all(isinstance(item, dict) for item in feedback["data"]))

    def test_numbers_as_texts_where_the_reader_reads_them(self):
        regions = [r for r in read(self.client, "GET", "/api/region_list")["data"] if isinstance(r, dict)]
        self.assertTrue(all(isinstance(r["id"], str) and r["id"].isdigit() for r in regions))
        self.assertTrue(all(isinstance(r["level_desc"]["type"], str) for r in regions))
        self.client.guest()
        user = read(self.client, "GET", "/api/get_userinfo")["data"]["user"]
        self.assertIsInstance(user["vip_level"], str)
        self.assertIsInstance(user["id"], int)   # read as a text anyway: left as it is


if __name__ == "__main__":
    unittest.main()
