#!/usr/bin/env python3
"""Lists every call of AppelantServeur( in a file that src/README.md does not name as an entry
point of the server's own work, and fails when there is one.

The server's identity passes every right the supervisor holds: only the work the server does
in its own name (start-up, conversions after a read, timers, ...) may take it, at the entry
points the README lists under "The server's own work", each a backticked path. Everything else
reads its caller from the call's context. The function's own files are allowed.

Usage: check-appelant-serveur.py [root]   (root defaults to the repository holding this script)
"""
import os
import re
import sys

EXTENSIONS = (".cpp", ".h", ".hpp", ".cc")
# Where the server's own work may be started: the program, its libraries and the stand-ins of
# outside programs that tests start as servers.
FOLDERS = ("src", "app", os.path.join("tests", "peers"))
DEFINITION = {"src/model/interfaces/ContexteAppel.h", "src/model/interfaces/ContexteAppel.cpp"}
SECTION = "# The server's own work"
CALL = re.compile(r"\bAppelantServeur\s*\(")
PATH = re.compile(r"`((?:src|app|tests)/[^`\s]+\.(?:cpp|h))`")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def listed_entries(readme):
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    start = text.find(SECTION)
    if start < 0:
        sys.exit(f"{readme}: no section \"{SECTION[2:]}\"")
    end = text.find("\n# ", start + len(SECTION))
    return set(PATH.findall(text[start:end if end >= 0 else len(text)]))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    allowed = listed_entries(os.path.join(root, "src", "README.md")) | DEFINITION
    faults = []
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(EXTENSIONS):
                    continue
                path = os.path.join(base, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if rel in allowed:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    code = strip_comments(f.read())
                for number, line in enumerate(code.split("\n"), 1):
                    if CALL.search(line):
                        faults.append(f"{rel}:{number}: AppelantServeur outside the entry points src/README.md lists")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
