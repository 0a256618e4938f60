"""Upload endpoints (form upload and multi-part upload) and serving stored objects."""

import base64
import binascii
import json
import zlib
from urllib.parse import unquote

from ..routing import Response
from . import form_data, upload_token
from .etag import etag
from .multipart import MAX_PART, MAX_PARTS
from .upload_token import TokenError

MAX_FORM_BODY = 64 << 20


def _json(status: int, value) -> Response:
    return Response(status, json.dumps(value, ensure_ascii=False).encode("utf-8"))


def _error(status: int, message: str) -> Response:
    return _json(status, {"error": message})


def _token_refusal(err: TokenError) -> Response:
    return _error(400 if "bucket" in str(err) or "scope" in str(err) else 401, str(err))


def _store(ctx, policy, key, data: bytes, mime: str = "", via: str = "form") -> Response:
    if key is None:
        key = etag(data)
    # A token scoped to bucket only may create, not replace (the service's rule).
    record = ctx.objects.put(policy["_bucket"], key, data, mime,
                             overwrite=policy["_key"] is not None, via=via)
    if record is None:
        return _error(614, "file exists")
    return _json(200, {"hash": record["hash"], "key": key})


def form_upload(ctx, headers, body: bytes, now: float) -> Response:
    try:
        fields = form_data.parse(body, headers.get("Content-Type", ""))
    except form_data.FormError as err:
        return _error(400, f"invalid multipart form: {err}")
    token = fields.get("token")
    if token is None:
        return _error(401, "token not specified")
    try:
        policy = upload_token.verify(token["value"].decode("utf-8", "replace"), ctx.settings, now)
        requested = fields["key"]["value"].decode("utf-8") if "key" in fields else None
        key = upload_token.key_for(policy, requested)
    except TokenError as err:
        return _token_refusal(err)
    except UnicodeDecodeError:
        return _error(400, "key is not UTF-8")
    file = fields.get("file")
    if file is None or file["filename"] is None:
        return _error(400, "file not specified")
    if "crc32" in fields:
        try:
            crc = int(fields["crc32"]["value"])
        except ValueError:
            return _error(400, "invalid crc32")
        if crc != zlib.crc32(file["value"]):
            return _error(406, "crc32 not match")
    return _store(ctx, policy, key, file["value"], file["content_type"])


def _up_token(ctx, headers, now: float):
    scheme, _, token = (headers.get("Authorization") or "").partition(" ")
    if scheme != "UpToken":
        raise TokenError("bad token")
    return upload_token.verify(token, ctx.settings, now)


def _decode_key(encoded: str):
    if encoded == "~":
        return None
    try:
        return base64.urlsafe_b64decode(encoded + "=" * (-len(encoded) % 4)).decode("utf-8")
    except (binascii.Error, ValueError):
        raise ValueError("bad encoded object name") from None


def _md5_matches(header: str, hexdigest: str) -> bool:
    if not header:
        return True
    if header.lower() == hexdigest:
        return True
    try:
        return base64.b64decode(header).hex() == hexdigest
    except (binascii.Error, ValueError):
        return False


def multipart(ctx, method: str, rest: list, headers, body: bytes, now: float) -> Response:
    """rest: the path after "buckets": bucket, "objects", key, "uploads"[, id[, part]]."""
    if len(rest) < 4 or rest[1] != "objects" or rest[3] != "uploads" or len(rest) > 6:
        return _error(404, "no such endpoint")
    bucket = rest[0]
    try:
        key = _decode_key(rest[2])
        policy = _up_token(ctx, headers, now)
        if bucket != policy["_bucket"]:
            raise TokenError("incorrect bucket name")
        key = upload_token.key_for(policy, key)
    except TokenError as err:
        return _token_refusal(err)
    except ValueError as err:
        return _error(400, str(err))
    uploads = ctx.uploads
    if len(rest) == 4:
        if method != "POST":
            return _error(405, "method not allowed")
        upload = uploads.start(bucket, key, now)
        return _json(200, {"uploadId": upload["id"], "expireAt": upload["expire_at"]})
    upload = uploads.find(rest[4], bucket, key, now)
    if upload is None:
        return _error(612, "no such uploadId")
    if len(rest) == 6:
        if method != "PUT":
            return _error(405, "method not allowed")
        number = int(rest[5]) if rest[5].isdigit() else 0
        if not 1 <= number <= MAX_PARTS:
            return _error(400, "invalid partNumber")
        if not body or len(body) > MAX_PART:
            return _error(400, "invalid part size")
        part = uploads.put_part(upload, number, body)
        if not _md5_matches(headers.get("Content-MD5", ""), part["md5"]):
            upload["parts"].pop(number, None)
            return _error(400, "md5 not match")
        return _json(200, {"etag": part["etag"], "md5": part["md5"]})
    if method == "DELETE":
        uploads.abort(upload)
        return _json(200, {})
    if method == "GET":
        parts = [{"partNumber": n, "etag": p["etag"], "size": p["size"], "putTime": p["put_time"]}
                 for n, p in sorted(upload["parts"].items())]
        return _json(200, {"uploadId": upload["id"], "expireAt": upload["expire_at"],
                           "partNumberMarker": 0, "parts": parts})
    if method != "POST":
        return _error(405, "method not allowed")
    try:
        request = json.loads(body.decode("utf-8"))
        wanted = request.get("parts") if isinstance(request, dict) else None
        if not isinstance(wanted, list):
            raise ValueError("no parts listed")
        data = uploads.finish(upload, wanted)
    except (ValueError, UnicodeDecodeError) as err:
        return _error(400, f"invalid parts: {err}")
    return _store(ctx, policy, key, data, str(request.get("mimeType") or ""), via="multipart")


def handle_upload(ctx, method: str, sub_path: str, headers, body: bytes, now: float) -> Response:
    parts = [unquote(p) for p in sub_path.strip("/").split("/")] if sub_path.strip("/") else []
    if not parts:
        if method != "POST":
            return _error(405, "method not allowed")
        return form_upload(ctx, headers, body, now)
    if parts[0] == "buckets":
        return multipart(ctx, method, parts[1:], headers, body, now)
    return _error(404, "no such endpoint")


def serve_object(ctx, method: str, sub_path: str) -> Response:
    key = unquote(sub_path.lstrip("/"))
    record = ctx.objects.get(ctx.settings.qiniu_bucket, key) if key else None
    if record is None:
        return _error(404, "no such file or directory")
    return Response(200, b"" if method == "HEAD" else record["data"], record["mime"],
                    {"ETag": f'"{record["hash"]}"', "Content-Length": str(record["size"])})
