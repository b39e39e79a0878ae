#!/usr/bin/env python3
"""Lists every use of Qt's file classes, and of its settings files and standard folders, under
src/ outside src/platform, and fails when there is one.

Files are read, written, listed, changed and removed through platform::SystemeFichiers (or the
foundation's TFile, TDirectory and TPath, which go through it), so that a test's file system
can fail any step of any file operation. Qt's file classes reach the disk by themselves:
QFile, QSaveFile, QTemporaryFile, QTemporaryDir, QDirIterator, QFileDevice, QFileInfo,
QStorageInfo, QLockFile and QDir are left to src/platform, except QDir's pure path
arithmetic (cleanPath, isAbsolutePath, isRelativePath, toNativeSeparators,
fromNativeSeparators), which touches no disk. QSettings writes its files by itself too, and
QStandardPaths names the system's folders: an INI file is read through platform::FichierIni
(settings through the registry), a standard folder through platform::DossierUtilisateur.
Comments and strings are not read.

Usage: check-fichiers.py [root] [--dossiers FOLDER...]
  root       the repository (defaults to the one holding this script)
  --dossiers the folders under src/ to check (defaults to all of src/)
"""
import argparse
import importlib.util
import os
import re
import sys

EXTENSIONS = (".cpp", ".h", ".hpp", ".cc")
# The layer that wraps the system: it may use anything.
PLATFORM = "platform"

CLASSES = re.compile(
    r"\b(QFile|QSaveFile|QTemporaryFile|QTemporaryDir|QDirIterator|QFileDevice|QFileInfo|QFileInfoList|"
    r"QStorageInfo|QLockFile|QDir)\b")
# QDir's static functions that only compute on the text of a path.
ARITHMETIQUE = re.compile(r"\s*::\s*(cleanPath|isAbsolutePath|isRelativePath|toNativeSeparators|fromNativeSeparators)\b")
INCLUDE_QDIR = re.compile(r"^\s*#\s*include\s*<QDir>\s*$")
# The other Qt classes that reach the system by themselves, with the layer that stands for each.
AUTRES = re.compile(r"\b(QSettings|QStandardPaths)\b")
REMPLACANTS = {
    "QSettings": "writes its files by itself: go through platform::FichierIni or the registry",
    "QStandardPaths": "names the system's folders by itself: go through platform::DossierUtilisateur",
}
FICHIERS = "reaches the disk by itself: go through platform::SystemeFichiers, TFile, TDirectory or TPath"


def load_strip_code():
    """The comment and string blanking of the catch check, shared rather than copied."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-catches.py")
    spec = importlib.util.spec_from_file_location("check_catches", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module.strip_code


strip_code = load_strip_code()


def violations(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    code, _ = strip_code(text)
    lines = code.split("\n")
    found = []
    for number, line in enumerate(lines, 1):
        if INCLUDE_QDIR.match(line):
            continue  # the header of the path arithmetic
        for m in CLASSES.finditer(line):
            if m.group(1) == "QDir" and ARITHMETIQUE.match(line, m.end()):
                continue
            found.append((number, m.group(1)))
        for m in AUTRES.finditer(line):
            found.append((number, m.group(1)))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root", nargs="?",
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--dossiers", nargs="+", default=None)
    args = parser.parse_args()
    src = os.path.join(args.root, "src")
    folders = [os.path.join(src, d) for d in args.dossiers] if args.dossiers else [src]
    total = 0
    for top in folders:
        if not os.path.isdir(top):
            print(f"{os.path.relpath(top, args.root)}: no such folder", file=sys.stderr)
            return 2
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            if os.path.relpath(folder, src).split(os.sep)[0] == PLATFORM:
                dirs.clear()
                continue
            for name in sorted(files):
                if not name.endswith(EXTENSIONS):
                    continue
                path = os.path.join(folder, name)
                for line, classe in violations(path):
                    print(f"{os.path.relpath(path, args.root)}:{line}: {classe} "
                          f"{REMPLACANTS.get(classe, FICHIERS)}")
                    total += 1
    if total:
        print(f"{total} use(s) of Qt's file, settings or folder classes outside src/platform", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
