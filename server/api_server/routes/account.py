"""Guests, log-in, registration, codes, password reset, user info, log-out, deletion, binding."""

from .. import codes, passwords, sessions, users
from ..routing import api, fail, ok

BAD_ACCOUNT = (40002, "请输入正确的手机号或邮箱")
BAD_CODE = (40005, "验证码错误或已过期")
SHORT_PASSWORD = (40002, f"密码至少{users.MIN_PASSWORD}位")
TAKEN = (40009, "该账号已注册")
NO_ACCOUNT = (40004, "账号不存在，请先注册")


def _signed_in(call, user, msg):
    token = sessions.issue(call.store, user, call.client, call.now)
    return ok({"token": token, "user": users.view(user, call.now)}, msg)


@api("GET", "/api/yk_login", user=False)
def guest_login(call):
    device_id = call.client["device_id"]
    if not device_id:
        return fail(40001, "缺少设备标识")
    guests = call.data["guests"]
    user = call.data["users"].get(str(guests.get(device_id)))
    if user is None or user["kind"] != "guest":
        user = users.create(call.store, "guest", None, call.now)
        guests[device_id] = user["id"]
    return _signed_in(call, user, "游客登录成功")


@api("POST", "/api/login_pwd", user=False)
def login_pwd(call):
    user = users.find_by_account(call.store, call.text("account"))
    if user is None or not passwords.check_password(str(call.body.get("pwd") or ""), user["password"]):
        return fail(40003, "账号或密码错误")
    return _signed_in(call, user, "登录成功")


@api("POST", "/api/login_code", user=False)
def login_code(call):
    account = call.text("account")
    user = users.find_by_account(call.store, account)
    if user is None:
        return fail(*NO_ACCOUNT)
    if not codes.check(call.store, account, call.text("code"), call.now):
        return fail(*BAD_CODE)
    return _signed_in(call, user, "登录成功")


@api("POST", "/api/send_code", user=False)
def send_code(call):
    account = call.text("account")
    if users.account_kind(account) is None:
        return fail(*BAD_ACCOUNT)
    if codes.send(call.store, account, call.now, call.ctx.settings.send_code_interval) is None:
        return fail(40029, "验证码发送过于频繁，请稍后再试")
    return ok(None, "验证码已发送")


def _new_password(call):
    pwd = str(call.body.get("pwd") or "")
    return pwd if len(pwd) >= users.MIN_PASSWORD else None


@api("POST", "/api/register_code", user=False)
def register_code(call):
    account = call.text("account")
    kind = users.account_kind(account)
    if kind is None:
        return fail(*BAD_ACCOUNT)
    pwd = _new_password(call)
    if pwd is None:
        return fail(*SHORT_PASSWORD)
    if users.find_by_account(call.store, account) is not None:
        return fail(*TAKEN)
    if not codes.check(call.store, account, call.text("code"), call.now):
        return fail(*BAD_CODE)
    user = users.create(call.store, kind, account, call.now, password=pwd)
    return ok({"user_id": user["id"]}, "注册成功")


@api("POST", "/api/reset_pwd", user=False)
def reset_pwd(call):
    account = call.text("account")
    user = users.find_by_account(call.store, account)
    if user is None:
        return fail(*NO_ACCOUNT)
    pwd = _new_password(call)
    if pwd is None:
        return fail(*SHORT_PASSWORD)
    if not codes.check(call.store, account, call.text("code"), call.now):
        return fail(*BAD_CODE)
    user["password"] = passwords.hash_password(pwd)
    # A new password ends every session of the account.
    sessions.drop_all(call.store, user["id"])
    return ok(None, "密码已重置，请重新登录")


@api("GET", "/api/get_userinfo")
def get_userinfo(call):
    return ok({"user": users.view(call.user, call.now)})


@api("GET", "/api/login_out")
def login_out(call):
    sessions.end(call.store, call.session)
    return ok(None, "已退出登录")


@api("POST", "/api/revoke_account")
def revoke_account(call):
    uid = call.user["id"]
    sessions.drop_all(call.store, uid)
    call.data["users"].pop(str(uid), None)
    guests = call.data["guests"]
    for device_id in [d for d, u in guests.items() if u == uid]:
        del guests[device_id]
    return ok(None, "账号已注销")


@api("POST", "/api/yk_bind")
def yk_bind(call):
    user = call.user
    if user["kind"] != "guest":
        return fail(40006, "当前账号已绑定，无需重复绑定")
    account = call.text("account")
    kind = users.account_kind(account)
    if kind is None:
        return fail(*BAD_ACCOUNT)
    pwd = _new_password(call)
    if pwd is None:
        return fail(*SHORT_PASSWORD)
    if users.find_by_account(call.store, account) is not None:
        return fail(*TAKEN)
    if not codes.check(call.store, account, call.text("code"), call.now):
        return fail(*BAD_CODE)
    users.bind(user, kind, account, pwd)
    guests = call.data["guests"]
    for device_id in [d for d, u in guests.items() if u == user["id"]]:
        del guests[device_id]
    return ok({"user": users.view(user, call.now)}, "绑定成功")
