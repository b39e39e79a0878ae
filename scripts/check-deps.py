#!/usr/bin/env python3
"""Checks the library layering written in src/README.md.

Fails when a file of src/ includes a header of a library that its own library may not
depend on, or when the build graph (cmake --graphviz, given with --graph) links a library
of ours to one it may not depend on, or to a system library it may not link.
Usage: check-deps.py [--root DIR] [--graph FILE.dot]
"""
import argparse
import os
import re
import sys

ROW = re.compile(r'^\|\s*`(orv_\w+)`\s*\|\s*`([^`]+)`\s*\|([^|]*)\|([^|]*)\|\s*$')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def read_table(readme):
    libs = {}
    for line in open(readme, encoding='utf-8'):
        m = ROW.match(line.strip())
        if m:
            name, folder, deps, system = m.groups()
            libs[name] = {
                'folder': folder.rstrip('/'),
                'deps': re.findall(r'`(orv_\w+)`', deps),
                'system': [s.strip() for s in system.split(',') if s.strip()],
            }
    return libs


def closure(libs):
    allowed = {}

    def visit(name, seen):
        for d in libs[name]['deps']:
            if d not in libs:
                sys.exit(f'src/README.md: {name} names unknown library {d}')
            if d not in seen:
                seen.add(d)
                visit(d, seen)
        return seen

    for name in libs:
        allowed[name] = visit(name, {name})
    return allowed


def owner(path, libs):
    """The library whose folder is the longest prefix of `path` (relative to the root)."""
    best = None
    for name, lib in libs.items():
        folder = lib['folder'] + '/'
        if path.startswith(folder) and (best is None or len(folder) > len(libs[best]['folder']) + 1):
            best = name
    return best


def check_includes(root, libs, allowed):
    errors = []
    for dirpath, _, files in os.walk(os.path.join(root, 'src')):
        for f in files:
            if not f.endswith(('.h', '.cpp')):
                continue
            full = os.path.join(dirpath, f)
            rel = os.path.relpath(full, root)
            mine = owner(rel, libs)
            if mine is None:
                errors.append(f'{rel}: in no library of src/README.md')
                continue
            text = open(full, encoding='utf-8', errors='replace').read()
            for inc in INCLUDE.findall(text):
                theirs = owner('src/' + inc, libs)
                if theirs and theirs not in allowed[mine]:
                    errors.append(f'{rel}: includes "{inc}" of {theirs}, which {mine} may not use')
    return errors


SYSTEM_NAMES = {
    'Qt6::Core': 'Qt6::Core', 'Qt6::Gui': 'Qt6::Gui', 'Qt6::Widgets': 'Qt6::Widgets',
    'Qt6::Network': 'Qt6::Network',
    'ICU::uc': 'ICU', 'ICU::i18n': 'ICU', 'OpenSSL::Crypto': 'OpenSSL', 'OpenSSL::SSL': 'OpenSSL',
    'CURL::libcurl': 'libcurl', 'PkgConfig::SYSTEMD': 'libsystemd', 'LibXml2::LibXml2': 'libxml2',
    'ZLIB::ZLIB': 'zlib', 'PkgConfig::HUNSPELL': 'hunspell',
}


def check_graph(dot, libs, allowed):
    errors = []
    labels = {}
    edges = []
    for line in open(dot, encoding='utf-8'):
        m = re.match(r'\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"', line)
        if m:
            labels[m.group(1)] = m.group(2)
        m = re.match(r'\s*"(node\d+)"\s*->\s*"(node\d+)"', line)
        if m:
            edges.append(m.groups())
    for a, b in edges:
        src, dst = labels.get(a), labels.get(b)
        if src not in libs:
            continue
        if dst in libs:
            if dst not in allowed[src]:
                errors.append(f'{src} links {dst}, which it may not use')
        elif dst in SYSTEM_NAMES:
            ok = {SYSTEM_NAMES.get(s, s) for n in allowed[src] for s in libs[n]['system']}
            # Qt Core is everywhere: the platform layer brings it.
            if SYSTEM_NAMES[dst] not in ok | {'Qt6::Core'}:
                errors.append(f'{src} links {dst}, which it may not link')
    return errors


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--root', default=os.path.join(os.path.dirname(__file__), '..'))
    ap.add_argument('--graph')
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    libs = read_table(os.path.join(root, 'src', 'README.md'))
    if not libs:
        sys.exit('src/README.md: no library table')
    allowed = closure(libs)
    errors = check_includes(root, libs, allowed)
    if args.graph:
        errors += check_graph(args.graph, libs, allowed)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        sys.exit(1)
    print(f'check-deps: {len(libs)} libraries, layering respected')


if __name__ == '__main__':
    main()
