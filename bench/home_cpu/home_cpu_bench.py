#!/usr/bin/env python3
"""CPU use of the real host while connected, shown and hidden in the tray.

Starts, under one Xvfb with a window manager and a system tray, the stand-in
API server and a local shadowsocks node (the pieces scripts/screens uses),
then:
  1. the reference window running one animation, measured over the phase;
  2. the host (青隼): guest sign-in, the connect button, and once it is
     connected the main screen's home tab shown, measured over the phase;
  3. the window closed to the tray (as a user closes it), measured again.
CPU is the process's own user + system time from /proc over wall time, in
percent of one core. Goals: shown at most 1.2 times the reference, hidden
at most 0.5 %.

Usage: BUILD_DIR=build-rel bench/home_cpu/home_cpu_bench.py
  HOME_BENCH_SECONDS shortens the phases (30 s by default).
"""

import importlib.machinery
import importlib.util
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent.parent
loader = importlib.machinery.SourceFileLoader("screens", str(ROOT / "scripts" / "screens"))
screens_loader = importlib.util.spec_from_loader("screens", loader)
screens = importlib.util.module_from_spec(screens_loader)
loader.exec_module(screens)

SECONDS = float(os.environ.get("HOME_BENCH_SECONDS", "30"))
BIN = ROOT / os.environ.get("BUILD_DIR", "build") / "bin"
TICKS = os.sysconf("SC_CLK_TCK")

# The connect flow as a user takes it from the log-in page (window
# coordinates at 395x740): "游客体验", the home tab, the connect button.
# An update dialog, if the server offers one, is dismissed first.
CONNECT_STEPS = [{"click": [197, 592]}, {"wait": 4}, {"key": "Escape"}, {"wait": 1}, {"click": [8, 730]},
                 {"wait": 1.5}, {"click": [197, 372]}]


def cpu_seconds(pid):
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line.
    return (int(fields[11]) + int(fields[12])) / TICKS


def measure(pid, label):
    before, start = cpu_seconds(pid), time.monotonic()
    time.sleep(SECONDS)
    percent = (cpu_seconds(pid) - before) / (time.monotonic() - start) * 100
    print(f"{label:<40} {percent:6.2f} % of one core", flush=True)
    return percent


def engine_listens():
    try:
        socket.create_connection(("127.0.0.1", 12334), timeout=1).close()
        return True
    except OSError:
        return False


def env_for(display, home, settings):
    env = {**os.environ, "HOME": str(home), "DISPLAY": display, "QT_QPA_PLATFORM": "xcb", "XDG_RUNTIME_DIR": str(home),
           "QINGSUN_SETTINGS": str(settings), "QINGSUN_START_ROUTE": "/login"}
    # No session bus: nothing may start a keyring that asks for a password.
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent"
    return env


def main():
    for tool in ("Xvfb", "xdotool", "openbox", "trayer"):
        if not shutil.which(tool):
            sys.exit(f"home_cpu_bench: {tool} is missing (scripts/setup installs it)")
    work = Path(tempfile.mkdtemp(prefix="home-cpu-"))
    services = screens.Services(work)
    extra = []
    try:
        services.start()
        display = services.display
        xenv = {**os.environ, "DISPLAY": display}
        extra.append(subprocess.Popen(["openbox"], env=xenv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        extra.append(subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                       "--width", "120", "--height", "24"], env=xenv, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
        time.sleep(1.5)

        home = work / "reference-home"
        home.mkdir()
        ref = subprocess.Popen([str(BIN / "reference_window"), "pulse"], env=env_for(display, home, services.settings),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        extra.append(ref)
        time.sleep(3)
        reference = measure(ref.pid, "reference window, one animation")
        screens.stop_process(ref)

        home = work / "app-home"
        prefs_dir = home / screens.PREFS_DIR
        prefs_dir.mkdir(parents=True, mode=0o700)
        (prefs_dir / "shared_preferences.json").write_text(json.dumps({"onboarding_completed": True}))
        app = subprocess.Popen([str(BIN / "青隼")], env=env_for(display, home, services.settings),
                               stdout=open(work / "app.log", "w"), stderr=subprocess.STDOUT, cwd=home)
        extra.append(app)
        window = screens.find_window(display, app)
        if not window:
            sys.exit(f"home_cpu_bench: the host showed no window (see {work / 'app.log'})")
        time.sleep(3)
        for step in CONNECT_STEPS:
            screens.run_step(display, window, step)
        time.sleep(10)
        connected = engine_listens()
        shown = measure(app.pid, "main screen, connected, window shown")
        # Closed as a user closes it: the window goes to the tray.
        screens.xdotool(display, "windowactivate", "--sync", window, check=False)
        screens.xdotool(display, "windowfocus", "--sync", window, check=False)
        # Real key input, which the window manager sees (a key sent to the
        # window itself would bypass it).
        screens.xdotool(display, "key", "alt+F4")
        time.sleep(3)
        still_shown = screens.xdotool(display, "search", "--onlyvisible", "--pid", str(app.pid), check=False).stdout
        if window in still_shown.split():
            print("home_cpu_bench: the window did not go to the tray (no tray icon?)", flush=True)
        hidden = measure(app.pid, "main screen, connected, in the tray")
        print(f"shown: {shown / reference:.2f} x the reference (goal <= 1.2: {'met' if shown <= 1.2 * reference else 'not met'})")
        print(f"hidden: {hidden:.2f} % (goal <= 0.5 %: {'met' if hidden <= 0.5 else 'not met'})")
        if not connected:
            print(f"note: the engine was not listening on 127.0.0.1:12334 (not connected); see {work / 'app.log'}")
    finally:
        for p in reversed(extra):
            screens.stop_process(p)
        services.stop()
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
