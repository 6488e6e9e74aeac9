#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says while the window is used: the built program beside Orca on a private X server,
session bus and accessibility bus, speech-dispatcher with its dummy output, in every shipped
language. Keys go in through xdotool as a user's do; the "SPEECH OUTPUT" lines of Orca's debug
log must hold the new list, the copy and its clearing, the strength figure after a change, the
rule field's mistake (and none while a site's name is on its way), and the progress, end and
cancelling of a long run. Run it under dbus-run-session; exit 77 when a part is missing.

    dbus-run-session -- speech.py PROGRAM SOURCE_DIR

Not yet among the ctest tests: Orca's log holds every line looked for in all three languages, but
the check of a long run's end misses the German and French line it holds, for a reason not found.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from a11y_session import (LANGUAGES, SKIP, catalogue, find_application, label_name, missing_session_parts,
                          nodes, session, wait_until)

PROGRAM, SOURCE = sys.argv[1], sys.argv[2]
# Ten thousand digits with no digit three times in a row: each password is drawn run by run, so a
# thousand of them take about a second and a half.
LONG_RULE = "allowed: digit; max-consecutive: 2; minlength: 10000"
CLEAR_SECONDS = 2
WORDS = re.compile(r"[^\W_]+")


def formatted(template, *values):
    """A catalogue text with its %s filled in order."""
    for value in values:
        template = template.replace("%s", str(value), 1)
    return template


class OrcaLog:
    """Orca's debug log, read from where the last match (or mark) ended."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.utterances = []
        self.mark()

    def lines(self):
        """Every utterance so far; the log is read on from where the last read ended (it grows by
        megabytes)."""
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                chunk = log.read()
        except FileNotFoundError:
            return self.utterances
        # Only whole lines: the rest is read again next time.
        whole = chunk[:chunk.rfind(b"\n") + 1]
        self.offset += len(whole)
        for line in whole.decode("utf-8", errors="replace").splitlines():
            if "SPEECH OUTPUT:" in line:
                self.utterances.append(line.split("SPEECH OUTPUT:", 1)[1].strip())
        return self.utterances

    def mark(self):
        """What was said so far no longer counts."""
        self.seen = len(self.lines())

    def spoken(self):
        """The utterances since the mark."""
        return self.lines()[self.seen:]

    def found(self, matches, timeout):
        """True once an utterance since the mark matches; what follows it still counts."""
        def look():
            for index, utterance in enumerate(self.spoken()):
                if matches(utterance):
                    self.seen += index + 1
                    return True
            return False
        return wait_until(look, timeout)

    def said(self, text, timeout=15.0):
        """An utterance holds every word of text (Orca may say punctuation and symbols in its own words)."""
        words = [word.lower() for word in WORDS.findall(text)]
        return self.found(lambda utterance: all(word in utterance.lower() for word in words), timeout)

    def matches(self, pattern, timeout=15.0):
        return self.found(lambda utterance: re.search(pattern, utterance), timeout)


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(names), check=False, timeout=10)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=False, timeout=60)


def focus_window(pid):
    """Gives the program's window the keyboard, as a window manager would."""
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)], capture_output=True,
                           text=True, timeout=30).stdout.split()
    if not found:
        return False
    subprocess.run(["xdotool", "windowactivate", "--sync", found[-1]], check=False, timeout=10,
                   stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "windowfocus", "--sync", found[-1]], check=False, timeout=10)
    return True


def private_program(folder):
    """The program in a folder of its own beside the built one's files, with a Storage.ini that
    keeps its settings in a folder of the test: the built program folder stays as it was."""
    program_folder = os.path.join(folder, "program")
    storage = os.path.join(folder, "storage")
    os.makedirs(program_folder)
    os.makedirs(storage)
    built = os.path.dirname(os.path.realpath(PROGRAM))
    for name in os.listdir(built):
        if name.endswith(".ini"):
            continue
        source = os.path.join(built, name)
        if name == os.path.basename(PROGRAM):
            shutil.copy2(source, program_folder)
        else:
            os.symlink(source, os.path.join(program_folder, name))
    with open(os.path.join(program_folder, "Storage.ini"), "w") as template:
        template.write(storage)
    with open(os.path.join(storage, "Options.ini"), "w", newline="") as options:
        options.write("[Clipboard]\r\nClearAfterSeconds=%d\r\n" % CLEAR_SECONDS)
    return os.path.join(program_folder, os.path.basename(PROGRAM))


def start_orca(folder):
    """Orca with its own preferences and debug log, speaking English (its own words)."""
    config = os.path.join(folder, "config")
    os.makedirs(os.path.join(config, "speech-dispatcher"))
    # No sound card here: speech-dispatcher's dummy module stands in for a voice.
    with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as conf:
        conf.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nAudioOutputMethod "libao"\n')
    env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(folder, "data"),
               XDG_CACHE_HOME=os.path.join(folder, "cache"), LANG="C.UTF-8", LANGUAGE="C")
    log = os.path.join(folder, "orca.log")
    output = open(os.path.join(folder, "orca.out"), "w")
    orca = subprocess.Popen(["orca", "--replace", "--debug-file=" + log, "-u", os.path.join(folder, "prefs")], env=env,
                            stdout=output, stderr=subprocess.STDOUT, start_new_session=True)
    output.close()
    return orca, OrcaLog(log)


