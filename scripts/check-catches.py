#!/usr/bin/env python3
"""Lists every catch block under src/ whose body neither says why (a comment), journals,
nor throws (a rethrow or a translation into another exception), and every catch of any
exception (`...` or std::exception) that would handle std::bad_alloc, and fails when there is
one.

A catch that handles an exception must say in a line why handling it there is right;
one that cannot say so journals or lets the exception go on. Memory running out is never
a refusal, a default or a log line: a catch of any exception has `catch (const
std::bad_alloc&) { throw; }` before it in its chain, unless it rethrows what it caught, keeps
it to be rethrown where the work is waited for, or sorts std::bad_alloc out in its own body.

Usage: check-catches.py [root]   (root defaults to the repository holding this script)
"""
import os
import re
import sys

EXTENSIONS = (".cpp", ".h", ".hpp", ".cc")

# Calls that put a failure in one of the system's journals or logs: the server's journals
# (Journaliser..., the operation journal, the traces), the application's report of the
# current exception, and Qt's message handler, which the service mode routes to the log.
JOURNAL_CALL = re.compile(
    r"\b(?:[A-Za-z_]\w*(?:::|\.|->))*"
    r"(?:Journalis\w*|Journalise|SystemeJournal|JournaliserSansService\w*|AjouterJournal|"
    r"SignalerJournalIncomplet|Logger|Logue|LogMessage|Log|Tracer(?!Actif)\w*|TraiterExceptionCourante|"
    r"GestionExceptionArretServeur|qC?Warning|qC?Critical|qFatal|qC?Info|qC?Debug)"
    r"\s*\(")
# A rethrow, a translation into another exception, or the exception kept to be rethrown
# where the work is waited for.
THROW = re.compile(r"\bthrow\b|std::rethrow_exception\s*\(|std::current_exception\s*\(")
# A catch of every exception, std::bad_alloc included.
CATCH_ALL = re.compile(r"^\s*(?:\.\.\.|(?:const\s+)?std::exception\s*&\s*\w*)\s*$")
# A body that lets std::bad_alloc go on by itself: it ends in a rethrow, keeps the exception
# to rethrow it later, or names std::bad_alloc in a dispatch of its own.
PASSES_BAD_ALLOC = re.compile(
    r"(?:^|[;{}])\s*throw\s*;\s*$|std::current_exception\s*\(|std::rethrow_exception\s*\(|\bstd::bad_alloc\b")


def strip_code(text):
    """Returns the text with comments, strings and characters blanked (same length, newlines
    kept), and the list of comment spans."""
    out = list(text)
    comments = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            comments.append((i, j))
            for k in range(i, j):
                out[k] = " "
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            comments.append((i, j))
            for k in range(i, j):
                if out[k] != "\n":
                    out[k] = " "
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            for k in range(i, j):
                if out[k] != "\n":
                    out[k] = " "
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                i += 1  # digit separator, as in 1'000
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            for k in range(i + 1, j - 1):
                out[k] = " "
            i = j
        else:
            i += 1
    return "".join(out), comments


def matching(code, start, opening, closing):
    depth = 0
    for k in range(start, len(code)):
        if code[k] == opening:
            depth += 1
        elif code[k] == closing:
            depth -= 1
            if depth == 0:
                return k
    return -1


def preceding_catches(code, start):
    """The parameters of the catches before the one at start in the same chain, nearest first."""
    params = []
    k = start - 1
    while True:
        while k >= 0 and code[k].isspace():
            k -= 1
        if k < 0 or code[k] != "}":
            return params
        depth = 0
        j = k
        while j >= 0:
            if code[j] == "}":
                depth += 1
            elif code[j] == "{":
                depth -= 1
                if depth == 0:
                    break
            j -= 1
        m = re.search(r"\bcatch\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)\s*$", code[:j].rstrip())
        if not m:
            return params
        params.append(m.group(1))
        k = m.start() - 1


def catches_bad_alloc(code, start, param, body):
    """True when the catch at start would handle std::bad_alloc."""
    if not CATCH_ALL.match(param):
        return False
    if PASSES_BAD_ALLOC.search(body.strip()[1:-1].strip()):
        return False
    return not any("bad_alloc" in p for p in preceding_catches(code, start))


def silent_catches(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    code, comments = strip_code(text)
    found = []
    for m in re.finditer(r"\bcatch\s*\(", code):
        close = matching(code, m.end() - 1, "(", ")")
        if close < 0:
            continue
        brace = close + 1
        while brace < len(code) and code[brace].isspace():
            brace += 1
        if brace >= len(code) or code[brace] != "{":
            continue
        end = matching(code, brace, "{", "}")
        if end < 0:
            continue
        body = code[brace:end + 1]
        if catches_bad_alloc(code, m.start(), code[m.end():close], body):
            line = text.count("\n", 0, m.start()) + 1
            head = " ".join(text[m.start():close + 1].split())
            found.append((line, f"{head} handles std::bad_alloc: rethrow it in a catch before this one"))
            continue
        # A comment inside the body, or on the catch line itself, says why.
        line_start = text.rfind("\n", 0, m.start()) + 1
        if any(s < end and e > line_start for s, e in comments):
            continue
        if JOURNAL_CALL.search(body) or THROW.search(body):
            continue
        line = text.count("\n", 0, m.start()) + 1
        found.append((line, " ".join(text[m.start():close + 1].split()) + " neither says why, journals nor throws"))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    src = os.path.join(root, "src")
    total = 0
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(EXTENSIONS):
                continue
            path = os.path.join(folder, name)
            for line, head in silent_catches(path):
                print(f"{os.path.relpath(path, root)}:{line}: {head}")
                total += 1
    if total:
        print(f"{total} catch block(s) to mend: say why in a comment, journal, or let it rise; let std::bad_alloc rise",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
