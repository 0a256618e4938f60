"""Fills the page templates; every outside value is escaped."""

import html
import os
from string import Template

from ..routing import Response

_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "templates")


def template(name: str) -> Template:
    with open(os.path.join(_DIR, name), encoding="utf-8") as f:
        return Template(f.read())


def esc(value) -> str:
    return html.escape("" if value is None else str(value), quote=True)


def page(title: str, body_html: str, status: int = 200) -> Response:
    text = template("layout.html").substitute(title=esc(title), body=body_html)
    return Response(status, text.encode("utf-8"), "text/html; charset=utf-8")


def document(doc) -> Response:
    title, sections = doc
    body = f"<h1>{esc(title)}</h1>" + "".join(
        f'<div class="card"><h2>{esc(h)}</h2><p>{esc(p)}</p></div>' for h, p in sections)
    return page(title, body)
