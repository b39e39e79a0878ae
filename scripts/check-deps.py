#!/usr/bin/env python3
"""Checks the library layering written in src/README.md.

Fails when a file of src/ includes a header of a library that its own library may not
depend on, or a header of Qt Widgets when its library may not link Qt Widgets (its row and
those below it do not name it: the headless libraries stay headless), or of a folder of its library that its own folder may not include (unless
the README lists that include as an exception, with its reason); when a library with sources
in folders has no folder rows, or a file at its root; or when the build graph (cmake
--graphviz, given with --graph) links a library of ours to one it may not depend on, or to a
system library it may not link. A headless library (the README's "Headless:" line: the
server's core, which a service runs on) includes no Qt Widgets header and no header of a library
that may link Qt Widgets, save the includes the headless exceptions list with their reason, and
the build graph reaches no Qt6::Widgets from it, through any path (the path is named).
Usage: check-deps.py [--root DIR] [--graph FILE.dot]
"""
import argparse
import glob
import os
import re
import sys

ROW = re.compile(r'^\|\s*`(orv_\w+)`\s*\|\s*`([^`]+)`\s*\|([^|]*)\|([^|]*)\|\s*$')
SUBROW = re.compile(r'^\|\s*`(orv_\w+)`\s*\|\s*`(\w+)`\s*\|([^|]*)\|\s*$')
EXCEPTION = re.compile(r'^\|\s*`(src/[^`]+)`\s*\|\s*`([^`]+)`\s*\|([^|]+)\|\s*$')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>', re.M)


def widgets_headers():
    """The class headers of the installed Qt Widgets (<QDialog>, <QLabel>, ...)."""
    names = set()
    for pattern in ('/usr/include/*/qt6/QtWidgets', '/usr/include/qt6/QtWidgets'):
        for folder in glob.glob(pattern):
            names |= {f for f in os.listdir(folder) if not f.endswith('.h')}
    if not names:
        sys.exit('check-deps: no Qt Widgets headers found (qt6-base-dev)')
    return names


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


HEADLESS_SECTION = '## Headless libraries'


def read_folders(readme, libs):
    """The rows of subfolders per library, and the allowed exceptions (file, header)."""
    rows, exceptions = {}, set()
    section = ''
    for line in open(readme, encoding='utf-8'):
        line = line.strip()
        if line.startswith('## '):
            section = line
        if section == HEADLESS_SECTION:
            continue
        m = SUBROW.match(line)
        if m:
            lib, folder, deps = m.groups()
            if lib not in libs:
                sys.exit(f'src/README.md: folder row of unknown library {lib}')
            rows.setdefault(lib, {})[folder] = re.findall(r'`(\w+)`', deps)
            continue
        m = EXCEPTION.match(line)
        if m:
            if not m.group(3).strip():
                sys.exit(f'src/README.md: exception {m.group(1)} gives no reason')
            exceptions.add((m.group(1), m.group(2)))
    return rows, exceptions


def folder_closure(rows):
    """What each subfolder may include; exits on a cycle or an unknown folder."""
    allowed = {}
    for lib, folders in rows.items():
        allowed[lib] = {}

        def visit(f, path):
            if f in path:
                sys.exit(f'src/README.md: folders of {lib} form a cycle: {" -> ".join(path + [f])}')
            if f not in folders:
                sys.exit(f'src/README.md: {lib} names unknown folder {f}')
            if f in allowed[lib]:
                return allowed[lib][f]
            seen = {f}
            for d in folders[f]:
                seen |= visit(d, path + [f])
            allowed[lib][f] = seen
            return seen

        for f in folders:
            visit(f, [])
    return allowed


def subfolder(path, lib, libs):
    """The first folder under the library's own folder, or None for a file at its root."""
    parts = path[len(libs[lib]['folder']) + 1:].split('/')
    return parts[0] if len(parts) > 1 else None