def stop(process):
    """Ends a process started in a group of its own, with the group; after ten seconds by force."""
    os.killpg(process.pid, 15)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, 9)
        process.wait(timeout=10)


def run_language(code, log):
    texts = catalogue(SOURCE, code)
    home = tempfile.mkdtemp(prefix="vornak-speech-")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"), LANG="C.UTF-8")
    env.pop("LANGUAGE", None)
    args = [private_program(home)] + ([] if code == "en" else ["--LANG", code])
    failures = []

    def expect(what, found):
        if not found:
            failures.append("%s: Orca did not say %s; it said %r" % (code, what, log.spoken()[-12:]))
            log.mark()

    program = subprocess.Popen(args, env=env, cwd=home, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        app = find_application(program.pid)
        if app is None or not focus_window(program.pid):
            return ["%s: the window never showed up" % code]
        # One walk over the window's nodes, their roles and names: every call to the bus costs time.
        every = [(node, node.getRoleName(), node.name) for node in nodes(app.getChildAtIndex(0))]

        def named(role, text):
            wanted = label_name(text)
            return next(node for node, node_role, name in every if node_role == role and name == wanted)
        # Orca has taken the window in once it spoke of it.
        if not log.said("Vornak"):
            return ["%s: Orca never spoke of the window: %r" % (code, log.spoken()[-12:])]
        time.sleep(1)
        log.mark()

        key("F5")
        expect("the new list", log.said(formatted(texts["fmain.spasswordsgenerated"], 5)))

        length = named("spin button", texts["tformmain.label1.caption"])
        length.queryComponent().grabFocus()
        time.sleep(0.5)
        log.mark()
        key("Up")
        # The figure as the status bar shows it once it settled.
        prefix = texts["fmain.sstrengthbits"].split("%s")[0]
        time.sleep(2)
        shown = [node.name for node, role, name in every if role == "label" and name.startswith(prefix)]
        expect("the strength figure %r" % shown, shown and log.said(shown[0]))

        key("ctrl+shift+c")
        expect("the copy", log.said(formatted(texts["fmain.sclipboardclearedin"], CLEAR_SECONDS)))
        expect("the clearing", log.said(texts["fmain.sclipboardcleared"], CLEAR_SECONDS + 10))

        rules = named("text", texts["tformmain.label_passwordrules.caption"])
        rules.queryComponent().grabFocus()
        time.sleep(0.5)
        type_text("appl")
        time.sleep(1.5)
        unknown = texts["upasswordrules.sruleunknownproperty"]
        if log.said(formatted(unknown, "appl", 1), 0.1):
            failures.append("%s: a site's name on its way was called a mistake" % code)
        log.mark()
        key("ctrl+a")
        type_text("minlength: 8; x: 1")
        expect("the rule's mistake", log.said(formatted(unknown, "x", 15)))

        # A long run: its start and its end (its progress bar Orca reads in its own words, every ten
        # seconds of a run), then one cancelled at once.
        key("ctrl+a")
        type_text(LONG_RULE)
        count = named("spin button", texts["tformmain.label7.caption"])
        count.queryValue().currentValue = 1000
        time.sleep(1)
        log.mark()
        key("F5")
        expect("the start of the run", log.said(formatted(texts["fmain.sgeneratingpasswords"], 1000), 30))
        expect("the end of the run", log.said(formatted(texts["fmain.spasswordsgenerated"], 1000), 60))
        time.sleep(1)
        subprocess.run(["xdotool", "key", "F5", "sleep", "0.3", "key", "Escape"], check=False, timeout=30)
        expect("the cancelling", log.said(texts["fmain.sgenerationcancelled"], 30))
    finally:
        program.kill()
        program.wait()
        shutil.rmtree(home, ignore_errors=True)
    return failures


def main():
    missing = missing_session_parts()
    for tool in ("orca", "xdotool", "speech-dispatcher"):
        if not shutil.which(tool):
            missing = missing or "%s is needed" % tool
    if missing:
        print(missing)
        return SKIP
    folder = tempfile.mkdtemp(prefix="vornak-orca-")
    failures = []
    try:
        with session() as started:
            if not started:
                print("the accessibility bus did not start")
                return 1
            orca, log = start_orca(folder)
            try:
                if not log.said("Screen reader on", 60):
                    with open(os.path.join(folder, "orca.out")) as output:
                        print("Orca did not start:", output.read()[-2000:])
                    return 1
                for code in LANGUAGES:
                    failures += run_language(code, log)
            finally:
                stop(orca)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    print("%d problems" % len(failures) if failures else "Orca said every change in %s" % ", ".join(LANGUAGES))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
