"""Official bulletins."""

from ..routing import api, ok


@api("GET", "/api/bulletin_list", user=False)
def bulletin_list(call):
    return ok([dict(b) for b in call.data["bulletins"]])
