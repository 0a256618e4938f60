"""The daily check-in: one a day, each adds free time."""

from .. import membership, users
from ..routing import api, fail, ok


@api("GET", "/api/checkin_bonus")
def checkin_bonus(call):
    user = call.user
    if users.checked_in_today(user, call.now):
        return fail(40010, "今日已签到，明天再来吧")
    user["checkin_day"] = users.today(call.now)
    membership.grant(user, membership.FREE, membership.CHECKIN_SECONDS, call.now)
    return ok({"bonus_minutes": membership.CHECKIN_BONUS_MINUTES}, "success")
