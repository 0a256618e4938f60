#!/usr/bin/python3
"""The whole app as a person meets it, on a desktop of its own.

Starts the real host on a fresh home folder under its own Xvfb with a window
manager and a tray, against the stand-in API server and local shadowsocks
and trojan nodes, and walks one road through every tab with the real mouse
and keyboard. What to press and what is shown are read over the
accessibility bus. One line per step; a screenshot of every step in the
output folder; a failure names its step and its screenshot.

Usage: journey.py [--lenient] [--out DIR] [--app PATH]
  --lenient  the stand-in server answers in its lenient forms
"""

import argparse
import importlib.machinery
import importlib.util
import json
import os
import shutil
import signal
import sys
import tempfile
import time
import traceback
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(HERE))

from desktop import Desktop, missing_tools  # noqa: E402
from stand import Stand  # noqa: E402
import subprocess  # noqa: E402

import steps  # noqa: E402


def load_screens():
    """scripts/screens as a module: its stand-in server and X server pieces."""
    loader = importlib.machinery.SourceFileLoader("screens", str(ROOT / "scripts" / "screens"))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("screens", loader))
    loader.exec_module(module)
    return module


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lenient", action="store_true")
    parser.add_argument("--out", default=str(ROOT / "run" / "journey"))
    parser.add_argument("--app", default=str(ROOT / os.environ.get("BUILD_DIR", "build") / "bin" / "青隼"))
    args = parser.parse_args()
    form = "lenient" if args.lenient else "strict"

    missing = missing_tools()
    if missing:
        sys.exit(f"journey: missing {', '.join(missing)} (scripts/setup installs them)")
    for tool in ("ss-server", "trojan", "openssl"):
        if not shutil.which(tool):
            sys.exit(f"journey: {tool} is missing (scripts/setup installs it)")
    if not Path(args.app).exists():
        sys.exit(f"journey: no host at {args.app}")

    args.app = str(Path(args.app).resolve())
    out = Path(args.out).resolve() / form
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)
    work = Path(tempfile.mkdtemp(prefix=f"journey-{form}-"))
    # A time-out's SIGTERM still stops every process the road started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(f"journey: stopped by SIGTERM; logs in {work}"))
    os.chdir(ROOT)
    screens = load_screens()
    services = screens.Services(work)
    home = work / "home"
    home.mkdir(mode=0o700)
    print(f"journey: {form} answers; screenshots in {out}; logs in {work}", flush=True)
    ok = False
    try:
        stand = Stand(services, work, lenient=args.lenient)
        stand.start()
        desktop = Desktop(services, home)
        desktop.start()
        ok = run(steps.journey(), steps.Context(desktop, stand, Path(args.app), home, work, out, screens))
    except (OSError, RuntimeError, TimeoutError, subprocess.SubprocessError) as e:
        print(f"journey: could not set up the desktop: {e}", flush=True)
        traceback.print_exc()
    finally:
        services.stop()
    if ok:
        shutil.rmtree(work, ignore_errors=True)
        print(f"journey: {form} answers: every step passed", flush=True)
        return 0
    print(f"journey: logs kept in {work}", flush=True)
    return 1


def run(journey, ctx):
    for number, (name, fn) in enumerate(journey, start=1):
        shot = ctx.out / f"{number:02d}-{steps.slug(name)}.png"
        ctx.step_prefix = f"{number:02d}"
        started = time.time()
        try:
            note = fn(ctx)
        except Exception as e:  # any fault ends the road at this step
            ctx.screenshot(shot)
            detail = str(e) if isinstance(e, (steps.Failed, TimeoutError)) else traceback.format_exc()
            print(f"journey: FAILED at {number:02d} {name}: {detail}", flush=True)
            print(f"journey: screenshot {shot}", flush=True)
            shown = ctx.shown_texts()
            if shown:
                print("journey: the window shows: " + json.dumps(shown, ensure_ascii=False), flush=True)
            return False
        ctx.screenshot(shot)
        extra = f" ({note})" if note else ""
        print(f"journey: {number:02d} {name}: ok in {time.time() - started:.1f} s{extra}", flush=True)
    return True


if __name__ == "__main__":
    sys.exit(main())
