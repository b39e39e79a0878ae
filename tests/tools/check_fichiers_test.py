#!/usr/bin/env python3
"""The file check passes on the foundation and the platform as they stand, fails on a use of
Qt's file classes, QSettings or QStandardPaths planted in a copy of the foundation and names its file and line; it lets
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
    ('foundation/settings', 'QSettings ini(c, QSettings::IniFormat);', False),
    ('foundation/settings', '#include <QSettings>', False),
    ('foundation/runtime', 'const QString d = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);', False),
    ('foundation/application', '#include <QStandardPaths>', False),
    ('foundation/runtime', '// QSettings and QStandardPaths are the platform\'s', True),
    ('platform', 'QSettings ini(c, QSettings::IniFormat);', True),
    ('foundation/runtime', 'const QString p = QDir::cleanPath(c) + QDir::toNativeSeparators(c);', True),
    ('foundation/runtime', 'const bool a = QDir::isAbsolutePath(c) || QDir :: isRelativePath(c);', True),
    ('foundation/runtime', '#include <QDir>', True),
    ('foundation/runtime', '// QFile is not used here, nor QDir d;', True),
    ('foundation/runtime', 'const char* t = "QFile QDir::current()";', True),
    ('platform', 'QFile f(chemin);', True),
]


def source(body):
    return 'namespace orv {\n\nvoid f() {\n    ' + body + '\n}\n\n}  // namespace orv\n'


with tempfile.TemporaryDirectory() as tree:
    for d in DOSSIERS:
        shutil.copytree(os.path.join(root, 'src', d), os.path.join(tree, 'src', d))
    r = run(tree)
    expect(r.returncode == 0, 'the copy as it stands passes: ' + r.stdout + r.stderr)
    # Each case in a file of its own, all in one run: every failing one is named at its line,
    # no passing one is.
    for i, (where, body, passes) in enumerate(CASES):
        with open(os.path.join(tree, 'src', where, 'Planted%d.cpp' % i), 'w') as f:
            f.write(source(body))
    r = run(tree)
    expect(r.returncode != 0, 'the planted uses fail the check: ' + r.stdout)
    for i, (where, body, passes) in enumerate(CASES):
        named = 'src/%s/Planted%d.cpp:4:' % (where, i) in r.stdout
        expect(named != passes, ('passes: ' if passes else 'fails, named at its line: ') + body + '\n' + r.stdout)
    for i, (where, body, passes) in enumerate(CASES):
        if not passes:
            os.remove(os.path.join(tree, 'src', where, 'Planted%d.cpp' % i))
    r = run(tree)
    expect(r.returncode == 0, 'what passes, together, passes: ' + r.stdout)
print('ok')
