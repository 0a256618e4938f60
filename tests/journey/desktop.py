"""A desktop of its own: Xvfb, a session bus with the accessibility bus, a
window manager and a system tray, and real input through xdotool."""

import os
import shutil
import subprocess
import time
from pathlib import Path

TOOLS = ("Xvfb", "xdotool", "import", "openbox", "trayer", "dbus-daemon")


def missing_tools():
    return [t for t in TOOLS if not shutil.which(t)]


class Desktop:
    def __init__(self, services, home: Path):
        self.services = services  # scripts/screens' Services: owns Xvfb and the other children
        self.home = home
        self.env = {}

    def start(self):
        s = self.services
        # Taller than the window with its frame.
        s.start_display("1280x1024x24")
        self.display = s.display
        self.env = {"DISPLAY": self.display, "HOME": str(self.home), "XDG_RUNTIME_DIR": str(self.home),
                    "XDG_CONFIG_HOME": str(self.home / ".config"), "XDG_DATA_HOME": str(self.home / ".local/share"),
                    "XDG_CACHE_HOME": str(self.home / ".cache"), "NO_AT_BRIDGE": "0"}
        self._start_session_bus()
        self._spawn(["openbox", "--sm-disable"], "openbox.log")
        # A freedesktop (XEmbed) tray in the top right corner.
        self._spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "28",
                     "--SetDockType", "true", "--SetPartialStrut", "true", "--transparent", "false",
                     "--tint", "0xdddddd"], "trayer.log")
        # A loaded machine starts them slowly; these are deadlines, not timings.
        self.wait_for(lambda: self.windows_by_class("trayer"), 60, "the tray did not start")
        self.wait_for(self._wm_running, 60, "the window manager did not start")

    def _bus_config(self):
        """A session bus that starts the accessibility bus and nothing else: a
        keyring service would ask for a new keyring's password in a window."""
        services = self.services.work / "dbus-services"
        services.mkdir(exist_ok=True)
        (services / "org.a11y.Bus.service").write_text(
            "[D-BUS Service]\nName=org.a11y.Bus\nExec=/usr/libexec/at-spi-bus-launcher\n")
        config = self.services.work / "session-bus.conf"
        config.write_text(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={self.home}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
        return config

    def _start_session_bus(self):
        read, write = os.pipe()
        p = subprocess.Popen(["dbus-daemon", f"--config-file={self._bus_config()}", "--nofork", "--nosyslog",
                              f"--print-address={write}"],
                             pass_fds=(write,), env=self.full_env(), stdout=subprocess.DEVNULL,
                             stderr=open(self.services.work / "dbus.log", "w"))
        os.close(write)
        self.services.procs.append(p)
        address = b""
        while not address.endswith(b"\n"):
            chunk = os.read(read, 256)
            if not chunk:
                raise RuntimeError("the session bus did not start")
            address += chunk
        os.close(read)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address.decode().strip()
        # Assistive technology on: Qt's bridge and the registry follow this flag.
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                        "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled",
                        "<true>"], env=self.full_env(), capture_output=True, timeout=20)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = self.display

    def _spawn(self, cmd, logname, env=None):
        p = subprocess.Popen(cmd, env=env or self.full_env(), stdout=open(self.services.work / logname, "w"),
                             stderr=subprocess.STDOUT, cwd=self.home)
        self.services.procs.append(p)
        return p

    def full_env(self, **extra):
        return {**os.environ, **self.env, **extra}

    def _wm_running(self):
        r = self.xprop("-root", "_NET_SUPPORTING_WM_CHECK")
        return "window id" in r

    # X queries and input

    def xdotool(self, *args, check=False):
        return subprocess.run(["xdotool", *map(str, args)], env=self.full_env(), capture_output=True, text=True,
                              check=check, timeout=20)

    def xprop(self, *args):
        r = subprocess.run(["xprop", *args], env=self.full_env(), capture_output=True, text=True, timeout=20)
        return r.stdout

    def windows_by_class(self, name):
        return self.xdotool("search", "--classname", name).stdout.split()

    def windows_by_name(self, name):
        return self.xdotool("search", "--onlyvisible", "--name", name).stdout.split()

    def windows_of(self, pid, visible=True):
        args = ["search"] + (["--onlyvisible"] if visible else []) + ["--pid", pid]
        return self.xdotool(*args).stdout.split()

    def geometry(self, window):
        """(x, y, width, height) of a window on the screen, or None."""
        out = self.xdotool("getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        try:
            return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        except KeyError:
            return None

    def is_viewable(self, window):
        r = subprocess.run(["xwininfo", "-id", window], env=self.full_env(), capture_output=True, text=True,
                           timeout=20)
        return "IsViewable" in r.stdout

    def click(self, x, y, button=1):
        # No --sync: it waits for a movement that never comes when the
        # pointer already stands there.
        self.xdotool("mousemove", int(x), int(y))
        time.sleep(0.15)
        self.xdotool("click", button)

    def key(self, *keys, window=None):
        args = ["key", "--clearmodifiers"] + (["--window", window] if window else []) + list(keys)
        self.xdotool(*args)

    def type_text(self, text):
        self.xdotool("type", "--delay", 40, text)

    def activate(self, window):
        self.xdotool("windowactivate", "--sync", window)

    def screenshot(self, path: Path, window=None):
        target = window or "root"
        r = subprocess.run(["import", "-window", target, str(path)], env=self.full_env(), capture_output=True,
                           timeout=30)
        if r.returncode != 0 and window:
            subprocess.run(["import", "-window", "root", str(path)], env=self.full_env(), capture_output=True,
                           timeout=30)

    @staticmethod
    def wait_for(check, timeout, message, interval=0.25):
        deadline = time.time() + timeout
        while True:
            value = check()
            if value:
                return value
            if time.time() > deadline:
                raise TimeoutError(message)
            time.sleep(interval)
