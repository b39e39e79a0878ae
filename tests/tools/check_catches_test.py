#!/usr/bin/env python3
"""The catch check passes on the tree as it stands, fails on a planted silent catch and
names it, and lets through a catch that says why, journals or rethrows. Works on a
temporary folder; the tree is never touched."""
import os
import subprocess
import sys
import tempfile

root = os.path.abspath(sys.argv[1])
script = os.path.join(root, 'scripts', 'check-catches.py')


def run(tree):
    return subprocess.run([sys.executable, script, tree], capture_output=True, text=True)


def expect(cond, what):
    if not cond:
        print('FAILED:', what)
        sys.exit(1)


r = run(root)
expect(r.returncode == 0, 'the tree as it stands passes: ' + r.stdout + r.stderr)

# (body, passes)
CASES = [
    ('catch (...) {\n    return false;\n}', False),
    ('catch (const std::exception& e) {\n    x = "// not a comment";\n}', False),
    ('catch (...) {}', False),
    ('catch (...) {\n    // A probe: false means not this format.\n    return false;\n}', True),
    ('catch (...) { /* the caller reports it */ }', True),
    ('catch (const Exception& e) {\n    Journaliser(e.Message());\n}', True),
    ('catch (const std::exception& e) {\n    qWarning("%s", e.what());\n}', True),
    ('catch (...) {\n    Annuler();\n    throw;\n}', True),
    ('catch (...) {\n    echec = std::current_exception();\n}', True),
]
with tempfile.TemporaryDirectory() as tree:
    os.makedirs(os.path.join(tree, 'src', 'lib'))
    planted = os.path.join(tree, 'src', 'lib', 'Planted.cpp')
    for body, passes in CASES:
        with open(planted, 'w') as f:
            f.write('void f() {\n    try {\n        g();\n    } ' + body + '\n}\n')
        r = run(tree)
        expect((r.returncode == 0) == passes, ('passes: ' if passes else 'fails: ') + body)
        if not passes:
            expect('src/lib/Planted.cpp:4:' in r.stdout, 'the message names the file and line: ' + r.stdout)
print('ok')
