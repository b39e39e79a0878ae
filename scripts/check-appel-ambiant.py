#!/usr/bin/env python3
"""Fails on a new place that reads the call under way instead of being handed it, and on a new
substitution of the supervisor on a client's path.

A call's context is an argument down to the service: the pipeline hands it to the descriptor
call, a service to the services and code it calls. ContexteEnCours() and AppelCourant() read the
call under way for the code an interface of fixed shape gives no room to be handed it; each
place that still does is listed, with its count and its reason, in scripts/appels-ambiants.txt.
On the paths of a client's call (src/network, src/services), the caller's identity is replaced
by the supervisor's (AppelantServeur(), or an ident set from the supervisor's) only at the
places that list names with their entry points.

The check fails on a file that is not listed or holds more than its count, and on a listed
count higher than what the file holds (the list says what is left: lower it). The function's
own files are allowed. Comments are not read.

Usage: check-appel-ambiant.py [root]   (root defaults to the repository holding this script)
"""
import os
import re
import sys

EXTENSIONS = (".cpp", ".h", ".hpp", ".cc")
LIST = os.path.join("scripts", "appels-ambiants.txt")
DEFINITION = {"src/model/interfaces/ContexteAppel.h", "src/model/interfaces/ContexteAppel.cpp"}
KINDS = {
    # kind: (folders scanned, pattern, what it is)
    "ambiant": (("src", "app"), re.compile(r"\b(?:ContexteEnCours|AppelCourant)\s*\("),
                "reads the call under way (ContexteEnCours/AppelCourant) instead of being handed it"),
    "superviseur": ((os.path.join("src", "network"), os.path.join("src", "services")),
                    re.compile(r"\bAppelantServeur\s*\(|\bIdent\s*=[^;=][^;]*[Ss]uperviseur"),
                    "puts the supervisor in a client's caller's place"),
}
ENTRY = re.compile(r"^(\w+)\s+(\S+)\s+(\d+)\s+(.+)$")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def read_list(path):
    allowed = {kind: {} for kind in KINDS}
    faults = []
    if not os.path.exists(path):
        return allowed, [f"{LIST}: missing"]
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            m = ENTRY.match(line)
            if not m or m.group(1) not in KINDS:
                faults.append(f"{LIST}:{number}: not 'kind path count reason' with a kind of {sorted(KINDS)}")
                continue
            allowed[m.group(1)][m.group(2)] = int(m.group(3))
    return allowed, faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    allowed, faults = read_list(os.path.join(root, LIST))
    for kind, (folders, pattern, what) in KINDS.items():
        found = {}
        lines = {}
        for folder in folders:
            for base, _, files in os.walk(os.path.join(root, folder)):
                for name in sorted(files):
                    if not name.endswith(EXTENSIONS):
                        continue
                    path = os.path.join(base, name)
                    rel = os.path.relpath(path, root).replace(os.sep, "/")
                    if rel in DEFINITION:
                        continue
                    with open(path, encoding="utf-8", errors="replace") as f:
                        code = strip_comments(f.read())
                    for number, line in enumerate(code.split("\n"), 1):
                        n = len(pattern.findall(line))
                        if n:
                            found[rel] = found.get(rel, 0) + n
                            lines.setdefault(rel, []).append(number)
        for rel in sorted(found):
            listed = allowed[kind].get(rel, 0)
            if found[rel] > listed:
                where = ", ".join(str(n) for n in lines[rel])
                faults.append(f"{rel}:{lines[rel][-1]}: {what}: {found[rel]} here (lines {where}), "
                              f"{listed} listed in {LIST}; hand it the call, or list it with its reason")
        for rel, listed in sorted(allowed[kind].items()):
            if found.get(rel, 0) < listed:
                faults.append(f"{LIST}: {kind} {rel} lists {listed}, the file holds {found.get(rel, 0)}: "
                              "lower the count")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
