"""A small multipart/form-data reader (field values and file parts)."""

import re

_PARAM = re.compile(r';\s*([\w*-]+)\s*=\s*(?:"((?:[^"\\]|\\.)*)"|([^;]*))')


class FormError(ValueError):
    pass


def boundary_of(content_type: str) -> bytes:
    kind, _, rest = (content_type or "").partition(";")
    if kind.strip().lower() != "multipart/form-data":
        raise FormError("not multipart/form-data")
    params = {k.lower(): (q if q is not None and q != "" else u).strip()
              for k, q, u in _PARAM.findall(";" + rest)}
    b = params.get("boundary", "")
    if not b or len(b) > 200:
        raise FormError("missing boundary")
    return b.encode("latin-1")


def _disposition(value: str) -> dict:
    _, _, rest = value.partition(";")
    out = {}
    for key, quoted, plain in _PARAM.findall(";" + rest):
        out[key.lower()] = quoted.replace('\\"', '"') if quoted or plain == "" else plain.strip()
    return out


def parse(body: bytes, content_type: str) -> dict:
    """name -> {"value": bytes, "filename": str or None, "content_type": str}; later wins."""
    delimiter = b"--" + boundary_of(content_type)
    sections = body.split(delimiter)
    if len(sections) < 3:
        raise FormError("no parts")
    fields = {}
    for section in sections[1:-1]:
        if section.startswith(b"\r\n"):
            section = section[2:]
        if section.endswith(b"\r\n"):
            section = section[:-2]
        head, sep, value = section.partition(b"\r\n\r\n")
        if not sep:
            raise FormError("part without headers")
        headers = {}
        for line in head.decode("utf-8", "replace").split("\r\n"):
            name, _, val = line.partition(":")
            headers[name.strip().lower()] = val.strip()
        disp = _disposition(headers.get("content-disposition", ""))
        if "name" not in disp:
            raise FormError("part without a name")
        fields[disp["name"]] = {"value": value, "filename": disp.get("filename"),
                                "content_type": headers.get("content-type", "")}
    if not sections[-1].startswith(b"--"):
        raise FormError("unterminated form")
    return fields