def check_folders(root, libs, rows, exceptions):
    allowed = folder_closure(rows)
    errors = []
    used = set()
    flat_with_folders = {}
    for dirpath, _, files in os.walk(os.path.join(root, 'src')):
        for f in files:
            if not f.endswith(('.h', '.cpp')):
                continue
            rel = os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, '/')
            mine = owner(rel, libs)
            if mine is None:
                continue
            here = subfolder(rel, mine, libs)
            if mine not in rows:
                if here is not None:
                    flat_with_folders.setdefault(mine, set()).add(here)
                continue
            if here is None:
                errors.append(f'{rel}: at the root of {mine}, whose sources sit in folders; put it in one')
                continue
            if here not in rows[mine]:
                errors.append(f'{rel}: folder {here} of {mine} has no row in src/README.md')
                continue
            text = open(os.path.join(dirpath, f), encoding='utf-8', errors='replace').read()
            for inc in INCLUDE.findall(text):
                if owner('src/' + inc, libs) != mine:
                    continue
                there = subfolder('src/' + inc, mine, libs)
                if there is None or there in allowed[mine][here]:
                    continue
                if (rel, inc) in exceptions:
                    used.add((rel, inc))
                    continue
                errors.append(f'{rel}: includes "{inc}" of folder {there}, which {mine}/{here} may not use')
    for lib, folders in sorted(flat_with_folders.items()):
        errors.append(f'{lib} has sources in folders {", ".join(sorted(folders))} and no folder rows in src/README.md')
    for rel, inc in sorted(exceptions - used):
        errors.append(f'src/README.md: exception {rel} -> {inc} is no longer needed')
    return errors


def read_headless(readme, libs):
    """The headless libraries and their exceptions (file, header) with a reason."""
    names, exceptions = [], set()
    section = ''
    for line in open(readme, encoding='utf-8'):
        line = line.strip()
        if line.startswith('## '):
            section = line
        if section != HEADLESS_SECTION:
            continue
        if line.startswith('Headless:'):
            names = re.findall(r'`(orv_\w+)`', line)
            for n in names:
                if n not in libs:
                    sys.exit(f'src/README.md: headless library {n} is not in the table')
            continue
        m = EXCEPTION.match(line)
        if m:
            if not m.group(3).strip():
                sys.exit(f'src/README.md: headless exception {m.group(1)} gives no reason')
            exceptions.add((m.group(1), m.group(2)))
    return names, exceptions


def check_headless(root, libs, allowed, headless, exceptions):
    """Files of a headless library: no Qt Widgets header, no header of a library that may link it."""
    errors = []
    used = set()
    widgets = widgets_headers()
    fenetres = {n for n in libs if 'Qt6::Widgets' in may_link(n, libs, allowed)}
    for dirpath, _, files in os.walk(os.path.join(root, 'src')):
        for f in files:
            if not f.endswith(('.h', '.cpp')):
                continue
            full = os.path.join(dirpath, f)
            rel = os.path.relpath(full, root).replace(os.sep, '/')
            mine = owner(rel, libs)
            if mine not in headless:
                continue
            text = open(full, encoding='utf-8', errors='replace').read()
            for inc in SYSTEM_INCLUDE.findall(text):
                if inc.startswith('QtWidgets/') or inc in widgets:
                    errors.append(f'{rel}: includes <{inc}> of Qt Widgets, and {mine} is headless')
            for inc in INCLUDE.findall(text):
                theirs = owner('src/' + inc, libs)
                if not theirs or theirs == mine or theirs not in fenetres:
                    continue
                if (rel, inc) in exceptions:
                    used.add((rel, inc))
                    continue
                errors.append(f'{rel}: includes "{inc}" of {theirs}, which may link Qt Widgets, '
                              f'and {mine} is headless')
    for rel, inc in sorted(exceptions - used):
        errors.append(f'src/README.md: headless exception {rel} -> {inc} is no longer needed')
    return errors


