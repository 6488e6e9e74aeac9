# SPDX-License-Identifier: GPL-3.0-or-later
"""What the screen-reader tests share: the shipped catalogues, a private X server and
accessibility bus (inside the private session bus of dbus-run-session), and the program's node
on that bus through pyatspi."""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
try:
    import pyatspi
except ImportError:
    print("pyatspi is needed (python3-pyatspi)")
    sys.exit(SKIP)

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
LANGUAGES = ["en", "de", "fr"]


def catalogue(source, code):
    """Reference -> translated text of the shipped catalogue (the English texts for "en"); a text
    with plural forms gives its form for numbers above one, the one the tests use."""
    path = os.path.join(source, "data", "Languages",
                        "Vornak.pot" if code == "en" else "Vornak.%s.po" % code)
    entries, ref, field, texts = {}, None, None, {}

    def translation():
        plural = texts.get("msgstr[1]") or texts.get("msgid_plural")
        return plural if "msgid_plural" in texts else texts.get("msgstr") or texts.get("msgid", "")

    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("#: "):
            ref, texts, field = line[3:].strip(), {}, None
        elif re.match(r"(msgid|msgid_plural|msgstr|msgstr\[\d+\]) ", line):
            field, value = line.split(" ", 1)
            texts[field] = value[1:-1]
        elif line.startswith('"') and field:
            texts[field] += line[1:-1]
        elif not line and ref:
            entries[ref] = translation()
            ref = None
    if ref:
        entries[ref] = translation()
    return {k: v.replace('\\"', '"') for k, v in entries.items()}


def label_name(text):
    """A caption as a screen reader hears it: no mnemonic marker, no closing colon."""
    text = re.sub(r"&(.)", r"\1", text).strip()
    return text[:-1].strip() if text.endswith(":") else text


def start_x():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    display = os.read(read, 16).decode().strip()
    os.close(read)
    return server, ":" + display


def accessibility_bus_answers():
    try:
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                               "org.a11y.Bus.GetAddress"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=5).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def find_application(pid, timeout=30.0):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:
                pass
        time.sleep(0.1)
    return None


def nodes(root):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        try:
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount - 1, -1, -1))
        except Exception:
            pass



def find(root, role, name):
    for node in nodes(root):
        if node.getRoleName() == role and node.name == name:
            return node
    raise AssertionError("no %s named %r" % (role, name))


def wait_until(condition, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        if condition():
            return True
        time.sleep(0.1)
    return False


# Calls wait this long for a reply, also on a busy machine.
CALL_TIMEOUT_MS = 20000



def start_program(args, env, folder):
    """The program and its node on the bus. On a loaded machine a window's first registration
    is sometimes lost, so a window that never shows up is started once more."""
    for attempt in range(2):
        program = subprocess.Popen(args, env=env, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        app = find_application(program.pid)
        if app is not None or attempt == 1:
            return program, app
        program.kill()
        program.wait()


def missing_session_parts():
    """What a session needs that is not there, as one line; empty when nothing is missing."""
    if not os.path.exists(LAUNCHER) or not shutil.which("Xvfb") or "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        return "Xvfb, at-spi2-core and a session bus (dbus-run-session) are needed"
    return ""


@contextlib.contextmanager
def session():
    """A private runtime folder, X server and accessibility bus, for the block's length. Yields
    False when the bus did not start."""
    pyatspi.setTimeout(CALL_TIMEOUT_MS, 0)
    # A private runtime folder: the accessibility bus's socket is named by the display there, so
    # no other session's bus (another run, a stale one) can stand in for ours.
    runtime = tempfile.mkdtemp(prefix="vornak-a11y-runtime-")
    os.environ["XDG_RUNTIME_DIR"] = runtime
    server, display = start_x()
    os.environ["DISPLAY"] = display
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        # Qt looks for the accessibility bus once, at start: the first window waits for it.
        yield wait_until(accessibility_bus_answers)
    finally:
        # The launcher's bus daemon is a child of its own: the group goes together.
        os.killpg(launcher.pid, 15)
        server.kill()
        shutil.rmtree(runtime, ignore_errors=True)
