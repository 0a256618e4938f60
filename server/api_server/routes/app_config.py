"""The remote app configuration and the update check."""

import json

from ..routing import api, fail, ok

PAY_NOTICE = "\n".join([
    "1、尊敬的用户您好，欢迎先体验后付费",
    "2、购买会员服务请不要切换其他页面，耐心等待支付完成",
    "3、充值成功不到账请重启应用或反馈给我们，我们将及时解决",
    "4、我们的应用仅支持大陆境内(特指中国大陆地区)能访问及合规的网站进行加速，不提供不合规的用途",
])

PRIVILEGES = {
    "VIP": [
        {"icon": "rocket_launch", "title": "高速专线", "description": "亚洲优质线路，低延迟不限速"},
        {"icon": "devices", "title": "多设备同时在线", "description": "最多 3 台设备同时使用"},
        {"icon": "support_agent", "title": "专属客服", "description": "7×24 小时在线客服优先响应"},
    ],
    "SVIP": [
        {"icon": "public", "title": "全球节点", "description": "解锁欧美澳全部高速节点"},
        {"icon": "devices", "title": "多设备同时在线", "description": "最多 5 台设备同时使用"},
        {"icon": "security", "title": "高级安全防护", "description": "全程加密，保护您的隐私"},
        {"icon": "support_agent", "title": "专属客服", "description": "7×24 小时在线客服优先响应"},
    ],
}


@api("GET", "/api/app_config", user=False)
def app_config(call):
    s = call.ctx.settings
    base = call.ctx.base_url
    files = base + s.files_path
    return ok({
        "pay_notice": PAY_NOTICE,
        "customer_address": base + "/pages/customer-service",
        "official_address": base + "/pages/official",
        "customer_email": "support@qingsun.dev",
        "business_email": "business@qingsun.dev",
        "agreement_url": base + "/pages/agreement",
        "privacy_url": base + "/pages/privacy",
        # The app signs its own upload tokens, so it needs the storage keys.
        "qn_ak": s.qiniu_access_key,
        "qn_sk": s.qiniu_secret_key,
        "qn_bucket": s.qiniu_bucket,
        "qn_domain": files.split("://", 1)[1],
        "qn_domain_https": files,
        "privilege": json.dumps(PRIVILEGES, ensure_ascii=False),
        "delete_url": base + "/pages/delete-agreement",
        "invite_url": base + "/pages/invite",
        "tutorial_url": base + "/pages/tutorial",
    })


def version_key(text: str):
    """1.2.10 > 1.2.9; anything that is not digits and dots reads as None."""
    parts = text.strip().lstrip("vV").split(".")
    if not parts or not all(p.isascii() and p.isdigit() for p in parts):
        return None
    nums = [int(p) for p in parts]
    return nums + [0] * (4 - len(nums))


@api("POST", "/api/update_version", user=False)
def update_version(call):
    s = call.ctx.settings
    current = version_key(call.text("version"))
    if current is None:
        return fail(40002, "版本号无效")
    has_update = s.offer_update and current < version_key(s.latest_version)
    return ok({
        "has_update": 1 if has_update else 0,
        "force_update": has_update and current < version_key(s.min_version),
        "latest_version": s.latest_version,
        "download_url": call.ctx.base_url + "/pages/download",
        "changelog": s.changelog if has_update else None,
    })
