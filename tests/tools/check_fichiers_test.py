#!/usr/bin/env python3
"""The file check passes on the foundation and the platform as they stand, fails on a use of
Qt's file classes planted in a copy of the foundation and names its file and line; it lets
through QDir's path arithmetic, comments, strings and anything in the platform. Works on a
temporary copy; the tree is never touched."""
import os
import shutil
import subprocess
import sys
import tempfile

root = os.path.abspath(sys.argv[1])
script = os.path.join(root, 'scripts', 'check-fichiers.py')
DOSSIERS = ['foundation', 'platform']


def run(tree):
    return subprocess.run([sys.executable, script, tree, '--dossiers'] + DOSSIERS, capture_output=True, text=True)


def expect(cond, what):
    if not cond:
        print('FAILED:', what)
        sys.exit(1)


# (where, body, passes); a failing body is named at its line.
CASES = [
    ('foundation/runtime', 'QFile f(chemin);', False),
    ('foundation/runtime', 'QDir d(chemin);', False),
    ('foundation/runtime', 'const auto p = QDir::current().absoluteFilePath(c);', False),
    ('foundation/runtime', 'QDir::setCurrent(c);', False),
    ('foundation/settings', 'const bool b = QFileInfo::exists(c);', False),
    ('foundation/settings', 'QSaveFile f(c);', False),
    ('foundation/application', 'QTemporaryDir d;', False),
    ('foundation/application', 'auto* f = qobject_cast<QFileDevice*>(flux);', False),
    ('foundation/types', '#include <QFileInfo>', False),
    ('foundation/runtime', 'const QString p = QDir::cleanPath(c) + QDir::toNativeSeparators(c);', True),
    ('foundation/runtime', 'const bool a = QDir::isAbsolutePath(c) || QDir :: isRelativePath(c);', True),
    ('foundation/runtime', '#include <QDir>', True),
    ('foundation/runtime', '// QFile is not used here, nor QDir d;', True),
    ('foundation/runtime', 'const char* t = "QFile QDir::current()";', True),
    ('platform', 'QFile f(chemin);', True),
]
with tempfile.TemporaryDirectory() as tree:
    for d in DOSSIERS:
        shutil.copytree(os.path.join(root, 'src', d), os.path.join(tree, 'src', d))
    r = run(tree)
    expect(r.returncode == 0, 'the copy as it stands passes: ' + r.stdout + r.stderr)
    for where, body, passes in CASES:
        planted = os.path.join(tree, 'src', where, 'Planted.cpp')
        source = 'namespace orv {\n\nvoid f() {\n    ' + body + '\n}\n\n}  // namespace orv\n'
        with open(planted, 'w') as f:
            f.write(source)
        r = run(tree)
        os.remove(planted)
        expect((r.returncode == 0) == passes, ('passes: ' if passes else 'fails: ') + body + '\n' + r.stdout)
        if not passes:
            expect('src/%s/Planted.cpp:4:' % where in r.stdout, 'the message names the file and line: ' + r.stdout)
print('ok')
