#!/usr/bin/env python3
"""The catch check passes on the tree as it stands, fails on a planted silent catch, or on a
catch of every exception that would handle std::bad_alloc, and names it; it lets through a
catch that says why, journals or rethrows. Works on a temporary folder; the tree is never
touched."""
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

# (body, passes); a failing body is named at the line of its last catch.
BA = 'catch (const std::bad_alloc&) {\n    throw;\n} '
CASES = [
    ('catch (...) {\n    return false;\n}', False),
    ('catch (const std::exception& e) {\n    x = "// not a comment";\n}', False),
    ('catch (const EReadError&) {}', False),
    (BA + 'catch (...) {\n    // A probe: false means not this format.\n    return false;\n}', True),
    ('catch (const EReadError&) { /* the caller reports it */ }', True),
    ('catch (const Exception& e) {\n    Journaliser(e.Message());\n}', True),
    (BA + 'catch (const std::exception& e) {\n    qWarning("%s", e.what());\n}', True),
    ('catch (...) {\n    Annuler();\n    throw;\n}', True),
    ('catch (...) {\n    echec = std::current_exception();\n}', True),
    # A catch of every exception handles memory running out unless it lets it go first.
    ('catch (...) {\n    // A probe: false means not this format.\n    return false;\n}', False),
    ('catch (const std::exception& e) {\n    Journaliser(e.Message());\n}', False),
    ('catch (const std::exception&) {\n    throw EReadError(u"x"_qs);\n}', False),
    ('catch (const EReadError&) {\n    // Refused.\n} catch (...) {\n    // Refused too.\n}', False),
    (BA + 'catch (const EReadError&) {\n    // Refused.\n} catch (...) {\n    // Refused too.\n}', True),
    ('catch (...) {\n    if (x) throw;\n    // Refused otherwise.\n}', False),
    ('catch (...) {\n    try {\n        throw;\n    } ' + BA + 'catch (...) {\n        // Logged below.\n    }\n    Log(u"x"_qs);\n}', True),
]
with tempfile.TemporaryDirectory() as tree:
    os.makedirs(os.path.join(tree, 'src', 'lib'))
    planted = os.path.join(tree, 'src', 'lib', 'Planted.cpp')
    for body, passes in CASES:
        source = 'void f() {\n    try {\n        g();\n    } ' + body + '\n}\n'
        with open(planted, 'w') as f:
            f.write(source)
        r = run(tree)
        expect((r.returncode == 0) == passes, ('passes: ' if passes else 'fails: ') + body)
        if not passes:
            line = source[:source.rindex('catch (')].count('\n') + 1
            expect('src/lib/Planted.cpp:%d:' % line in r.stdout, 'the message names the file and line: ' + r.stdout)
print('ok')
