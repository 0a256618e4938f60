"""Which pages the app has built; the others still show a plain page."""

from pathlib import Path

APP = Path(__file__).resolve().parent.parent.parent / "app"


def built(page_type):
    return any(APP.rglob(f"{page_type}.qml"))
