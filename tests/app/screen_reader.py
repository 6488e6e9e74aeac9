#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as a screen reader meets it: the built program on a private X server, reached
through a private session bus and the accessibility bus with pyatspi, in every shipped language.

Fails on a focusable or actionable node without a name, a name that ends in a colon, a
description holding markup, or an English name in a translated run; then does what a
screen-reader user does: sets the length through Value, toggles a box, presses Generate by
name and reads the list through Text. Run it under dbus-run-session; exit 77 when a part of
the bus is missing.

    dbus-run-session -- screen_reader.py PROGRAM SOURCE_DIR
"""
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
    from gi.repository import GLib
except ImportError:
    print("pyatspi is needed (python3-pyatspi)")
    sys.exit(SKIP)

PROGRAM, SOURCE = sys.argv[1], sys.argv[2]
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
LANGUAGES = ["en", "de", "fr"]
MARKUP = re.compile(r"<\s*/?\s*[a-zA-Z][^>]*>")
WORD = re.compile(r"[^\W\d_]{2}")


def catalogue(code):
    """Reference -> translated text of the shipped catalogue (the English texts for "en")."""
    path = os.path.join(SOURCE, "data", "Languages",
                        "Vornak.pot" if code == "en" else "Vornak.%s.po" % code)
    entries, ref, field, texts = {}, None, None, {}
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("#: "):
            ref, texts, field = line[3:].strip(), {}, None
        elif line.startswith("msgid ") or line.startswith("msgstr "):
            field, value = line.split(" ", 1)
            texts[field] = value[1:-1]
        elif line.startswith('"') and field:
            texts[field] += line[1:-1]
        elif not line and ref:
            entries[ref] = texts.get("msgstr") or texts.get("msgid", "")
            ref = None
    if ref:
        entries[ref] = texts.get("msgstr") or texts.get("msgid", "")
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


def is_operable(node):
    state = node.getState()
    # Hidden controls are out of reach; the items of a closed menu are still what its menu offers.
    if not state.contains(pyatspi.STATE_VISIBLE) and node.getRoleName() != "menu item":
        return False
    if state.contains(pyatspi.STATE_FOCUSABLE):
        return True
    try:
        return node.queryAction().nActions > 0
    except NotImplementedError:
        return False


def problems_of(root, code, english, translated):
    """What a screen reader would stumble on below root. english: the names of the untranslated
    run (filled by it); translated: the texts the language's catalogue gives, which may equal
    the English ones ("Actions" in French)."""
    found = []
    for node in nodes(root):
        name, description, role = node.name or "", node.description or "", node.getRoleName()
        where = "%s %r" % (role, name)
        if MARKUP.search(description):
            found.append("%s: markup in the description %r" % (where, description[:60]))
        # Every node, shown or not: a screen reader may reach a hidden one (the tab bar's scroll
        # buttons) by walking the tree.
        if not WORD.search(name):
            pass
        elif code == "en":
            english.add(name)
        elif name in english and name not in translated and role != "list item" and name != "Vornak" \
                and " - " not in name:
            # List items are data (templates, list names); a language is named in English and in
            # its own words ("German - Deutsch") in every language.
            found.append("%s: English in %s" % (where, code))
        if not is_operable(node) or role in ("separator", "scroll bar", "filler"):
            continue
        if not WORD.search(name) and not (role == "list item" and name):
            found.append("%s: no name" % where)
        if name.rstrip().endswith(":"):
            found.append("%s: name ends in a colon" % where)
    return found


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


def press(node):
    do_main_action(node)


def press_opening_modal(node):
    """An action that opens a modal dialog replies only when the dialog closes: this call stops
    waiting for the reply after a second and goes on."""
    pyatspi.setTimeout(1000, 0)
    try:
        do_main_action(node)
    except GLib.Error:
        pass
    finally:
        pyatspi.setTimeout(CALL_TIMEOUT_MS, 0)


def do_main_action(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "click", "toggle", "Press", "Toggle"):
            action.doAction(i)
            return
    action.doAction(0)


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


def run_language(code, english):
    texts = catalogue(code)
    translated = {label_name(text) for text in texts.values()}
    config = tempfile.mkdtemp(prefix="vornak-a11y-")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config,
               LANG="C.UTF-8")
    env.pop("LANGUAGE", None)
    args = [PROGRAM] + ([] if code == "en" else ["--LANG", code])
    failures = []
    program, app = start_program(args, env, config)
    try:
        if app is None:
            return ["%s: the window never reached the accessibility bus" % code]
        frame = app.getChildAtIndex(0)
        failures += problems_of(frame, code, english, translated)

        # The Settings dialog through its menu item, walked the same way, closed by Cancel.
        press_opening_modal(find(frame, "menu item", label_name(texts["tformmain.actionsettings.caption"])))
        dialog_title = label_name(texts["tformsettings.caption"])
        if wait_until(lambda: any(app.getChildAtIndex(i).name == dialog_title for i in range(app.childCount))):
            dialog = next(app.getChildAtIndex(i) for i in range(app.childCount)
                          if app.getChildAtIndex(i).name == dialog_title)
            failures += problems_of(dialog, code, english, translated)
            press(find(dialog, "push button", label_name(texts["tformsettings.bb_cancel.caption"])))
        else:
            failures.append("%s: the Settings dialog did not open" % code)

        # The task: length 20 through Value, digits off by their box, Generate by name, the list read.
        length = find(frame, "spin button", label_name(texts["tformmain.label1.caption"]))
        length.queryValue().currentValue = 20
        digits = find(frame, "check box", label_name(texts["tformmain.label4.caption"]))
        if digits.getState().contains(pyatspi.STATE_CHECKED):
            press(digits)
        if not wait_until(lambda: not digits.getState().contains(pyatspi.STATE_CHECKED)):
            failures.append("%s: the digits box did not toggle" % code)
        press(find(frame, "push button", label_name(texts["tformmain.actiongenerate.caption"])))
        password_list = find(frame, "text", label_name(texts["fmain.spasswordlistname"]))
        text = password_list.queryText()

        def read():
            return text.getText(0, -1).replace("\u2029", "\n").splitlines()

        if not wait_until(lambda: len(read()) == 5):
            failures.append("%s: the list reads %r" % (code, read()))
        elif not all(len(line) == 20 and not re.search(r"\d", line) for line in read()):
            failures.append("%s: the passwords are not of 20 characters without digits: %r" % (code, read()))
    finally:
        program.kill()
        program.wait()
        shutil.rmtree(config, ignore_errors=True)
    return failures


def main():
    if not os.path.exists(LAUNCHER) or not shutil.which("Xvfb") or "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("Xvfb, at-spi2-core and a session bus (dbus-run-session) are needed")
        return SKIP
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
        if not wait_until(accessibility_bus_answers):
            print("the accessibility bus did not start")
            return 1
        english = set()
        failures = []
        for code in LANGUAGES:
            failures += run_language(code, english)
    finally:
        # The launcher's bus daemon is a child of its own: the group goes together.
        os.killpg(launcher.pid, 15)
        server.kill()
        shutil.rmtree(runtime, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    print("%d problems" % len(failures) if failures else "every node named, the task done in %s" % ", ".join(LANGUAGES))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
