#!/usr/bin/env python3
"""The check of the server's identity passes on the tree as it stands; in a planted tree it
lets AppelantServeur through in a file src/README.md lists as an entry point of the server's
own work, and in a comment, and fails on a call anywhere else (the program, its libraries, the
stand-ins of tests/peers), naming the file and line. Works on a temporary folder; the tree is
never touched."""
import os
import subprocess
import sys
import tempfile

root = os.path.abspath(sys.argv[1])
script = os.path.join(root, 'scripts', 'check-appelant-serveur.py')


def run(tree):
    return subprocess.run([sys.executable, script, tree], capture_output=True, text=True)


def expect(cond, what):
    if not cond:
        print('FAILED:', what)
        sys.exit(1)


r = run(root)
expect(r.returncode == 0, 'the tree as it stands passes: ' + r.stdout + r.stderr)

README = ('# The life of a call\n\nMentions `src/lib/Ailleurs.cpp` outside the list.\n\n'
          '# The server\'s own work\n\n- `src/lib/Entree.cpp`: a timer.\n\n# After\n\n'
          '- `src/lib/Apres.cpp`\n')
CALL = 'void f() {\n    const auto a = AppelantServeur();\n}\n'
# (file, text, passes)
CASES = [
    ('src/lib/Entree.cpp', CALL, True),
    ('src/lib/Autre.cpp', '// AppelantServeur() is for the entry points.\nvoid f() {}\n', True),
    ('src/lib/Autre.cpp', CALL, False),
    ('src/lib/Ailleurs.cpp', CALL, False),  # named, but outside the section
    ('src/lib/Apres.cpp', CALL, False),     # in the next section
    ('app/Programme.cpp', CALL, False),
    ('tests/peers/Remplacant.h', CALL, False),
    ('tests/lib/Essai.cpp', CALL, True),    # tests name the server's work as they please
]
for path, text, passes in CASES:
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, 'src'))
        with open(os.path.join(tree, 'src', 'README.md'), 'w') as f:
            f.write(README)
        planted = os.path.join(tree, path)
        os.makedirs(os.path.dirname(planted), exist_ok=True)
        with open(planted, 'w') as f:
            f.write(text)
        r = run(tree)
        expect((r.returncode == 0) == passes, ('passes: ' if passes else 'fails: ') + path + '\n' + r.stdout)
        if not passes:
            expect(path + ':2:' in r.stdout, 'the message names the file and line: ' + r.stdout)
print('ok')
