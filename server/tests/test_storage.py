import base64
import json
import time
import unittest
import uuid
import zlib
from urllib.parse import quote

from server.api_server.storage import upload_token
from server.api_server.storage.etag import etag
from server.tests.support import BUCKET, QN_AK, QN_SK, Running, raw_request


def app_token(key, bucket=BUCKET, deadline=None, sk=QN_SK, ak=QN_AK):
    """The token the way the app builds it: padding kept, scope bucket:key."""
    return upload_token.make(ak, sk, f"{bucket}:{key}" if key is not None else bucket,
                             int(time.time()) + 3600 if deadline is None else deadline)


def form_body(fields: dict, file_name="shot.png", content=b"PNGDATA"):
    boundary = uuid.uuid4().hex
    out = b""
    for name, value in fields.items():
        out += (f'--{boundary}\r\nContent-Disposition: form-data; name="{name}"\r\n\r\n'
                f"{value}\r\n").encode("utf-8")
    if content is not None:
        out += (f'--{boundary}\r\nContent-Disposition: form-data; name="file"; '
                f'filename="{file_name}"\r\nContent-Type: image/png\r\n\r\n').encode("utf-8")
        out += content + b"\r\n"
    out += f"--{boundary}--\r\n".encode()
    return out, {"Content-Type": f"multipart/form-data; boundary={boundary}"}


class UploadTokenTest(unittest.TestCase):
    def test_content_hash_matches_the_service(self):
        # Published value for an empty file.
        self.assertEqual(etag(b""), "Fto5o-5ea0sNMlW_75VgGJCv2AcJ")
        self.assertTrue(etag(b"x" * (4 << 20 | 1)).startswith("l"))   # 0x96 prefix: two blocks

    def test_token_checks(self):
        from server.tests.support import make_settings
        s = make_settings()
        now = time.time()
        good = app_token("feedback/1_a.png")
        policy = upload_token.verify(good, s, now)
        self.assertEqual(policy["scope"], f"{BUCKET}:feedback/1_a.png")
        self.assertEqual(upload_token.key_for(policy, None), "feedback/1_a.png")
        ak, sig, enc = good.split(":")
        cases = {
            "wrong secret": (app_token("k", sk="x" * 40), "bad token"),
            "wrong access key": (app_token("k", ak="y" * 40), "bad token"),
            "tampered policy": (f"{ak}:{sig}:{enc[:-4]}AAAA", "bad token"),
            "expired": (app_token("k", deadline=int(now) - 1), "expired token"),
            "other bucket": (app_token("k", bucket="other"), "incorrect bucket name"),
            "not a token": ("abc", "bad token"),
        }
        for name, (token, msg) in cases.items():
            with self.subTest(name):
                with self.assertRaises(upload_token.TokenError) as err:
                    upload_token.verify(token, s, now)
                self.assertEqual(str(err.exception), msg)
        # A signature without its base64 padding still verifies.
        self.assertTrue(upload_token.verify(f"{ak}:{sig.rstrip('=')}:{enc}", s, now))
        with self.assertRaises(upload_token.TokenError):
            upload_token.key_for(policy, "feedback/other.png")


