import json
import unittest

from server.api_server import crypto, envelope
from server.api_server.routing import Reply

# Made with: openssl enc -aes-128-cbc -K <hex of secret> -iv <same> -base64
VECTOR_SECRET = "k7m2p9x4q1w8e5r3"
VECTOR_PLAIN = '{"hello":"世界","n":[1,2]}'
VECTOR_CIPHER = "Cro1f+i/j1J7qAFy2OgqYzR2tV22XguwuI9e1FE4UcM="


class CipherTest(unittest.TestCase):
    def test_known_vector_both_ways(self):
        self.assertEqual(crypto.decrypt_text(VECTOR_CIPHER, VECTOR_SECRET), VECTOR_PLAIN)
        self.assertEqual(crypto.encrypt_text(VECTOR_PLAIN, VECTOR_SECRET), VECTOR_CIPHER)

    def test_round_trip_at_block_boundaries(self):
        for n in (0, 15, 16, 17, 32):
            text = "é" * n
            self.assertEqual(crypto.decrypt_text(crypto.encrypt_text(text, VECTOR_SECRET),
                                                 VECTOR_SECRET), text)

    def test_signature_is_md5_of_the_joined_fields(self):
        # md5sum of "guanwang" "qsdev2024appkey1" "dev-1" "macos" "1700000000000" secret
        self.assertEqual(crypto.request_signature("guanwang", "qsdev2024appkey1", "dev-1", "macos",
                                                  "1700000000000", VECTOR_SECRET),
                         "79904096ea2934f81603def8e5e9b20d")


class EnvelopeFormTest(unittest.TestCase):
    def test_forms_of_data(self):
        reply = Reply(0, "ok", [{"a": 1}], alert="注意")
        enc = json.loads(envelope.body(reply, "encrypted", VECTOR_SECRET))
        self.assertEqual(json.loads(crypto.decrypt_text(enc["data"], VECTOR_SECRET)), [{"a": 1}])
        self.assertEqual(enc["alert"], "注意")
        self.assertEqual(json.loads(envelope.body(reply, "plain", VECTOR_SECRET))["data"], [{"a": 1}])
        text = json.loads(envelope.body(reply, "text", VECTOR_SECRET))["data"]
        self.assertEqual(json.loads(text), [{"a": 1}])

    def test_null_data_and_error_statuses_stay_plain(self):
        self.assertIsNone(json.loads(envelope.body(Reply(0, "ok", None), "encrypted", VECTOR_SECRET))["data"])
        refused = Reply(403, "bad", {"x": 1}, status=403)
        self.assertEqual(json.loads(envelope.body(refused, "encrypted", VECTOR_SECRET))["data"], {"x": 1})


if __name__ == "__main__":
    unittest.main()
