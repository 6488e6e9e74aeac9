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
import sys
import tempfile

from a11y_session import (CALL_TIMEOUT_MS, LANGUAGES, SKIP, catalogue, find, label_name, missing_session_parts,
                          nodes, pyatspi, session, start_program, wait_until)
from gi.repository import GLib

PROGRAM, SOURCE = sys.argv[1], sys.argv[2]
MARKUP = re.compile(r"<\s*/?\s*[a-zA-Z][^>]*>")
WORD = re.compile(r"[^\W\d_]{2}")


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


def run_language(code, english):
    texts = catalogue(SOURCE, code)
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
    missing = missing_session_parts()
    if missing:
        print(missing)
        return SKIP
    with session() as started:
        if not started:
            print("the accessibility bus did not start")
            return 1
        english = set()
        failures = []
        for code in LANGUAGES:
            failures += run_language(code, english)
    for failure in failures:
        print("FAIL:", failure)
    print("%d problems" % len(failures) if failures else "every node named, the task done in %s" % ", ".join(LANGUAGES))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
