"""Checks every API request must pass: app key, time stamp and signature."""

import hmac

from .crypto import request_signature, signatures_match

TS_WINDOW_MS = 300_000


def header_text(headers, name: str) -> str:
    # http.server reads header bytes as Latin-1; the app sends UTF-8 (device names).
    value = headers.get(name) or ""
    try:
        return value.encode("latin-1").decode("utf-8")
    except UnicodeError:
        return value


def client_of(headers) -> dict:
    return {
        "app_key": header_text(headers, "X-App-Key"),
        "platform": header_text(headers, "X-App-Platform"),
        "device_id": header_text(headers, "X-App-Device-Id"),
        "device_name": header_text(headers, "X-App-Device-Name"),
        "channel": header_text(headers, "X-App-Ad-Channel"),
    }


def signature_problem(settings, headers, now: float):
    """None for a good request, else the message of the refusal (answered with 403)."""
    client = client_of(headers)
    if not hmac.compare_digest(settings.app_key.encode(), client["app_key"].encode()):
        return "应用密钥无效"
    ts = header_text(headers, "X-App-Ts").strip()
    if not (ts.isascii() and ts.isdigit()) or len(ts) > 16:
        return "缺少请求时间戳"
    if abs(now * 1000 - int(ts)) > TS_WINDOW_MS:
        return "请求时间戳已过期，请校准系统时间后重试"
    given = header_text(headers, "X-App-Sg").strip()
    expected = request_signature(client["channel"], client["app_key"], client["device_id"],
                                 client["platform"], ts, settings.api_secret)
    # The same signature twice is fine: requests within one millisecond share it.
    if not given or not signatures_match(expected, given):
        return "请求签名校验失败"
    return None