class UploadEndpointsTest(unittest.TestCase):
    def setUp(self):
        self.srv = Running()
        self.upload = self.srv.url + self.srv.ctx.settings.upload_path
        self.files = self.srv.url + self.srv.ctx.settings.files_path

    def tearDown(self):
        self.srv.stop()

    def _form(self, fields, **kw):
        body, headers = form_body(fields, **kw)
        status, raw, _ = raw_request(self.upload, "POST", body, headers)
        return status, json.loads(raw)

    def test_form_upload_stores_and_serves_the_object(self):
        key = "feedback/1718000000000_截图.png"
        content = b"\x89PNG" + bytes(range(256)) * 10
        status, answer = self._form({"token": app_token(key), "key": key,
                                     "crc32": zlib.crc32(content)}, content=content)
        self.assertEqual(status, 200, answer)
        self.assertEqual(answer, {"hash": etag(content), "key": key})
        status, served, headers = raw_request(self.files + "/" + quote(key))
        self.assertEqual((status, served), (200, content))
        self.assertEqual(headers["Content-Type"], "image/png")
        listed = json.loads(self.srv.hook("GET", "uploads")[1])
        self.assertEqual([(u["key"], u["size"]) for u in listed], [(key, len(content))])

    def test_form_upload_refusals(self):
        key = "feedback/a.png"
        cases = [
            ("no token", {"key": key}, {}, 401),
            ("bad token", {"token": app_token(key, sk="z" * 40), "key": key}, {}, 401),
            ("expired", {"token": app_token(key, deadline=1), "key": key}, {}, 401),
            ("key outside scope", {"token": app_token(key), "key": "feedback/b.png"}, {}, 400),
            ("no file", {"token": app_token(key), "key": key}, {"content": None}, 400),
            ("crc mismatch", {"token": app_token(key), "key": key, "crc32": 1}, {}, 406),
        ]
        for name, fields, kw, status in cases:
            with self.subTest(name):
                got, answer = self._form(fields, **kw)
                self.assertEqual(got, status, answer)
                self.assertIn("error", answer)
        self.assertEqual(raw_request(self.files + "/" + key)[0], 404)

    def test_bucket_scope_creates_but_does_not_replace(self):
        token = app_token(None)
        self.assertEqual(self._form({"token": token, "key": "k"}, content=b"one")[0], 200)
        self.assertEqual(self._form({"token": token, "key": "k"}, content=b"one")[0], 200)
        self.assertEqual(self._form({"token": token, "key": "k"}, content=b"two")[0], 614)
        self.assertEqual(self._form({"token": app_token("k"), "key": "k"}, content=b"two")[0], 200)

    def _mp(self, method, suffix, token, body=b"", headers=None):
        h = {"Authorization": "UpToken " + token}
        h.update(headers or {})
        status, raw, _ = raw_request(self.upload + suffix, method, body, h)
        return status, json.loads(raw) if raw else None

    def test_multipart_upload_joins_the_parts_in_order(self):
        key = "feedback/big.bin"
        token = app_token(key)
        enc = base64.urlsafe_b64encode(key.encode()).decode()
        base = f"/buckets/{BUCKET}/objects/{enc}/uploads"
        status, init = self._mp("POST", base, token)
        self.assertEqual(status, 200, init)
        uid = init["uploadId"]
        chunks = [b"a" * (4 << 20), b"b" * 1000]
        parts = []
        for number in (2, 1):   # parts may arrive in any order
            status, part = self._mp("PUT", f"{base}/{uid}/{number}", token, chunks[number - 1])
            self.assertEqual(status, 200, part)
            parts.append({"partNumber": number, "etag": part["etag"]})
        listed = self._mp("GET", f"{base}/{uid}", token)[1]
        self.assertEqual([p["partNumber"] for p in listed["parts"]], [1, 2])
        bad = json.dumps({"parts": parts}).encode()   # descending: refused
        self.assertEqual(self._mp("POST", f"{base}/{uid}", token, bad)[0], 400)
        good = json.dumps({"parts": sorted(parts, key=lambda p: p["partNumber"]),
                           "fname": "big.bin"}).encode()
        status, done = self._mp("POST", f"{base}/{uid}", token, good)
        self.assertEqual((status, done["key"]), (200, key))
        self.assertEqual(raw_request(self.files + "/" + key)[1], b"".join(chunks))
        self.assertEqual(self._mp("POST", f"{base}/{uid}", token, good)[0], 612)

    def test_multipart_refusals(self):
        key = "feedback/x.bin"
        enc = base64.urlsafe_b64encode(key.encode()).decode()
        base = f"/buckets/{BUCKET}/objects/{enc}/uploads"
        self.assertEqual(self._mp("POST", base, app_token(key, sk="q" * 40))[0], 401)
        self.assertEqual(self._mp("POST", f"/buckets/other/objects/{enc}/uploads",
                                  app_token(key))[0], 400)
        other = base64.urlsafe_b64encode(b"feedback/y.bin").decode()
        self.assertEqual(self._mp("POST", f"/buckets/{BUCKET}/objects/{other}/uploads",
                                  app_token(key))[0], 400)
        token = app_token(key)
        uid = self._mp("POST", base, token)[1]["uploadId"]
        self.assertEqual(self._mp("PUT", f"{base}/{uid}/1", token, b"data",
                                  {"Content-MD5": "0" * 32})[0], 400)
        self.assertEqual(self._mp("PUT", f"{base}/nope/1", token, b"data")[0], 612)
        self.assertEqual(self._mp("PUT", f"{base}/{uid}/0", token, b"data")[0], 400)
        self.assertEqual(self._mp("DELETE", f"{base}/{uid}", token)[0], 200)
        self.assertEqual(self._mp("PUT", f"{base}/{uid}/1", token, b"data")[0], 612)


if __name__ == "__main__":
    unittest.main()


class HttpFramingTest(unittest.TestCase):
    def setUp(self):
        self.srv = Running()

    def tearDown(self):
        self.srv.stop()

    def test_chunked_upload_body_is_read(self):
        import http.client
        from urllib.parse import urlsplit
        body, headers = form_body({"token": app_token("c.bin"), "key": "c.bin"}, content=b"xyz" * 5000)
        conn = http.client.HTTPConnection(urlsplit(self.srv.url).netloc, timeout=10)
        conn.request("POST", self.srv.ctx.settings.upload_path,
                     body=iter([body[:1000], body[1000:]]), headers=headers, encode_chunked=True)
        r = conn.getresponse()
        self.assertEqual((r.status, json.loads(r.read())["key"]), (200, "c.bin"))
        conn.close()

    def test_oversized_api_body_is_refused(self):
        status, _, _ = raw_request(self.srv.url + "/api/feedback_commit", "POST",
                                   b"{" + b" " * (2 << 20) + b"}",
                                   {"Content-Type": "application/json"})
        self.assertEqual(status, 413)
