#!/usr/bin/env python3
"""Builds every case of one check of what must not compile, in one run of the build tool
so that the cases compile side by side: case 0 must build, every other case must fail with
the expected message in its own diagnostics.
    compile_fails.py BUILD_DIR MESSAGE TARGET_0 TARGET_1 ..."""
import re
import subprocess
import sys

build, message, targets = sys.argv[1], sys.argv[2], sys.argv[3:]
run = subprocess.run(['cmake', '--build', build, '--target', *targets, '--', '-k', '0'],
                     capture_output=True, text=True)
output = run.stdout + run.stderr

# Ninja prints a failed command's output whole, after a "FAILED: <outputs>" line, up to
# the next progress line or its own closing words.
failures = {}
current = None
for line in output.splitlines():
    m = re.match(r'FAILED: (.*)', line)
    if m:
        current = m.group(1)
        failures[current] = []
    elif re.match(r'\[\d+/\d+\] |ninja: ', line):
        current = None
    elif current is not None:
        failures[current].append(line)


def diagnostics(target):
    return [l for out, lines in failures.items() if f'/{target}.dir/' in out for l in lines]


bad = []
for i, target in enumerate(targets):
    failed = any(f'/{target}.dir/' in out for out in failures)
    lines = diagnostics(target)
    if i == 0 and failed:
        bad.append(f'{target} must build but failed:\n' + '\n'.join(lines))
    elif i > 0 and not any(message in l for l in lines):
        bad.append(f'{target} must fail with "{message}"' +
                   (':\n' + '\n'.join(lines) if failed else ', but it built'))
    print(target, 'WRONG' if bad and bad[-1].startswith(target) else 'ok')

if bad:
    print('\n\n'.join(bad))
    sys.exit(1)
