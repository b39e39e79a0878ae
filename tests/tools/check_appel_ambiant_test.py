#!/usr/bin/env python3
"""The check of the places that read the call under way passes on the tree as it stands; in a
planted tree it lets a listed place through up to its count, and comments, and fails on a new
read of the call under way, on a count the list overstates, and on the supervisor put in a
caller's place on a client's path outside the listed places, naming the file and line. Works on
a temporary folder; the tree is never touched."""
import os
import subprocess
import sys
import tempfile

root = os.path.abspath(sys.argv[1])
script = os.path.join(root, 'scripts', 'check-appel-ambiant.py')


def run(tree):
    return subprocess.run([sys.executable, script, tree], capture_output=True, text=True)


def expect(cond, what):
    if not cond:
        print('FAILED:', what)
        sys.exit(1)


r = run(root)
expect(r.returncode == 0, 'the tree as it stands passes: ' + r.stdout + r.stderr)

LIST = ('# kind path count reason\n'
        'ambiant      src/lib/Etape.cpp            1  a table step\n'
        'superviseur  src/network/ends/Fin.cpp     1  the guest rule\n')
LU = 'void f() {\n    const auto& c = ContexteEnCours();\n}\n'
LU2 = 'void f() {\n    g(ContexteEnCours());\n    if (AppelCourant()) h();\n}\n'
SUBSTITUTION = 'void f() {\n    a.Ident = u.IdentParNumero(superviseur);\n}\n'
SERVEUR = 'void f() {\n    const auto a = AppelantServeur();\n}\n'
# (planted files, passes, the file and line the message names)
CASES = [
    ({'src/lib/Etape.cpp': LU, 'src/network/ends/Fin.cpp': SUBSTITUTION}, True, None),
    ({'src/lib/Etape.cpp': LU, 'src/network/ends/Fin.cpp': SUBSTITUTION,
      'src/lib/Autre.cpp': '// ContexteEnCours() is for the listed places.\nvoid f() {}\n'}, True, None),
    ({'src/lib/Etape.cpp': LU, 'src/network/ends/Fin.cpp': SUBSTITUTION, 'src/lib/Nouveau.cpp': LU},
     False, 'src/lib/Nouveau.cpp:2:'),
    ({'src/lib/Etape.cpp': LU2, 'src/network/ends/Fin.cpp': SUBSTITUTION}, False, 'src/lib/Etape.cpp:3:'),
    ({'src/lib/Etape.cpp': LU, 'src/network/ends/Fin.cpp': SUBSTITUTION, 'app/Programme.cpp': LU},
     False, 'app/Programme.cpp:2:'),
    ({'src/network/ends/Fin.cpp': SUBSTITUTION}, False, 'src/lib/Etape.cpp lists 1'),
    ({'src/lib/Etape.cpp': LU, 'src/network/ends/Fin.cpp': SUBSTITUTION,
      'src/services/web/Entree.cpp': SERVEUR}, False, 'src/services/web/Entree.cpp:2:'),
    ({'src/lib/Etape.cpp': LU, 'src/network/ends/Fin.cpp': SUBSTITUTION,
      'src/network/ends/Autre.cpp': SUBSTITUTION}, False, 'src/network/ends/Autre.cpp:2:'),
    # Off a client's path the supervisor is the other check's business.
    ({'src/lib/Etape.cpp': LU, 'src/network/ends/Fin.cpp': SUBSTITUTION, 'src/server/Minuterie.cpp': SERVEUR},
     True, None),
    ({'src/lib/Etape.cpp': LU, 'src/network/ends/Fin.cpp': SUBSTITUTION, 'tests/lib/Essai.cpp': LU}, True, None),
]
for files, passes, names in CASES:
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, 'scripts'))
        with open(os.path.join(tree, 'scripts', 'appels-ambiants.txt'), 'w') as f:
            f.write(LIST)
        for path, text in files.items():
            planted = os.path.join(tree, path)
            os.makedirs(os.path.dirname(planted), exist_ok=True)
            with open(planted, 'w') as f:
                f.write(text)
        r = run(tree)
        expect((r.returncode == 0) == passes, ('passes: ' if passes else 'fails: ') + str(sorted(files)) + '\n' + r.stdout)
        if names:
            expect(names in r.stdout, 'the message names ' + names + ': ' + r.stdout)
print('ok')
