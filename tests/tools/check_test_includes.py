#!/usr/bin/env python3
"""No test includes a file of another test folder: what tests share lives in
tests/support/ (and tests/peers/, which builds on it).
Usage: check_test_includes.py TESTS_DIR"""
import os
import re
import sys

tests = os.path.abspath(sys.argv[1])
shared = ('support', 'peers')
include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
errors = []
for dirpath, _, files in os.walk(tests):
    for f in files:
        if not f.endswith(('.h', '.cpp')):
            continue
        full = os.path.join(dirpath, f)
        rel = os.path.relpath(full, tests)
        mine = os.path.dirname(rel)
        for inc in include.findall(open(full, encoding='utf-8', errors='replace').read()):
            for target in (os.path.join(tests, inc), os.path.join(dirpath, inc)):
                if not os.path.isfile(target):
                    continue
                theirs = os.path.dirname(os.path.relpath(os.path.realpath(target), tests))
                if theirs != mine and theirs.split(os.sep)[0] not in shared:
                    errors.append(f'tests/{rel}: includes "{inc}" of tests/{theirs}')
for e in errors:
    print(e, file=sys.stderr)
sys.exit(1 if errors else 0)