def check_headless_graph(dot, headless):
    """No path of links from a headless library to Qt6::Widgets: a shortest one is named
    through each of its direct links that has one."""
    labels, edges = read_graph(dot)
    by_label = {}
    for node, label in labels.items():
        by_label.setdefault(label, node)
    suivants = {}
    for a, b in edges:
        suivants.setdefault(a, []).append(b)

    def chemin_vers_widgets(depart):
        precedent = {depart: None}
        file = [depart]
        while file:
            suivante = []
            for n in file:
                if labels.get(n) == 'Qt6::Widgets':
                    chemin = []
                    while n is not None:
                        chemin.append(labels.get(n, n))
                        n = precedent[n]
                    return list(reversed(chemin))
                for m in suivants.get(n, []):
                    if m not in precedent:
                        precedent[m] = n
                        suivante.append(m)
            file = suivante
        return None

    errors = []
    for lib in headless:
        start = by_label.get(lib)
        for voisin in sorted(set(suivants.get(start, [])), key=lambda n: labels.get(n, n)):
            chemin = chemin_vers_widgets(voisin)
            if chemin:
                errors.append(f'{lib} is headless and links Qt6::Widgets through {" -> ".join([lib] + chemin)}')
    return errors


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


def may_link(lib, libs, allowed):
    """The system libraries a library may link: its own and those its dependencies pass on."""
    return {SYSTEM_NAMES.get(s.removesuffix(' (private)'), s.removesuffix(' (private)'))
            for n in allowed[lib] for s in libs[n]['system']
            if n == lib or not s.endswith(' (private)')}


def check_includes(root, libs, allowed):
    errors = []
    widgets = widgets_headers()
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
            if 'Qt6::Widgets' not in may_link(mine, libs, allowed):
                for inc in SYSTEM_INCLUDE.findall(text):
                    if inc.startswith('QtWidgets/') or inc in widgets:
                        errors.append(f'{rel}: includes <{inc}> of Qt Widgets, which {mine} may not link')
    return errors


SYSTEM_NAMES = {
    'Qt6::Core': 'Qt6::Core', 'Qt6::Gui': 'Qt6::Gui', 'Qt6::Widgets': 'Qt6::Widgets',
    'Qt6::Network': 'Qt6::Network',
    'ICU::uc': 'ICU', 'ICU::i18n': 'ICU', 'OpenSSL::Crypto': 'OpenSSL', 'OpenSSL::SSL': 'OpenSSL',
    'CURL::libcurl': 'libcurl', 'PkgConfig::SYSTEMD': 'libsystemd', 'LibXml2::LibXml2': 'libxml2',
    'ZLIB::ZLIB': 'zlib', 'PkgConfig::HUNSPELL': 'hunspell', 'JPEG::JPEG': 'libjpeg-turbo',
    'PkgConfig::LDAP': 'libldap',
}


def read_graph(dot):
    labels = {}
    edges = []
    for line in open(dot, encoding='utf-8'):
        m = re.match(r'\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"', line)
        if m:
            labels[m.group(1)] = m.group(2)
        m = re.match(r'\s*"(node\d+)"\s*->\s*"(node\d+)"', line)
        if m:
            edges.append(m.groups())
    return labels, edges


def check_graph(dot, libs, allowed):
    errors = []
    labels, edges = read_graph(dot)
    for a, b in edges:
        src, dst = labels.get(a), labels.get(b)
        if src not in libs:
            continue
        if dst in libs:
            if dst not in allowed[src]:
                errors.append(f'{src} links {dst}, which it may not use')
        elif dst in SYSTEM_NAMES:
            # A library links its own system libraries and those its dependencies pass on;
            # one marked "(private)" stays with the library that names it.
            ok = may_link(src, libs, allowed)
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
    rows, exceptions = read_folders(os.path.join(root, 'src', 'README.md'), libs)
    errors += check_folders(root, libs, rows, exceptions)
    headless, exceptions_headless = read_headless(os.path.join(root, 'src', 'README.md'), libs)
    errors += check_headless(root, libs, allowed, headless, exceptions_headless)
    if args.graph:
        errors += check_graph(args.graph, libs, allowed)
        errors += check_headless_graph(args.graph, headless)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        sys.exit(1)
    print(f'check-deps: {len(libs)} libraries, {sum(len(r) for r in rows.values())} folders, '
          f'{len(exceptions)} exceptions, {len(headless)} headless ({len(exceptions_headless)} exceptions), '
          f'layering respected')


if __name__ == '__main__':
    main()
