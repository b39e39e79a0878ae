#!/usr/bin/env python3
"""The layering check fails on a planted forbidden include (of ours or of Qt Widgets in a
headless library, of a library that may link Qt Widgets in the server's core) and on a
forbidden link (a path to Qt Widgets from the core), and
passes on the tree as it stands. Works on a temporary copy; the tree is never touched."""
import os
import shutil
import subprocess
import sys
import tempfile

root = os.path.abspath(sys.argv[1])
script = os.path.join(root, 'scripts', 'check-deps.py')


def run(tree, *extra):
    return subprocess.run([sys.executable, script, '--root', tree, *extra],
                          capture_output=True, text=True)


def expect(cond, what):
    if not cond:
        print('FAILED:', what)
        sys.exit(1)


with tempfile.TemporaryDirectory() as tmp:
    tree = os.path.join(tmp, 'tree')
    shutil.copytree(os.path.join(root, 'src'), os.path.join(tree, 'src'))
    r = run(tree)
    expect(r.returncode == 0, 'the tree as it stands passes: ' + r.stderr)

    # A runtime file reaching up into the record tables.
    planted = os.path.join(tree, 'src', 'foundation', 'runtime', 'Format.cpp')
    with open(planted, 'a') as f:
        f.write('\n#include "xi/Xi.h"\n')
    r = run(tree)
    expect(r.returncode == 1, 'a forbidden include fails the check')
    expect('Format.cpp' in r.stderr and 'orv_xi' in r.stderr, 'the message names the file and the library: ' + r.stderr)

    # The record tables reaching up into the persisted base above them; then folders: a file
    # at the root of a foldered library, a folder in a library without rows, and a frame file
    # of the services reaching up into the web entries.
    for planted, what, expected in (
            (('xi', 'Xi.cpp'), '\n#include "persistance/NetBase.h"\n',
             'of orv_persistance, which orv_xi may not use'),
            (('model', 'Plante.h'), '', 'at the root of orv_model'),
            (('server', 'sous', 'Plante.h'), '', 'orv_server has sources in folders sous'),
            (('services', 'frame', 'ServiceOV.cpp'), '\n#include "services/web/ServicePointNet.h"\n',
             'which orv_services/frame may not use'),
            # A headless library reaching for Qt Widgets, by a class header or the module's path.
            (('ui', 'activity', 'ControleurActivite.cpp'), '\n#include <QDialog>\n',
             'includes <QDialog> of Qt Widgets, which orv_ui_activity may not link'),
            (('services', 'frame', 'Plante.h'), '\n#include <QtWidgets/QLabel>\n',
             'includes <QtWidgets/QLabel> of Qt Widgets, which orv_services may not link'),
            # The server's core, headless although its row still reaches the kit: a Widgets
            # header, a header of the kit, a header of the window above it.
            (('server', 'ModeleServeurPrincipal.cpp'), '\n#include <QDialog>\n',
             'includes <QDialog> of Qt Widgets, and orv_server is headless'),
            (('server', 'GestionnaireFichier.cpp'), '\n#include "ui/kit/forms/Patience.h"\n',
             'of orv_ui_kit_forms, which may link Qt Widgets, and orv_server is headless'),
            (('server', 'DemarrageServeur.cpp'), '\n#include "server/fenetre/DialoguesServeur.h"\n',
             'of orv_server_fenetre, which orv_server may not use')):
        shutil.rmtree(os.path.join(tree, 'src'))
        shutil.copytree(os.path.join(root, 'src'), os.path.join(tree, 'src'))
        path = os.path.join(tree, 'src', *planted)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'a') as f:
            f.write(what)
        r = run(tree)
        expect(r.returncode == 1 and expected in r.stderr, f'{"/".join(planted)} fails the check: ' + r.stderr)

    # Links: a library of ours linking upwards, and the foundation linking Qt GUI.
    shutil.rmtree(os.path.join(tree, 'src'))
    shutil.copytree(os.path.join(root, 'src'), os.path.join(tree, 'src'))
    dot = os.path.join(tmp, 'deps.dot')
    with open(dot, 'w') as f:
        f.write('digraph "x" {\n'
                '    "node1" [ label = "orv_foundation_runtime", shape = octagon ];\n'
                '    "node2" [ label = "orv_xi", shape = octagon ];\n'
                '    "node3" [ label = "orv_foundation_types", shape = octagon ];\n'
                '    "node4" [ label = "Qt6::Gui", shape = octagon ];\n'
                '    "node5" [ label = "orv_ui_activity", shape = octagon ];\n'
                '    "node6" [ label = "Qt6::Widgets", shape = octagon ];\n'
                '    "node5" -> "node4"\n'
                '    "node2" -> "node1"\n'
                '}\n')
    r = run(tree, '--graph', dot)
    expect(r.returncode == 0, 'allowed links pass: ' + r.stderr)
    with open(dot, 'a') as f:
        f.write('    "node1" -> "node2"\n    "node3" -> "node4"\n    "node5" -> "node6"\n')
    r = run(tree, '--graph', dot)
    expect(r.returncode == 1, 'forbidden links fail the check')
    expect('orv_foundation_runtime links orv_xi' in r.stderr, r.stderr)
    expect('orv_foundation_types links Qt6::Gui' in r.stderr, r.stderr)
    expect('orv_ui_activity links Qt6::Widgets' in r.stderr, r.stderr)

    # The headless core linking Qt Widgets through a library it may use: the path is named.
    with open(dot, 'w') as f:
        f.write('digraph "x" {\n'
                '    "node1" [ label = "orv_server", shape = octagon ];\n'
                '    "node2" [ label = "orv_messaging", shape = octagon ];\n'
                '    "node3" [ label = "orv_ui_kit_forms", shape = octagon ];\n'
                '    "node4" [ label = "Qt6::Widgets", shape = octagon ];\n'
                '    "node5" [ label = "orv_services", shape = octagon ];\n'
                '    "node1" -> "node5"\n'
                '    "node1" -> "node2"\n'
                '}\n')
    r = run(tree, '--graph', dot)
    expect(r.returncode == 0 and 'is headless' not in r.stderr, 'a core without Widgets passes: ' + r.stderr)
    with open(dot, 'a') as f:
        f.write('    "node2" -> "node3"\n    "node3" -> "node4"\n')
    r = run(tree, '--graph', dot)
    expect(r.returncode == 1 and 'orv_server is headless and links Qt6::Widgets through '
           'orv_server -> orv_messaging -> orv_ui_kit_forms -> Qt6::Widgets' in r.stderr, r.stderr)
print('ok')
